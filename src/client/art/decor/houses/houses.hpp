#pragma once
// The six town houses: walls with posts, door and windows, then the roof.
#include "client/art/decor/classify.hpp"
#include "game/state/sector/codec.hpp"

namespace dm::client {

// Only for a footprint with both sides non-zero.
void draw_house_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time,
                      DecorFootprint footprint);

}  // namespace dm::client
