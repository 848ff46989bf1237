#pragma once
// The drawers the decor dispatcher hands pieces to that are not written yet:
// each has its final name and arguments and draws nothing until its own
// module replaces it here.
#include <cstdint>

#include "client/art/decor/classify.hpp"
#include "client/art/pictures.hpp"
#include "game/state/sector/codec.hpp"

namespace dm::client {

// Town categories, each given what the dispatcher works out for it first.
void draw_square_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time);
// Only for a footprint with both sides non-zero.
void draw_house_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time,
                      DecorFootprint footprint);

// Outlying categories.
void draw_foothills_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time);
void draw_study_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time);

}  // namespace dm::client
