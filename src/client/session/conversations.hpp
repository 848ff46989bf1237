#pragma once
// The player's private conversations, at most four kept: the one touched
// last is the newest, and a fifth pushes out the least recently touched one
// that is not on screen.
#include <cstddef>

#include "client/session/session_state.hpp"

namespace dm::client {

inline constexpr std::size_t CONVERSATION_LIMIT = 4;

// The player's conversation, begun empty when there is none, marked as the
// most recently touched.
Conversation& touch_conversation(Conversations& conversations, const PlayerName& player);

// Whether the conversation line has the keyboard: it has the focus while
// the panel is open, not collapsed and holds a conversation.
[[nodiscard]] bool conversation_line_has_keyboard(const SessionState& state);

// Whether the conversations panel's fields take the frame's keys instead of
// the chat line.
[[nodiscard]] bool conversation_has_keyboard(const SessionState& state);

}  // namespace dm::client
