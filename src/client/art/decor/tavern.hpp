#pragma once
// The tavern: a table with its plate, two mugs and six stools, and the bar
// with mugs on every other tile of its length.
#include "client/art/decor/classify.hpp"
#include "game/state/sector/codec.hpp"

namespace dm::client {

// Kind 1 is the bar, laid out along `footprint`; every other kind is the table.
void draw_tavern_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time,
                       DecorFootprint footprint);

// A three-legged stool whose feet stand on the line y = cy around x = cx.
void draw_stool(float cx, float cy, float tile);

}  // namespace dm::client
