#pragma once
// The mine's pieces: a timber roof prop, a cart tipped on its side with its
// ore spilled, a heap of rubble and a worm hole gnawed through the rock.
// Only the cart turns; the rocks and the hole's rim vary with the seed.
#include <cstdint>

#include "client/art/decor/classify.hpp"
#include "game/state/sector/codec.hpp"

namespace dm::client {

void draw_mine_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time,
                     std::uint32_t seed);

}  // namespace dm::client
