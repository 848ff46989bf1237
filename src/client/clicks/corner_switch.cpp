/*
 * Toggling the corner switch leaves the session state as it is.
 */
#include "client/clicks/corner_switch.hpp"

namespace dm::client {

void toggle_corner_switch(SessionState& state) { (void)state; }

}  // namespace dm::client
