/*
 * Drives game frames, and some of their steps alone, against a session and in-memory channels,
 * then checks what leaves for the server and in which order. A typical test queues something in
 * the session or the inbox, runs a frame, and drains the request channel. The flags said, right
 * and drag belong to the test and are handed to the frame through FrameScript, so a flag set in
 * one frame is still set in the next. Draining also empties the channel, so a later check sees
 * just what was sent since.
 */
#include <gtest/gtest.h>

#include <functional>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "client/screen/frame/game_frame.hpp"
#include "client/screen/frame/layout_screen.hpp"
#include "client/screen/frame/panel_table.hpp"
#include "client/screen/frame/requests.hpp"
#include "client/screen/frame/frame_fixture.hpp"
#include "client/screen/world/world_fixture.hpp"
#include "client/art/text.hpp"
#include "client/session/town_book.hpp"
#include "shapes/frame.hpp"

namespace dm::client {
namespace {

using namespace testing_frame;
namespace cm = protocol::client_message;

// One session is shared by all rows and nothing is closed between them, so each row is checked
// with everything above it still open. The table therefore runs from the lowest priority to the
// highest, and a row put in the wrong place fails.
TEST(KeyRouting, OneReceiverByTheFixedPriority) {
  using Receiver = void (*)(const PanelKeys&);
  struct Case {
    const char* name;
    std::function<void(SessionState&)> open;  // adds to what the rows before opened
    Receiver receiver;
  };
  // Two rows expect the receiver of the row above, because what they open must not take the keys:
  // the Town Book's list page leaves them with the focused market form, and an Offer prompt
  // without its window leaves them with the Write page. The Withdraw prompt does take them, since
  // the bank panel opened for the bank search is still there.
  const std::vector<Case> cases = {
      {"nothing open", [](SessionState&) {}, &ChatLineKeys::typed_keys},
      {"an open conversation", [](SessionState& s) { s.conversations.panel_open = true; s.conversations.shown.emplace(); },
       &ConversationsSteps::typed_keys},
      {"the map search", [](SessionState& s) { s.map_sketches.search_focus = true; }, &MapSteps::typed_keys},
      {"the quest search", [](SessionState& s) { s.quest_search.focus = true; }, &QuestSearchKeys::typed_keys},
      {"the bank search", [](SessionState& s) { s.bank_panel.emplace().search_focus = true; }, &BankSteps::typed_keys},
      {"a market form with a field focused",
       [](SessionState& s) { s.market_panel.session.emplace().form.emplace().focus = FormFocus::Quantity; }, &MarketSteps::typed_keys},
      {"the Town Book on its list page", [](SessionState& s) { s.town_book.book.emplace(); }, &MarketSteps::typed_keys},
      {"the Town Book on its Write page", [](SessionState& s) { s.town_book.write_page = true; }, &TownBookSteps::typed_keys},
      {"a trade amount prompt without its window",
       [](SessionState& s) { s.amount_prompt.kind = AmountPromptKind::Offer; }, &TownBookSteps::typed_keys},
      {"a bank amount prompt with its bank", [](SessionState& s) { s.amount_prompt.kind = AmountPromptKind::Withdraw; },
       &AmountPickerSteps::typed_keys},
      {"the unmute dialog", [](SessionState& s) { s.moderation.unmute_field.emplace(); }, &UnmuteDialogSteps::typed_keys},
      {"the mute dialog", [](SessionState& s) { s.moderation.mute_dialog_open = true; }, &MuteDialogSteps::typed_keys},
      {"a dialogue", [](SessionState& s) { s.open_dialog.emplace(); }, &DialogueKeys::typed_keys},
  };
  SessionState s = new_session_state();
  for (const Case& c : cases) {
    c.open(s);
    EXPECT_EQ(key_receiver(s).typed_keys, c.receiver) << c.name;
  }
  // Needs a session of its own, as the shared one has a dialogue open by now. An open form is not
  // enough to take the keys; one of its fields must have the focus.
  SessionState market = new_session_state();
  market.market_panel.session.emplace().form.emplace().focus = FormFocus::Neither;
  EXPECT_EQ(key_receiver(market).typed_keys, &ChatLineKeys::typed_keys) << "a form without a focused field";
}

// Puts one entry in each queue, two for the Town Book (one on the session, one on the open book),
// and adds two messages built by the frame. That makes eleven messages, each told apart by its
// place in the ClientMessage variant.
TEST(FrameRequests, LeaveInTheirFixedOrderAndTheQueuesAreEmptied) {
  SessionState s = played_session();
  s.item_actions.to_send.push_back(protocol::ItemAction{});
  s.market_requests.push_back(protocol::MarketRequest{});
  s.conversations.requests.push_back(protocol::SocialRequest{});
  s.moderation.orders.push_back(protocol::MuteOrder{});
  s.town_book.actions.push_back(protocol::book_action::AskBook{});
  s.town_book.book.emplace().actions.push_back(protocol::book_action::Delete{3});
  s.map_sketches.map_requests.push_back(protocol::round_order::RoundsOn{});
  s.quest_asks.push_back(4);
  s.sheet_wanted = true;
  auto [sender, receiver] = base::make_channel<protocol::ClientMessage>();
  std::vector<protocol::ClientMessage> frame;
  frame.push_back(cm::TextRequest{"world"});
  frame.push_back(cm::NumberRequest{7});
  post_frame_requests(s, sender, FrameRequests{{}, std::move(frame)});

  std::vector<std::size_t> kinds;
  for (const protocol::ClientMessage& m : receiver.drain()) kinds.push_back(m.index());
  // These are variant indices, so moving an alternative in ClientMessage changes them. The two 11s
  // are the Town Book's actions, and the closing 8 and 6 are the messages the frame built, still
  // in the order they were given.
  EXPECT_EQ(kinds, (std::vector<std::size_t>{4, 5, 7, 9, 11, 11, 12, 10, 13, 8, 6}));

  // A second post with nothing new would repeat any request left in a queue, or the sheet request
  // if its flag were still set.
  post_frame_requests(s, sender, {});
  EXPECT_TRUE(receiver.drain().empty()) << "every queue was taken whole";
}

TEST(FrameRequests, ARequestAfterTheSessionThreadWentIsDropped) {
  SessionState s = played_session();
  s.quest_asks.push_back(1);
  // Kept as a pair so that the receiver can be moved into the inner block and destroyed there,
  // leaving a sender with nobody to receive.
  auto channel = base::make_channel<protocol::ClientMessage>();
  { auto gone = std::move(channel.second); }
  post_frame_requests(s, channel.first, {});
  // The ask is taken from its queue even though it could not be delivered, so the queue does not
  // grow while the other side is gone.
  EXPECT_TRUE(s.quest_asks.empty());
}

// Compares whole messages rather than variant indices, so both the contents and the order count.
TEST(FrameRequests, WhatWasSaidLeavesBeforeTheQueuesAndWhatTheFrameBuiltAfterThem) {
  using Messages = std::vector<protocol::ClientMessage>;
  const protocol::ClientMessage click = cm::Act{protocol::client_action::SetRunning{true}, std::nullopt};
  struct Case {
    const char* name;
    std::vector<cm::Say> said;
    std::vector<std::uint16_t> quest_asks;
    Messages built;
    Messages sent;
  };
  // In the second row the two says leave in the order given, then AskQuest{3} from the session's
  // queue, and the click last. The rows with nothing queued or nothing said show that an empty
  // group leaves the order of the others alone.
  const Case cases[] = {
      {"a say, a queued ask and a click", {cm::Say{0, "hi"}}, {2}, {click},
       {cm::Say{0, "hi"}, cm::AskQuest{2}, click}},
      {"the chat line's say, then the scripted one", {cm::Say{1, "chat"}, cm::Say{0, "script"}}, {3}, {click},
       {cm::Say{1, "chat"}, cm::Say{0, "script"}, cm::AskQuest{3}, click}},
      {"a say and a click, nothing queued", {cm::Say{0, "hi"}}, {}, {click}, {cm::Say{0, "hi"}, click}},
      {"nothing said", {}, {4}, {click}, {cm::AskQuest{4}, click}},
  };
  for (const Case& c : cases) {
    SessionState s = played_session();
    s.quest_asks = c.quest_asks;
    auto [sender, receiver] = base::make_channel<protocol::ClientMessage>();
    post_frame_requests(s, sender, FrameRequests{c.said, c.built});
    EXPECT_EQ(receiver.drain(), c.sent) << c.name;
  }
}

// Gives a single frame all four sources at once: typed keys, a scripted text, a queued quest ask
// and a press on the run button. The four messages must come out in that order.
TEST(GameFrame, TheTypedSayTheScriptedSayTheQueuesAndAClickLeaveInThatOrder) {
  // The frame must lay out at the same 1280 by 720 that the run button's place is computed with
  // below, or the press would miss the button.
  shapes::set_screen_size(1280, 720);
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  auto [inbox_sender, inbox] = base::make_channel<protocol::InboxItem>();
  auto [requests, request_receiver] = base::make_channel<protocol::ClientMessage>();
  SessionState s = played_session();
  s.quest_asks.push_back(2);
  const auto run = screen_regions(1280, 720, s.side_tab).run_button;
  const PointerInput press{run.x + run.w / 2, run.y + run.h / 2, 0.0, 0.0f, false, true, true, false};
  // The last value lies beyond U+10FFFF, the end of Unicode, so it cannot be mistaken for a typed
  // character.
  const std::vector<std::uint32_t> keys = {'h', 'i', 0x110006};
  AttackPointer attack;
  ScreenUi ui;
  bool said = false, right = false, drag = false;
  FrameOptions options;
  options.say = "yo";
  run_game_frame(inbox, requests, s, ui, options, FrameScript{attack, said, right, drag}, keys, press, 0.016f);
  EXPECT_EQ(request_receiver.drain(),
            (std::vector<protocol::ClientMessage>{cm::Say{0, "hi"}, cm::Say{0, "yo"}, cm::AskQuest{2},
                                                  cm::Act{protocol::client_action::SetRunning{true}, std::nullopt}}));
}

// A press on an experience mark is the mark's: the tile drawn under it is
// not pointed at, and nothing is asked of the server. The same press with
// no mark there lands on that tile.
TEST(GameFrame, APressOnAnExperienceMarkDoesNotActOnTheTileUnderIt) {
  shapes::set_screen_size(1280, 720);
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  for (const bool marked : {true, false}) {
    SCOPED_TRACE(marked ? "on a mark" : "no mark there");
    auto [inbox_sender, inbox] = base::make_channel<protocol::InboxItem>();
    auto [requests, request_receiver] = base::make_channel<protocol::ClientMessage>();
    SessionState s = played_session();
    AttackPointer attack;
    ScreenUi ui;
    bool said = false, right = false, drag = false;
    // An idle frame comes first, and the gain is then made for the display_tick that frame leaves
    // behind.
    run_game_frame(inbox, requests, s, ui, FrameOptions{}, FrameScript{attack, said, right, drag}, {}, PointerInput{},
                   0.016f);
    const XpStack gain = testing_world::xp_gain(static_cast<std::uint64_t>(s.display_tick));
    if (marked) s.world_update_marks.xp_stacks = {gain};
    const shapes::Rect world = screen_regions(1280, 720, s.side_tab).world_view;
    // The point is asked for by the gain's id in both passes, including the one where no stack was
    // stored in the session.
    const shapes::Point at = xp_mark_centre(lay_out_heads_up(s, world), gain.id);
    const PointerInput press{at.x, at.y, 0.0, 0.0f, false, true, true, false};
    FrameRequests asked;
    // The frame is taken in its separate steps here, so that the test can see the geometry between
    // them and the tile that the input step returns. What the first step gathers in asked is moved
    // into the last step, which sends it.
    const FrameGeometry g = advance_game_frame(inbox, asked, s, FrameOptions{}, FrameScript{attack, said, right, drag},
                                               {}, press, 0.016f);
    ASSERT_EQ(g.heads_up.xp_marks.size(), marked ? 1u : 0u);
    const ScreenLayout layout = layout_screen(s, g.regions, ui.places, g.screen);
    const std::optional<game::Tile> tile = handle_game_frame_input(
        requests, std::move(asked), s, ui, FrameOptions{}, FrameScript{attack, said, right, drag}, g, layout, press);
    // With the mark there is no tile and nothing is sent; without it the same press yields a tile
    // and at least one message.
    EXPECT_EQ(tile.has_value(), !marked);
    EXPECT_EQ(request_receiver.drain().empty(), marked);
  }
}

// The distance is the larger of the horizontal and vertical overshoot, not their sum or the
// diagonal. The box spans x 100 to 150 and y 100 to 140, so (166, 150) is 16 beyond on x and 10 on
// y, giving 16, and (90, 83) is 10 and 17 beyond, giving 17. The corner (150, 140) still counts as
// inside.
TEST(ContextMenu, IsKeptWithinSixteenPixelsOutsideItsBox) {
  const shapes::Rect box{100, 100, 50, 40};
  EXPECT_EQ(distance_outside(box, {120, 110}), 0.0f);
  EXPECT_EQ(distance_outside(box, {150, 140}), 0.0f);
  EXPECT_EQ(distance_outside(box, {166, 150}), 16.0f);
  EXPECT_EQ(distance_outside(box, {90, 83}), 17.0f);
}

// The said flag is what limits the text to one sending: it stays false while there is no welcome,
// so the text is still waiting when the session starts to play.
TEST(GameFrame, SaysTheScriptedTextOnceWhenPlayingAndNeverARejectedOne) {
  auto [inbox_sender, inbox] = base::make_channel<protocol::InboxItem>();
  auto [requests, request_receiver] = base::make_channel<protocol::ClientMessage>();
  SessionState s = new_session_state();
  AttackPointer attack;
  ScreenUi ui;
  const PointerInput pointer;
  bool said = false, right = false, drag = false;
  FrameOptions options;
  options.say = "hello";
  run_game_frame(inbox, requests, s, ui, options, FrameScript{attack, said, right, drag}, {}, pointer, 0.016f);
  EXPECT_FALSE(said) << "not before the welcome";
  inbox_sender.send(item(welcome(100)));
  // Two frames are run, so a text that was sent again in the second would make two messages.
  for (int frame = 0; frame < 2; ++frame)
    run_game_frame(inbox, requests, s, ui, options, FrameScript{attack, said, right, drag}, {}, pointer, 0.016f);
  const std::vector<protocol::ClientMessage> sent = request_receiver.drain();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], (protocol::ClientMessage{cm::Say{0, "hello"}}));

  // A second session with its own flag, since said is already true and would hide the result. The
  // 300 letters are refused, which must leave the flag false as well as send nothing.
  SessionState other = played_session();
  bool other_said = false;
  options.say = std::string(300, 'a');
  run_game_frame(inbox, requests, other, ui, options, FrameScript{attack, other_said, right, drag}, {}, pointer,
                 0.016f);
  EXPECT_FALSE(other_said);
  EXPECT_TRUE(request_receiver.drain().empty());
}

// The control characters at both edges of each band they come in: a line
// holding one never leaves; white space at the ends is trimmed first.
TEST(GameFrame, AScriptedSayHoldingAControlCharacterIsNeverSent) {
  struct Case {
    const char* name;
    std::string say;
    std::optional<std::string> sent;
  };
  // U+0000 needs the explicit length, because a plain C string would end at it. The literals are
  // split before "b" because a hex escape takes in every hex digit after it, and b is one. U+0085
  // lies within the refused band U+0080 to U+009F, yet "ab" is sent, as trimming removes it from
  // the ends before the check.
  const std::vector<Case> cases = {
      {"U+0000", std::string("a\0b", 3), std::nullopt},
      {"U+001F", "a\x1F" "b", std::nullopt},
      {"U+0020", "a b", "a b"},
      {"U+007E", "a~b", "a~b"},
      {"U+007F", "a\x7F" "b", std::nullopt},
      {"U+0080", "a\xC2\x80" "b", std::nullopt},
      {"U+009F", "a\xC2\x9F" "b", std::nullopt},
      {"U+00A0", "a\xC2\xA0" "b", "a\xC2\xA0" "b"},
      {"U+0085 at the ends", "\xC2\x85" "ab\xC2\x85", "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto [inbox_sender, inbox] = base::make_channel<protocol::InboxItem>();
    auto [requests, request_receiver] = base::make_channel<protocol::ClientMessage>();
    SessionState s = played_session();
    AttackPointer attack;
    ScreenUi ui;
    bool said = false, right = false, drag = false;
    FrameOptions options;
    options.say = c.say;
    run_game_frame(inbox, requests, s, ui, options, FrameScript{attack, said, right, drag}, {}, PointerInput{}, 0.016f);
    std::vector<protocol::ClientMessage> want;
    if (c.sent) want.push_back(cm::Say{0, *c.sent});
    EXPECT_EQ(request_receiver.drain(), want);
    // A refused text must not count as said.
    EXPECT_EQ(said, c.sent.has_value());
  }
}

// Every white space character at the start and at the end of a scripted say
// is trimmed away; the characters beside each band of them are kept.
TEST(GameFrame, AScriptedSayIsTrimmedOfEveryWhiteSpaceAtEitherEnd) {
  const auto utf8 = [](char32_t c) {
    std::string out;
    base::append_utf8(out, c);
    return out;
  };
  // With the eleven characters U+2000 to U+200A added by the loop, this makes 25 white space
  // characters.
  std::vector<char32_t> white = {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20,   0x85,   0xA0,
                                 0x1680, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
  for (char32_t c = 0x2000; c <= 0x200A; ++c) white.push_back(c);
  // The nearest characters outside each band, such as U+1FFF and U+200B around U+2000 to U+200A.
  // Around the low bands just U+0021 and U+00A1 appear, because the other neighbours, such as
  // U+0008, U+000E, U+0084 and U+009F, are control characters and would be refused rather than
  // kept.
  const std::vector<char32_t> kept = {0x21,   0xA1,   0x167F, 0x1681, 0x1FFF, 0x200B, 0x2027,
                                      0x202A, 0x202E, 0x2030, 0x205E, 0x2060, 0x2FFF, 0x3001};
  struct Case {
    char32_t c;
    bool white;
  };
  std::vector<Case> cases;
  for (const char32_t c : white) cases.push_back({c, true});
  for (const char32_t c : kept) cases.push_back({c, false});
  for (const Case& c : cases) {
    for (const bool at_start : {true, false}) {
      SCOPED_TRACE(fmt::format("U+{:04X} at the {}", static_cast<std::uint32_t>(c.c), at_start ? "start" : "end"));
      const std::string say = at_start ? utf8(c.c) + "ab" : "ab" + utf8(c.c);
      auto [inbox_sender, inbox] = base::make_channel<protocol::InboxItem>();
      auto [requests, request_receiver] = base::make_channel<protocol::ClientMessage>();
      SessionState s = played_session();
      AttackPointer attack;
      ScreenUi ui;
      bool said = false, right = false, drag = false;
      FrameOptions options;
      options.say = say;
      run_game_frame(inbox, requests, s, ui, options, FrameScript{attack, said, right, drag}, {}, PointerInput{},
                     0.016f);
      // U+2003 before "ab" is sent as "ab", while U+200B before "ab" is sent with all its bytes
      // unchanged.
      const std::vector<protocol::ClientMessage> want = {cm::Say{0, c.white ? "ab" : say}};
      EXPECT_EQ(request_receiver.drain(), want);
    }
  }
}

// The quest ask is queued before the market request but leaves after it: the order between queues
// is fixed and does not follow the time of queuing. The say, index 3, goes ahead of both.
TEST(GameFrame, TheScriptedSayLeavesBeforeTheQueuedRequests) {
  auto [inbox_sender, inbox] = base::make_channel<protocol::InboxItem>();
  auto [requests, request_receiver] = base::make_channel<protocol::ClientMessage>();
  SessionState s = played_session();
  s.quest_asks.push_back(2);
  s.market_requests.push_back(protocol::MarketRequest{});
  AttackPointer attack;
  ScreenUi ui;
  bool said = false, right = false, drag = false;
  FrameOptions options;
  options.say = "hi";
  run_game_frame(inbox, requests, s, ui, options, FrameScript{attack, said, right, drag}, {}, PointerInput{}, 0.016f);
  std::vector<std::size_t> kinds;
  for (const protocol::ClientMessage& m : request_receiver.drain()) kinds.push_back(m.index());
  EXPECT_EQ(kinds, (std::vector<std::size_t>{3, 5, 10}));
}

// The suggestion arrives through the inbox as one long text, and the frame that takes it must also
// fill suggestion_lines, one list of lines for each suggestion.
TEST(GameFrame, TownBookSuggestionsArriveCutIntoLinesThatFitThePanel) {
  auto [inbox_sender, inbox] = base::make_channel<protocol::InboxItem>();
  auto [requests, request_receiver] = base::make_channel<protocol::ClientMessage>();
  SessionState s = played_session();
  open_town_book(s);
  const std::string text =
      "Put a second well by the smithy, so that the queue at the first one in the square grows shorter in the "
      "mornings, and a trough beside it for the carters' horses.";
  inbox_sender.send(item(protocol::TownBook{
      protocol::BookPages{{protocol::SuggestionPage{1, text, "Ann", false, {0, 0}, std::nullopt}}, false}}));
  AttackPointer attack;
  ScreenUi ui;
  bool said = false, right = false, drag = false;
  run_game_frame(inbox, requests, s, ui, FrameOptions{}, FrameScript{attack, said, right, drag}, {}, PointerInput{},
                 0.016f);
  ASSERT_TRUE(s.town_book.book);
  ASSERT_EQ(s.town_book.book->suggestion_lines.size(), 1u);
  const std::vector<std::string>& lines = s.town_book.book->suggestion_lines[0];
  // Makes sure the text was really cut; a single line would leave the checks below with little to
  // prove.
  EXPECT_GT(lines.size(), 1u);
  std::string joined;
  for (const std::string& line : lines) {
    // Spaces at the end of a line are left out of the measured width, since a line may keep the
    // space it was broken at. For a line of nothing but spaces, find_last_not_of gives npos, and
    // adding 1 wraps to 0, so an empty string is measured.
    EXPECT_LE(text_width(line.substr(0, line.find_last_not_of(' ') + 1), 13, false), 530.0f) << line;
    joined += line;
  }
  // The lines put together must give back the text exactly, so a cut may neither drop the space it
  // falls on nor add a character.
  EXPECT_EQ(joined, text);
}

}  // namespace
}  // namespace dm::client
