#pragma once
// Stand-in until the game screen's input lands its own: opening the panel of
// an order's target belongs to the screens, so this opens nothing.
#include "client/session/session_state.hpp"

namespace dm::client {

void open_order_target(SessionState& state, const PendingOrderArrival& target);

}  // namespace dm::client
