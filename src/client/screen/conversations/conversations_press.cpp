/*
 * Finds what a press on the conversations panel landed on and carries it out. click_conversations
 * first asks hit_conversations for a tag and tab index, then changes the session's conversation
 * state. Presses in the editor also go through conversation_caret_at, which wraps the message as
 * the layout did. A press outside is left unconsumed for others, and one on the grip only reports
 * a resize to start.
 */
#include "client/screen/conversations/conversations_press.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/screen/conversations/conversations.hpp"
#include "client/session/conversations.hpp"
#include "client/text/line_edit.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/editor.hpp"

namespace dm::client {

namespace {

// Whole 18-unit rows of a length, none for a negative or unknown one.
std::size_t rows_in(float length) {
  const float rows = std::floor(length / 18);
  // NaN fails the comparison and gives 0, and the cap keeps the cast in range.
  return rows > 0 ? static_cast<std::size_t>(std::min(rows, 1e9f)) : 0;
}

bool editor_may_focus(const Conversations& talks, const ConversationsLayout& layout) {
  return talks.panel_open && !layout.collapsed && !talks.open.empty();
}

}  // namespace

// The order of tests settles overlaps: the first rectangle that holds the point wins.
ConversationsHit hit_conversations(const ConversationsLayout& layout, float x, float y) {
  using Tag = ConversationsHitTag;
  if (!over_panel(layout.frame, x, y)) return {Tag::Outside, 0};
  if (on_close_button(layout.frame, x, y)) return {Tag::Close, 0};
  if (point_in_rect(layout.collapse, x, y)) return {Tag::Collapse, 0};
  // Must come before the tests below, since a folded layout still carries rectangles for its
  // undrawn parts.
  if (layout.collapsed) return {Tag::Inside, 0};
  // The grip overlaps the editor's lower right corner by 6 units, so it is tested before the
  // editor.
  if (point_in_rect(layout.resize_grip, x, y)) return {Tag::Grip, 0};
  // Each close box lies inside its tab, so testing tabs first would make it unreachable.
  for (std::size_t i = 0; i < layout.tab_closes.size(); ++i)
    if (point_in_rect(layout.tab_closes[i], x, y)) return {Tag::TabClose, i};
  for (std::size_t i = 0; i < layout.tabs.size(); ++i)
    if (point_in_rect(layout.tabs[i], x, y)) return {Tag::Tab, i};
  if (point_in_rect(layout.input, x, y)) return {Tag::Editor, 0};
  const shapes::Rect& m = layout.messages;
  if (point_in_rect({m.x, m.y, m.w, std::max(m.h - 6, 0.0f)}, x, y)) return {Tag::Messages, 0};
  return {Tag::Inside, 0};
}

std::uint64_t conversation_caret_at(const Conversations& talks, const ConversationsLayout& layout, float x, float y) {
  const std::string& text = talks.message.text;
  const EditorLines lines = wrap_editor_text(text, 14, layout.frame.rect.w - 44);
  // Ends as the last line that starts at or before the caret.
  std::size_t caret_line = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].first <= talks.message.caret) caret_line = i;
  const std::size_t shown = std::max<std::size_t>(rows_in(layout.input.h), 1);
  const std::size_t first = caret_line + 1 > shown ? caret_line + 1 - shown : 0;
  const std::size_t line = std::min(first + rows_in(y - layout.input.y - 6), caret_line);
  const std::uint64_t at = caret_in_wrapped_text(text, lines, line, x - layout.input.x - 10, 14);
  return std::min<std::uint64_t>(at, character_count(text));
}

ClickOutcome click_conversations(SessionState& state, const ConversationsLayout& block, float x, float y) {
  using Tag = ConversationsHitTag;
  Conversations& talks = state.conversations;
  const ConversationsHit hit = hit_conversations(block, x, y);
  switch (hit.tag) {
    case Tag::Close:
      talks.panel_open = false;
      talks.message_focus = false;
      return click_outcome::Done{};
    case Tag::Collapse:
      talks.panel_folded = !block.collapsed;
      // Unfolding brings the shown conversation into view, so it becomes read. The list is
      // searched first so that touch_conversation runs only for a player already in it.
      if (block.collapsed && talks.shown &&
          std::ranges::any_of(talks.open, [&](const Conversation& c) { return c.player == *talks.shown; }))
        touch_conversation(talks, *talks.shown).unread = false;
      if (!block.collapsed) talks.message_focus = false;
      return click_outcome::Done{};
    case Tag::SecondButton:
      return click_outcome::Done{};
    case Tag::Tab:
      // The index comes from the layout, so it is checked against the list as it is now.
      if (hit.index < talks.open.size()) {
        const PlayerName player = talks.open[hit.index].player;
        open_conversation(talks, player);
        if (editor_may_focus(talks, block)) talks.message_focus = true;
      }
      return click_outcome::Done{};
    case Tag::TabClose:
      if (hit.index < talks.open.size()) {
        // Copied because closing erases from the list that this name lives in.
        const PlayerName player = talks.open[hit.index].player;
        close_conversation(talks, player);
      }
      return click_outcome::Done{};
    case Tag::Editor:
      talks.message.caret = conversation_caret_at(talks, block, x, y);
      talks.message_focus = true;
      return click_outcome::Done{};
    case Tag::Messages:
    case Tag::Inside:
      // A press elsewhere on the open panel focuses the editor, while one on a folded header takes
      // focus away.
      talks.message_focus = editor_may_focus(talks, block);
      return click_outcome::Done{};
    case Tag::Grip:
      // Hands over the current size as the starting point of the resize.
      return click_outcome::StartResize{PanelKind::Conversations, {block.frame.rect.w, block.frame.rect.h}};
    case Tag::Outside:
      return click_outcome::NotConsumed{};
  }
  return click_outcome::NotConsumed{};
}

}  // namespace dm::client
