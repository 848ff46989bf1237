#pragma once
// The transactions page's asking for older rows, doing nothing until the
// market's scrolling brings it.
#include "client/session/session_state.hpp"

namespace dm::client {

void ask_more_market_rows(SessionState& state);

}  // namespace dm::client
