#pragma once
// The round switch in the world view's corner that opens and closes the map.
#include "client/session/session_state.hpp"

namespace dm::client {

// Flips the map and, with it, the map sketches' sketching switch, and queues
// the switch payload (0 opened, 1 closed); the map stays shut while the
// first quest holds the screen back.
void toggle_corner_switch(SessionState& state);

}  // namespace dm::client
