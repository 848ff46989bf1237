/*
 * Checks a worn slot against a copy of the current inventory view, then hands its item to
 * move_bank_pile as a deposit.
 */
#include "client/screen/bank/worn_deposit.hpp"

#include "client/session/motion/item_moves.hpp"
#include "client/session/motion/inventory_view.hpp"

namespace dm::client {

void deposit_from_slot(SessionState& state, std::uint8_t part, std::optional<std::uint64_t> tab) {
  if (!state.bank_panel) return;
  const std::optional<InventoryView> view = current_view_copy(state);
  // `part` comes from the caller unchecked, so its range is tested before it indexes the worn
  // list.
  if (!view || part >= view->worn.worn.size() || view->worn.worn[part] == nullptr) return;
  const BankPanel& bank = *state.bank_panel;
  const std::uint64_t into = tab ? *tab : (bank.search.text.empty() ? bank.tab : 0);
  const game::bank_move::DepositWornItem deposit{part, view->worn.worn[part], into};
  move_bank_pile(state, protocol::item_action::BankMove{deposit});
}

}  // namespace dm::client
