/*
 * Appends friend requests to the session's queue; asking for a quest has no effect.
 */
#include "client/menu/asks.hpp"

#include <utility>

namespace dm::client {

void queue_add_friend(SessionState& state, std::string name) {
  if (name.empty()) return;
  state.conversations.requests.push_back(protocol::social_request::AddFriend{std::move(name)});
}

void ask_quest_once(SessionState&, std::uint16_t) {}

}  // namespace dm::client
