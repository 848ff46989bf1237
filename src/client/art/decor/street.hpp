#pragma once
// The street's pieces: a washing line between two posts, a notice board, a
// covered wagon and a vegetable garden. They ignore the rotation: every
// rotation draws the same shapes from the same corner.
#include <cstdint>

#include "client/art/decor/classify.hpp"
#include "game/state/sector/codec.hpp"

namespace dm::client {

void draw_street_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time,
                       std::uint32_t seed);

}  // namespace dm::client
