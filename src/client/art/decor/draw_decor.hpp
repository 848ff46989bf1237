#pragma once
// Draws one placed decor piece: classifies its definition and runs its
// category's drawer, over the footprint whose origin tile's top-left corner
// is (x, y) on screen. The same arguments always push the same shapes.
#include <cstdint>

#include "game/state/map.hpp"
#include "game/state/sector/codec.hpp"

namespace dm::client {

void draw_decor(const game::PlacedDecor& placed, float x, float y, float tile, float time);

// The seeds the dispatcher makes from a piece's tile, wrapping on u32.
std::uint32_t mine_seed(const game::Tile& tile);    // (7 × x) XOR y
std::uint32_t street_seed(const game::Tile& tile);  // 7 × x + 3 × y

}  // namespace dm::client
