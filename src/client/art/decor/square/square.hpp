#pragma once
// The town square's pieces: the paved square, the fountain, bench, brazier,
// torch post, planter, tree tub, signpost and the blossoming town tree.
#include <cstdint>

#include "client/art/decor/classify.hpp"
#include "game/state/sector/codec.hpp"
#include "shapes/list.hpp"
#include "shapes/mesh_builder.hpp"

namespace dm::client {

void draw_square_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time);
// The fountain, bench, brazier, torch post and signpost (kinds 1..4 and 7).
void draw_square_furniture(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile,
                           float time);

// A ring of curved blocks of alternating colours about (cx, cy), into the builder.
void draw_block_ring(shapes::MeshBuilder& builder, float cx, float cy, float radius, float width,
                     const shapes::Colour& even, const shapes::Colour& odd, float tile);
// The colours, crown size and seed of a crowned tree; highlight carries its alpha.
struct TreeStyle {
  shapes::Colour dark, middle, light, highlight;
  float crown_scale = 1;  // tiles
  float trunk_factor = 1;
  std::int32_t seed = 0;
};

// A trunk from base_y and a swaying crown; gives the crown's centre.
shapes::Point draw_crown_tree(float cx, float base_y, float tile, const TreeStyle& style, float time);

void stroke_ellipse(float cx, float cy, float rx, float ry, float width, const shapes::Colour& colour);

}  // namespace dm::client
