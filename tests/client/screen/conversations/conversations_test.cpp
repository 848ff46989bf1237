#include "client/screen/conversations/conversations.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace dm::client {
namespace {

PlayerName name(std::string_view text) { return *player_name(text); }

// Two or three partners, Ann's conversation open with a half-typed message.
Conversations talks_with(std::initializer_list<std::string_view> partners) {
  Conversations talks;
  for (std::string_view p : partners) talks.open.push_back(Conversation{name(p), {}, true, 0});
  talks.shown = name("Ann");
  talks.panel_open = true;
  talks.message_focus = true;
  talks.message.text = "hello th";
  talks.message.caret = 8;
  talks.scroll = 36;
  return talks;
}

TEST(CloseConversation, ClosingTheOpenOneOpensTheFirstLeftWithAnEmptyEditor) {
  Conversations talks = talks_with({"Ann", "Bob"});
  close_conversation(talks, name("Ann"));
  ASSERT_EQ(talks.open.size(), 1u);
  ASSERT_TRUE(talks.shown);
  EXPECT_EQ(*talks.shown, name("Bob"));
  EXPECT_FALSE(talks.open[0].unread);
  EXPECT_EQ(talks.message.text, "");
  EXPECT_EQ(talks.message.caret, 0u);
  EXPECT_TRUE(talks.panel_open);
}

TEST(CloseConversation, ClosingAnotherKeepsTheOpenOneAndItsMessage) {
  Conversations talks = talks_with({"Bob", "Ann", "Cid"});
  close_conversation(talks, name("BOB"));  // names match without case
  ASSERT_EQ(talks.open.size(), 2u);
  EXPECT_EQ(*talks.shown, name("Ann"));
  EXPECT_EQ(talks.message.text, "hello th");
  EXPECT_TRUE(talks.open[0].unread);
}

TEST(CloseConversation, ClosingTheLastHidesThePanelAndDropsTheFocus) {
  Conversations talks = talks_with({"Ann"});
  close_conversation(talks, name("Ann"));
  EXPECT_TRUE(talks.open.empty());
  EXPECT_FALSE(talks.shown);
  EXPECT_FALSE(talks.panel_open);
  EXPECT_FALSE(talks.message_focus);
  EXPECT_EQ(talks.message.text, "");
}

TEST(OpenConversation, AnotherPartnerClearsTheMessageTheSameOneKeepsIt) {
  struct Case {
    std::string_view partner;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{{"Bob", ""}, {"ann", "hello th"}}) {
    Conversations talks = talks_with({"Ann", "Bob"});
    talks.panel_open = false;
    open_conversation(talks, name(c.partner));
    EXPECT_EQ(talks.message.text, c.message) << c.partner;
    EXPECT_TRUE(talks.panel_open) << c.partner;
    EXPECT_EQ(talks.scroll, 0.0f) << c.partner;
    EXPECT_EQ(name_bytes(*talks.shown), c.partner) << c.partner;
    const std::size_t i = c.partner == "Bob" ? 1 : 0;
    EXPECT_FALSE(talks.open[i].unread) << c.partner;
    EXPECT_TRUE(talks.open[1 - i].unread) << c.partner;
  }
}

TEST(ShownConversationLines, TheScrollHidesTheNewestAndStopsAtTheOldest) {
  struct Case {
    std::size_t total;
    float scroll;
    float box_h;
    LineWindow shown;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Case> cases{
      {10, 18, 72, {5, 9}},      // one line up: the newest is hidden
      {10, 1000, 72, {0, 4}},    // far past the top: the oldest four
      {10, 0, 72, {6, 10}},      // at the bottom: the newest four
      {10, 17.9f, 72, {6, 10}},  // less than a whole line moves nothing
      {10, 0, 89, {6, 10}},      // a part of a line is no room
      {3, 54, 72, {0, 3}},       // fewer lines than room: all, whatever the scroll
      {10, -40, 72, {6, 10}},    // a scroll below the bottom reads as the bottom
      {10, nan, 72, {6, 10}},
      {10, 18, 0, {9, 9}},       // no room: nothing shown
      {0, 18, 72, {0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shown_conversation_lines(c.total, c.scroll, c.box_h), c.shown)
        << c.total << " lines, scroll " << c.scroll << ", box " << c.box_h;
}

}  // namespace
}  // namespace dm::client
