#include "client/screen/conversations/conversation.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <tuple>
#include <vector>

#include "client/art/text.hpp"
#include "client/session/social.hpp"

namespace dm::client {
namespace {

PlayerName partner(std::string_view text) { return *player_name(text); }

std::vector<ConversationRow> all_rows(const ConversationRows& rows) {
  std::vector<ConversationRow> out;
  for (std::size_t i = 0; i < rows.size(); ++i) out.push_back(rows[i]);
  return out;
}

TEST(ConversationRows, SpeakerLabelsAndNotes) {
  const std::deque<ConversationMessage> messages{
      conversation_message::Said{"hello there", true},
      conversation_message::Notice{"Bob is offline."},
      conversation_message::Silent{},
      conversation_message::Said{"hi", false},
  };
  const ConversationRows rows(partner("Bob"), messages, 1000);
  const std::vector<ConversationRow> expected{
      {"You:", "hello there", false},
      {"", "Bob is offline.", true},
      {"Bob:", "hi", false},
  };
  EXPECT_EQ(all_rows(rows), expected);
  // Broken inside the speaker's name, the first row keeps its text whole.
  const std::deque<ConversationMessage> last{messages.back()};
  const ConversationRows narrow_rows(partner("Bartholomew"), last, text_width("Bart", 14, false));
  const auto narrow = all_rows(narrow_rows);
  ASSERT_GE(narrow.size(), 2u);
  EXPECT_EQ(narrow[0].speaker, "Bartholomew:");
  EXPECT_FALSE(narrow[0].text.starts_with("Bartholomew:"));
  EXPECT_TRUE(std::string_view("Bartholomew: hi").starts_with(narrow[0].text));
  for (std::size_t i = 1; i < narrow.size(); ++i) EXPECT_TRUE(narrow[i].speaker.empty());
}

// What the panel shows, owned, so that it outlives the rows it was read from.
using Shown = std::vector<std::tuple<std::string, std::string, bool>>;

Shown shown(const PlayerName& other, const std::deque<ConversationMessage>& messages, float width) {
  const ConversationRows rows(other, messages, width);
  Shown out;
  for (const ConversationRow& row : all_rows(rows)) out.emplace_back(row.speaker, row.text, row.note);
  return out;
}

// The same messages, none of them wrapped yet.
std::deque<ConversationMessage> unwrapped(const std::deque<ConversationMessage>& messages) {
  std::deque<ConversationMessage> out;
  for (const ConversationMessage& m : messages) {
    if (const auto* said = std::get_if<conversation_message::Said>(&m))
      out.emplace_back(conversation_message::Said{said->text, said->own});
    else if (const auto* note = std::get_if<conversation_message::Notice>(&m))
      out.emplace_back(conversation_message::Notice{note->text});
    else
      out.emplace_back(conversation_message::Silent{});
  }
  return out;
}

TEST(ConversationRows, KeptRowsShowWhatFreshRowsShow) {
  // Stale rows would show a message at a width it no longer has, or the
  // rows of a message that has left the conversation or moved in it.
  const PlayerName bob = partner("Bob");
  const float wide = 406, narrow = 140;
  Conversations talks;
  const auto arrive = [&](ConversationMessage m) { add_conversation_message(talks, bob, std::move(m)); };
  const auto expect_fresh = [&](float width, const char* step) {
    SCOPED_TRACE(step);
    const std::deque<ConversationMessage>& messages = talks.open.at(0).messages;
    const Shown fresh = shown(bob, unwrapped(messages), width);
    EXPECT_FALSE(fresh.empty());
    EXPECT_EQ(shown(bob, messages, width), fresh);
  };
  // Messages of one length in other words (among them a word longer than a
  // narrow row), an empty notice and a silent entry.
  arrive(conversation_message::Said{"one two three four five sixes seven eight nine ten", true});
  arrive(conversation_message::Said{"ten sea elf gym hot ice jar key low man nod oak pig", false});
  arrive(conversation_message::Notice{""});
  arrive(conversation_message::Silent{});
  arrive(conversation_message::Notice{"Bob: unbreakablewordlongerthananyrow"});
  expect_fresh(wide, "the first view");
  EXPECT_NE(shown(bob, talks.open.at(0).messages, narrow), shown(bob, talks.open.at(0).messages, wide));
  expect_fresh(narrow, "a narrower panel");
  expect_fresh(wide, "the first width again");
  arrive(conversation_message::Said{"aaa bbb ccc ddd eee fff ggg hhh iii jjj kkk lll", false});
  expect_fresh(wide, "a new message");
  for (int i = 0; i < static_cast<int>(CONVERSATION_MESSAGE_LIMIT); ++i)
    arrive(conversation_message::Said{std::string(static_cast<std::size_t>(i), 'x') + " yes", i % 3 == 0});
  expect_fresh(narrow, "the full conversation dropping its oldest messages");
  expect_fresh(wide, "the full conversation, wider");
}

}  // namespace
}  // namespace dm::client
