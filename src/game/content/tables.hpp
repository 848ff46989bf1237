#pragma once
// The compiled-in content tables. Order matters: the registries number
// definitions by their position in the walk over these tables, and the
// fingerprint prints them in this order.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "game/content/defs.hpp"

namespace dm::game {

// The 14 skills 0..13 in order; every walk over the skills iterates this.
inline constexpr std::array<Skill, SKILL_COUNT> all_skills = {
    Skill::Hitpoints, Skill::Melee,   Skill::Defence,     Skill::Magic,     Skill::Ranged,
    Skill::Archery,   Skill::Alchemy, Skill::Woodcutting, Skill::Mining,    Skill::Fishing,
    Skill::Smithing,  Skill::Cooking, Skill::Cartography, Skill::Trading,
};

// The skill of a wire byte: none for 14 and above.
constexpr std::optional<Skill> skill_from_byte(std::uint8_t value) {
  if (value >= SKILL_COUNT) return std::nullopt;
  return static_cast<Skill>(value);
}

// The row of the skill table at the skill's position.
const SkillDef& skill_def(Skill skill);

// The skill table, in Skill order.
std::span<const SkillDef* const> skill_table();

// The four item lists that follow the skills' items in the item registry.
std::span<const ItemDef* const> coin_items();
std::span<const ItemDef* const> material_items();
std::span<const ItemDef* const> quest_items();
std::span<const ItemDef* const> key_items();

std::span<const NpcDef* const> npc_defs();
std::span<const OutfitDef* const> outfit_defs();
std::span<const StationDef* const> station_defs();
std::span<const DecorDef* const> decor_defs();
std::span<const WallDef* const> wall_defs();
std::span<const PassageDef* const> passage_defs();

// Entry i is the total XP at which level i + 1 begins; strictly increasing
// from 0.
inline constexpr std::size_t MAX_LEVEL = 200;
std::span<const std::uint32_t, MAX_LEVEL> xp_thresholds();

}  // namespace dm::game
