/*
 * Moves the bank tabs out of a local copy of the current view, leaving the session's own in place.
 */
#include "client/market/pending_marketpanel.hpp"

#include "client/motion/inventory_view.hpp"

namespace dm::client {

std::optional<BankView> current_bank_view(const SessionState& state) {
  std::optional<InventoryView> view = current_view_copy(state);
  if (!view) return std::nullopt;
  return BankView{{}, std::move(view->bank)};
}

}  // namespace dm::client
