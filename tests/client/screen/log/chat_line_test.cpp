/*
 * Feeds runs of typed characters and named keys to chat_entry and checks the line it returns to be
 * said, the text left in the field and the chat scope. The first test works through editing,
 * submitting and switching scope while the chat has the keyboard. The second sets up, one at a
 * time, states that keep the keys from the chat, then two that look alike but no longer do.
 */
#include "client/screen/log/chat_line.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/input/frame_input.hpp"
#include "client/screen/typing_fixture.hpp"
#include "client/text/line_edit.hpp"

namespace dm::client {
namespace {

using testing_typing::keys;
using testing_typing::playing;


// One run of keys: the field's text before and after, the line said if there is one, and the scope
// in force at the end, which may differ from the one the line was said in.
struct ChatCase {
  const char* name;
  std::string before;
  std::vector<std::uint32_t> keys;
  std::optional<std::string> said;
  std::string after;
  protocol::ChatScope scope;
  std::uint8_t said_scope = 0;  // as the request carries it
};

TEST(ChatEntry, KeySequences) {
  using enum protocol::ChatScope;
  // A call returns one line at most, so a later submit replaces an earlier one unless it trims to
  // nothing. In the row where the scope travels, Local flips to Global, the submit takes 1 along,
  // and the second switch ends on Local again. In the row that edits in the middle, the caret in
  // ac goes from 2 to 1, b makes abc, and a backspace at the end leaves ab.
  const std::vector<ChatCase> cases = {
      {"submit sends the trimmed line", "", keys({"  hello ", KEY_SUBMIT}), "hello", "", Local},
      {"only spaces send nothing", "", keys({"   ", KEY_SUBMIT}), std::nullopt, "", Local},
      {"two submits send only the second", "", keys({"one", KEY_SUBMIT, "two", KEY_SUBMIT}), "two", "", Local},
      {"a refused second submit keeps the first", "", keys({"one", KEY_SUBMIT, " ", KEY_SUBMIT}), "one", "", Local},
      {"switch flips the scope of an empty field", "", keys({KEY_SWITCH}), std::nullopt, "", Global},
      {"two switches leave the scope", "", keys({KEY_SWITCH, KEY_SWITCH}), std::nullopt, "", Local},
      {"the scope at the submit travels", "", keys({"x", KEY_SWITCH, KEY_SUBMIT, KEY_SWITCH}), "x", "", Local, 1},
      {"cancel empties the field", "abc", keys({KEY_CANCEL}), std::nullopt, "", Local},
      {"the tenth named key changes nothing", "abc", keys({KEY_SPACE}), std::nullopt, "abc", Local},
      {"backspace at the start changes nothing", "abc", keys({KEY_HOME, KEY_BACKSPACE}), std::nullopt, "abc", Local},
      {"delete at the end changes nothing", "abc", keys({KEY_DELETE}), std::nullopt, "abc", Local},
      {"editing in the middle", "ac", keys({KEY_LEFT, "b", KEY_END, KEY_BACKSPACE}), std::nullopt, "ab", Local},
      {"control characters are not typed", "", keys({"a", 7u, 0x85u, "b"}), std::nullopt, "ab", Local},
  };
  for (const ChatCase& c : cases) {
    SessionState state = playing();
    state.chat_input.text = c.before;
    // The caret counts characters and starts at the end, as after typing.
    state.chat_input.caret = character_count(c.before);
    const auto said = chat_entry(state, c.keys);
    // Fatal, so that whenever a line was said the expected one is there to be read below.
    ASSERT_EQ(said.has_value(), c.said.has_value()) << c.name;
    if (said) {
      EXPECT_EQ(said->text, *c.said) << c.name;
      EXPECT_EQ(said->scope, c.said_scope) << c.name;
    }
    EXPECT_EQ(state.chat_input.text, c.after) << c.name;
    EXPECT_EQ(state.chat_scope, c.scope) << c.name;
  }
}

TEST(ChatEntry, OtherFieldsAndDialogsKeepTheKeys) {
  using Setup = void (*)(SessionState&);
  const std::vector<std::pair<const char*, Setup>> blockers = {
      {"mute dialog", [](SessionState& s) { s.moderation.mute_dialog_open = true; }},
      {"unmute dialog", [](SessionState& s) { s.moderation.unmute_field.emplace(); }},
      {"not playing", [](SessionState& s) { s.phase = session_phase::Connecting{}; }},
      {"no world", [](SessionState& s) { s.world.reset(); }},
      {"map search", [](SessionState& s) { s.map_sketches.search_focus = true; }},
      {"quest search", [](SessionState& s) { s.quest_search.focus = true; }},
      {"add-friend field", [](SessionState& s) { s.conversations.name_focus = true; }},
      {"bank prompt with the bank open",
       [](SessionState& s) {
         // The prompt's kind alone holds nothing back; the bank must be open as well, as the end
         // of this test shows.
         s.bank_panel.emplace();
         s.amount_prompt.kind = AmountPromptKind::Withdraw;
       }},
      {"market form field",
       [](SessionState& s) {
         s.market_panel.session.emplace();
         s.market_panel.session->form.emplace();
         s.market_panel.session->form->focus = FormFocus::Price;
       }},
  };
  for (const auto& [name, setup] : blockers) {
    SessionState state = playing();
    setup(state);
    // These keys would say hi and flip the scope if they got through.
    EXPECT_FALSE(chat_entry(state, keys({"hi", KEY_SWITCH, KEY_SUBMIT})).has_value()) << name;
    EXPECT_EQ(state.chat_input.text, "") << name;
    EXPECT_EQ(state.chat_scope, protocol::ChatScope::Local) << name;
  }
  // A prompt whose window has closed no longer holds the keyboard, nor does a
  // conversation line in a folded panel.
  SessionState state = playing();
  state.amount_prompt.kind = AmountPromptKind::Withdraw;
  state.conversations.message_focus = true;
  state.conversations.panel_open = true;
  state.conversations.panel_folded = true;
  state.conversations.open.emplace_back();
  EXPECT_TRUE(chat_entry(state, keys({"hi", KEY_SUBMIT})).has_value());
}

}  // namespace
}  // namespace dm::client
