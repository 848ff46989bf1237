#pragma once
// The archery range: a straw target with stuck arrows, hay bales, a bow
// stand, a barrel of arrows, a box of feathers, a hide on its frame, a
// chopping block, a rope between posts, an arrow sign and a rail of quivers.
#include "client/art/decor/classify.hpp"
#include "game/state/sector/codec.hpp"

namespace dm::client {

// (cx, cy) the centre of the origin tile.
void draw_archery_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time,
                        float cx, float cy);

}  // namespace dm::client
