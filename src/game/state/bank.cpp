/*
 * Applies bank moves to a player's Belongings: between pack and bank, between worn equipment and
 * bank, and inside the bank itself. move_bank_items picks the rule by the kind of move; the rule
 * checks the request, works out how much can go and then changes the bank, mostly through
 * add_to_bank and take_from_bank. Items are matched by the address of their ItemDef, not by
 * content, so the bank, the pack, the equipment and the request must all point to the same
 * definition object. A refused move leaves the view as it was.
 */
#include "game/state/bank.hpp"

#include <algorithm>

#include "base/numeric.hpp"
#include "base/overloaded.hpp"
#include "game/world_view.hpp"

namespace dm::game {

using base::saturating_add;
using base::saturating_sub;

namespace {

struct StackPlace {
  std::size_t tab = 0;
  std::size_t index = 0;
};

// The result is a pair of indices, not a pointer, so it goes stale as soon as a stack or tab
// before it is inserted or erased.
std::optional<StackPlace> find_place(const Bank& bank, const ItemDef& item) {
  for (std::size_t t = 0; t < bank.tabs.size(); ++t) {
    const auto& tab = bank.tabs[t];
    for (std::size_t i = 0; i < tab.size(); ++i) {
      if (tab[i].item == &item) return StackPlace{t, i};
    }
  }
  return std::nullopt;
}

// What the item's stack still takes; a stack the server sent over-full takes nothing.
std::uint64_t bank_room(const Bank& bank, const ItemDef& item) {
  const ItemStack* stack = find_bank_stack(bank, item);
  return stack ? saturating_sub(MAX_COUNT, stack->count) : MAX_COUNT;
}

}  // namespace

const ItemStack* find_bank_stack(const Bank& bank, const ItemDef& item) {
  std::optional<StackPlace> at = find_place(bank, item);
  return at ? &bank.tabs[at->tab][at->index] : nullptr;
}

// `tab` matters only for an item the bank does not hold yet; otherwise the stack grows where it
// lies, which keeps one stack per item. The zero check comes first so that no empty stack is made.
// With MAX_COUNT - 5 in the stack and a count of 8, 5 go in and 3 come back.
std::uint64_t add_to_bank(Bank& bank, const ItemDef& item, std::uint64_t count, std::uint64_t tab) {
  if (count == 0) return 0;
  // A bank without tabs is one empty tab 0.
  if (bank.tabs.empty()) bank.tabs.emplace_back();
  if (std::optional<StackPlace> at = find_place(bank, item)) {
    ItemStack& stack = bank.tabs[at->tab][at->index];
    const std::uint64_t add = std::min(count, saturating_sub(MAX_COUNT, stack.count));
    stack.count += add;
    return count - add;
  }
  const std::size_t into = tab < bank.tabs.size() ? static_cast<std::size_t>(tab) : 0;
  const std::uint64_t add = std::min(count, MAX_COUNT);
  bank.tabs[into].push_back({&item, add});
  return count - add;
}

// Does not report a shortfall: a count at or above the stack's removes the stack, so callers cap
// the count beforehand.
void take_from_bank(Bank& bank, const ItemDef& item, std::uint64_t count) {
  std::optional<StackPlace> at = find_place(bank, item);
  if (!at) return;
  auto& tab = bank.tabs[at->tab];
  if (tab[at->index].count > count) {
    tab[at->index].count -= count;
    return;
  }
  tab.erase(tab.begin() + static_cast<std::ptrdiff_t>(at->index));
  // Tab 0 stays even when empty. Dropping another tab moves the later ones down by one, so tab
  // numbers read before this call may then name a different tab.
  if (at->tab != 0 && tab.empty()) bank.tabs.erase(bank.tabs.begin() + static_cast<std::ptrdiff_t>(at->tab));
}

// All or nothing: the room is checked first, so add_to_bank takes the whole count and its result
// can be ignored. Ammunition goes with its full count, any other part as a single item.
void deposit_worn_slot(Belongings& view, std::size_t slot, std::uint64_t tab) {
  if (slot >= EQUIP_PART_COUNT) return;
  const ItemDef* item = view.equipment.worn[slot];
  if (!item) return;
  const std::uint64_t count = slot == AMMO_SLOT ? view.equipment.ammo_count : 1;
  if (bank_room(view.bank, *item) < count) return;
  add_to_bank(view.bank, *item, count, tab);
  view.equipment.worn[slot] = nullptr;
  if (slot == AMMO_SLOT) view.equipment.ammo_count = 0;
}

namespace {

// The named slot proves what the player pointed at, but the count may reach past it into other
// stacks of the same item. With 10 in each of slots 2, 5 and 7, depositing 15 from slot 2 empties
// slot 2 and leaves 5 in slot 7. A full bank stack or a count of 0 is a success that moves
// nothing.
RuleResult deposit(Belongings& view, const bank_move::Deposit& m) {
  Inventory& pack = view.pack;
  if (m.slot >= pack.size() || !pack[m.slot]) return std::unexpected(RefusalKind::NothingInSlot);
  if (!m.item || pack[m.slot]->item != m.item) return std::unexpected(RefusalKind::NotThereAnymore);
  const ItemDef& item = *m.item;
  // Capped by the bank's room before the pack is touched, so whatever leaves the pack is sure to
  // fit in add_to_bank below.
  const std::uint64_t moved = std::min({held_count(pack, item), m.count, bank_room(view.bank, item)});
  if (moved == 0) return {};
  std::uint64_t owed = moved;
  auto give = [&](std::optional<ItemStack>& slot) {
    const std::uint64_t part = std::min(slot->count, owed);
    owed -= part;
    if (part == slot->count) {
      slot.reset();
    } else {
      slot->count -= part;
    }
  };
  give(pack[m.slot]);
  // Runs from the last slot to the first. The named slot cannot be charged twice: if anything is
  // still owed, it has just been emptied.
  for (std::size_t i = pack.size(); i-- > 0 && owed > 0;) {
    if (pack[i] && pack[i]->item == &item) give(pack[i]);
  }
  add_to_bank(view.bank, item, moved, m.tab);
  return {};
}

// Does not refuse: what the bank cannot take stays in its slot, and the remaining slots are still
// tried.
RuleResult deposit_pack(Belongings& view, const bank_move::DepositPack& m) {
  for (auto& slot : view.pack) {
    if (!slot) continue;
    const std::uint64_t left = add_to_bank(view.bank, *slot->item, slot->count, m.tab);
    if (left == 0) {
      slot.reset();
    } else {
      slot->count = left;
    }
  }
  return {};
}

// With a target slot the items go into one slot, which may differ from the one asked for; without
// one they spread over the pack. With a max_stack of 100, 30 in the chosen slot and 200 asked for
// out of 500, the room is 70 and 70 move.
RuleResult withdraw(Belongings& view, const bank_move::Withdraw& m) {
  Inventory& pack = view.pack;
  if (m.target_slot && *m.target_slot >= pack.size()) return std::unexpected(RefusalKind::NothingInSlot);
  const ItemStack* stack = m.item ? find_bank_stack(view.bank, *m.item) : nullptr;
  if (!stack || stack->count == 0) return std::unexpected(RefusalKind::NotInBank);
  const ItemDef& item = *m.item;
  std::optional<std::size_t> chosen;
  std::uint64_t room = 0;
  if (m.target_slot) {
    chosen = find_slot_for(pack, item, static_cast<std::size_t>(*m.target_slot));
    if (!chosen) return std::unexpected(RefusalKind::InventoryFull);
    room = pack[*chosen] ? saturating_sub(item.max_stack, pack[*chosen]->count) : item.max_stack;
  } else {
    if (pack.empty()) return std::unexpected(RefusalKind::InventoryFull);
    room = pack_room(pack, item);
  }
  if (room == 0) return std::unexpected(RefusalKind::InventoryFull);
  // Must be computed before take_from_bank, which can erase the stack that `stack` points to.
  const std::uint64_t moved = std::min({room, stack->count, m.count});
  if (moved == 0) return {};  // nothing asked for: no empty stack is made
  take_from_bank(view.bank, item, moved);
  if (chosen) {
    auto& slot = pack[*chosen];
    if (slot) {
      slot->count += std::min(saturating_sub(item.max_stack, slot->count), moved);
    } else {
      slot = ItemStack{&item, std::min(item.max_stack, moved)};
    }
  } else {
    put_into_pack(pack, item, moved);
  }
  return {};
}

// A tab equal to the number of tabs asks for a new one at the end; anything higher is refused.
RuleResult move_in_bank(Belongings& view, const bank_move::MoveInBank& m) {
  Bank& bank = view.bank;
  std::optional<StackPlace> at = m.item ? find_place(bank, *m.item) : std::nullopt;
  if (!at || m.tab > bank.tabs.size()) return std::unexpected(RefusalKind::NotInBank);
  std::size_t target = static_cast<std::size_t>(m.tab);
  auto& source = bank.tabs[at->tab];
  // Copied out, because the erase and the possible new tab below invalidate references into the
  // bank.
  const ItemStack stack = source[at->index];
  source.erase(source.begin() + static_cast<std::ptrdiff_t>(at->index));
  if (target == bank.tabs.size()) bank.tabs.emplace_back();
  // A source tab left empty is dropped, unless it is tab 0 or the target, which gets the stack
  // back. Moving the sole stack of tab 1 to new tab 3 drops tab 1, so the target becomes 2.
  if (at->tab != target && at->tab != 0 && bank.tabs[at->tab].empty()) {
    bank.tabs.erase(bank.tabs.begin() + static_cast<std::ptrdiff_t>(at->tab));
    if (at->tab < target) --target;
  }
  auto& into = bank.tabs[target];
  // The position counts after the removal: moving A to position 1 in A, B, C gives B, A, C. Too
  // high a position means the end.
  const std::size_t position = static_cast<std::size_t>(std::min<std::uint64_t>(m.position, into.size()));
  into.insert(into.begin() + static_cast<std::ptrdiff_t>(position), stack);
  return {};
}

// Works on copies of the bank and the equipment and writes them back at the end, so a refusal
// halfway changes nothing.
RuleResult wear_from_bank(Belongings& view, const bank_move::WearFromBank& m) {
  const ItemStack* stack = m.item ? find_bank_stack(view.bank, *m.item) : nullptr;
  if (!stack || stack->count == 0) return std::unexpected(RefusalKind::NotInBank);
  const ItemDef& item = *m.item;
  if (!item.equip) return std::unexpected(RefusalKind::NotWearable);
  if (RuleResult met = check_requirements(view.xp, *item.equip); !met) return met;

  const auto part = static_cast<std::size_t>(item.equip->part);
  Equipment eq = view.equipment;
  const bool more_ammo = part == AMMO_SLOT && eq.worn[AMMO_SLOT] == &item;
  // Ammunition moves as a whole stack. If the same kind is worn it is topped up instead of
  // displaced: 40 worn and 100 banked give 140 worn. Worn ammunition already at MAX_COUNT makes
  // the amount 0, which is a success without effect.
  const std::uint64_t amount =
      part != AMMO_SLOT ? 1 : (more_ammo ? std::min(stack->count, saturating_sub(MAX_COUNT, eq.ammo_count))
                                         : stack->count);
  if (amount == 0) return {};
  std::vector<ItemStack> displaced;
  if (!more_ammo) displaced = collect_displaced(eq, part, item.equip->two_handed);
  // Nothing taken off may be lost: each displaced stack must fit the bank whole.
  Bank bank = view.bank;
  // Goes before take_from_bank, since that may drop an emptied tab and m.tab would then point to
  // another one.
  for (const ItemStack& off : displaced) {
    if (add_to_bank(bank, *off.item, off.count, m.tab) > 0) return std::unexpected(RefusalKind::InventoryFull);
  }
  take_from_bank(bank, item, amount);
  eq.worn[part] = &item;
  if (part == AMMO_SLOT) eq.ammo_count = more_ammo ? eq.ammo_count + amount : amount;
  view.bank = std::move(bank);
  view.equipment = eq;
  return {};
}

RuleResult deposit_worn_item(Belongings& view, const bank_move::DepositWornItem& m) {
  if (m.equipment_slot >= EQUIP_PART_COUNT || !view.equipment.worn[m.equipment_slot]) {
    return std::unexpected(RefusalKind::NothingInSlot);
  }
  if (view.equipment.worn[m.equipment_slot] != m.item) return std::unexpected(RefusalKind::NotThereAnymore);
  deposit_worn_slot(view, m.equipment_slot, m.tab);
  return {};
}

}  // namespace

// Each kind of move needs its own lambda here; a kind added to BankMove without one does not
// compile.
RuleResult move_bank_items(Belongings& view, const BankMove& move) {
  return std::visit(
      base::overloaded{
        [&](const bank_move::Deposit& m) -> RuleResult { return deposit(view, m); },
        [&](const bank_move::DepositPack& m) -> RuleResult { return deposit_pack(view, m); },
        [&](const bank_move::Withdraw& m) -> RuleResult { return withdraw(view, m); },
        [&](const bank_move::MoveInBank& m) -> RuleResult { return move_in_bank(view, m); },
        [&](const bank_move::DepositWorn& m) -> RuleResult {
          // Slots are handled one by one, so a piece that does not fit stays worn while the others
          // still go.
          for (std::size_t slot = 0; slot < EQUIP_PART_COUNT; ++slot) deposit_worn_slot(view, slot, m.tab);
          return {};
        },
        [&](const bank_move::WearFromBank& m) -> RuleResult { return wear_from_bank(view, m); },
        [&](const bank_move::DepositWornItem& m) -> RuleResult { return deposit_worn_item(view, m); },
      },
      move);
}

}  // namespace dm::game
