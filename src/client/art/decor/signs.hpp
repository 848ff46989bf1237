#pragma once
// The pieces hung on walls above the street: banner, the tavern's and the
// forge's hanging signs, lantern, tapestry, vault door, tool rack and a
// shelf of bottles, each drawn from the point it hangs from.
#include "client/art/decor/classify.hpp"
#include "game/state/sector/codec.hpp"

namespace dm::client {

// (hang_x, hang_y) the point a hung sign hangs from; tx the tile's x.
void draw_signs_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time,
                      float hang_x, float hang_y, float tx);

}  // namespace dm::client
