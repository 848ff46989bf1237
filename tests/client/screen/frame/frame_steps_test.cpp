#include <gtest/gtest.h>

#include <functional>

#include "client/screen/frame/game_frame.hpp"
#include "client/screen/frame/key_routing.hpp"
#include "client/screen/frame/requests.hpp"
#include "client/screen/frame/frame_fixture.hpp"

namespace dm::client {
namespace {

using namespace testing_frame;
namespace cm = protocol::client_message;

TEST(KeyRouting, OneReceiverByTheFixedPriority) {
  struct Case {
    const char* name;
    std::function<void(SessionState&)> open;  // adds to what the rows before opened
    KeyReceiver receiver;
  };
  const std::vector<Case> cases = {
      {"nothing open", [](SessionState&) {}, KeyReceiver::Chat},
      {"an open conversation", [](SessionState& s) { s.conversations.panel_open = 1; s.conversations.shown.emplace(); },
       KeyReceiver::Conversation},
      {"the map search", [](SessionState& s) { s.map_sketches.search_focus = 1; }, KeyReceiver::MapSearch},
      {"the quest search", [](SessionState& s) { s.quest_search.focus = 1; }, KeyReceiver::QuestSearch},
      {"the bank search", [](SessionState& s) { s.bank_panel.emplace().search_focus = 1; }, KeyReceiver::BankSearch},
      {"a market form with a field focused",
       [](SessionState& s) { s.market_panel.session.emplace().form.emplace().focus = FormFocus::Quantity; }, KeyReceiver::MarketForm},
      {"the Town Book on its list page", [](SessionState& s) { s.town_book.book.emplace(); }, KeyReceiver::MarketForm},
      {"the Town Book on its Write page", [](SessionState& s) { s.town_book.write_page = 1; }, KeyReceiver::BookEditor},
      {"a trade amount prompt without its window", [](SessionState& s) { s.amount_prompt.kind = 2; },
       KeyReceiver::BookEditor},
      {"a bank amount prompt with its bank", [](SessionState& s) { s.amount_prompt.kind = 0; },
       KeyReceiver::AmountPrompt},
      {"the unmute dialog", [](SessionState& s) { s.moderation.unmute_field.emplace(); }, KeyReceiver::MuteDialog},
      {"the mute dialog", [](SessionState& s) { s.moderation.mute_dialog_open = true; }, KeyReceiver::MuteDialog},
      {"a dialogue", [](SessionState& s) { s.open_dialog.emplace(); }, KeyReceiver::Dialog},
  };
  SessionState s = new_session_state();
  for (const Case& c : cases) {
    c.open(s);
    EXPECT_EQ(choose_key_receiver(s), c.receiver) << c.name;
  }
  SessionState market = new_session_state();
  market.market_panel.session.emplace().form.emplace().focus = FormFocus::Neither;
  EXPECT_EQ(choose_key_receiver(market), KeyReceiver::Chat) << "a form without a focused field";
}

TEST(SearchField, SubmitAndCancelEndEditingAndDropTheKeysAfterThem) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> keys;
    const char* text;
    bool reset;
  };
  const std::vector<Case> cases = {
      {"typing", {'a', 0x110008, 'b'}, "xab", true},
      {"submit", {'a', 0x110006, 'b'}, "xa", true},
      {"cancel", {0x110007, 'b'}, "", true},
      {"only submit", {0x110006, 'b'}, "x", false},
  };
  for (const Case& c : cases) {
    TextEntry field = printable_entry(32);
    field.text = "x";
    field.caret = 1;
    std::uint8_t editing = 1;
    float scroll = 40.0f;
    type_into_text_search(field, editing, scroll, c.keys);
    EXPECT_EQ(field.text, c.text) << c.name;
    EXPECT_EQ(scroll == 0.0f, c.reset) << c.name;
    EXPECT_EQ(editing, std::string_view(c.name) == "typing" ? 1 : 0) << c.name;
  }
}

TEST(FrameRequests, LeaveInTheirFixedOrderAndTheQueuesAreEmptied) {
  SessionState s = played_session();
  s.item_actions.to_send.push_back(protocol::ItemAction{});
  s.market_requests.push_back(protocol::MarketRequest{});
  s.conversations.requests.push_back(protocol::SocialRequest{});
  s.moderation.orders.push_back(protocol::MuteOrder{});
  s.town_book.actions.push_back(protocol::book_action::AskBook{});
  s.town_book.book.emplace().actions.push_back(protocol::book_action::Kind4{3});
  s.map_sketches.map_requests.push_back(protocol::round_order::RoundsOn{});
  s.quest_asks.push_back(4);
  s.sheet_wanted = true;
  auto [sender, receiver] = net::make_channel<protocol::ClientMessage>();
  std::vector<protocol::ClientMessage> frame;
  frame.push_back(cm::TextRequest{"world"});
  frame.push_back(cm::NumberRequest{7});
  post_frame_requests(s, sender, std::move(frame));

  std::vector<std::size_t> kinds;
  for (const protocol::ClientMessage& m : receiver.drain()) kinds.push_back(m.index());
  EXPECT_EQ(kinds, (std::vector<std::size_t>{4, 5, 7, 9, 11, 11, 12, 10, 13, 8, 6}));

  post_frame_requests(s, sender, {});
  EXPECT_TRUE(receiver.drain().empty()) << "every queue was taken whole";
}

TEST(FrameRequests, ARequestAfterTheSessionThreadWentIsDropped) {
  SessionState s = played_session();
  s.quest_asks.push_back(1);
  auto channel = net::make_channel<protocol::ClientMessage>();
  { auto gone = std::move(channel.second); }
  post_frame_requests(s, channel.first, {});
  EXPECT_TRUE(s.quest_asks.empty());
}

TEST(ContextMenu, IsKeptWithinSixteenPixelsOutsideItsBox) {
  const shapes::Rect box{100, 100, 50, 40};
  EXPECT_EQ(distance_outside(box, {120, 110}), 0.0f);
  EXPECT_EQ(distance_outside(box, {150, 140}), 0.0f);
  EXPECT_EQ(distance_outside(box, {166, 150}), 16.0f);
  EXPECT_EQ(distance_outside(box, {90, 83}), 17.0f);
}

TEST(GameFrame, SaysTheScriptedTextOnceWhenPlayingAndNeverARejectedOne) {
  auto [inbox_sender, inbox] = net::make_channel<protocol::InboxItem>();
  auto [requests, request_receiver] = net::make_channel<protocol::ClientMessage>();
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
  for (int frame = 0; frame < 2; ++frame)
    run_game_frame(inbox, requests, s, ui, options, FrameScript{attack, said, right, drag}, {}, pointer, 0.016f);
  const std::vector<protocol::ClientMessage> sent = request_receiver.drain();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], (protocol::ClientMessage{cm::Say{0, "hello"}}));

  SessionState other = played_session();
  bool other_said = false;
  options.say = std::string(300, 'a');
  run_game_frame(inbox, requests, other, ui, options, FrameScript{attack, other_said, right, drag}, {}, pointer,
                 0.016f);
  EXPECT_FALSE(other_said);
  EXPECT_TRUE(request_receiver.drain().empty());
}

TEST(GameFrame, TheScriptedSayLeavesBeforeTheQueuedRequests) {
  auto [inbox_sender, inbox] = net::make_channel<protocol::InboxItem>();
  auto [requests, request_receiver] = net::make_channel<protocol::ClientMessage>();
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

}  // namespace
}  // namespace dm::client
