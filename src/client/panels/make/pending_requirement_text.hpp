#pragma once
// Until the input pass's refusal texts land: the two texts known here, and
// nothing for the other refusals. Delete this file for the real header.
#include <fmt/format.h>

#include <string>

#include "game/content/tables.hpp"
#include "game/refusals.hpp"

namespace dm::client {
inline std::string requirement_text(const game::Refusal& refusal) {
  if (refusal.kind == game::RefusalKind::NeedsLevel)
    return fmt::format("Needs {} {}", game::skill_def(refusal.skill).name, refusal.level_needed);
  if (refusal.kind == game::RefusalKind::InventoryFull) return "Inventory is full";
  return {};
}
}  // namespace dm::client
