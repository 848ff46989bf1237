#pragma once
// The conversations list as the panel's clicks change it: opening one
// conversation, closing one, and which of its wrapped lines are in view.
#include <cstddef>

#include "client/session/session_state.hpp"

namespace dm::client {

// Marks the player's conversation read and shows it in the panel; the typed
// message and its caret are cleared when another conversation was open.
void open_conversation(Conversations& talks, const PlayerName& player);

// Drops the player's conversation. When it was the open one, the first left
// opens in its place with an empty message; with none left the panel hides.
void close_conversation(Conversations& talks, const PlayerName& player);

// Lines [first, end) of a conversation's wrapped lines, oldest first.
struct LineWindow {
  std::size_t first = 0;
  std::size_t end = 0;
  friend bool operator==(const LineWindow&, const LineWindow&) = default;
};

// The lines in view of `total` 18-unit lines in a box `box_h` high, the
// list scrolled `scroll` units up from its newest line.
LineWindow shown_conversation_lines(std::size_t total, float scroll, float box_h);

}  // namespace dm::client
