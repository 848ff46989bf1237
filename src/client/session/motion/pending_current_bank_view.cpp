/*
 * Moves the pack slots and bank tabs out of a local inventory view, which leaves the session
 * itself unchanged.
 */
#include "client/session/motion/pending_current_bank_view.hpp"

#include "client/session/motion/inventory_view.hpp"

namespace dm::client {

std::optional<BankView> current_bank_view(const SessionState& session) {
  std::optional<InventoryView> view = current_view_copy(session);
  if (!view) return std::nullopt;
  return BankView{std::move(view->slots), std::move(view->bank)};
}

}  // namespace dm::client
