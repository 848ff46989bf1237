#pragma once
// Panels that open only when the world, as drawn, reaches the moment the
// server gave: the trade window at its opening tick, and an order's target
// when the player is seen to arrive.
#include "client/session/session_state.hpp"

namespace dm::client {

// Opens the panel of a reached order target. The screens above the session
// install it for their thread; until then a reached target waits.
using ArrivalOpener = void (*)(SessionState& state, const ArrivalTarget& target);
void install_arrival_opener(ArrivalOpener open);

// Opens what is due at the display tick; each opening fires once.
void advance_orders(SessionState& state);

}  // namespace dm::client
