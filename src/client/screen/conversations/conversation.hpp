#pragma once
// The lines of a conversation with another player, wrapped to the panel.
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "client/session/social_records.hpp"
#include "client/session/social/name.hpp"

namespace dm::client {

struct ConversationLine {
  std::optional<std::string> speaker;  // "{}:" on a said message's first line
  std::string text;
  bool note = false;
  friend bool operator==(const ConversationLine&, const ConversationLine&) = default;
};

// Oldest first; the speaker is "You" or the other player.
std::vector<ConversationLine> conversation_lines(const PlayerName& other,
                                                 const std::deque<ConversationMessage>& messages, float width);

}  // namespace dm::client
