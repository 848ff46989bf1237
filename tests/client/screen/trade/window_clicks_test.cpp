/*
 * Feeds hits on the trade, duel and sell windows to their click handlers and checks what they
 * leave in the session. Trade and duel clicks become item actions in the to_send queue. Clicks on
 * sell rows edit the panel itself, and only selling queues an action. Accepting a trade or duel
 * needs a session in play, a countdown that has run out and no earlier accept of the player's own.
 * The last test covers filling an amount field with a number.
 */
#include "client/screen/trade/window_clicks.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "client/session/motion/item_moves.hpp"
#include "client/session/motion/motion_fixture.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

namespace items = game::items;
namespace ia = protocol::item_action;
using Actions = std::vector<protocol::ItemAction>;

constexpr std::uint64_t ALL = std::numeric_limits<std::uint64_t>::max();

using testing_motion::playing_with_bank;

// Only the phase differs from the playing session, so nothing else can explain a click that sends
// nothing.
SessionState not_playing_with_bank() {
  SessionState state = playing_with_bank();
  state.phase = session_phase::Connecting{};
  return state;
}

// Covers the actions still waiting to go out, not those in the sent list.
Actions queued(const SessionState& state) { return state.item_actions.to_send; }

protocol::TradeOffer trade_offer(std::uint32_t number) {
  protocol::TradeOffer offer;
  offer.name = "Bob";
  offer.your_offer = {{&items::knife, 2}, {&items::sinew, 3}};
  offer.trade_number = number;
  return offer;
}

// The session's offer and the window's copy start equal with no countdown running, so the trade
// counts as settled until a test changes a field.
void open_trade(SessionState& state, std::uint32_t number) {
  state.current_trade_offer = trade_offer(number);
  state.trade_window = TradeWindow{trade_offer(number), {}, {}, 0.0f, TradeWindowState::Silent};
}

protocol::ItemAction trade_step(protocol::TradeStep step) { return ia::TradeStep{std::move(step)}; }
protocol::ItemAction duel_step(protocol::DuelStep step) { return ia::DuelStep{step}; }

TEST(AcceptTrade, OnlyOnceTheOfferHasSettled) {
  struct Case {
    const char* name;
    bool playing;
    bool accepted;
    float countdown;
    bool step_pending;
    bool sends;
  };
  // Each refused case differs from the settled one in a single field, so each condition is tested
  // by itself.
  const Case cases[] = {
      {"settled", true, false, 0.0f, false, true},
      {"the offer changed a moment ago", true, false, 0.3f, false, false},
      {"an offer change still pending", true, false, 0.0f, true, false},
      {"already accepted", true, true, 0.0f, false, false},
      {"not playing", false, false, 0.0f, false, false},
  };
  for (const Case& c : cases) {
    SessionState state = c.playing ? playing_with_bank() : not_playing_with_bank();
    open_trade(state, 9);
    state.current_trade_offer->you_accepted = c.accepted;
    state.trade_window->change_countdown = c.countdown;
    // Put among the sent steps, it is still unconfirmed but does not show up in queued(), which
    // must stay empty.
    if (c.step_pending) state.item_actions.sent.push_back(trade_step(protocol::trade_step::Offer{&items::logs, 1}));
    accept_trade(state);
    // The accept carries the trade number, which ties it to the offer that was on screen.
    const Actions expected = c.sends ? Actions{trade_step(protocol::trade_step::Accept{9})} : Actions{};
    EXPECT_EQ(queued(state), expected) << c.name;
  }
}

TEST(ClickTradeWindow, OwnPileTakesOneBackAndDeclineCloses) {
  SessionState state = playing_with_bank();
  open_trade(state, 2);
  // Row 1 of the own side is the sinew, so one of its 3 comes back. The two clicks after it add
  // nothing, which leaves a single step in the queue.
  click_trade_window(state, {TradeHit::Tag::MyItem, 1}, 1);
  click_trade_window(state, {TradeHit::Tag::MyItem, 7}, 7);  // past the rows
  click_trade_window(state, {TradeHit::Tag::TheirItem, 0}, 0);
  EXPECT_EQ(queued(state), Actions{trade_step(protocol::trade_step::RemoveOffer{&items::sinew, 1})});
  click_trade_window(state, {TradeHit::Tag::Decline}, 0);
  // The offer is dropped at once, without waiting for the server to answer the Close.
  EXPECT_FALSE(state.current_trade_offer);
  EXPECT_EQ(queued(state).back(), trade_step(protocol::trade_step::Close{}));
}

TEST(ClickDuelWindow, RiskToggleSendsTheOppositeBeforeTheStart) {
  struct Case {
    const char* name;
    DuelHit::Tag hit;
    std::uint8_t risk;
    float countdown;
    bool started;
    Actions sent;
  };
  // The step carries the wanted value rather than a request to flip it: risk 0 asks for true and
  // risk 1 for false. Once the timer is set the toggle sends nothing.
  const Case cases[] = {
      {"risk on", DuelHit::Tag::RiskToggle, 0, 0.0f, false, {duel_step(protocol::duel_step::AtRisk{true})}},
      {"risk off", DuelHit::Tag::RiskToggle, 1, 0.0f, false, {duel_step(protocol::duel_step::AtRisk{false})}},
      {"risk once started", DuelHit::Tag::RiskToggle, 0, 0.0f, true, {}},
      {"a cell", DuelHit::Tag::Cell, 0, 0.0f, false, {}},
  };
  for (const Case& c : cases) {
    SessionState state = playing_with_bank();
    state.duel_window.emplace();
    state.duel_window->risk_mine = c.risk;
    state.duel_window->accept_countdown = c.countdown;
    state.duel_window->timer = c.started;
    click_duel_window(state, DuelHit{c.hit});
    EXPECT_EQ(queued(state), c.sent) << c.name;
  }
}

TEST(ClickDuelWindow, AcceptSendsTheRevisionOnceTheTermsHaveSettled) {
  struct Case {
    const char* name;
    bool playing;
    std::uint8_t accepted;
    float countdown;
    bool started;
    bool sends;
  };
  // NaN makes every ordered comparison false, so a check that only refuses a countdown above 0
  // would let it through. The accept must go out only when the countdown is known to have ended.
  const Case cases[] = {
      {"settled", true, 0, 0.0f, false, true},
      {"the stage changed a moment ago", true, 0, 0.2f, false, false},
      {"a countdown that is no number", true, 0, std::numeric_limits<float>::quiet_NaN(), false, false},
      {"the server has my accept", true, 1, 0.0f, false, false},
      {"once started", true, 0, 0.0f, true, false},
      {"not playing", false, 0, 0.0f, false, false},
  };
  for (const Case& c : cases) {
    SessionState state = c.playing ? playing_with_bank() : not_playing_with_bank();
    state.duel_window.emplace();
    state.duel_window->revision = 41;
    state.duel_window->accepted_mine = c.accepted;
    state.duel_window->accept_countdown = c.countdown;
    state.duel_window->timer = c.started;
    click_duel_window(state, DuelHit{DuelHit::Tag::Accept});
    // The revision names the terms being agreed to, so 41 has to come back unchanged in the step.
    const Actions expected = c.sends ? Actions{duel_step(protocol::duel_step::Accept{41})} : Actions{};
    EXPECT_EQ(queued(state), expected) << c.name;
    EXPECT_TRUE(state.duel_window) << c.name;  // accepting never closes the window
  }
  // Without a window there is nothing to accept.
  SessionState state = playing_with_bank();
  click_duel_window(state, DuelHit{DuelHit::Tag::Accept});
  EXPECT_TRUE(queued(state).empty());
}

TEST(DuelRefusals, WordedForTheStepThatWasRefused) {
  SessionState state = playing_with_bank();
  state.duel_window.emplace();
  click_duel_window(state, DuelHit{DuelHit::Tag::RiskToggle});
  // The element is read by index below, so any other size ends the test here.
  ASSERT_EQ(queued(state).size(), 1u);
  const game::Refusal left{game::RefusalKind::NoLongerHere};
  // One refusal kind gets two wordings: the general line for the risk step and a sentence about
  // the player for a challenge. The action has to be passed along with the refusal for that.
  EXPECT_EQ(refusal_line(queued(state)[0], left), "Can't do that: no longer here");
  EXPECT_EQ(refusal_line(duel_step(protocol::duel_step::Challenge{{2, 7}}), left), "That player is no longer here.");
}

// The last number is how many items go for one price, so sinew sells only in threes while knives
// sell singly.
const game::Price BUYS[] = {{&items::sinew, 2, 3}, {&items::knife, 5, 1}};
const game::NpcDef BUYER{.key = "test_buyer", .name = "Merchant", .buys = BUYS};

// Only the panel is filled here, so these tests read the rows from it and not from
// state.sell_window.
void open_sell_window(SessionState& state, game::Offer rows) {
  state.npc_trade_panel = NpcTradePanel{std::move(rows), 77, &BUYER};
}

std::vector<std::pair<const game::ItemDef*, std::uint64_t>> shown_rows(const SessionState& state) {
  std::vector<std::pair<const game::ItemDef*, std::uint64_t>> rows;
  for (const game::OfferLine& row : state.npc_trade_panel->rows) rows.emplace_back(row.item, row.count);
  return rows;
}

TEST(ClickSellWindow, ARowGivesBackOneAndClearEmpties) {
  SessionState state = playing_with_bank();
  open_sell_window(state, {{&items::knife, 1}, {&items::sinew, 2}, {&items::knife, 3}});
  click_sell_window(state, {SellHit::Tag::Row, 0}, 0);
  using Rows = std::vector<std::pair<const game::ItemDef*, std::uint64_t>>;
  // Both knife rows lose one: the row of 1 disappears and the row of 3 drops to 2, now behind the
  // sinew.
  EXPECT_EQ(shown_rows(state), (Rows{{&items::sinew, 2}, {&items::knife, 2}}));
  click_sell_window(state, {SellHit::Tag::Row, 9}, 9);
  EXPECT_EQ(shown_rows(state).size(), 2u);
  click_sell_window(state, {SellHit::Tag::Clear}, 0);
  // Clearing empties the rows but leaves the panel open.
  EXPECT_TRUE(state.npc_trade_panel && state.npc_trade_panel->rows.empty());
  EXPECT_TRUE(queued(state).empty());
}

TEST(SellOfferedItems, SpreadsTheSoldPilesOverThePackInSlotOrder) {
  SessionState state = playing_with_bank();
  open_sell_window(state, {{&items::sinew, 8}, {&items::knife, 2}});
  // An open prompt for taking items back would refer to rows that the sale removes, so selling has
  // to close it.
  state.amount_prompt.kind = AmountPromptKind::RemoveFromOffer;
  click_sell_window(state, {SellHit::Tag::Sell}, 0);
  // 8 sinew at 3 a price sells 6: slot 3 gives 5, slot 6 the last one.
  const std::vector<game::SoldStack> sold{{1, &items::knife, 1}, {3, &items::sinew, 5}, {4, &items::knife, 1},
                                          {6, &items::sinew, 1}};
  // The stacks are listed by pack slot and not by offer row, so the knives from slots 1 and 4
  // stand on either side of the first sinew. The 2 sinew left unsold leave the offer with the
  // rest.
  EXPECT_EQ(queued(state), Actions{(ia::Sell{77, sold})});
  EXPECT_TRUE(state.npc_trade_panel && state.npc_trade_panel->rows.empty());
  EXPECT_EQ(state.amount_prompt.kind, AmountPromptKind::None);
}

TEST(SellOfferedItems, NothingTheBuyerTakesKeepsTheOffer) {
  SessionState state = playing_with_bank();
  // 2 sinew fall short of the 3 that make one price, and the buyer does not list logs, so there is
  // nothing to sell and both rows stay.
  open_sell_window(state, {{&items::sinew, 2}, {&items::logs, 4}});
  sell_offered_items(state);
  EXPECT_TRUE(queued(state).empty());
  EXPECT_EQ(state.npc_trade_panel->rows.size(), 2u);
}

TEST(SetAmountText, TypesTheDigitsThroughTheFieldsLimit) {
  const std::pair<std::uint64_t, const char*> cases[] = {
      {0, "0"}, {1234567, "1234567"}, {ALL, "1844674407370955"}};  // 16 characters at most
  for (const auto& [n, text] : cases) {
    // The field starts with other text and a caret at 3, which shows that the old content is
    // replaced and not added to. The largest number has 20 digits and loses its last 4 to the
    // limit.
    TextInput field{"99k", printable_char_ok, 3, 16};
    set_amount_text(field, n);
    EXPECT_EQ(field.text, text);
    EXPECT_EQ(field.caret, character_count(text));
    EXPECT_TRUE(field.flag);  // pre-filled: the first amount typed replaces it
  }
}

}  // namespace
}  // namespace dm::client
