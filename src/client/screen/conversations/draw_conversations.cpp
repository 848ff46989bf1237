/*
 * Paints the conversations panel from its layout and the session state, changing neither. The
 * frame and header come first, and a folded panel ends there. Otherwise the tabs follow, then the
 * visible rows of the shown conversation, clipped to the message box, and last the editor and
 * resize grip. The rows come from ConversationRows and their range from shown_conversation_lines,
 * so drawing and scrolling must agree on the row height.
 */
#include "client/screen/conversations/draw_conversations.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "client/art/pictures.hpp"
#include "client/art/text.hpp"
#include "client/screen/conversations/conversation.hpp"
#include "client/screen/conversations/conversations.hpp"
#include "client/session/social/name.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/editor.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/resize_grip.hpp"
#include "shapes/clip.hpp"
#include "shapes/prims.hpp"

namespace dm::client {

void draw_conversations_panel(const SessionState& state, const ConversationsLayout& b, shapes::Point p) {
  const Conversations& talks = state.conversations;
  const shapes::Rect& w = b.frame.rect;
  // The rim is a full rectangle with the body laid over it, inset by 1 and with a radius 1
  // smaller, which leaves an even border.
  shapes::fill_rounded_rect(w, 10, rgb(154, 160, 166, 0.6f));
  shapes::fill_rounded_rect({w.x + 1, w.y + 1, w.w - 2, w.h - 2}, 9, palette::PANEL_BODY);
  draw_close_button(b.frame.close, p.x, p.y);
  const shapes::Rect& c = b.collapse;
  shapes::fill_rounded_rect(c, 6, palette::RIM_DARK);
  shapes::fill_rounded_rect({c.x + 1, c.y + 1, c.w - 2, c.h - 2}, 5, point_in_rect(c, p.x, p.y) ? palette::FACE_HOVER : palette::FACE);
  const float cx = c.x + c.w / 2;
  const float cy = c.y + c.h / 2;
  // Folded, the button shows a square outline; open, it shows a dash. The far bars start at 3.2 so
  // that their 1.8 thickness ends at 5, level with the others.
  if (b.collapsed) {
    shapes::fill_rect(cx - 5, cy - 5, 10, 1.8f, palette::LIGHT_TEXT);
    shapes::fill_rect(cx - 5, cy + 3.2f, 10, 1.8f, palette::LIGHT_TEXT);
    shapes::fill_rect(cx - 5, cy - 5, 1.8f, 10, palette::LIGHT_TEXT);
    shapes::fill_rect(cx + 3.2f, cy - 5, 1.8f, 10, palette::LIGHT_TEXT);
  } else {
    shapes::draw_line(cx - 5, cy, cx + 5, cy, 2, palette::LIGHT_TEXT);
  }
  // Two rows of three dots, 5 units apart, starting from the grip_dots point.
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 3; ++col)
      shapes::fill_regular_polygon(b.grip_dots.x + 5.0f * col, b.grip_dots.y + 5.0f * row, 8, 1.4f, palette::DIM_TEXT);
  draw_text_in_box(b.name, "Conversations", TextStyle{palette::LIGHT_TEXT, 16, true}, TextAlign::Left);

  if (b.collapsed) {
    // The tabs are hidden while folded, so one dot after the title stands for any unread
    // conversation. It follows the title's width, but no further than the name box.
    if (std::ranges::any_of(talks.open, [](const Conversation& t) { return t.unread; })) {
      const float end = b.name.x + std::min(text_width("Conversations", 16, true), b.name.w);
      shapes::fill_circle(end + 10, b.name.y + b.name.h / 2, 3.5f, palette::GOLD);
    }
    return;
  }
  shapes::fill_rect(w.x + 8, w.y + 46, w.w - 16, 1, palette::RULE);
  // The shortest of the three lengths keeps each index valid even if the list has changed since
  // the layout was made.
  const std::size_t tabs = std::min({talks.open.size(), b.tabs.size(), b.tab_closes.size()});
  for (std::size_t i = 0; i < tabs; ++i) {
    const Conversation& t = talks.open[i];
    const shapes::Rect& tab = b.tabs[i];
    const shapes::Rect& x = b.tab_closes[i];
    if (talks.shown && *talks.shown == t.player) {
      shapes::fill_rounded_rect(tab, 6, {0.6118f, 0.52f, 0.2337f, 1});
      shapes::fill_rounded_rect({tab.x + 1.5f, tab.y + 1.5f, tab.w - 3, tab.h - 3}, 4.5f, {0.1936f, 0.1778f, 0.1227f, 1});
    } else {
      shapes::fill_rounded_rect(tab, 6, palette::RIM_DARK);
      shapes::fill_rounded_rect({tab.x + 1, tab.y + 1, tab.w - 2, tab.h - 2}, 5, point_in_rect(tab, p.x, p.y) ? palette::FACE_HOVER : palette::FACE);
    }
    if (t.unread) shapes::fill_circle(tab.x + 10, tab.y + tab.h / 2, 3, palette::GOLD);
    // The name starts 18 units in, clear of the unread dot, and stops 2 units before the close
    // box: a 98-wide tab leaves it 58.
    draw_text_in_box({tab.x + 18, tab.y, x.x - tab.x - 20, tab.h}, player_name_view(t.player), TextStyle{palette::LIGHT_TEXT, 13, true},
                     TextAlign::Left);
    const shapes::Colour cross = point_in_rect(x, p.x, p.y) ? palette::LIGHT_TEXT : palette::DIM_TEXT;
    const float kx = x.x + x.w / 2;
    const float ky = x.y + x.h / 2;
    shapes::draw_line(kx - 3.5f, ky - 3.5f, kx + 3.5f, ky + 3.5f, 1.5f, cross);
    shapes::draw_line(kx + 3.5f, ky - 3.5f, kx - 3.5f, ky + 3.5f, 1.5f, cross);
  }

  // Stays null when the shown player has no entry in the list; the rows are then skipped but the
  // editor is still drawn.
  const Conversation* open = nullptr;
  if (talks.shown)
    for (const Conversation& t : talks.open)
      if (t.player == *talks.shown) open = &t;
  if (open) {
    // Building this wraps the messages at the current width, which must happen before rows are
    // read by index. The width is 10 less than the message box.
    const ConversationRows rows(open->player, open->messages, w.w - 34);
    const LineWindow shown = shown_conversation_lines(rows.size(), talks.scroll, b.messages.h);
    // The previous clip is put back after the rows; without that, the editor and grip would be cut
    // to the message box.
    const shapes::ClipRect before = shapes::clip_rect_slot();
    shapes::set_clip_rect({1, b.messages});
    const float bottom = b.messages.y + b.messages.h - 5;
    for (std::size_t i = shown.first; i < shown.end; ++i) {
      const ConversationRow line = rows[i];
      // Rows are placed upwards from the bottom: the last in the window sits on the bottom line
      // and the one two before it 36 units higher. A short conversation therefore rests at the
      // foot of the box.
      const float baseline = bottom - 18 * static_cast<float>(shown.end - 1 - i);
      float x = b.messages.x;
      if (!line.speaker.empty()) {
        // Must match OWN_LABEL in conversation.cpp, or the player's own label takes the other
        // player's colour.
        const bool own = line.speaker == "You:";
        const std::string_view head = line.speaker;
        const float hw = text_width(head, 14, true);
        draw_text_in_box(measure_text_line(x, baseline, hw + 1, 14, true), head,
                         TextStyle{own ? rgb(185, 212, 255) : palette::OTHER_PLAYER_NAME, 14, true}, TextAlign::Left);
        // This gap replaces the space that ConversationRows strips from after the label.
        x += hw + 4;
      }
      // A label wider than the box would make this negative, so it stops at 0.
      const float room = std::max(b.messages.x + b.messages.w - x, 0.0f);
      draw_text_in_box(measure_text_line(x, baseline, room, 14, false), line.text,
                       TextStyle{line.note ? palette::PALE_TEXT : palette::LIGHT_TEXT, 14, false}, TextAlign::Left);
    }
    shapes::set_clip_rect(before);
  }
  const std::string placeholder = talks.shown ? fmt::format("Message {}", *talks.shown) : std::string("Message");
  draw_text_editor(b.input, talks.message.text, talks.message.caret,
                   talks.message_focus && talks.panel_open && !b.collapsed, placeholder, 14);
  // Drawn after the editor because the two overlap at the corner, where presses also go to the
  // grip.
  draw_grip(b.resize_grip);
}

}  // namespace dm::client
