#pragma once
// Stand-ins until the window clicks land: closing the trade and duel
// windows does nothing yet.
#include "client/session/session_state.hpp"

namespace dm::client {

void close_trade_window(SessionState& state);
void close_duel_window(SessionState& state);

}  // namespace dm::client
