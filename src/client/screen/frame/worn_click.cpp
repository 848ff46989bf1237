/*
 * Looks the worn slot up in a copy of the current inventory view and hands the result to
 * act_on_option as a menu option. No view, an index past the slots or an empty slot gives no
 * message.
 */
#include "client/screen/frame/worn_click.hpp"

#include "client/screen/frame/act.hpp"
#include "client/session/motion/inventory_view.hpp"

namespace dm::client {

std::optional<protocol::ClientMessage> click_pack_slot(SessionState& state, std::uint8_t worn_part) {
  const std::optional<InventoryView> view = current_view_copy(state);
  if (!view || worn_part >= view->worn.worn.size()) return std::nullopt;
  const game::ItemDef* item = view->worn.worn[worn_part];
  if (item == nullptr) return std::nullopt;
  if (state.bank_panel) return act_on_option(state, menu_option::Deposit{item, worn_part});
  return act_on_option(state, menu_option::RemoveWorn{item, worn_part});
}

}  // namespace dm::client
