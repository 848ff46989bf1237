#pragma once
// Two small requests several passes make: adding a friend by name, and
// asking for a quest's details once per quest and state.
#include <cstdint>
#include <string>

#include "client/session/session_state.hpp"

namespace dm::client {

// Queues AddFriend for a non-empty name, as typed.
void queue_add_friend(SessionState& state, std::string name);

// Queues AskQuest unless the quest has no open step or was already asked
// in its present state (and, in progress, at its present step).
void ask_quest_once(SessionState& state, std::uint16_t quest);

}  // namespace dm::client
