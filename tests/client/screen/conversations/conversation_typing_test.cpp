/*
 * Feeds typed text and special keys to conversation_entry and checks the message line, the
 * friend-name line and the queue of requests they share. One session runs through the whole test,
 * so every step starts from the text, focus and queue that the step before it left.
 */
#include "client/screen/conversations/conversation_typing.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/input/frame_input.hpp"
#include "client/session/conversations.hpp"
#include "client/screen/typing_fixture.hpp"

namespace dm::client {
namespace {

using testing_typing::keys;
using testing_typing::playing;

TEST(ConversationEntry, WhispersAndFriendRequests) {
  SessionState state = playing();
  Conversations& c = state.conversations;
  c.open.emplace_back();
  c.shown = player_name("Ayla");
  c.panel_open = true;
  c.message_focus = true;
  ASSERT_TRUE(conversation_has_keyboard(state));
  // Three submits leave one request: the blank line queues nothing, and of the two whispers only
  // the later stays queued. Text after the last submit waits in the line.
  conversation_entry(state, keys({"first", KEY_SUBMIT, "  ", KEY_SUBMIT, "second", KEY_SUBMIT, "left"}));
  ASSERT_EQ(c.requests.size(), 1u);
  EXPECT_EQ(c.requests[0], protocol::SocialRequest(protocol::social_request::Whisper{"Ayla", "second"}));
  EXPECT_EQ(c.message.text, "left");

  conversation_entry(state, keys({KEY_CANCEL, "zz"}));
  EXPECT_FALSE(c.message_focus);
  EXPECT_EQ(c.message.text, "left");
  EXPECT_FALSE(conversation_has_keyboard(state));

  // No partner: the message is dropped, the line still emptied.
  c.message_focus = true;
  c.shown.reset();
  conversation_entry(state, keys({KEY_SUBMIT}));
  EXPECT_EQ(c.requests.size(), 1u);
  EXPECT_EQ(c.message.text, "");

  c.name_focus = true;
  // The space and the exclamation mark never reach the name, so "Bo b!" asks for "Bob".
  conversation_entry(state, keys({KEY_SUBMIT, "Bo b!", KEY_SWITCH, KEY_SUBMIT, "x", KEY_CANCEL, "y"}));
  ASSERT_EQ(c.requests.size(), 2u);  // the empty first submit queues nothing
  EXPECT_EQ(c.requests[1], protocol::SocialRequest(protocol::social_request::AddFriend{"Bob"}));
  EXPECT_EQ(c.name.text, "");
  EXPECT_FALSE(c.name_focus);
}

}  // namespace
}  // namespace dm::client
