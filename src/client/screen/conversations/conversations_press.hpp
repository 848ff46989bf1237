#pragma once
// What a left press does on the conversations panel: the panel closed or
// folded, a conversation shown or closed, the editor's caret placed and
// focused, or the start of a resizing, which the frame carries on.
#include <cstddef>
#include <cstdint>

#include "client/screen/conversations/conversations_layout.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_passes.hpp"

namespace dm::client {

enum class ConversationsHitTag : std::uint8_t {
  Close = 0,
  Collapse = 1,
  SecondButton = 2,
  Tab = 3,
  TabClose = 4,
  Editor = 5,
  Messages = 6,
  Grip = 7,
  Inside = 8,
  Outside = 9,
};
struct ConversationsHit {
  ConversationsHitTag tag = ConversationsHitTag::Outside;
  std::size_t index = 0;  // the tab
  friend bool operator==(const ConversationsHit&, const ConversationsHit&) = default;
};
ConversationsHit hit_conversations(const ConversationsLayout& layout, float x, float y);

// The character of the wrapped editor text nearest a press in the editor.
std::uint64_t conversation_caret_at(const Conversations& talks, const ConversationsLayout& layout, float x, float y);

ClickOutcome click_conversations(SessionState& state, const ConversationsLayout& block, float x, float y);

}  // namespace dm::client
