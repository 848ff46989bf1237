#pragma once
// Adding a friend by name, until acting on options brings the real one.
#include <string>

#include "client/session/session_state.hpp"

namespace dm::client {

// Queues AddFriend for a non-empty name.
void queue_add_friend(SessionState& state, std::string name);

}  // namespace dm::client
