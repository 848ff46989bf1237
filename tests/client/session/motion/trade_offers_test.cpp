/*
 * Checks the client's side of selling to a merchant and of trading with another player. Offering
 * and taking back share one pair of calls: with a trade open they queue steps for the server,
 * otherwise they edit the sell window's rows on the spot. The player's side of a trade is worked
 * out as the server's last offer with the unanswered steps replayed on top, held to what the pack
 * contains. Prices, the lines that show changes and the closing of windows are checked separately.
 */
#include "client/session/motion/trade_offers.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "client/session/motion/trade_fixture.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using game::ItemStack;
using testing_trade::trading;
namespace items = game::items;
namespace ia = protocol::item_action;
namespace ts = protocol::trade_step;
using Actions = std::vector<protocol::ItemAction>;
using Rows = std::vector<std::pair<const game::ItemDef*, std::uint64_t>>;

// Asks for the whole pile. It is the largest 64-bit count, so adding even 1 to it wraps round to
// 0; sums with it have to be limited first.
constexpr std::uint64_t ALL = std::numeric_limits<std::uint64_t>::max();
const game::ItemDef& BOUND = items::survey_sheet;

// A price is coins per number of items, here 2 coins for 3 sinew. The bound sheet has a price too,
// so when it is refused the cause is that it is bound and not that the buyer has no use for it.
const game::Price BUYS[] = {{&items::sinew, 2, 3}, {&items::knife, 5, 1}, {&BOUND, 1, 1}};
const game::NpcDef BUYER{.key = "test_buyer", .name = "Merchant", .buys = BUYS, .lines = {.no_use = "Not for me."}};

// A pack of 2 knives in two slots, 9 sinew in two, and one bound sheet.
SessionState with_pack() {
  SessionState state = new_session_state();
  state.phase = session_phase::Playing{};
  state.world.emplace();
  InventoryView view;
  view.slots.assign(28, std::nullopt);
  view.slots[1] = game::ItemStack{&items::knife, 1};
  view.slots[3] = game::ItemStack{&items::sinew, 5};
  view.slots[4] = game::ItemStack{&items::knife, 1};
  view.slots[6] = game::ItemStack{&items::sinew, 4};
  view.slots[8] = game::ItemStack{&BOUND, 1};
  state.inventory_view.view = std::move(view);
  return state;
}

void open_sell_window(SessionState& state, game::Offer rows) {
  state.npc_trade_panel = NpcTradePanel{std::move(rows), 77, &BUYER};
}

// The server's copy of the trade: the player offers 3 knives (more than the
// pack holds) and the bound sheet.
void open_trade(SessionState& state) {
  protocol::TradeOffer offer;
  offer.name = "Bob";
  offer.your_offer = {{&items::knife, 3}, {&BOUND, 1}};
  state.current_trade_offer = std::move(offer);
}

Rows sell_rows(const SessionState& state) {
  Rows rows;
  for (const game::OfferLine& row : state.npc_trade_panel->rows) rows.emplace_back(row.item, row.count);
  return rows;
}

TEST(OfferToWindow, TheSellWindowTakesWhatThePackHoldsBeyondTheOffer) {
  struct Case {
    const char* name;
    const game::ItemDef* item;
    std::uint64_t count;
    Rows after;
    const char* said;  // the log's last line, or none
  };
  // The pack holds 9 sinew and 4 are offered, so asking for ALL adds the 5 that are left. Knives
  // open a new row after the sinew. An item without a price leaves the rows alone and makes the
  // merchant speak, while the bound sheet leaves even the log empty.
  const Case cases[] = {
      {"a new pile goes last", &items::knife, 1, {{&items::sinew, 4}, {&items::knife, 1}}, nullptr},
      {"an offered pile grows, up to the pack's total", &items::sinew, ALL, {{&items::sinew, 9}}, nullptr},
      {"a count of 0 adds nothing", &items::sinew, 0, {{&items::sinew, 4}}, nullptr},
      {"a bound item is refused without a word", &BOUND, 1, {{&items::sinew, 4}}, nullptr},
      {"an item the buyer does not buy", &items::logs, 1, {{&items::sinew, 4}}, "Merchant: Not for me."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionState state = with_pack();
    open_sell_window(state, {{&items::sinew, 4}});
    offer_to_window(state, c.item, c.count);
    EXPECT_EQ(sell_rows(state), c.after);
    if (c.said) {
      ASSERT_FALSE(state.log.lines.empty());
      EXPECT_EQ(state.log.lines.back().text, c.said);
      EXPECT_EQ(state.log.lines.back().kind, LogLineKind::PersonSays);
    } else {
      EXPECT_TRUE(state.log.lines.empty());
    }
    // Editing the sell window stays on the client. Reading the count back works for each case
    // because sinew is the first pile in all of them.
    EXPECT_TRUE(state.item_actions.to_send.empty());
    EXPECT_EQ(offered_count(state, &items::sinew), c.after.front().second);
  }
}

TEST(TakeFromWindow, TheSellWindowDropsTheCountAndEmptyPiles) {
  SessionState state = with_pack();
  open_sell_window(state, {{&items::knife, 2}, {&items::sinew, 4}});
  take_from_window(state, &items::sinew, 3);
  EXPECT_EQ(sell_rows(state), (Rows{{&items::knife, 2}, {&items::sinew, 1}}));
  take_from_window(state, &items::knife, ALL);
  EXPECT_EQ(sell_rows(state), (Rows{{&items::sinew, 1}}));
  EXPECT_EQ(offered_count(state, &items::knife), 0u);
}

TEST(OfferToWindow, TheTradeQueuesStepsAgainstItsSideHeldToThePack) {
  struct Case {
    const char* name;
    bool offer;  // else take back
    const game::ItemDef* item;
    std::uint64_t count;
    bool playing;
    Actions sent;
  };
  // The pack caps what counts as offered: 3 knives are in the offer but 2 are held, so no knife is
  // left to add. The cap decides whether a step goes out, not its size, which is why ALL is sent
  // uncut for sinew. The bound sheet counts as 0 offered although the server lists it, so it
  // cannot be taken back.
  const Case cases[] = {
      {"sinew not yet offered", true, &items::sinew, 5, true, {ia::TradeStep{ts::Offer{&items::sinew, 5}}}},
      {"the whole count asked goes out", true, &items::sinew, ALL, true, {ia::TradeStep{ts::Offer{&items::sinew, ALL}}}},
      {"every knife is offered already", true, &items::knife, 1, true, {}},
      {"a bound item never", true, &BOUND, 1, true, {}},
      {"nothing while not playing", true, &items::sinew, 5, false, {}},
      {"an offered item comes back", false, &items::knife, 1, true, {ia::TradeStep{ts::RemoveOffer{&items::knife, 1}}}},
      {"an item not offered does not", false, &items::sinew, 1, true, {}},
      {"the bound one offered counts as not offered", false, &BOUND, 1, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionState state = with_pack();
    if (!c.playing) state.phase = session_phase::Connecting{};
    open_trade(state);
    open_sell_window(state, {});  // the trade wins over the sell window
    if (c.offer) offer_to_window(state, c.item, c.count);
    else take_from_window(state, c.item, c.count);
    EXPECT_EQ(state.item_actions.to_send, c.sent);
    EXPECT_TRUE(state.npc_trade_panel->rows.empty());
  }
}

TEST(OfferedCount, TheTradeCountsItsSideHeldToThePackAndNothingWithoutAWindow) {
  SessionState state = with_pack();
  EXPECT_EQ(offered_count(state, &items::knife), 0u);
  open_trade(state);
  EXPECT_EQ(offered_count(state, &items::knife), 2u);  // 3 offered, 2 held
  EXPECT_EQ(offered_count(state, &BOUND), 0u);
  offer_to_window(state, &items::sinew, 4);
  EXPECT_EQ(offered_count(state, &items::sinew), 4u);  // the queued step counts at once
}

// Puts the step among the actions already sent, whereas offer_to_window leaves its step in
// to_send. Both lists have to be replayed on the server's offer, or a step would vanish from the
// window between being sent and being answered.
void queue(SessionState& state, protocol::TradeStep step) {
  state.item_actions.sent.push_back(protocol::item_action::TradeStep{step});
}

struct RowCase {
  const char* what;
  std::vector<ItemStack> mine;
  std::vector<protocol::TradeStep> steps;
  std::vector<std::pair<const game::ItemDef*, std::uint64_t>> offer;
  std::uint32_t revision;
  bool accepted_mine, accepted_theirs;
};

TEST(OfferRows, QueuedTradeStepsApplied) {
  // A step that changes the offer raises the revision from 7 to 8 and clears both acceptances; one
  // that changes nothing leaves all three alone. Adding 10 arrow shafts to 2 stops at the 5 in the
  // pack, and removing 9 knives from 2 drops the row. An accept counts when it names the current
  // revision: after an add, Accept{7} is stale, while Accept{8} sets the player's own flag and not
  // the other's.
  const RowCase cases[] = {
      {"nothing queued", {{&items::knife, 1}}, {}, {{&items::knife, 1}}, 7, true, true},
      {"bound item refused", {}, {ts::Offer{&items::survey_sheet, 1}}, {}, 7, true, true},
      {"add beyond the pack", {{&items::arrow_shafts, 2}}, {ts::Offer{&items::arrow_shafts, 10}},
       {{&items::arrow_shafts, 5}}, 8, false, false},
      {"add of what is all offered", {{&items::knife, 2}}, {ts::Offer{&items::knife, 1}}, {{&items::knife, 2}}, 7,
       true, true},
      {"remove more than offered", {{&items::knife, 2}, {&items::arrow_shafts, 1}}, {ts::RemoveOffer{&items::knife, 9}},
       {{&items::arrow_shafts, 1}}, 8, false, false},
      {"remove of an item not offered", {{&items::knife, 1}}, {ts::RemoveOffer{&items::sinew, 1}},
       {{&items::knife, 1}}, 7, true, true},
      {"accept overtaken by an add", {{&items::knife, 1}}, {ts::Offer{&items::arrow_shafts, 1}, ts::Accept{7}},
       {{&items::knife, 1}, {&items::arrow_shafts, 1}}, 8, false, false},
      {"accept of the new revision", {}, {ts::Offer{&items::knife, 1}, ts::Accept{8}}, {{&items::knife, 1}}, 8, true,
       false},
      // The clipped list replaces the offer only once something changes.
      {"offer above the pack clipped by a change", {{&items::knife, 9}}, {ts::Offer{&items::arrow_shafts, 1}},
       {{&items::knife, 2}, {&items::arrow_shafts, 1}}, 8, false, false},
  };
  for (const RowCase& c : cases) {
    SessionState state = trading(c.mine);
    for (const auto& step : c.steps) queue(state, step);
    const auto rows = offer_rows(state);
    ASSERT_TRUE(rows) << c.what;
    std::vector<std::pair<const game::ItemDef*, std::uint64_t>> got;
    for (const ItemStack& s : rows->your_offer) got.emplace_back(s.item, s.count);
    EXPECT_EQ(got, c.offer) << c.what;
    EXPECT_EQ(rows->trade_number, c.revision) << c.what;
    EXPECT_EQ(rows->you_accepted, c.accepted_mine) << c.what;
    EXPECT_EQ(rows->they_accepted, c.accepted_theirs) << c.what;
  }
  EXPECT_FALSE(offer_rows(new_session_state()));
}

TEST(OfferLines, TakenOutItemsReturnToTheirPlaces) {
  protocol::TradeOffer offer;
  offer.their_offer = {{&items::knife, 1}, {&items::sinew, 9}};
  const std::vector<OfferChange> changes{{OfferChange::Tag::TakenOut, &items::iron_arrows, 3},
                                         {OfferChange::Tag::Changed, &items::sinew, 4},
                                         {OfferChange::Tag::TakenOut, &items::bone_arrows, 8}};
  const std::vector<ItemStack> previous{{&items::iron_arrows, 3}, {&items::knife, 1}, {&items::sinew, 4}};
  const std::vector<OfferLine> lines = offer_lines(offer, changes, previous);
  // Iron arrows were first in the previous list and return there. Bone arrows are not in that
  // list, so they go last. The final number is the count carried by the change: sinew shows 9 now
  // and 4 from its change, and knives, which have none, show 0.
  const std::vector<OfferLine> want{{&items::iron_arrows, 3, OfferChange::Tag::TakenOut, 3},
                                    {&items::knife, 1, OfferChange::Tag::None, 0},
                                    {&items::sinew, 9, OfferChange::Tag::Changed, 4},
                                    {&items::bone_arrows, 8, OfferChange::Tag::TakenOut, 8}};
  EXPECT_EQ(lines, want);
}

TEST(SellPrices, WholeUnitsOfThePrice) {
  static constexpr game::Price buys[] = {{&items::sinew, 2, 3}, {&items::knife, 5, 1}, {&items::bone_arrows, 9, 0},
                                         {&items::iron_arrows, 7, 10}};
  const game::NpcDef buyer{.key = "test_buyer", .name = "Merchant", .buys = buys};
  NpcTradePanel offer{{{&items::sinew, 7}, {&items::knife, 4}, {&items::bone_arrows, 50}, {&items::arrow_shafts, 3}},
                      0, &buyer};
  // Whole units are paid: 7 / 3 = 2 units of sinew at 2 coins make 4. A price per 0 items and an
  // item the buyer does not list both come out at 0 instead of failing.
  EXPECT_EQ(sell_prices(offer), (std::vector<PricedPile>{{&items::sinew, 7, 4},
                                                         {&items::knife, 4, 20},
                                                         {&items::bone_arrows, 50, 0},
                                                         {&items::arrow_shafts, 3, 0}}));
  // 7 at 2 coins for 3 keeps 6; a price with per 0 never divides and sells nothing.
  const std::vector<ItemStack> kept = sellable_piles(offer);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].item, &items::sinew);
  EXPECT_EQ(kept[0].count, 6u);
  EXPECT_EQ(kept[1].item, &items::knife);
  EXPECT_EQ(kept[1].count, 4u);
  // Prices saturate.
  static constexpr game::Price dear[] = {{&items::sinew, ~0ULL, 1}};
  const game::NpcDef rich{.key = "rich", .name = "Rich", .buys = dear};
  // Three times the largest 64-bit value does not fit, and plain unsigned arithmetic would wrap to
  // a slightly smaller number without notice.
  EXPECT_EQ(sell_prices({{{&items::sinew, 3}}, 0, &rich})[0].price, ~0ULL);
}


// A trade window open on a trade the player offers 2 knives in.
void open_trade_window(SessionState& state) {
  protocol::TradeOffer offer;
  offer.name = "Bob";
  offer.your_offer = {{&items::knife, 2}};
  offer.trade_number = 4;
  // Copied here and moved on the next line; in the other order the current offer would get a
  // moved-from value.
  state.current_trade_offer = offer;
  state.trade_window = TradeWindow{std::move(offer), {}, {}, 0.0f, TradeWindowState::Silent};
}

TEST(CloseTradeWindow, ClosesAndTellsTheServerOnlyWhilePlaying) {
  struct Case {
    const char* name;
    bool playing;
    bool window;
    bool marker;
    Actions sent;
  };
  // A trade that is about to open has no window yet, but it still has to be called off with Close.
  // Away from play the local state is cleared with nothing queued.
  const Case cases[] = {
      {"open window", true, true, false, {ia::TradeStep{ts::Close{}}}},
      {"only the trade about to open", true, false, true, {ia::TradeStep{ts::Close{}}}},
      {"nothing to close", true, false, false, {}},
      {"not playing still closes", false, true, true, {}},
  };
  for (const Case& c : cases) {
    SessionState state = with_pack();
    if (!c.playing) state.phase = session_phase::Connecting{};
    if (c.window) open_trade_window(state);
    state.pending_trade_opening.due = c.marker;
    close_trade_window(state);
    EXPECT_FALSE(state.current_trade_offer || state.trade_window || state.pending_trade_opening.due) << c.name;
    EXPECT_EQ(state.item_actions.to_send, c.sent) << c.name;
  }
}

TEST(CloseTradeWindow, AnOfferPromptStaysWhileTheSellWindowIsOpen) {
  for (const bool sell_open : {false, true}) {
    SessionState state = with_pack();
    open_trade_window(state);
    if (sell_open) open_sell_window(state, {});
    state.amount_prompt.kind = AmountPromptKind::Offer;
    close_trade_window(state);
    // The Offer prompt serves both windows, so closing the trade may drop it only when no sell
    // window is left to use it.
    EXPECT_EQ(state.amount_prompt.kind, sell_open ? AmountPromptKind::Offer : AmountPromptKind::None) << sell_open;
  }
}

TEST(CloseDuelWindow, NeverOnceTheDuelHasStarted) {
  SessionState state = with_pack();
  state.duel_window.emplace();
  // With timer set the close request does nothing at all: the window stays and no step is queued.
  state.duel_window->timer = true;
  close_duel_window(state);
  EXPECT_TRUE(state.duel_window);
  EXPECT_TRUE(state.item_actions.to_send.empty());

  state.duel_window->timer = false;
  close_duel_window(state);
  EXPECT_FALSE(state.duel_window);
  EXPECT_EQ(state.item_actions.to_send, Actions{ia::DuelStep{protocol::duel_step::Close{}}});
}

}  // namespace
}  // namespace dm::client
