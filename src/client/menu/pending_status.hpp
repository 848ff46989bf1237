#pragma once
// Stand-ins until acting on options lands its own: adding a friend by name
// and asking for a quest once.
#include <cstdint>
#include <string>

#include "client/session/session_state.hpp"

namespace dm::client {

// Queues AddFriend for a non-empty name.
void queue_add_friend(SessionState& state, std::string name);
// Asks for a quest's details once; the stand-in asks nothing.
void ask_quest_once(SessionState& state, std::uint16_t quest);

}  // namespace dm::client
