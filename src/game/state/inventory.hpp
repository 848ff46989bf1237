#pragma once
// The pack and the worn equipment, and the rules that move items between
// them and the world. The client runs them on its own copy to show an
// action's effect at once, and to refuse it as the server would.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "game/content/defs.hpp"
#include "game/refusals.hpp"

namespace dm::game {

struct Belongings;

// Pack slots in display order; a slot is empty or holds 1..max_stack of an item.
using Inventory = std::vector<std::optional<ItemStack>>;

inline constexpr std::uint64_t MAX_COUNT = 9'223'372'036'854'775'807ULL;  // 2^63 - 1
inline constexpr std::size_t AMMO_SLOT = 7;

// Eight worn slots by EquipPart, and the count of the ammunition in slot 7.
struct Equipment {
  std::array<const ItemDef*, EQUIP_PART_COUNT> worn{};
  std::uint64_t ammo_count = 0;
  friend bool operator==(const Equipment&, const Equipment&) = default;
};

struct EquipmentTotals {
  std::int32_t accuracy = 0;
  std::int32_t damage = 0;
  std::array<std::int32_t, 3> against{};
  std::int32_t penalty = 0;
  std::uint16_t power = 100;
  std::uint8_t speed = 4;
  std::uint8_t range = 1;
  CombatStyle style = CombatStyle::Melee;
  friend bool operator==(const EquipmentTotals&, const EquipmentTotals&) = default;
};

struct OfferLine {
  const ItemDef* item = nullptr;
  std::uint64_t count = 0;
  friend bool operator==(const OfferLine&, const OfferLine&) = default;
};
using Offer = std::vector<OfferLine>;

// The item's total over the pack, saturating.
[[nodiscard]] std::uint64_t held_count(const Inventory& pack, const ItemDef& item);
// Room for the item: max_stack per empty slot, what tops up its own stacks; saturating.
[[nodiscard]] std::uint64_t pack_room(const Inventory& pack, const ItemDef& item);

// Tops up the item's stacks in slot order, then fills empty slots in order;
// gives what did not fit.
std::uint64_t put_into_pack(Inventory& pack, const ItemDef& item, std::uint64_t count);

// Where one more of the item would go: a non-full stack of it first, then an
// empty slot, each searched from `start` to the end and then from 0.
[[nodiscard]] std::optional<std::size_t> find_slot_for(const Inventory& pack, const ItemDef& item,
                                                       std::size_t start);
void wear_into_free_slot(Equipment& equipment, std::size_t part, const ItemDef& item);
// Takes off what wearing an item of `part` forces off, emptying those slots.
[[nodiscard]] std::vector<ItemStack> collect_displaced(Equipment& equipment, std::size_t part,
                                                       bool two_handed);
[[nodiscard]] EquipmentTotals equipment_totals(const Equipment& equipment);

// The first requirement of the item that the player's levels do not meet.
[[nodiscard]] RuleResult check_requirements(std::span<const std::uint32_t, SKILL_COUNT> xp,
                                            const EquipDef& equip);

[[nodiscard]] RuleResult equip_from_slot(Belongings& view, std::uint64_t slot, const ItemDef& item);
[[nodiscard]] RuleResult unequip_to_inventory(Belongings& view, std::uint64_t equipment_slot,
                                              const ItemDef& item, std::optional<std::uint64_t> target);
// With an item, takes that entry whole; without, takes what fits of every entry.
[[nodiscard]] RuleResult take_into_inventory(const ItemDef* item, std::uint64_t entry,
                                             std::vector<ItemStack>& list, Inventory& pack);
[[nodiscard]] std::expected<std::uint64_t, Refusal> add_to_offer(Offer& offer, const Inventory& pack,
                                                                 std::uint64_t wanted, const ItemDef& item);
// Lowers each line to what the pack holds of its item; a line left at 0, or
// naming no item, goes. The others keep their order.
void trim_to_held(Offer& offer, const Inventory& pack);
// Per wanted stack, how much the available stacks cover (only the first
// matching stack counts); a wanted stack without an item gets 0.
[[nodiscard]] std::vector<std::uint64_t> covered_counts(std::span<const ItemStack> available,
                                                        std::span<const ItemStack> wanted);
[[nodiscard]] std::vector<ItemStack> clone_stacks(std::span<const ItemStack> stacks);

}  // namespace dm::game
