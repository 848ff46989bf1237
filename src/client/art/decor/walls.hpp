#pragma once
// The town's fortifications: rampart stretches, the round tower with its
// roof and flag, the gate towers and the gate arch with its raised
// portcullis. Each is a masonry face seen from the front with its walk and
// merlons lifted above the footprint.
#include <cstdint>

#include "client/art/decor/classify.hpp"
#include "game/state/sector/codec.hpp"

namespace dm::client {

void draw_walls_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time);

// A masonry face over x0..x1 from base_y - height down to base_y.
void draw_rampart(float x0, float x1, float base_y, float height, float tile, const game::Tile& tile_xy);
void draw_round_tower(std::uint16_t tx, float x, float y, float tile, float time);
// The body of a tower 1.6 tiles high on the base ellipse (cx, base_y, rx, ry).
void draw_tower_body(float cx, float base_y, float rx, float ry, float tile);
// The gate's face from top_y down 0.42 tile, the arch spanning x0..x1; an
// empty or inverted span draws nothing.
void draw_gate_arch(float x0, float x1, float top_y, float tile);

}  // namespace dm::client
