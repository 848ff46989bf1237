#pragma once
// The creature art draws from a definition's key and body links; the
// session keeps checked monsters. This turns one into the other.
#include "game/monsters.hpp"

namespace dm::client {

// Writes the key, the name and the body links into `out`, reusing its
// storage; the shared plain body becomes an empty link list.
void fill_art_definition(const game::Monster& monster, game::MonsterDef& out);

game::MonsterDef art_definition(const game::Monster& monster);

}  // namespace dm::client
