/*
 * Checks the operations that put items into an open offer and take them back. The same calls serve
 * two targets: with a sell window they edit its rows and the session's second copy directly, while
 * with a trade they queue a step for the server. Each test starts from playing(), opens the
 * windows it needs, and reads back the rows, the queue or offered_count. The last test reaches the
 * same operations through typed amounts.
 */
#include "client/screen/trade/offers.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "client/input/frame_input.hpp"
#include "client/screen/amount/amount_prompt.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

namespace items = game::items;
namespace ia = protocol::item_action;
namespace ts = protocol::trade_step;
using Actions = std::vector<protocol::ItemAction>;
using Rows = std::vector<std::pair<const game::ItemDef*, std::uint64_t>>;

// A count above any pile here, so the result shows whether an operation cuts it to what is held.
constexpr std::uint64_t ALL = std::numeric_limits<std::uint64_t>::max();
const game::ItemDef& BOUND = items::survey_sheet;

// The bound sheet is on the buyer's list, so its refusal comes from being bound and not from being
// unwanted.
const game::Price BUYS[] = {{&items::sinew, 2, 3}, {&items::knife, 5, 1}, {&BOUND, 1, 1}};
// The sell panel keeps this definition's address, so it has to outlive the sessions that use it.
const game::NpcDef BUYER{.key = "test_buyer", .name = "Merchant", .buys = BUYS, .lines = {.no_use = "Not for me."}};

// A pack of 2 knives in two slots, 9 sinew in two, and one bound sheet.
SessionState playing() {
  SessionState state = new_session_state();
  state.phase = session_phase::Playing{};
  state.world.emplace();
  InventoryView view;
  view.slots.assign(28, std::nullopt);
  // Each item is split over separate slots, so a total is right only if it adds up the stacks.
  view.slots[1] = game::ItemStack{&items::knife, 1};
  view.slots[3] = game::ItemStack{&items::sinew, 5};
  view.slots[4] = game::ItemStack{&items::knife, 1};
  view.slots[6] = game::ItemStack{&items::sinew, 4};
  view.slots[8] = game::ItemStack{&BOUND, 1};
  state.inventory_view.view = std::move(view);
  return state;
}

void open_sell_window(SessionState& state, std::vector<NpcTradeRow> rows) {
  game::Offer kept;
  // The copy has to be made before the rows are moved into the panel below.
  for (const NpcTradeRow& row : rows) kept.push_back({row.item, row.count});
  state.npc_trade_panel = NpcTradePanel{std::move(rows), 77, &BUYER};
  state.sell_window = std::move(kept);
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
  for (const NpcTradeRow& row : state.npc_trade_panel->rows) rows.emplace_back(row.item, row.count);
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
  // The sale starts with 4 sinew and the pack holds 9, so asking for ALL adds the 5 still free and
  // ends at 9. Only the item missing from the buyer's list makes the merchant speak.
  const Case cases[] = {
      {"a new pile goes last", &items::knife, 1, {{&items::sinew, 4}, {&items::knife, 1}}, nullptr},
      {"an offered pile grows, up to the pack's total", &items::sinew, ALL, {{&items::sinew, 9}}, nullptr},
      {"a count of 0 adds nothing", &items::sinew, 0, {{&items::sinew, 4}}, nullptr},
      {"a bound item is refused without a word", &BOUND, 1, {{&items::sinew, 4}}, nullptr},
      {"an item the buyer does not buy", &items::logs, 1, {{&items::sinew, 4}}, "Merchant: Not for me."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionState state = playing();
    open_sell_window(state, {{&items::sinew, 4}});
    offer_to_window(state, c.item, c.count);
    EXPECT_EQ(sell_rows(state), c.after);
    game::Offer kept;
    for (const auto& [item, count] : c.after) kept.push_back({item, count});
    EXPECT_EQ(*state.sell_window, kept);  // both copies of the offer agree
    if (c.said) {
      // Calling back() on an empty log is undefined, so the test stops here if nothing was said.
      ASSERT_FALSE(state.log.lines.empty());
      EXPECT_EQ(state.log.lines.back().text, c.said);
      EXPECT_EQ(state.log.lines.back().kind, 5);
    } else {
      EXPECT_TRUE(state.log.lines.empty());
    }
    // Editing the sale queues nothing for the server.
    EXPECT_TRUE(state.item_actions.to_send.empty());
    // The first expected row is the sinew in every case, so its count is the one to compare.
    EXPECT_EQ(offered_count(state, &items::sinew), c.after.front().second);
  }
}

TEST(TakeFromWindow, TheSellWindowDropsTheCountAndEmptyPiles) {
  SessionState state = playing();
  open_sell_window(state, {{&items::knife, 2}, {&items::sinew, 4}});
  take_from_window(state, &items::sinew, 3);
  EXPECT_EQ(sell_rows(state), (Rows{{&items::knife, 2}, {&items::sinew, 1}}));
  // Taking more than the pile holds removes its row rather than wrapping below 0.
  take_from_window(state, &items::knife, ALL);
  EXPECT_EQ(sell_rows(state), (Rows{{&items::sinew, 1}}));
  EXPECT_EQ(*state.sell_window, (game::Offer{{&items::sinew, 1}}));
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
  // The 3 knives offered count as the 2 in the pack, which leaves none to add. A step carries the
  // count asked for and not the room left, so ALL is queued as ALL although the pack has 9 sinew.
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
    SessionState state = playing();
    if (!c.playing) state.phase = session_phase::Connecting{};
    open_trade(state);
    open_sell_window(state, {});  // the trade wins over the sell window
    if (c.offer) offer_to_window(state, c.item, c.count);
    else take_from_window(state, c.item, c.count);
    EXPECT_EQ(state.item_actions.to_send, c.sent);
    // The sale staying empty shows that the call reached the trade alone.
    EXPECT_TRUE(state.npc_trade_panel->rows.empty());
  }
}

TEST(OfferedCount, TheTradeCountsItsSideHeldToThePackAndNothingWithoutAWindow) {
  SessionState state = playing();
  EXPECT_EQ(offered_count(state, &items::knife), 0u);
  open_trade(state);
  EXPECT_EQ(offered_count(state, &items::knife), 2u);  // 3 offered, 2 held
  // The sheet is both offered and in the pack, yet a bound item counts as 0.
  EXPECT_EQ(offered_count(state, &BOUND), 0u);
  offer_to_window(state, &items::sinew, 4);
  EXPECT_EQ(offered_count(state, &items::sinew), 4u);  // the queued step counts at once
}

TEST(AmountPrompt, OfferAndRemoveAmountsGoThroughTheOfferOperations) {
  SessionState state = playing();
  open_sell_window(state, {});
  // Kind 2 adds the typed amount to the offer and kind 3 below takes it out: 7 sinew go in, 5 come
  // back and 2 remain. Submitting also closes the prompt.
  open_amount_prompt(state, 2, &items::sinew, 9);
  std::vector<std::uint32_t> keys = {U'7', KEY_SUBMIT};
  type_into_amount_prompt(state, keys);
  EXPECT_EQ(sell_rows(state), (Rows{{&items::sinew, 7}}));
  open_amount_prompt(state, 3, &items::sinew, 7);
  keys = {U'5', KEY_SUBMIT};
  type_into_amount_prompt(state, keys);
  EXPECT_EQ(sell_rows(state), (Rows{{&items::sinew, 2}}));
  EXPECT_EQ(state.amount_prompt.kind, NO_AMOUNT_PROMPT);
}

}  // namespace
}  // namespace dm::client
