/*
 * Turns a content enumeration value into its variant name: each variant_name overload hands its
 * own name array to one shared template, which casts the value to an index and checks it against
 * the array's length. The arrays must keep enumerator order, since position is the only link
 * between a value and its text. The names are also the printed forms, so respelling one changes
 * the printed content.
 */
#include "game/content/defs.hpp"

#include <array>
#include <cstddef>

#include "base/invariant.hpp"

namespace dm::game {
namespace {

template <class E, std::size_t N>
std::string_view name_in(const std::array<std::string_view, N>& names, E value) {
  const auto at = static_cast<std::size_t>(value);
  // The enums are one byte wide and can hold numbers past their last variant, so the check has to
  // come before the index. EquipPart::Ammo is 7 and passes 7 < 8, while a byte of 8 cast to
  // EquipPart fails.
  base::require(at < N, "an enumeration value within its variants");
  return names[at];
}

// Too few names would still compile and leave empty views at the end, so count them against
// SKILL_COUNT when the enum grows.
constexpr std::array<std::string_view, SKILL_COUNT> skill_names = {
    "Hitpoints", "Melee",   "Defence",  "Magic",   "Ranged",      "Archery", "Alchemy",
    "Woodcutting", "Mining", "Fishing", "Smithing", "Cooking", "Cartography", "Trading"};
constexpr std::array<std::string_view, EQUIP_PART_COUNT> equip_part_names = {
    "Weapon", "Shield", "Head", "Body", "Legs", "Hands", "Feet", "Ammo"};
constexpr std::array<std::string_view, 3> combat_style_names = {"Melee", "Ranged", "Magic"};
constexpr std::array<std::string_view, 4> npc_service_names = {"Bank", "Market", "Buyback", "Commission"};
constexpr std::array<std::string_view, 2> station_use_names = {"Make", "Book"};
constexpr std::array<std::string_view, 2> node_ground_names = {"Land", "Water"};
constexpr std::array<std::string_view, 3> decor_layer_names = {"Floor", "Standing", "Hung"};
constexpr std::array<std::string_view, 3> wall_kind_names = {"Wall", "Window", "Doorway"};
constexpr std::array<std::string_view, 3> wall_material_names = {"Stone", "Timber", "Fence"};

}  // namespace

std::string_view variant_name(Skill value) { return name_in(skill_names, value); }
std::string_view variant_name(EquipPart value) { return name_in(equip_part_names, value); }
std::string_view variant_name(CombatStyle value) { return name_in(combat_style_names, value); }
std::string_view variant_name(NpcService value) { return name_in(npc_service_names, value); }
std::string_view variant_name(StationUse value) { return name_in(station_use_names, value); }
std::string_view variant_name(NodeGround value) { return name_in(node_ground_names, value); }
std::string_view variant_name(DecorLayer value) { return name_in(decor_layer_names, value); }
std::string_view variant_name(WallKind value) { return name_in(wall_kind_names, value); }
std::string_view variant_name(WallMaterial value) { return name_in(wall_material_names, value); }

}  // namespace dm::game
