/*
 * Checks how one batch of typed keys changes the text field that holds the keyboard: the chat
 * line, the whisper and friend-name lines, the market's search and form, and the map search.
 * `keys` turns literals and named keys into a single sequence of codes, so a case can put typing
 * before and after a submit, a switch or a cancel in the same call. The state is then compared
 * with what should remain: text, focus, scope, scroll, and the message or request that came out.
 * The last test checks the character filters on their own.
 */
#include "client/screen/frame/typed_keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "client/input/frame_input.hpp"
#include "client/text/text_entry.hpp"
#include "client/text/line_edit.hpp"
#include "client/screen/frame/frame_fixture.hpp"

namespace dm::client {
namespace {

// Typed text as key codes, with the named keys spliced in.
std::vector<std::uint32_t> keys(std::initializer_list<std::variant<const char*, std::uint32_t>> parts) {
  // The parts keep their order: {"a", KEY_SUBMIT} gives 97 and then the submit key's code.
  std::vector<std::uint32_t> out;
  for (const auto& part : parts) {
    if (const auto* text = std::get_if<const char*>(&part)) {
      // Plain char may be signed, so the cast keeps a byte above 0x7F from turning into a huge
      // code. Each byte becomes one code, so the literals have to be ASCII.
      for (const char* c = *text; *c != 0; ++c) out.push_back(static_cast<unsigned char>(*c));
    } else {
      // Numbers pass through unchanged, which lets a case feed codes that no literal here types,
      // such as 7 and 0x85.
      out.push_back(std::get<std::uint32_t>(part));
    }
  }
  return out;
}


// One call of chat_entry: the line it starts from, the keys, and what is sent and left behind. An
// empty `said` means that no message comes out.
struct ChatCase {
  const char* name;
  std::string before;
  std::vector<std::uint32_t> keys;
  std::optional<std::string> said;
  std::string after;
  protocol::ChatScope scope;
  std::uint8_t said_scope = 0;  // as the request carries it
};

// A call returns at most one message, so a batch with two submits shows which of them wins: the
// later one, unless it is blank.
TEST(ChatEntry, KeySequences) {
  using enum protocol::ChatScope;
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
    SessionState state = testing_frame::playing();
    state.chat_input.text = c.before;
    // The caret is counted in characters and put at the end. From "ac", KEY_LEFT then lands
    // between the letters, "b" makes "abc", and KEY_END with KEY_BACKSPACE leaves "ab".
    state.chat_input.caret = count_characters(c.before);
    const auto said = chat_entry(state, c.keys);
    // Has to stop the test on a mismatch, because the lines below read `*c.said` whenever a
    // message came back.
    ASSERT_EQ(said.has_value(), c.said.has_value()) << c.name;
    if (said) {
      EXPECT_EQ(said->text, *c.said) << c.name;
      // The message keeps the scope of the moment of its submit. In the case with two switches it
      // carries 1, although the second switch has put the state back to Local.
      EXPECT_EQ(said->scope, c.said_scope) << c.name;
    }
    EXPECT_EQ(state.chat_input.text, c.after) << c.name;
    EXPECT_EQ(state.chat_scope, c.scope) << c.name;
  }
}

TEST(ChatEntry, OtherFieldsAndDialogsKeepTheKeys) {
  using Setup = void (*)(SessionState&);
  // The setups capture nothing, so they convert to plain function pointers. Each one changes a
  // playing state in which chat would otherwise take the keys.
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
         // The prompt holds the keyboard together with its window; further down, the same prompt
         // without the bank panel lets chat type.
         s.bank_panel.emplace();
         s.amount_prompt.kind = 0;
       }},
      {"market form field",
       [](SessionState& s) {
         // The session, the form and the focus are set from the outside in, since each lives
         // inside the one before.
         s.market_panel.session.emplace();
         s.market_panel.session->form.emplace();
         s.market_panel.session->form->focus = FormFocus::Price;
       }},
  };
  for (const auto& [name, setup] : blockers) {
    SessionState state = testing_frame::playing();
    setup(state);
    // If the batch got through, it would send "hi" and leave the scope at Global, so the checks
    // catch a leak of either kind.
    EXPECT_FALSE(chat_entry(state, keys({"hi", KEY_SWITCH, KEY_SUBMIT})).has_value()) << name;
    EXPECT_EQ(state.chat_input.text, "") << name;
    EXPECT_EQ(state.chat_scope, protocol::ChatScope::Local) << name;
  }
  // A prompt whose window has closed no longer holds the keyboard, nor does a
  // conversation line in a folded panel.
  SessionState state = testing_frame::playing();
  state.amount_prompt.kind = 0;
  state.conversations.message_focus = true;
  state.conversations.panel_open = true;
  state.conversations.panel_folded = true;
  state.conversations.open.emplace_back();
  EXPECT_TRUE(chat_entry(state, keys({"hi", KEY_SUBMIT})).has_value());
}

TEST(ConversationEntry, WhispersAndFriendRequests) {
  SessionState state = testing_frame::playing();
  Conversations& c = state.conversations;
  c.open.emplace_back();
  c.shown = player_name("Ayla");
  c.panel_open = true;
  c.message_focus = true;
  ASSERT_TRUE(conversation_has_keyboard(state));
  // "first" gives way to "second", and the blank submit between them queues nothing. "left"
  // follows the last submit, so it stays in the line.
  conversation_entry(state, keys({"first", KEY_SUBMIT, "  ", KEY_SUBMIT, "second", KEY_SUBMIT, "left"}));
  ASSERT_EQ(c.requests.size(), 1u);
  EXPECT_EQ(c.requests[0], protocol::SocialRequest(protocol::social_request::Whisper{"Ayla", "second"}));
  EXPECT_EQ(c.message.text, "left");

  // Cancel here gives up the focus and keeps the text, unlike in the chat line, and the keys after
  // it are dropped.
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
  // The space and the "!" do not reach the request, so "Bo b!" asks for "Bob". "x" is then typed
  // into the emptied line, cancel clears it along with the focus, and "y" goes nowhere.
  conversation_entry(state, keys({KEY_SUBMIT, "Bo b!", KEY_SWITCH, KEY_SUBMIT, "x", KEY_CANCEL, "y"}));
  ASSERT_EQ(c.requests.size(), 2u);  // the empty first submit queues nothing
  EXPECT_EQ(c.requests[1], protocol::SocialRequest(protocol::social_request::AddFriend{"Bob"}));
  EXPECT_EQ(c.name.text, "");
  EXPECT_FALSE(c.name_focus);
}

TEST(TypeIntoTwoFields, SearchAndForm) {
  MarketSession market;
  market.search_focus = true;
  // A scroll other than zero makes it visible whether the call moved the list back to the top.
  market.scroll = 300;
  EXPECT_EQ(type_into_two_fields(market, keys({"ore", KEY_SWITCH})), MarketTyping::KeysOut);
  EXPECT_EQ(market.search.text, "ore");
  EXPECT_EQ(market.scroll, 0);
  market.scroll = 300;
  EXPECT_EQ(type_into_two_fields(market, keys({KEY_SUBMIT, "zz"})), MarketTyping::SearchSubmitted);
  EXPECT_FALSE(market.search_focus);
  EXPECT_EQ(market.scroll, 300);  // unchanged text keeps the list where it was
  market.search_focus = true;
  // Cancelling empties "ore", and that change of text sends the list back to the top.
  EXPECT_EQ(type_into_two_fields(market, keys({KEY_CANCEL})), MarketTyping::SearchCancelled);
  EXPECT_EQ(market.search.text, "");
  EXPECT_EQ(market.scroll, 0);

  market.form.emplace();
  MarketForm& form = *market.form;
  // The first digit typed replaces the whole "10": the quantity ends as "3", not "103".
  form.quantity = {"10", 2, 1};
  form.focus = FormFocus::Quantity;
  form.placed = true;
  // "3" goes to the quantity, the switch moves on to the price, "7" goes there, and the submit
  // ends the batch before "9". Editing also clears `placed`.
  EXPECT_EQ(type_into_two_fields(market, keys({"3", KEY_SWITCH, "7", KEY_SUBMIT, "9"})), MarketTyping::SubmitForm);
  EXPECT_EQ(form.quantity.text, "3");
  EXPECT_EQ(form.price.text, "7");
  EXPECT_EQ(form.focus, FormFocus::Price);
  EXPECT_FALSE(form.placed);
  EXPECT_EQ(type_into_two_fields(market, keys({KEY_CANCEL, "9"})), MarketTyping::FormLeft);
  EXPECT_EQ(form.focus, FormFocus::Neither);
  EXPECT_EQ(form.price.text, "7");
}

TEST(TypeIntoSearchField, MatchesKeptOnlyForASearchableText) {
  // Starts from a focused search with results and choice 3, so a case shows which of these its
  // keys reset.
  const auto run = [](std::vector<std::uint32_t> typed) {
    MapSketches map;
    map.search_focus = true;
    map.search_results.emplace();
    map.search_choice = 3;
    type_into_search_field(map, typed);
    return map;
  };
  // One letter is too short to search for: the old results go and the choice returns to 0.
  const MapSketches one = run(keys({"a"}));
  EXPECT_FALSE(one.search_results.has_value());
  EXPECT_EQ(one.search_choice, 0u);
  EXPECT_TRUE(one.search_refresh);
  const MapSketches two = run(keys({"ab"}));
  EXPECT_TRUE(two.search_results.has_value());
  EXPECT_TRUE(two.search_refresh);
  // Neither key changes the text, so results and choice stay and no refresh is asked for; the
  // submit just ends the focus.
  const MapSketches same = run(keys({KEY_SWITCH, KEY_SUBMIT}));
  EXPECT_TRUE(same.search_results.has_value());
  EXPECT_EQ(same.search_choice, 3u);
  EXPECT_FALSE(same.search_refresh);
  EXPECT_FALSE(same.search_focus);
}

TEST(CharFilters, DigitsAndPrintableAscii) {
  // '/' and ':' are the neighbours of '0' and '9' in ASCII, so a range that is off by one fails
  // here.
  for (char32_t c : {U'0', U'9'}) EXPECT_TRUE(digit_char_ok(c));
  for (char32_t c : {U'/', U':', U'a', U' '}) EXPECT_FALSE(digit_char_ok(c));
  // Space and '~' are the two ends of printable ASCII; 0x1F and 0x7F lie just outside them.
  for (char32_t c : {U' ', U'~', U'a'}) EXPECT_TRUE(ascii_char_ok(c));
  for (char32_t c : {char32_t{0x1F}, char32_t{0x7F}, U'é'}) EXPECT_FALSE(ascii_char_ok(c));
}

}  // namespace
}  // namespace dm::client
