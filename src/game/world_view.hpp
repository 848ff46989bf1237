#pragma once
// The plain records of the client's working copies that the game rules read
// and write. The session state holds them; nothing here knows the session.
#include <array>
#include <cstdint>

#include "game/content/defs.hpp"
#include "game/state/bank.hpp"
#include "game/state/inventory.hpp"

namespace dm::game {

// What the player owns, as the client's working copy.
struct InventoryView {
  Inventory pack;
  Bank bank;
  std::array<std::uint32_t, SKILL_COUNT> xp{};  // by Skill value
  Equipment equipment;
};

}  // namespace dm::game
