#pragma once
// The first quest holds parts of the screen back (the map switch, and the
// options that need it) until its early step is done.
#include "client/session/session_state.hpp"

namespace dm::client {

// Whether the first quest no longer holds anything back.
bool mind_the_paces_done(const SessionState& state);

}  // namespace dm::client
