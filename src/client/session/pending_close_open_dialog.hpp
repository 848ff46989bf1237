#pragma once
// Stand-in until the game screen's input lands its own: closes the panels
// and dialogs an order or a trade closes. The Town Book draft is not
// flushed here.
#include "client/session/session_state.hpp"

namespace dm::client {

void close_open_dialog(SessionState& state);

}  // namespace dm::client
