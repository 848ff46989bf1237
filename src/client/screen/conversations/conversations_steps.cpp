/*
 * Connects the conversations panel to the passes shared by panels: press, draw, wheel, pointer
 * release and typed keys. Most steps hand the laid-out block and session state to the function
 * that does the work. Wheel scrolling is worked out here, because its limit depends on both the
 * conversation's length and the height of the message box.
 */
#include "client/screen/conversations/conversations_steps.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "client/screen/conversations/conversation.hpp"
#include "client/screen/conversations/conversation_typing.hpp"
#include "client/screen/conversations/conversations_press.hpp"
#include "client/screen/conversations/draw_conversations.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/wheel.hpp"

namespace dm::client {
namespace {

// Must equal the 18-unit row used by shown_conversation_lines and the drawing, or scrolling would
// stop between rows.
constexpr float MESSAGE_LINE = 18;

void scroll_conversation(Conversations& talks, const ConversationsLayout& block, const WheelFrame& f) {
  if (!talks.shown) return;
  const auto open = std::ranges::find(talks.open, *talks.shown, &Conversation::player);
  // The shown player may have no entry in the list, and then there is nothing to scroll.
  if (open == talks.open.end()) return;
  const std::size_t lines = conversation_lines(open->player, open->messages, block.frame.rect.w - 34).size();
  const std::size_t shown = static_cast<std::size_t>(std::max(0.0f, std::floor(block.messages.h / MESSAGE_LINE)));
  // With 20 lines and a box 162 high, 9 rows fit and the limit is 11 * 18 = 198.
  const float limit = static_cast<float>(lines > shown ? lines - shown : 0) * MESSAGE_LINE;
  // The offset counts up from the newest line, so the wheel's own sense.
  const float d = f.turned && point_in_rect(block.messages, f.x, f.y) ? f.wheel : 0.0f;
  scroll_whole_steps(d, talks.wheel_remainder, talks.scroll, limit, MESSAGE_LINE);
}

}  // namespace

ClickOutcome ConversationsSteps::press(const PanelPressAt& at, const ConversationsLayout& panel) {
  return click_conversations(at.state, panel, at.p.x, at.p.y);
}

void ConversationsSteps::draw(const PanelDrawing& d, const ConversationsLayout& panel) {
  draw_conversations_panel(d.state, panel, d.seen);
}

void ConversationsSteps::wheel(const PanelWheel& w, const ConversationsLayout& panel) {
  scroll_conversation(w.state.conversations, panel, w.f);
}

void ConversationsSteps::let_go(SessionState& state, const ConversationsLayout* panel, shapes::Point p) {
  // The block is null when the panel was not laid out; focus then stays as it is.
  if (panel && !point_in_rect(panel->frame.rect, p.x, p.y)) state.conversations.message_focus = false;
}

// The open panel showing a conversation has the keyboard.
bool ConversationsSteps::takes_keys(const SessionState& state) {
  // Neither folding nor field focus is tested here; conversation_entry chooses the field itself.
  return state.conversations.panel_open && state.conversations.shown;
}

void ConversationsSteps::typed_keys(const PanelKeys& k) { conversation_entry(k.state, k.keys); }

}  // namespace dm::client
