#pragma once
// Stand-in until the market's browse quotes land: asks for nothing.
#include "client/session/session_state.hpp"

namespace dm::client {

void wanted_quote_items(SessionState& state);

}  // namespace dm::client
