// The bank beside the pack: a pile dropped on its tabs or grid goes into
// that tab, and a pack slot's click and menu deposit.
#include <variant>

#include "base/overloaded.hpp"
#include "client/screen/bank/bank_steps.hpp"
#include "client/screen/bank/worn_deposit.hpp"
#include "client/session/motion/item_moves.hpp"
#include "client/widgets/bank_quantity.hpp"

namespace dm::client {
namespace {

namespace mo = menu_option;

// Null stands alike for a slot past the end, an empty slot and a stack without an item, so callers
// need one test.
const game::ItemDef* slot_item(std::span<const std::optional<game::ItemStack>> slots, std::uint64_t slot) {
  return slot < slots.size() && slots[slot] ? slots[slot]->item : nullptr;
}

}  // namespace

// The result is none on every path: the deposit goes out through the calls below. The tab comes
// from BankSteps::drop, and over the new-tab button it equals the number of tabs, one past the
// last.
std::optional<protocol::ClientMessage> BankSteps::on_drop(const PanelDrop& d) {
  if (!d.spot.takes_into) return std::nullopt;
  const std::uint64_t tab = *d.spot.takes_into;
  std::visit(base::overloaded{
                 [&](const dropped_pile::FromPack& p) {
                   move_bank_pile(d.state, protocol::item_action::BankMove{
                                               game::bank_move::Deposit{p.slot, p.item, p.count, tab}});
                 },
                 [&](const dropped_pile::FromWorn& w) { deposit_from_slot(d.state, w.part, tab); },
             },
             d.pile);
  return std::nullopt;
}

// None means the bank is closed; an empty slot gives a default answer instead, so the caller can
// tell the two apart.
std::optional<PackClickAnswer> BankSteps::pack_click(const PackSlotAt& at) {
  if (!at.state.bank_panel) return std::nullopt;
  const game::ItemDef* item = slot_item(at.slots, at.slot);
  if (item == nullptr) return PackClickAnswer{};
  // A quantity choice without a count becomes DepositX.
  if (const std::optional<std::uint64_t> n = bank_quantity_count(at.state.bank_click_amount))
    return PackClickAnswer{mo::DepositN{item, at.slot, *n}};
  return PackClickAnswer{mo::DepositX{item, at.slot}};
}

// As with the click, none means a closed bank and an empty list an empty slot.
std::optional<std::vector<MenuOption>> BankSteps::pack_menu(const PackSlotMenuAt& at) {
  if (!at.state.bank_panel) return std::nullopt;
  return deposit_options(at.slots, at.slot);
}

std::vector<MenuOption> deposit_options(std::span<const std::optional<game::ItemStack>> slots, std::uint64_t slot) {
  const game::ItemDef* item = slot_item(slots, slot);
  if (item == nullptr) return {};
  // Reading the slot's count is sound here because a non-null item proves that the slot exists and
  // is filled.
  return {mo::DepositN{item, slot, 1},  mo::DepositN{item, slot, 5},
          mo::DepositN{item, slot, 10}, mo::DepositX{item, slot},
          mo::DepositN{item, slot, ALL_OF_IT}, mo::Examine{item_examine(item, slots[slot]->count)},
          mo::Cancel{}};
}

}  // namespace dm::client
