#pragma once
// What each level of a skill gives, built once when its sheet is opened:
// resource nodes, recipes by station, tools, gear, map features and counts,
// each section's rows sorted by level.
#include <span>
#include <string>

#include "client/session/session_state.hpp"
#include "game/content/defs.hpp"

namespace dm::client {

// One line for a list of stacks: "Logs", "Logs ×2", two joined by " + " when
// they fit 160 px, else "{last} + {others} more".
[[nodiscard]] std::string stack_list_text(std::span<const game::ItemStack> stacks);

// The sheet of a skill, its first section shown and its level row wanted in
// view; sections without rows are left out.
[[nodiscard]] SkillSheet build_skill_sheet(game::Skill skill);

}  // namespace dm::client
