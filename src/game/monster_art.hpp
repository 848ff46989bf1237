#pragma once
// The definition the creature art draws a checked monster from.
#include "game/monsters.hpp"

namespace dm::game {

// Its key, name and body links; a plain body gives no links.
[[nodiscard]] MonsterDef monster_for_art(const Monster& m);

}  // namespace dm::game
