/*
 * Lays out the quest-complete window for a 1280 by 720 screen and tries one point on its close
 * button, one on its picture and one beyond its frame. The hit test runs first, then the clicks
 * that change the session state.
 */
#include "client/screen/quests/quest_complete_press.hpp"

#include <gtest/gtest.h>

#include "client/screen/panel_space.hpp"
#include "client/screen/press_outcome.hpp"

namespace dm::client {
namespace {

using testing_screen::consumed;
using testing_screen::middle_of;

TEST(ClickQuestComplete, OnlyItsCloseButtonsClose) {
  SessionState s = new_session_state();
  s.quest_book.emplace();
  s.quest_book->checked.push_back(CheckedQuest{});
  s.quest_banner = 0;
  const std::optional<QuestCompleteLayout> window =
      lay_out_quest_complete(testing_screen::unmoved_panel_space(1280, 720), s);
  ASSERT_TRUE(window);
  const QuestCompleteLayout& q = *window;
  EXPECT_EQ(hit_quest_complete(q, middle_of(q.close_button).x, middle_of(q.close_button).y), QuestCompleteHit::Close);
  EXPECT_EQ(hit_quest_complete(q, middle_of(q.picture).x, middle_of(q.picture).y), QuestCompleteHit::Inside);
  EXPECT_EQ(hit_quest_complete(q, q.frame.rect.x - 3, q.frame.rect.y), QuestCompleteHit::Outside);
  EXPECT_TRUE(consumed(click_quest_complete(s, q, middle_of(q.picture).x, middle_of(q.picture).y)));
  // The picture's click is consumed, yet the banner must survive it, or the close button's click
  // below would prove nothing.
  EXPECT_TRUE(s.quest_banner);
  EXPECT_TRUE(consumed(click_quest_complete(s, q, middle_of(q.close_button).x, middle_of(q.close_button).y)));
  EXPECT_FALSE(s.quest_banner);
}

}  // namespace
}  // namespace dm::client
