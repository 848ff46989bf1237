/*
 * Turns a left click on a pack slot into one menu option for act_on_option, except at the market,
 * where it fills the form and yields no message. Trade windows are tried first, then the bank,
 * then the market, and last the slot's own options.
 */
#include "client/menu/act/pending_scripted.hpp"

#include <algorithm>
#include <variant>
#include <vector>

#include "base/numeric.hpp"
#include "client/market/form/form.hpp"
#include "client/menu/act/act.hpp"
#include "client/menu/open/open_menu.hpp"
#include "client/motion/inventory_view.hpp"

namespace dm::client {
namespace {

namespace mo = menu_option;

constexpr std::uint8_t ALL_CHOICE = 3;

// Adds up every stack of the item, so stacks of 3 and 4 give 7. Items are compared by pointer, and
// the sum saturates instead of wrapping.
std::uint64_t pack_total(const game::Inventory& pack, const game::ItemDef* item) {
  std::uint64_t total = 0;
  for (const std::optional<game::ItemStack>& s : pack)
    if (s && s->item == item) total = base::saturating_add(total, s->count);
  return total;
}

}  // namespace

std::optional<protocol::ClientMessage> act_on_slot_click(SessionState& state, std::uint64_t slot) {
  if (!std::holds_alternative<session_phase::Playing>(state.phase) || !state.world) return std::nullopt;
  const std::optional<InventoryView> view = current_view_copy(state);
  const game::Inventory pack = view ? view->slots : game::Inventory{};
  // Null for an empty slot and for one past the pack's end; trade and bank then ignore the click.
  const game::ItemDef* item = slot < pack.size() && pack[slot] ? pack[slot]->item : nullptr;
  if (state.npc_trade_panel || state.trade_window) {
    if (item == nullptr) return std::nullopt;
    return act_on_option(state, mo::Offer{item, slot, ALL_CHOICE});
  }
  if (state.bank_panel) {
    if (item == nullptr) return std::nullopt;
    // The setting is a choice, not an amount: 1 deposits 5, 2 deposits 10, and anything above 3
    // deposits all.
    switch (state.bank_click_amount) {
      case 0: return act_on_option(state, mo::DepositN{item, slot, 1});
      case 1: return act_on_option(state, mo::DepositN{item, slot, 5});
      case 2: return act_on_option(state, mo::DepositN{item, slot, 10});
      case 3: return act_on_option(state, mo::DepositX{item, slot});
      default: return act_on_option(state, mo::DepositN{item, slot, ALL_OF_IT});
    }
  }
  // Coins and empty slots fall through to the slot's options even with the market open.
  if (state.market_panel.session && item != nullptr && item->key != "coins") {
    fill_market_price(state, item, SELL_SIDE, std::max<std::uint64_t>(pack_total(pack, item), 1));
    return std::nullopt;
  }
  const std::vector<MenuOption> options = pack_slot_options(pack, slot, state.selected_pack_slot);
  // Cancel stands in for an empty list, on which front() would be undefined.
  return act_on_option(state, options.empty() ? MenuOption{mo::Cancel{}} : options.front());
}

}  // namespace dm::client
