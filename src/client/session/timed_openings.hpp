#pragma once
// Panels that open only when the world, as drawn, reaches the moment the
// server gave: the trade window at its opening tick, and an order's target
// when the player is seen to arrive.
#include "client/session/session_state.hpp"

namespace dm::client {

// Opens what is due at the display tick; each opening fires once.
void advance_orders(SessionState& state);

}  // namespace dm::client
