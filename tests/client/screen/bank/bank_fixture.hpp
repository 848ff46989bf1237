#pragma once
// The bank window both the layout and the drawing tests open: one frame at
// 1280 x 720 and a session with the bank open over the given tabs.
#include <utility>

#include "client/screen/bank/bank_contents.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_frame.hpp"

namespace dm::client::testing_bank {

inline const PanelFrame FRAME{{0, 0, 1280, 720}, {100, 50, 600, 470}, {656, 58, 28, 28}, {100, 50, 600, 44}};

inline SessionState bank_open(BankTabs tabs) {
  SessionState state = new_session_state();
  state.bank_panel.emplace();
  InventoryView view;
  view.bank = std::move(tabs);
  state.inventory_view.view = std::move(view);
  return state;
}

}  // namespace dm::client::testing_bank
