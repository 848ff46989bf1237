#pragma once
// The transactions page's asking for older rows. It sends nothing: a held
// transaction carries no key to ask from, so the page pages through the
// rows it holds only.
#include "client/session/session_state.hpp"

namespace dm::client {

void ask_more_market_rows(SessionState& state);

}  // namespace dm::client
