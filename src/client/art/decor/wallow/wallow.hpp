#pragma once
// The wallow's pieces: the rolled-in mud hollow, thistles, dung balls,
// mossy stones, an inkcap ring and an empty log.
#include "client/art/decor/classify.hpp"
#include "game/state/sector/codec.hpp"

namespace dm::client {

// Kinds 0..5 of the wallow; any other kind draws nothing. Only the stones
// and the log follow the rotation, only the inkcap ring the tile.
void draw_wallow_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time);

}  // namespace dm::client
