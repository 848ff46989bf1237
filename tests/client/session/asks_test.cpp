/*
 * Checks when a quest's journal is asked for and how a friend request is queued. ask_quest_once()
 * appends to quest_asks and remembers the quest, state and step in the quest book, so repeated
 * calls stay quiet until one of these changes.
 */
#include "client/session/asks.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "client/session/quest_book.hpp"

namespace dm::client {
namespace {

// One quest of three steps, at step 1, none of its journal parts known.
SessionState with_quest() {
  // The progress entry refers to the quest by its index 0 in the checked list, and that index is
  // also what the asks carry.
  SessionState s = new_session_state();
  s.quest_book.emplace();
  CheckedQuest q;
  q.steps.resize(3);
  s.quest_book->checked.push_back(q);
  s.quest_book->progress = {{0, protocol::AtStep{1}, {}}};
  return s;
}

TEST(AskQuestOnce, OncePerStateAndStep) {
  SessionState s = with_quest();
  ask_quest_once(s, 0);
  ask_quest_once(s, 0);
  EXPECT_EQ(s.quest_asks, (std::vector<std::uint16_t>{0}));
  s.quest_book->progress[0].state = protocol::AtStep{2};  // a new step asks again
  ask_quest_once(s, 0);
  ask_quest_once(s, 0);
  EXPECT_EQ(s.quest_asks, (std::vector<std::uint16_t>{0, 0}));
  s.quest_book->progress[0].state = protocol::Finished{};
  ask_quest_once(s, 0);
  EXPECT_EQ(s.quest_asks.size(), 3u);
  // A finished quest has no step of its own, so it is remembered with step 0.
  EXPECT_EQ(s.quest_book->asked.back(), (AskedQuest{0, QuestProgressState::Completed, 0}));
}

TEST(AskQuestOnce, NothingWithoutAnOpenStepOrAQuestBook) {
  SessionState s = with_quest();
  // With a text stored for each journal part nothing is left to ask, even on the first call.
  for (const game::StepKey& part : journal_parts(*s.quest_book, 0)) s.quest_book->journal_texts[JournalKey{0, part}] = JournalText{"known", {}};
  ask_quest_once(s, 0);
  ask_quest_once(s, 7);  // no such quest
  EXPECT_TRUE(s.quest_asks.empty());
  SessionState none = new_session_state();
  ask_quest_once(none, 0);
  EXPECT_TRUE(none.quest_asks.empty());
}

TEST(QueueAddFriend, OnlyANonEmptyNameAsTyped) {
  SessionState s = new_session_state();
  queue_add_friend(s, "");
  // The spaces around the name must reach the request untrimmed.
  queue_add_friend(s, " Bo ");
  ASSERT_EQ(s.conversations.requests.size(), 1u);
  EXPECT_EQ(s.conversations.requests[0], (protocol::SocialRequest{protocol::social_request::AddFriend{" Bo "}}));
}

}  // namespace
}  // namespace dm::client
