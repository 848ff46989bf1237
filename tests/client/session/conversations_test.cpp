/*
 * Checks the small set of open conversations that touch_conversation() maintains. Touching a name
 * finds or adds its conversation and stamps it from a shared use counter, and that stamp, not the
 * position in the list, decides which one goes when a fifth arrives.
 */
#include "client/session/conversations.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace dm::client {
namespace {

// The text must be a valid player name, since the result is dereferenced unchecked.
PlayerName talker_name(const char* text) { return *player_name(text); }

std::vector<std::string> names(const Conversations& c) {
  std::vector<std::string> out;
  for (const Conversation& talk : c.open) out.push_back(player_name_text(talk.player));
  return out;
}

TEST(TouchConversation, KeepsFourAndDropsTheLeastRecentlyTouchedThatIsNotOnScreen) {
  struct Case {
    const char* what;
    std::vector<const char*> touched;  // in order
    const char* shown;                 // the conversation on screen, or none
    std::vector<std::string> kept;
  };
  // In the third case Ann is touched again but keeps her place in front. Bob then has the oldest
  // stamp and makes room for Eve. With Ann on screen in the fourth case, Bob goes although Ann is
  // older.
  const Case cases[] = {
      {"four fit", {"Ann", "Bob", "Cid", "Dot"}, nullptr, {"Ann", "Bob", "Cid", "Dot"}},
      {"a fifth drops the oldest", {"Ann", "Bob", "Cid", "Dot", "Eve"}, nullptr, {"Bob", "Cid", "Dot", "Eve"}},
      {"touching again makes it the newest", {"Ann", "Bob", "Cid", "Dot", "Ann", "Eve"}, nullptr,
       {"Ann", "Cid", "Dot", "Eve"}},
      {"the one on screen stays", {"Ann", "Bob", "Cid", "Dot", "Eve"}, "Ann", {"Ann", "Cid", "Dot", "Eve"}},
      {"a name in another case is the same conversation", {"Ann", "ANN"}, nullptr, {"Ann"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Conversations talks;
    if (c.shown) talks.shown = talker_name(c.shown);
    for (const char* who : c.touched) {
      Conversation& talk = touch_conversation(talks, talker_name(who));
      EXPECT_EQ(talk.last_use, talks.uses);
    }
    EXPECT_EQ(names(talks), c.kept);
  }
}

TEST(TouchConversation, AConversationKeepsItsMessagesWhenTouchedAgain) {
  Conversations talks;
  touch_conversation(talks, talker_name("Ann")).unread = true;
  touch_conversation(talks, talker_name("Bob"));
  const Conversation& again = touch_conversation(talks, talker_name("Ann"));
  EXPECT_TRUE(again.unread);
  EXPECT_EQ(talks.open.size(), 2u);
}

}  // namespace
}  // namespace dm::client
