/*
 * Turns the stored panel size and the open conversations into the panel's rectangles. The typed
 * message is wrapped first, because its line count sets the editor's height and the message list
 * takes what is left. Rectangles below the header are filled in even when folded, so users of the
 * block must test collapsed before them.
 */
#include "client/screen/conversations/conversations_layout.hpp"

#include <algorithm>
#include <cstddef>

#include "client/widgets/editor.hpp"

namespace dm::client {
namespace {

ConversationsLayout conversations_block(const PanelSpace& s, const Conversations& talks) {
  const PanelSize stored = s.places.conversations_size.value_or(PanelSize{440, 300});
  const float w = min_num(max_num(stored.w, 300), max_num(s.screen.w, 300));
  float h = min_num(max_num(stored.h, 220), max_num(s.screen.h, 220));
  const bool collapsed = talks.panel_folded;
  if (collapsed) h = 47;
  // The editor is w - 24 wide with 10 units of padding on each side; conversation_caret_at must
  // wrap at the same width.
  const EditorLines lines = wrap_editor_text(talks.message.text, 14, w - 44);
  const float shown = static_cast<float>(std::min<std::size_t>(lines.size(), 3));
  // One line gives 30, and three or more give 66.
  const float input_h = lines.empty() ? 30.0f : 18 * shown + 12;
  const shapes::Point p = place_panel(s, PanelKind::Conversations, w, h, {s.world.x + 12, s.world.y + s.world.h - h - 10});

  ConversationsLayout b;
  const float k = static_cast<float>(talks.open.size());
  // At w = 440, six tabs get (416 - 30) / 6, about 64 units each. The caller rules out an empty
  // list, so k is at least 1.
  const float t = std::clamp(((w - 24) - 6 * (k - 1)) / k, 52.0f, 98.0f);
  for (std::size_t i = 0; i < talks.open.size(); ++i) {
    const shapes::Rect tab{p.x + 12 + static_cast<float>(i) * (t + 6), p.y + 54, t, 26};
    b.tabs.push_back(tab);
    b.tab_closes.push_back({tab.x + tab.w - 20, tab.y + 2, 18, tab.h - 4});
  }
  b.frame = frame_at(s, p, w, h, 46);
  // Narrowed after frame_at so that the title bar stops short of the fold button at w - 70.
  b.frame.title_bar.w = max_num(w - 74, 0);
  b.collapse = {p.x + w - 70, p.y + 10, 26, 26};
  b.grip_dots = {p.x + w - 92, p.y + 18.5f};
  b.name = {p.x + 16, p.y + 10, max_num(w - 116, 0), 26};
  // The 108 is 88 above the list, an 8-unit gap and 12 below the editor.
  b.messages = {p.x + 12, p.y + 88, w - 24, max_num(h - input_h - 108, 0)};
  b.input = {p.x + 12, p.y + h - 12 - input_h, w - 24, input_h};
  b.resize_grip = {p.x + w - 18, p.y + h - 18, 16, 16};
  b.collapsed = collapsed;
  return b;
}

}  // namespace

std::optional<ConversationsLayout> lay_out_conversations(const PanelSpace& s, const SessionState& state) {
  if (!state.conversations.panel_open || state.conversations.open.empty()) return std::nullopt;
  return conversations_block(s, state.conversations);
}

}  // namespace dm::client
