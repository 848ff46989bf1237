#pragma once
// The wording of a missing requirement and the tool test of an action. The
// player's skills are the world header's (skill, experience) pairs; a
// skill's level is that of its first pair, or of no experience.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "game/content/defs.hpp"
#include "game/refusals.hpp"
#include "game/state/inventory.hpp"
#include "protocol/messages/view_record.hpp"

namespace dm::client {

using WornItems = std::array<const game::ItemDef*, game::EQUIP_PART_COUNT>;

// One line: "Needs {} {}" for a level, items or a tool, "{} needs {} {}" for
// a tool too advanced, "Inventory is full", else the game's own text.
[[nodiscard]] std::string requirement_text(const game::Refusal& refusal);

// The level in a skill from the first pair for it; no pair is level of 0 XP.
[[nodiscard]] std::uint8_t skill_level_in(std::span<const protocol::SkillXp> skills, game::Skill skill);

// Whether the pack or the worn items hold a tool the action lets the player
// use; none when the action needs no tool.
[[nodiscard]] std::optional<game::Refusal> check_tool(std::span<const protocol::SkillXp> skills,
                                                      const game::ActionDef& action,
                                                      std::span<const std::optional<game::ItemStack>> pack,
                                                      const WornItems& worn);

// The same at a level the caller has already worked out.
[[nodiscard]] std::optional<game::Refusal> check_tool_at(std::uint8_t level, const game::ActionDef& action,
                                                         std::span<const std::optional<game::ItemStack>> pack,
                                                         const WornItems& worn);

}  // namespace dm::client
