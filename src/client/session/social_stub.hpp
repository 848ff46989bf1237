#pragma once
// A stand-in for an operation of the game screen's input, until its own
// touch_conversation replaces this file.
#include "client/session/session_state.hpp"
#include "protocol/messages/social_events.hpp"

namespace dm::client {

// The player's conversation, made empty when there is none, marked as the
// most recently used.
Conversation& touch_conversation(Conversations& conversations, const PlayerName& player);

}  // namespace dm::client
