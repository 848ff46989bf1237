/*
 * Moves items between the pack, the worn equipment, lists of stacks and trade offers, and computes
 * what worn equipment adds up to. Small helpers measure room and find slots, and the larger rules
 * build on them: equip_from_slot uses collect_displaced to clear conflicting parts before
 * wear_into_free_slot fills the part, and unequip_to_inventory hands swaps to equip_from_slot.
 * Items are the same when their ItemDef addresses are equal. Rules that can refuse do so before
 * they write, or work on copies, so a refusal leaves the pack and equipment unchanged.
 */
#include "game/state/inventory.hpp"

#include <algorithm>

#include "base/numeric.hpp"
#include "game/content/registry.hpp"
#include "game/world_view.hpp"

namespace dm::game {

using base::saturating_add;
using base::saturating_sub;

namespace {

constexpr std::size_t WEAPON = static_cast<std::size_t>(EquipPart::Weapon);
constexpr std::size_t SHIELD = static_cast<std::size_t>(EquipPart::Shield);

bool holds(const std::optional<ItemStack>& slot, const ItemDef& item) {
  return slot && slot->item == &item;
}

bool is_two_handed(const ItemDef* item) { return item && item->equip && item->equip->two_handed; }

// What one more stack of the slot's item may hold: an over-full stack has no room.
std::uint64_t stack_room(const ItemStack& stack) {
  return saturating_sub(stack.item->max_stack, stack.count);
}

// The slot must be filled. A slot that would reach 0 is emptied instead, as a filled slot stands
// for at least one item.
void lower_slot(std::optional<ItemStack>& slot, std::uint64_t count) {
  if (slot->count <= count) {
    slot.reset();
  } else {
    slot->count -= count;
  }
}

std::optional<std::size_t> first_empty(const Inventory& pack) {
  for (std::size_t i = 0; i < pack.size(); ++i) {
    if (!pack[i]) return i;
  }
  return std::nullopt;
}

}  // namespace

// Two passes, so that existing stacks are full before a new one is started. With a max_stack of
// 100, slots of 90, empty and 50, and a count of 200, the first pass places 10 and 50, the second
// places 100 in the empty slot, and 40 come back.
std::uint64_t put_into_pack(Inventory& pack, const ItemDef& item, std::uint64_t count) {
  for (auto& slot : pack) {
    if (count == 0) return 0;
    if (!holds(slot, item)) continue;
    const std::uint64_t add = std::min(count, stack_room(*slot));
    slot->count += add;
    count -= add;
  }
  for (auto& slot : pack) {
    if (count == 0) return 0;
    if (slot) continue;
    const std::uint64_t add = std::min(count, item.max_stack);
    // A max_stack of 0 would otherwise fill the slot with a stack of nothing.
    if (add == 0) continue;
    slot = ItemStack{&item, add};
    count -= add;
  }
  return count;
}

std::uint64_t held_count(const Inventory& pack, const ItemDef& item) {
  std::uint64_t total = 0;
  for (const auto& slot : pack) {
    if (holds(slot, item)) total = saturating_add(total, slot->count);
  }
  return total;
}

// Counts the same slots that put_into_pack fills, so a count no larger than this room goes in
// without a remainder. Callers check here first when a move must be whole.
std::uint64_t pack_room(const Inventory& pack, const ItemDef& item) {
  std::uint64_t room = 0;
  for (const auto& slot : pack) {
    if (!slot) {
      room = saturating_add(room, item.max_stack);
    } else if (slot->item == &item) {
      room = saturating_add(room, stack_room(*slot));
    }
  }
  return room;
}

// The modulo wraps the search: with 4 slots and a start of 2 the order is 2, 3, 0, 1. A stack with
// room anywhere wins over an empty slot, even when the empty slot is `start` itself. A start past
// the end, or an empty pack, finds nothing.
std::optional<std::size_t> find_slot_for(const Inventory& pack, const ItemDef& item, std::size_t start) {
  const std::size_t n = pack.size();
  if (start >= n) return std::nullopt;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = (start + k) % n;
    if (holds(pack[i], item) && pack[i]->count < item.max_stack) return i;
  }
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = (start + k) % n;
    if (!pack[i]) return i;
  }
  return std::nullopt;
}

// Does nothing, without a word to the caller, if the item belongs to another part, the slot is
// taken, or a two-handed weapon and a shield would be worn together. Ammunition starts with a
// count of 1.
void wear_into_free_slot(Equipment& eq, std::size_t part, const ItemDef& item) {
  if (part >= EQUIP_PART_COUNT || !item.equip) return;
  if (static_cast<std::size_t>(item.equip->part) != part || eq.worn[part] != nullptr) return;
  if (part == SHIELD && is_two_handed(eq.worn[WEAPON])) return;
  if (part == WEAPON && item.equip->two_handed && eq.worn[SHIELD] != nullptr) return;
  eq.worn[part] = &item;
  if (part == AMMO_SLOT) eq.ammo_count = 1;
}

// The part's own item comes first in the result, then what two-handedness forces off;
// equip_from_slot relies on this order when it hands out pack slots. Slots already empty add
// nothing. Putting on a shield takes off a two-handed weapon, and a two-handed item takes off the
// shield.
std::vector<ItemStack> collect_displaced(Equipment& eq, std::size_t part, bool two_handed) {
  std::vector<ItemStack> out;
  auto take_off = [&](std::size_t slot) {
    if (eq.worn[slot] == nullptr) return;
    out.push_back({eq.worn[slot], slot == AMMO_SLOT ? eq.ammo_count : 1});
    eq.worn[slot] = nullptr;
    if (slot == AMMO_SLOT) eq.ammo_count = 0;
  };
  if (part >= EQUIP_PART_COUNT) return out;
  take_off(part);
  if (two_handed) take_off(SHIELD);
  if (part == SHIELD && is_two_handed(eq.worn[WEAPON])) take_off(WEAPON);
  return out;
}

EquipmentTotals equipment_totals(const Equipment& eq) {
  EquipmentTotals t;
  const ItemDef* weapon = eq.worn[WEAPON];
  // The weapon's style decides which `with` entry counts for every piece, so it has to be known
  // before the loop. Without a weapon it is Melee, and the defaults of EquipmentTotals for speed,
  // range and power stay.
  const CombatStyle s = weapon && weapon->equip ? weapon->equip->style : CombatStyle::Melee;
  const auto si = static_cast<std::size_t>(s);
  for (std::size_t slot = 0; slot < EQUIP_PART_COUNT; ++slot) {
    const ItemDef* item = eq.worn[slot];
    if (!item || !item->equip) continue;
    const EquipDef& e = *item->equip;
    // Ammunition adds damage alone, and only when its style matches the weapon's; its other values
    // are left out.
    if (slot == AMMO_SLOT) {
      if (e.style == s) t.damage += e.damage;
      continue;
    }
    t.accuracy += e.accuracy + e.with[si];
    t.damage += e.damage;
    for (std::size_t i = 0; i < 3; ++i) t.against[i] += e.against[i];
    // A negative value counts twice: -5 lowers accuracy by 5 above and raises the penalty by 5
    // here, so the penalty is a positive number.
    if (e.with[si] < 0) t.penalty -= e.with[si];
    if (slot == WEAPON) {
      // A weapon speed of 0 means none is given and keeps the default of 4.
      if (e.speed != 0) t.speed = e.speed;
      t.range = e.range;
      t.style = e.style;
      t.power = e.power;
    }
  }
  return t;
}

// Stops at the first requirement not met and reports both the needed and the present level. A
// skill outside the xp table counts as level 1.
RuleResult check_requirements(std::span<const std::uint32_t, SKILL_COUNT> xp, const EquipDef& equip) {
  for (const Requirement& r : equip.requires_) {
    const auto skill = static_cast<std::size_t>(r.skill);
    const std::uint8_t level = skill < SKILL_COUNT ? skill_level_for_xp(xp[skill]) : 1;
    if (level < r.level) return std::unexpected(Refusal::needs_level(r.skill, r.level, level));
  }
  return {};
}

// Everything happens on copies of the pack and equipment, written back together at the end,
// because a lack of space may show only after items have been moved.
RuleResult equip_from_slot(Belongings& view, std::uint64_t slot, const ItemDef& item) {
  if (slot >= view.pack.size() || !view.pack[slot]) return std::unexpected(RefusalKind::NothingInSlot);
  if (view.pack[slot]->item != &item) return std::unexpected(RefusalKind::NotThereAnymore);
  if (!item.equip) return std::unexpected(RefusalKind::NotWearable);
  if (RuleResult met = check_requirements(view.xp, *item.equip); !met) return met;

  Inventory pack = view.pack;
  Equipment eq = view.equipment;
  const auto part = static_cast<std::size_t>(item.equip->part);
  if (part == AMMO_SLOT) {
    const ItemDef* worn = eq.worn[AMMO_SLOT];
    const bool same = worn == &item;
    std::uint64_t amount = pack[slot]->count;
    // Only what still fits under MAX_COUNT is added to worn ammunition of the same kind; the rest
    // stays in the pack slot.
    if (same) amount = std::min(amount, saturating_sub(MAX_COUNT, eq.ammo_count));
    if (amount == 0) return {};
    // Lowered before the old ammunition is put back: when the kinds differ the whole stack leaves,
    // so its slot is free to receive the old one.
    lower_slot(pack[slot], amount);
    if (worn && !same) {
      std::optional<std::size_t> back = find_slot_for(pack, *worn, slot);
      if (!back) return std::unexpected(RefusalKind::InventoryFull);
      auto& target = pack[*back];
      const std::uint64_t room = target ? stack_room(*target) : worn->max_stack;
      // The old ammunition is not split over slots: it must fit whole in the one slot found.
      if (eq.ammo_count > room) return std::unexpected(RefusalKind::InventoryFull);
      if (target) {
        target->count += eq.ammo_count;
      } else if (eq.ammo_count > 0) {
        target = ItemStack{worn, eq.ammo_count};
      }
    }
    eq.worn[AMMO_SLOT] = &item;
    eq.ammo_count = same ? eq.ammo_count + amount : amount;
  } else {
    lower_slot(pack[slot], 1);
    const std::vector<ItemStack> displaced = collect_displaced(eq, part, item.equip->two_handed);
    for (std::size_t i = 0; i < displaced.size(); ++i) {
      const ItemStack& off = displaced[i];
      std::optional<std::size_t> into;
      // The first displaced item takes the place of the one put on, if that slot is now empty.
      // Putting on a two-handed weapon from slot 4 over a weapon and shield sends the old weapon
      // to slot 4 and the shield to the first empty slot; with none, the whole move is refused.
      if (i == 0 && !pack[slot]) {
        into = slot;
      } else {
        into = first_empty(pack);
      }
      if (!into || off.count > off.item->max_stack) return std::unexpected(RefusalKind::InventoryFull);
      pack[*into] = off;
    }
    // collect_displaced has cleared the part and any two-handed conflict, so none of the silent
    // exits apply here.
    wear_into_free_slot(eq, part, item);
  }
  view.pack = std::move(pack);
  view.equipment = eq;
  return {};
}

// A target is partly a wish: an item there for the same part is swapped in, and an empty slot is
// used as asked. When something else lies there, other parts go to the first empty slot, and
// ammunition searches onward from the target.
RuleResult unequip_to_inventory(Belongings& view, std::uint64_t equipment_slot, const ItemDef& item,
                                std::optional<std::uint64_t> target) {
  if (equipment_slot >= EQUIP_PART_COUNT || !view.equipment.worn[equipment_slot]) {
    return std::unexpected(RefusalKind::NothingInSlot);
  }
  if (view.equipment.worn[equipment_slot] != &item) return std::unexpected(RefusalKind::NotThereAnymore);
  const bool ammo = equipment_slot == AMMO_SLOT;
  if (target) {
    if (*target >= view.pack.size()) return std::unexpected(RefusalKind::NothingInSlot);
    const auto& there = view.pack[*target];
    // The same ammunition in the target is to be merged below, not swapped, although it belongs to
    // the same part.
    const bool same_ammo = ammo && there && there->item == &item;
    if (there && !same_ammo && there->item->equip &&
        static_cast<std::size_t>(there->item->equip->part) == equipment_slot) {
      // The swap goes through the equip rules, so the requirements of the item in the pack are
      // checked and can refuse it.
      return equip_from_slot(view, *target, *there->item);  // a swap
    }
    if (!there && !ammo) {
      view.pack[*target] = ItemStack{&item, 1};
      view.equipment.worn[equipment_slot] = nullptr;
      return {};
    }
  }
  if (ammo) {
    const std::uint64_t count = view.equipment.ammo_count;
    std::optional<std::size_t> into = find_slot_for(view.pack, item, target.value_or(0));
    if (!into) return std::unexpected(RefusalKind::InventoryFull);
    auto& slot = view.pack[*into];
    const std::uint64_t room = slot ? stack_room(*slot) : item.max_stack;
    // Worn ammunition comes off whole into a single slot or not at all; this check stands before
    // the first write.
    if (count > room) return std::unexpected(RefusalKind::InventoryFull);
    if (slot) {
      slot->count += count;
    } else if (count > 0) {
      slot = ItemStack{&item, count};
    }
    view.equipment.ammo_count = 0;
  } else {
    std::optional<std::size_t> into = first_empty(view.pack);
    if (!into) return std::unexpected(RefusalKind::InventoryFull);
    view.pack[*into] = ItemStack{&item, 1};
  }
  view.equipment.worn[equipment_slot] = nullptr;
  return {};
}

RuleResult take_into_inventory(const ItemDef* item, std::uint64_t entry, std::vector<ItemStack>& list,
                               Inventory& pack) {
  if (item) {
    if (entry >= list.size()) return std::unexpected(RefusalKind::NothingInSlot);
    const ItemStack wanted = list[entry];
    if (wanted.item != item) return std::unexpected(RefusalKind::NotThereAnymore);
    // With the room checked here, put_into_pack takes the full count, so its result can be ignored
    // and the entry erased.
    if (pack_room(pack, *item) < wanted.count) return std::unexpected(RefusalKind::InventoryFull);
    put_into_pack(pack, *item, wanted.count);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(entry));
    return {};
  }
  if (list.empty()) return {};
  bool took = false;
  std::vector<ItemStack> kept;
  for (const ItemStack& stack : list) {
    // Stacks without an item cannot be taken; they stay in the list and do not count as progress.
    if (!stack.item) {
      kept.push_back(stack);
      continue;
    }
    const std::uint64_t left = put_into_pack(pack, *stack.item, stack.count);
    // A part of a stack is enough to count as taken, and a stack of 0 counts because it drops out
    // of the list. The refusal below is given only when nothing moved and something remains.
    if (left < stack.count || stack.count == 0) took = true;
    if (left > 0) kept.push_back({stack.item, left});
  }
  list = std::move(kept);
  if (took || list.empty()) return {};
  return std::unexpected(RefusalKind::InventoryFull);
}

// The pack is only read: offered items stay in it, so the new amount is limited to what is held
// beyond the line's present count. With 10 held, 7 offered and 5 wanted, 3 are added and returned.
// Nothing left to add, or a wanted count of 0, is refused.
std::expected<std::uint64_t, Refusal> add_to_offer(Offer& offer, const Inventory& pack, std::uint64_t wanted,
                                                   const ItemDef& item) {
  if (item.bound) return std::unexpected(RefusalKind::CannotChangeHands);
  auto line = std::find_if(offer.begin(), offer.end(), [&](const OfferLine& l) { return l.item == &item; });
  const std::uint64_t offered = line == offer.end() ? 0 : line->count;
  const std::uint64_t added = std::min(saturating_sub(held_count(pack, item), offered), wanted);
  if (added == 0) return std::unexpected(RefusalKind::NothingInSlot);
  if (line == offer.end()) {
    offer.push_back({&item, added});
  } else {
    line->count = saturating_add(line->count, added);
  }
  return added;
}

void trim_to_held(Offer& offer, const Inventory& pack) {
  for (OfferLine& line : offer) {
    // Each line is measured against the full held count, which fits offers with one line per item,
    // as add_to_offer builds them.
    if (line.item) line.count = std::min(line.count, held_count(pack, *line.item));
  }
  std::erase_if(offer, [](const OfferLine& l) { return l.count == 0 || !l.item; });
}

// Works on a copy of the available stacks that is used up along the way, so wanted stacks of one
// item share it in order: 10 available against 6 and 6 wanted gives 6 and 4. The result has one
// entry per wanted stack, in the same order.
std::vector<std::uint64_t> covered_counts(std::span<const ItemStack> available,
                                          std::span<const ItemStack> wanted) {
  std::vector<ItemStack> left(available.begin(), available.end());
  std::vector<std::uint64_t> out;
  out.reserve(wanted.size());
  for (const ItemStack& w : wanted) {
    std::uint64_t covered = 0;
    if (w.item) {
      auto match = std::find_if(left.begin(), left.end(), [&](const ItemStack& a) { return a.item == w.item; });
      if (match != left.end()) {
        covered = std::min(w.count, match->count);
        match->count -= covered;
      }
    }
    out.push_back(covered);
  }
  return out;
}

// The copies point to the same ItemDefs, so they still match by address.
std::vector<ItemStack> clone_stacks(std::span<const ItemStack> stacks) {
  return {stacks.begin(), stacks.end()};
}

}  // namespace dm::game
