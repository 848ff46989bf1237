#pragma once
// The rows of a conversation with another player, wrapped to the panel.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "client/session/social_records.hpp"

namespace dm::client {

// One row as the panel draws it. Its texts view the messages and the rows
// it came from.
struct ConversationRow {
  std::string_view speaker;  // "{}:" on a said message's first row, else empty
  std::string_view text;
  bool note = false;
  friend bool operator==(const ConversationRow&, const ConversationRow&) = default;
};

// The conversation's rows at a width, oldest first; the speaker is "You" or
// the other player. Each message keeps its rows and is wrapped again only
// when the width or its text is new to them, so a frame costs the same
// whatever the messages' length.
class ConversationRows {
 public:
  ConversationRows(const PlayerName& other, const std::deque<ConversationMessage>& messages, float width);
  [[nodiscard]] std::size_t size() const { return count_; }
  [[nodiscard]] ConversationRow operator[](std::size_t i) const;

 private:
  const std::deque<ConversationMessage>* messages_;
  std::string other_;  // "{}:" of the other player
  std::size_t count_ = 0;
};

}  // namespace dm::client
