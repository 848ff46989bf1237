/*
 * Changes which conversation is shown and works out which of its lines are in view. Opening and
 * closing keep the shown player, typed message, unread marks and panel flags in step. The line
 * window is plain arithmetic on 18-unit rows, counted up from the newest.
 */
#include "client/screen/conversations/conversations.hpp"

#include <algorithm>
#include <cmath>

namespace dm::client {

namespace {

bool same_player(const PlayerName& a, const PlayerName& b) { return a.length == b.length && name_matches(a, name_bytes(b)); }

Conversation* find_conversation(Conversations& talks, const PlayerName& player) {
  for (Conversation& c : talks.open)
    if (same_player(c.player, player)) return &c;
  return nullptr;
}

void clear_message(Conversations& talks) {
  talks.message.text.clear();
  talks.message.caret = 0;
}

// Whole 18-unit steps of a length; a negative or unknown length is none.
std::size_t whole_lines(float length) {
  const float steps = std::floor(length / 18);
  // Written as a negation so that NaN also gives 0; the cap below keeps the cast in range.
  if (!(steps > 0)) return 0;
  if (steps >= 1e15f) return static_cast<std::size_t>(1e15);
  return static_cast<std::size_t>(steps);
}

}  // namespace

void open_conversation(Conversations& talks, const PlayerName& player) {
  if (Conversation* c = find_conversation(talks, player)) c->unread = false;
  // Must run before shown is replaced, or the change of player could not be seen.
  if (!talks.shown || !same_player(*talks.shown, player)) clear_message(talks);
  talks.shown = player;
  talks.panel_open = true;
  talks.scroll = 0;
}

// The name must not refer into talks.open, because it is compared again after the erase.
void close_conversation(Conversations& talks, const PlayerName& player) {
  const auto gone = std::ranges::remove_if(talks.open, [&](const Conversation& c) { return same_player(c.player, player); });
  talks.open.erase(gone.begin(), gone.end());
  if (talks.shown && same_player(*talks.shown, player)) {
    clear_message(talks);
    if (talks.open.empty()) {
      talks.shown.reset();
    } else {
      talks.open.front().unread = false;
      talks.shown = talks.open.front().player;
    }
  }
  if (talks.open.empty()) {
    talks.panel_open = false;
    talks.message_focus = false;
  }
}

LineWindow shown_conversation_lines(std::size_t total, float scroll, float box_h) {
  const std::size_t up = whole_lines(scroll);
  const std::size_t room = whole_lines(box_h);
  // With 20 lines, scroll 36 and a box 190 high, up is 2 and room 10, so the window is [8, 18).
  const std::size_t hidden_below = std::min(up, total > room ? total - room : 0);
  const std::size_t end = total - hidden_below;
  return {end - std::min(room, end), end};
}

}  // namespace dm::client
