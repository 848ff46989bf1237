/*
 * Finds the pack slot under a point by testing cell after cell, and words an unmet skill need.
 */
#include "client/panels/pending_bank.hpp"

#include <fmt/format.h>

#include "client/widgets/button.hpp"
#include "game/content/tables.hpp"

namespace dm::client {

std::optional<std::uint64_t> pack_slot_rects(const SideBarLayout& layout, float x, float y, std::uint64_t slots) {
  if (layout.page != 0) return std::nullopt;
  for (std::uint64_t i = 0; i < slots; ++i) {
    // Slot 5 is column 1 of row 1, so its cell starts at the content's origin + (72, 86). The 4
    // units between cells belong to no slot.
    const shapes::Rect cell{layout.content.x + 12 + static_cast<float>(i % 4) * 60,
                            layout.content.y + 26 + static_cast<float>(i / 4) * 60, 56, 56};
    if (point_in_rect(cell, x, y)) return i;
  }
  return std::nullopt;
}

std::string requirement_text(game::Skill skill, std::uint8_t level) {
  return fmt::format("Needs {} {}", game::skill_def(skill).name, level);
}

}  // namespace dm::client
