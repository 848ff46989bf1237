#include "client/session/closers.hpp"

namespace dm::client {

void close_open_dialog(SessionState& state) {
  state.make_dialog.reset();
  state.npc_trade_panel.reset();
  state.bank_panel.reset();
  state.market_panel.session.reset();
  // A prompt on the bank or the market ends with its panel.
  switch (state.amount_prompt.kind) {
    case 0: case 1: case 4: case 5: case 6: case 7: state.amount_prompt = AmountPrompt{}; break;
    default: break;
  }
  state.open_grave.reset();
  state.open_dialog.reset();
  state.quest_banner.reset();
}

}  // namespace dm::client

namespace dm::client {

void close_market(SessionState& state) { (void)state; }

void end_quote_watch(SessionState& state) { (void)state; }

void act_target_mark(SessionState& state, const protocol::ClientAction& action) {
  (void)state;
  (void)action;
}

}  // namespace dm::client
