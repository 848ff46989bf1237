#pragma once
// The side panel's five tabs, numbered as the screen's show-tab command
// carries them.
#include <cstdint>

namespace dm::client {

enum class SideTab : std::uint8_t { Inventory = 0, Equipment = 1, Skills = 2, Quests = 3, Social = 4 };

}  // namespace dm::client
