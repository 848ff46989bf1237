#pragma once
// A passage between levels on its tile: a ladder, a trapdoor, a padlocked
// trapdoor or a staircase, flat with the floor or standing.
#include <cstdint>

#include "game/content/defs.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The floor look, or the standing look when `standing`; the rotation's two
// low bits turn it in quarter turns. Definitions other than
// the four passages draw nothing.
void draw_passage(const game::PassageDef& passage, bool standing, std::uint8_t rotation, const shapes::Rect& tile);

}  // namespace dm::client
