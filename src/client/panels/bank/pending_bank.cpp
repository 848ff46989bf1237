/*
 * Takes the tabs from a local copy of the current view, so moving them out leaves the session's
 * bank intact.
 */
#include "client/panels/bank/pending_bank.hpp"

#include <utility>

#include "client/motion/inventory_view.hpp"

namespace dm::client {

std::optional<BankView> current_bank_view(const SessionState& state) {
  std::optional<InventoryView> view = current_view_copy(state);
  if (!view) return std::nullopt;
  BankView bank;
  bank.tabs = std::move(view->bank);
  return bank;
}

}  // namespace dm::client
