#pragma once
// Stand-ins for two operations of the game screen's input, until its own
// touch_conversation and set_friend_list replace this file.
#include "client/session/session_state.hpp"
#include "protocol/messages/social_events.hpp"

namespace dm::client {

// The player's conversation, made empty when there is none, marked as the
// most recently used.
Conversation& touch_conversation(Conversations& conversations, const PlayerName& player);

// The moderation lists the server sent replace the record's.
void set_friend_list(Moderation& moderation, const protocol::ModerationBoard& board);

}  // namespace dm::client
