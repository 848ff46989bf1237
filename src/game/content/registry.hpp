#pragma once
// Registries number the definitions the wire names by index, and the tables
// derived from the content. Each is built once, on first use, under a
// one-time guard (a concurrent first caller waits) and is read-only after.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/siphash.hpp"
#include "game/content_error.hpp"
#include "game/content/defs.hpp"
#include "game/content/tables.hpp"

namespace dm::game {

// A definition's position in its registry.
using RegistryIndex = std::uint16_t;
inline constexpr std::size_t REGISTRY_CAPACITY = 65'536;

template <class Def>
concept Registered = std::same_as<Def, ItemDef> || std::same_as<Def, RecipeDef> ||
                     std::same_as<Def, ToolKind> || std::same_as<Def, NpcDef>;

// Definitions hash by identity.
template <Registered Def>
void hash_append(base::SipHash13& h, const Def* def) {
  h.write_int(reinterpret_cast<std::uintptr_t>(def));
}

template <class Def>
struct Registry {
  std::vector<const Def*> defs;  // position = RegistryIndex
  base::HashMap<const Def*, RegistryIndex> by_def;
  base::HashMap<std::string_view, RegistryIndex> by_key;

  const Def* at(std::size_t index) const { return index < defs.size() ? defs[index] : nullptr; }
  const Def* find_key(std::string_view key) const {
    auto it = by_key.find(key);
    return it == by_key.end() ? nullptr : at(it->second);
  }
  std::optional<RegistryIndex> index_of(const Def& def) const {
    auto it = by_def.find(&def);
    if (it == by_def.end()) return std::nullopt;
    return it->second;
  }
};

// Appends every source list in order, nothing skipped; a definition or key
// seen twice keeps its first position. Stops the program past 65,536 entries.
template <class Def>
Registry<Def> build_registry(std::span<const std::span<const Def* const>> sources);

Registry<ItemDef> build_item_registry();
Registry<RecipeDef> build_recipe_registry();
Registry<ToolKind> build_tool_kind_registry();

const Registry<ItemDef>& item_registry();
const Registry<RecipeDef>& recipe_registry();
const Registry<ToolKind>& tool_kind_registry();

const ItemDef* item_by_key(std::string_view key);
std::optional<RegistryIndex> item_index_of(const ItemDef& item);
const ItemDef* item_by_index(RegistryIndex index);

const RecipeDef* recipe_by_key(std::string_view key);
std::optional<RegistryIndex> recipe_index_of(const RecipeDef& recipe);
const RecipeDef* recipe_by_index(RegistryIndex index);

const ToolKind* tool_kind_by_key(std::string_view key);
std::optional<RegistryIndex> tool_kind_index_of(const ToolKind& kind);
const ToolKind* tool_kind_by_index(RegistryIndex index);

// One of the eight station keys, compared by length then bytes.
const StationDef* station_by_key(std::string_view key);

// The thirteen decor keys that are landmarks.
bool is_landmark_key(std::string_view key);

// 1..200: how many thresholds are at or below the XP.
std::uint8_t skill_level_for_xp(std::uint32_t xp);

using NpcPriceTable = base::HashMap<const NpcDef*, base::HashMap<const ItemDef*, Price>>;
// Stops the program on a price for zero items.
NpcPriceTable build_npc_price_table(std::span<const NpcDef* const> npcs);
NpcPriceTable build_npc_price_table();
const NpcPriceTable& npc_price_table();

// What the person pays for the item, if anything.
std::optional<Price> npc_price(const NpcDef& npc, const ItemDef& item);

// Per skill, the wearable items that need a level of it, by that level.
using GearBySkill = std::array<std::vector<const ItemDef*>, SKILL_COUNT>;
GearBySkill build_gear_by_skill();
std::span<const ItemDef* const> gear_by_skill(Skill skill);

// What a fighter of one level is assumed to wear and wield.
struct ReferenceGear {
  std::uint32_t armour;
  std::uint16_t accuracy;
  std::uint16_t damage;

  bool operator==(const ReferenceGear&) const = default;
};
using ReferenceGearTable = std::array<ReferenceGear, MAX_LEVEL>;
ReferenceGearTable build_reference_gear(const GearBySkill& gear);
// Entry L - 1 belongs to level L.
std::span<const ReferenceGear, MAX_LEVEL> reference_gear_table();
// Level 1..200; level 0 has nothing worn, levels above 200 wear the gear of 200.
ReferenceGear reference_gear(std::uint8_t level);

// Looks every key up in order; the first unknown key is the error.
using ItemKeyCount = std::pair<std::string_view, std::uint64_t>;
[[nodiscard]] std::expected<std::vector<ItemStack>, ContentError> resolve_item_keys(
    std::span<const ItemKeyCount> keys);
[[nodiscard]] std::expected<std::vector<ItemStack>, ContentError> resolve_item_keys(
    std::span<const std::pair<std::string, std::uint64_t>> keys);

// The skill's display name, its SkillDef's name.
std::string_view skill_name(Skill skill);

}  // namespace dm::game

// Writes a skill as its display name; width and alignment apply (this is
// how a skill's name is written into any text).
template <>
struct fmt::formatter<dm::game::Skill> : fmt::formatter<std::string_view> {
  auto format(dm::game::Skill skill, fmt::format_context& ctx) const {
    return fmt::formatter<std::string_view>::format(dm::game::skill_name(skill), ctx);
  }
};
