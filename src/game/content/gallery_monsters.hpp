#pragma once
// The monsters the preview screens show without a server. The server sends
// the real definitions; these carry the keys the creature art draws by and
// bodies of our own, for the multi-part kinds a chain of links.
#include <string_view>

#include "game/monsters.hpp"

namespace dm::game {

// The compiled-in definition of that key; a key not listed stops the
// program, since every caller names its keys in compiled-in tables.
const MonsterDef& gallery_monster(std::string_view key);

}  // namespace dm::game
