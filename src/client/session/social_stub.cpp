/*
 * Finds a player's conversation or adds an empty one at the end, then stamps it from a rising
 * count, so a higher last_use means used later.
 */
#include "client/session/social_stub.hpp"

#include <algorithm>

namespace dm::client {

Conversation& touch_conversation(Conversations& conversations, const PlayerName& player) {
  auto found = std::ranges::find(conversations.open, player, &Conversation::player);
  if (found == conversations.open.end()) {
    conversations.open.push_back(Conversation{player, {}, 0, 0});
    found = conversations.open.end() - 1;
  }
  found->last_use = ++conversations.uses;
  return *found;
}

}  // namespace dm::client
