#pragma once
// The context menu's options over the sell and trade windows: the rows of
// the player's own offer, and the counterpart's items to examine.
#include <vector>

#include "client/screen/trade/windows_layout.hpp"
#include "client/widgets/menu_option.hpp"
#include "client/widgets/panel_passes.hpp"

namespace dm::client {

// An item of the player's own trade or sell offer.
[[nodiscard]] std::vector<MenuOption> own_offer_options(const game::ItemDef* item);

// A row of the player's sell offer.
[[nodiscard]] std::vector<MenuOption> sell_window_menu(const PanelPointAt& at, const SellLayout& window);
// An item of either offer; nothing while a sell window is open, which
// leaves the turn to the panels behind.
[[nodiscard]] std::vector<MenuOption> trade_window_menu(const PanelPointAt& at, const TradeLayout& window);

}  // namespace dm::client
