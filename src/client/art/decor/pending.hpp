#pragma once
// The drawers the decor dispatcher hands pieces to that are not written yet:
// each has its final name and arguments and draws nothing until its own
// module replaces it here.
#include <cstdint>

#include "client/art/decor/classify.hpp"
#include "client/art/pictures.hpp"
#include "game/state/sector/codec.hpp"

namespace dm::client {

void draw_study_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time);

}  // namespace dm::client
