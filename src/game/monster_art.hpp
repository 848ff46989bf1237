#pragma once
// The definition the creature art draws a checked monster from.
#include "game/monsters.hpp"

namespace dm::game {

// Writes its key, name and body links into `out`, reusing its storage; a
// plain body gives no links.
void fill_monster_for_art(const Monster& m, MonsterDef& out);

[[nodiscard]] MonsterDef monster_for_art(const Monster& m);

}  // namespace dm::game
