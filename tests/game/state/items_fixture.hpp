/*
 * Builds constant items for the game state tests and prints packs, stacks and worn equipment as
 * short strings a test can compare. The data is made in two steps: an equipment constant first,
 * then an item constant that takes its address, which works because both have static storage.
 * Stacks point at those items in turn, and the show overloads follow the pointers back to the item
 * keys.
 */
#pragma once
// A few made-up items with known stacks, parts and requirements.
#include <array>

#include "game/content/defs.hpp"
#include "game/state/inventory.hpp"

namespace dm::game::testing_items {

inline constexpr std::uint64_t MAX = MAX_COUNT;

// The two arrays default to zeros and power to 100, so a plain weapon stops after its range.
// requires_ is a span that borrows its array, so that array has to outlive the definition, as
// helm_needs does.
inline constexpr EquipDef equip_of(EquipPart part, bool two_handed, CombatStyle style, std::uint16_t accuracy,
                                   std::uint16_t damage, std::uint8_t speed, std::uint8_t range,
                                   std::array<std::int32_t, 3> against = {},
                                   std::array<std::int32_t, 3> with = {},
                                   std::span<const Requirement> requires_ = {}, std::uint16_t power = 100) {
  return EquipDef{.part = part, .two_handed = two_handed, .accuracy = accuracy, .damage = damage,
                  .against = against, .with = with, .speed = speed, .requires_ = requires_, .style = style,
                  .range = range, .power = power};
}

inline constexpr std::array<Requirement, 2> helm_needs = {{{Skill::Defence, 10}, {Skill::Melee, 5}}};

inline constexpr EquipDef sword_e = equip_of(EquipPart::Weapon, false, CombatStyle::Melee, 30, 5, 4, 1);
// The empty braces are placeholders for both arrays and the requirements, needed to reach the last
// parameter and set power to 225.
inline constexpr EquipDef great_e = equip_of(EquipPart::Weapon, true, CombatStyle::Melee, 60, 12, 7, 1, {}, {}, {}, 225);
inline constexpr EquipDef bow_e = equip_of(EquipPart::Weapon, true, CombatStyle::Ranged, 50, 0, 4, 7);
inline constexpr EquipDef stick_e = equip_of(EquipPart::Weapon, false, CombatStyle::Magic, 1, 0, 0, 0);
inline constexpr EquipDef shield_e = equip_of(EquipPart::Shield, false, CombatStyle::Melee, 0, 0, 0, 0, {5, 3, -1}, {0, -2, -6});
inline constexpr EquipDef helm_e = equip_of(EquipPart::Head, false, CombatStyle::Melee, 0, 0, 0, 0, {2, 2, 2}, {0, 0, -1}, helm_needs);
inline constexpr EquipDef arrows_e = equip_of(EquipPart::Ammo, false, CombatStyle::Ranged, 0, 3, 0, 0);
inline constexpr EquipDef bolts_e = equip_of(EquipPart::Ammo, false, CombatStyle::Ranged, 0, 4, 0, 0);

// The key doubles as the name. A null equip, as for logs, gem and ring, means the item has no
// equipment data.
inline constexpr ItemDef item_of(std::string_view key, std::uint64_t max_stack, const EquipDef* equip = nullptr,
                                 bool bound = false) {
  return ItemDef{.key = key, .name = key, .max_stack = max_stack, .examine = "", .equip = equip,
                 .food = std::nullopt, .bound = bound};
}

inline constexpr ItemDef sword = item_of("sword", 1, &sword_e);
inline constexpr ItemDef great_sword = item_of("great_sword", 1, &great_e);
inline constexpr ItemDef bow = item_of("bow", 1, &bow_e);
inline constexpr ItemDef stick = item_of("stick", 1, &stick_e);
inline constexpr ItemDef shield = item_of("shield", 1, &shield_e);
inline constexpr ItemDef helm = item_of("helm", 1, &helm_e);
inline constexpr ItemDef arrows = item_of("arrows", MAX, &arrows_e);
inline constexpr ItemDef bolts = item_of("bolts", MAX, &bolts_e);
inline constexpr ItemDef logs = item_of("logs", MAX);
inline constexpr ItemDef gem = item_of("gem", 1);
inline constexpr ItemDef ring = item_of("ring", 1, nullptr, true);

// Keeps the address of item, so pass a constant from above and not a temporary. The count is
// stored as given, without a check against max_stack.
inline std::optional<ItemStack> stack(const ItemDef& item, std::uint64_t count) { return ItemStack{&item, count}; }
inline const std::optional<ItemStack> empty = std::nullopt;

}  // namespace dm::game::testing_items

#include <string>
#include <fmt/format.h>

namespace dm::game::testing_items {

// "sword 1, -, logs 5": slots in order, '-' for an empty one.
inline std::string show(const Inventory& pack) {
  std::string out;
  for (const auto& slot : pack) {
    // An empty slot still writes "-", so an empty string here can only mean the first slot.
    if (!out.empty()) out += ", ";
    out += slot ? fmt::format("{} {}", slot->item->key, slot->count) : "-";
  }
  return out;
}

inline std::string show(std::span<const ItemStack> stacks) {
  std::string out;
  for (const auto& s : stacks) {
    if (!out.empty()) out += ", ";
    out += fmt::format("{} {}", s.item->key, s.count);
  }
  return out;
}

// "weapon:sword shield:- ... ammo:arrows 40" for the slots in use.
inline std::string show(const Equipment& eq) {
  // Read with the same index as eq.worn, so the order must match its slots: 0 is the weapon, 7 the
  // ammo.
  static constexpr std::array<std::string_view, 8> names = {"weapon", "shield", "head", "body",
                                                            "legs", "hands", "feet", "ammo"};
  std::string out;
  for (std::size_t i = 0; i < 8; ++i) {
    // An empty slot adds nothing: a sword and 40 arrows alone give "weapon:sword ammo:arrows 40".
    if (!eq.worn[i]) continue;
    if (!out.empty()) out += " ";
    out += fmt::format("{}:{}", names[i], eq.worn[i]->key);
    if (i == 7) out += fmt::format(" {}", eq.ammo_count);
  }
  return out;
}

}  // namespace dm::game::testing_items
