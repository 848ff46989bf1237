/*
 * Presses points of a laid-out conversations panel and checks both what click_conversations
 * changes in the session and which outcome it returns. The tests start from the session of
 * talking(), lay the panel out from it and take their points from the layout's rectangles, so they
 * hold wherever the panel lies. A layout fits only the state it was made from.
 */
#include "client/screen/conversations/conversations_press.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/art/text.hpp"
#include "client/screen/panel_space.hpp"
#include "client/screen/press_outcome.hpp"

namespace dm::client {
namespace {

using shapes::Point;
using testing_screen::consumed;
using testing_screen::middle_of;

// The panel's block on a screen where the player moved nothing.
std::optional<ConversationsLayout> conversations_block(const SessionState& state) {
  return lay_out_conversations(testing_screen::unmoved_panel_space(1280, 720), state);
}

PlayerName player_called(std::string_view text) { return *player_name(text); }

// Ann's conversation is shown and read, Bob's waits unread behind it, and the half-typed "hi" has
// its caret at the end.
SessionState talking() {
  SessionState s = new_session_state();
  Conversations& t = s.conversations;
  t.open.push_back(Conversation{player_called("Ann"), {}, false, 0});
  t.open.push_back(Conversation{player_called("Bob"), {}, true, 0});
  t.shown = player_called("Ann");
  t.panel_open = true;
  t.message.text = "hi";
  t.message.caret = 2;
  return s;
}

// The defaults describe a press that is consumed and changes nothing else, so a case names only
// the fields that differ.
struct TalkOutcome {
  bool consumed = true;
  bool panel_open = true;
  bool folded = false;
  std::uint8_t focus = 0;
  std::string_view shown = "Ann";
  std::size_t count = 2;
  std::optional<PanelKind> resized;
};

TEST(ClickConversations, EachPartOfThePanel) {
  const SessionState base = talking();
  const std::optional<ConversationsLayout> block = conversations_block(base);
  ASSERT_TRUE(block);
  const ConversationsLayout& b = *block;
  struct Case {
    std::string_view what;
    Point at;
    TalkOutcome outcome;
  };
  // The cross on the first tab closes Ann's conversation, which was the shown one: Bob's takes its
  // place and the count falls from 2 to 1.
  const std::vector<Case> cases{
      {"close", middle_of(b.frame.close), {.panel_open = false}},
      {"collapse", middle_of(b.collapse), {.folded = true}},
      {"second tab", {b.tabs[1].x + 10, b.tabs[1].y + 13}, {.focus = 1, .shown = "Bob"}},
      {"first tab's cross", middle_of(b.tab_closes[0]), {.shown = "Bob", .count = 1}},
      {"editor", middle_of(b.input), {.focus = 1}},
      {"messages", middle_of(b.messages), {.focus = 1}},
      {"below the messages", {b.messages.x + 20, b.messages.y + b.messages.h - 2}, {.focus = 1}},
      {"grip", middle_of(b.resize_grip), {.resized = PanelKind::Conversations}},
      {"outside", {b.frame.rect.x + b.frame.rect.w + 4, b.frame.rect.y + 4}, {.consumed = false}},
  };
  for (const Case& c : cases) {
    // A press changes the session, so each case gets a new one. The layout made from base fits
    // them all, since talking() builds the same state every time.
    SessionState s = talking();
    // With no focus beforehand, a focus found afterwards must come from the press.
    s.conversations.message_focus = false;
    const ClickOutcome press = click_conversations(s, b, c.at.x, c.at.y);
    const Conversations& t = s.conversations;
    const auto* resize = std::get_if<click_outcome::StartResize>(&press);
    EXPECT_EQ(consumed(press), c.outcome.consumed) << c.what;
    EXPECT_EQ(t.panel_open, c.outcome.panel_open) << c.what;
    EXPECT_EQ(t.panel_folded, c.outcome.folded) << c.what;
    EXPECT_EQ(t.message_focus, c.outcome.focus) << c.what;
    ASSERT_TRUE(t.shown) << c.what;
    EXPECT_EQ(name_bytes(*t.shown), c.outcome.shown) << c.what;
    EXPECT_EQ(t.open.size(), c.outcome.count) << c.what;
    // The pointer is null for outcomes other than a resize, which then compares as nullopt.
    EXPECT_EQ(resize ? std::optional{resize->kind} : std::nullopt, c.outcome.resized) << c.what;
    if (resize) {
      EXPECT_EQ(resize->size, (PanelSize{b.frame.rect.w, b.frame.rect.h})) << c.what;
    }
  }
}

TEST(ClickConversations, ExpandingMarksTheOpenConversationReadCollapsingDropsTheFocus) {
  SessionState s = talking();
  s.conversations.shown = player_called("Bob");
  s.conversations.panel_folded = true;
  std::optional<ConversationsLayout> block = conversations_block(s);
  ASSERT_TRUE(block->collapsed);
  // Collapsed, everything below the header is the panel itself.
  const Point below{block->frame.rect.x + 40, block->frame.rect.y + 44};
  (void)click_conversations(s, *block, below.x, below.y);
  EXPECT_FALSE(s.conversations.message_focus);
  Point p = middle_of(block->collapse);
  (void)click_conversations(s, *block, p.x, p.y);
  EXPECT_FALSE(s.conversations.panel_folded);
  EXPECT_FALSE(s.conversations.open[1].unread);

  s.conversations.message_focus = true;
  // The panel has unfolded since the last layout, so the button's place is read from a new one.
  block = conversations_block(s);
  p = middle_of(block->collapse);
  (void)click_conversations(s, *block, p.x, p.y);
  EXPECT_TRUE(s.conversations.panel_folded);
  EXPECT_FALSE(s.conversations.message_focus);
}

TEST(ClickConversations, AnEditorPressPutsTheCaretAtTheNearestCharacter) {
  SessionState s = talking();
  s.conversations.message.text = "hello world";
  s.conversations.message.caret = 0;
  const std::optional<ConversationsLayout> block = conversations_block(s);
  const ConversationsLayout& b = *block;
  struct Case {
    float dx;  // from the text's left edge
    std::uint64_t caret;
  };
  const float hello = text_width("hello", 14, false);
  // The text starts 10 inside the box. Half a unit to either side of the end of "hello" gives 5, a
  // press left of the text gives 0, and one 4 short of the box's right edge, past the text, gives
  // its whole length, 11.
  for (const Case& c : std::vector<Case>{{-8, 0}, {hello + 0.5f, 5}, {hello - 0.5f, 5}, {b.input.w - 14, 11}}) {
    (void)click_conversations(s, b, b.input.x + 10 + c.dx, b.input.y + 10);
    EXPECT_EQ(s.conversations.message.caret, c.caret) << c.dx;
    EXPECT_TRUE(s.conversations.message_focus) << c.dx;
  }
}

}  // namespace
}  // namespace dm::client
