/*
 * Drops the session's open panels, dialogue, grave and quest banner together.
 */
#include "client/session/pending_close_open_dialog.hpp"

#include "client/session/trade_window.hpp"

namespace dm::client {

void close_open_dialog(SessionState& state) {
  state.make_dialog.reset();
  state.npc_trade_panel.reset();
  state.bank_panel.reset();
  // Only the session is dropped; market_panel itself stays.
  state.market_panel.session.reset();
  end_prompt_without_window(state);
  state.open_grave.reset();
  state.open_dialog.reset();
  state.quest_banner.reset();
}

}  // namespace dm::client
