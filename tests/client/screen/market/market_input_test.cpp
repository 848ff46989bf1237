/*
 * Feeds clicks and submissions to the market form's handlers and checks the form's fields and the
 * requests queued as a result. The fixture owns one state: holding sets what the player has,
 * buy_form replaces the form, and click hands over a hit directly, with no pointer position
 * involved. Reading the queue through sent also empties it, so a check sees just what came after
 * the previous one, and a test must drain requests it does not care about. Set the holdings before
 * any step whose limit depends on them.
 */
#include "client/screen/market/market_input.hpp"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/session/amount_opening.hpp"
#include "client/session/market/market_items.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

namespace mr = protocol::market_request;
constexpr std::uint64_t I64_MAX = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
using testing_market::COINS;
using testing_market::LOGS;
using testing_market::U64_MAX;

struct MarketForms : ::testing::Test {
  SessionState state = new_session_state();

  // Requests are queued only while playing, with a world and an open market session, so all three
  // are set up here; tests take one away to see the refusal.
  MarketForms() {
    state.phase = session_phase::Playing{};
    state.world.emplace();
    state.market_panel.session.emplace();
    holding({}, {});
  }
  // The pack and the bank's one tab as the screen shows them.
  void holding(game::Inventory pack, std::vector<game::ItemStack> bank) {
    // Built anew and swapped in whole, so each call discards the earlier pack and bank.
    InventoryView view;
    view.slots = std::move(pack);
    view.bank = {std::move(bank)};
    state.inventory_view.view = std::move(view);
  }
  MarketSession& market() { return *state.market_panel.session; }
  // Valid only while a form is open; some tests rely on the call under test to open it.
  MarketForm& form() { return *market().form; }
  void buy_form(std::string quantity, std::string price, std::uint32_t days = 7) {
    market().form = new_order_form(protocol::OrderSide::Buy, &LOGS, std::nullopt);
    form().quantity.text = std::move(quantity);
    form().price.text = std::move(price);
    form().duration = days;
  }
  std::vector<protocol::MarketRequest> sent() { return std::exchange(state.market_requests, {}); }
  void click(MarketHitTag tag, std::uint64_t value = 0, std::int64_t step = 0, std::uint64_t now = 0) {
    // The time matters for order locks and is 0 unless a test passes one.
    handle_market_form_input(state, MarketHit{tag, value, step}, now);
  }
};

TEST_F(MarketForms, QuantityStepsStayBetweenOneAndTheCap) {
  struct Case {
    const char* name;
    std::string quantity;
    std::string price;
    std::uint64_t coins;
    std::int64_t step;
    std::string want;
  };
  // At 100 each for 7 days, ten cost 1,000 and a fee of 20, exactly the 1,020 held, so 5 + 10 is
  // cut to 10. The floor of 1 wins over a cap of 0 when there are no coins. The most negative step
  // has no positive counterpart in 64 bits, so it cannot simply be negated.
  const Case cases[] = {
      {"-5 from 3 stops at 1", "3", "", 0, -5, "1"},
      {"+1 on an unreadable quantity starts from 1", "lots", "", 0, 1, "2"},
      {"+10 is held to what the coins pay for", "5", "100", 1020, 10, "10"},
      {"no coins still leaves 1", "5", "100", 0, -1, "1"},
      {"without a price the cap is the largest signed count", "18446744073709551615", "", 0, 10, "9223372036854775807"},
      {"the most negative step does not wrap", "3", "", 0, std::numeric_limits<std::int64_t>::min(), "1"},
  };
  for (const Case& c : cases) {
    holding({}, {{&COINS, c.coins}});
    buy_form(c.quantity, c.price);
    // These start as the opposite of what is expected below, so the checks prove that the step
    // itself cleared the mark and moved the focus.
    form().placed = true;
    form().focus = FormFocus::Price;
    market().search_focus = true;
    click(MarketHitTag::QuantityStep, 0, c.step);
    EXPECT_EQ(form().quantity.text, c.want) << c.name;
    EXPECT_FALSE(form().placed) << c.name;
    EXPECT_EQ(form().focus, FormFocus::Quantity) << c.name;
    EXPECT_FALSE(market().search_focus) << c.name;
  }
}

TEST_F(MarketForms, LargestBuyPaysPriceAndFeeWithTheBanksCoins) {
  struct Case {
    std::uint64_t coins;
    std::uint64_t price;
    std::uint32_t days;
    std::uint64_t want;
  };
  // The rows fit a fee of 2% for 7 days and 3% for 90, rounded down. With 100 coins at price 1, 99
  // cost 99 + 1, while 100 would need 102. A price equal to all the coins gives 0, because nothing
  // remains for the fee.
  const Case cases[] = {
      {1020, 100, 7, 10},
      {1019, 100, 7, 9},
      {100, 1, 7, 99},  // the estimate says 98; the fee's floor lets one more fit
      {U64_MAX, 1, 7, I64_MAX},
      // 2·q·200 passes 64 bits here: evaluated in 64 bits the next quantity
      // would seem to fit.
      {U64_MAX, 2, 7, 9042521604759584125u},
      {U64_MAX, 3, 90, 5969820088579142917u},
      {U64_MAX, 9223372036854775808u, 1, 1},
      {U64_MAX, U64_MAX, 1, 0},
      {0, 1, 1, 0},
  };
  for (const Case& c : cases) {
    holding({}, {{&COINS, c.coins}});
    // The typed quantity stays at 1 throughout, so the differing answers come from the coins,
    // price and days.
    buy_form("1", std::to_string(c.price), c.days);
    EXPECT_EQ(max_order_quantity(state), c.want) << c.coins << " coins at " << c.price;
  }
}

TEST_F(MarketForms, LargestQuantityOtherwise) {
  EXPECT_EQ(max_order_quantity(state), std::nullopt);  // no form
  holding({game::ItemStack{&LOGS, 3}}, {{&LOGS, 40}, {&COINS, 500}});
  buy_form("1", "");
  // A buy with no price has no cost to measure against the 500 coins, and that is reported as no
  // value, not as 0.
  EXPECT_EQ(max_order_quantity(state), std::nullopt);
  click(MarketHitTag::QuantityAll);
  EXPECT_EQ(form().quantity.text, "1");  // no limit known: the most does nothing
  switch_order_side(form(), protocol::OrderSide::Sell, 5);
  // What the bank window counts: the pack's logs and the bank's pile.
  EXPECT_EQ(max_order_quantity(state), 43u);
  click(MarketHitTag::QuantityAll);
  EXPECT_EQ(form().quantity.text, "43");
}

TEST_F(MarketForms, SubmitSendsAReadyOrderOnce) {
  // Just enough for the order below: 1,000 for the items and 20 for the fee.
  holding({}, {{&COINS, 1020}});
  buy_form("10", "100");
  submit_market_form(state);
  EXPECT_EQ(sent(), (std::vector<protocol::MarketRequest>{mr::PlaceOrder{protocol::OrderSide::Buy, &LOGS, 10, 100, 7}}));
  // Sending puts the quantity back to a filled-in 1 and keeps the price, ready for another order.
  EXPECT_EQ(form().quantity.text, "1");
  EXPECT_TRUE(form().quantity.filled);
  EXPECT_EQ(form().price.text, "100");
  EXPECT_TRUE(form().placed);
  // The placed mark holds back a second order until the form changes; a quantity step, for one,
  // clears it.
  click(MarketHitTag::Confirm);
  EXPECT_TRUE(sent().empty());  // unchanged since it was sent

  buy_form("11", "100");
  submit_market_form(state);
  EXPECT_TRUE(sent().empty());  // 1,122 coins needed
  // A refused order leaves the typed text alone, so the player can correct it.
  EXPECT_EQ(form().quantity.text, "11");

  // The same order went through above, so the phase is what stops it here.
  state.phase = session_phase::Connecting{};
  buy_form("10", "100");
  submit_market_form(state);
  EXPECT_TRUE(sent().empty());
}

TEST_F(MarketForms, ItemPageSellsWhatTheBankHolds) {
  struct Case {
    const char* name;
    game::Inventory pack;
    std::vector<game::ItemStack> bank;
    protocol::OrderSide side;
    std::string quantity;
  };
  // The pack and the bank together decide the side, but the quantity counts the pack alone: 3 + 2
  // logs give 5 and the bank's 40 are left out. With nothing in the pack the quantity falls back
  // to 1.
  const Case cases[] = {
      {"nothing held buys one", {}, {}, protocol::OrderSide::Buy, "1"},
      {"held in the bank, not the pack, sells one", {}, {{&LOGS, 40}}, protocol::OrderSide::Sell, "1"},
      {"sells the pack's count", {game::ItemStack{&LOGS, 3}, game::ItemStack{&LOGS, 2}}, {{&LOGS, 40}}, protocol::OrderSide::Sell, "5"},
  };
  for (const Case& c : cases) {
    holding(c.pack, c.bank);
    market().scroll = 50;
    open_item_page(state, &LOGS);
    ASSERT_TRUE(market().form) << c.name;
    EXPECT_EQ(form().side, c.side) << c.name;
    EXPECT_EQ(form().quantity.text, c.quantity) << c.name;
    EXPECT_EQ(form().duration, 7u) << c.name;
    EXPECT_EQ(market().shown, &LOGS) << c.name;
    EXPECT_EQ(market().scroll, 0.0f) << c.name;
    // This also empties the queue, so the next row starts with none of this one's requests.
    EXPECT_EQ(sent(), (std::vector<protocol::MarketRequest>{mr::ShowItem{&LOGS}})) << c.name;
  }
}

TEST_F(MarketForms, PriceFromTheHistoryWithoutALiveQuote) {
  struct Case {
    const char* name;
    PriceHistory history;
    protocol::OrderSide side;
    std::string want;
  };
  // Remembered prices come before traded days, so 12 wins over the 3 that day 4 would give. Among
  // the days, the newest with a quantity counts: day 6 sold nothing and is passed over, and day 4
  // gives 10 / 3, rounded to 3.
  const Case cases[] = {
      {"newest traded day 10 over 3", {std::nullopt, std::nullopt, {{1, 5, 0, 0, 50}, {4, 3, 0, 0, 10}, {6, 0, 0, 0, 0}}}, protocol::OrderSide::Buy, "3"},
      {"10 over 4 rounds half up to 3", {std::nullopt, std::nullopt, {{4, 4, 0, 0, 10}}}, protocol::OrderSide::Buy, "3"},
      {"a buy takes the first remembered price", {12, 9, {{4, 4, 0, 0, 10}}}, protocol::OrderSide::Buy, "12"},
      {"a sale takes the second", {12, 9, {}}, protocol::OrderSide::Sell, "9"},
      {"a sale falls back on the first", {12, std::nullopt, {}}, protocol::OrderSide::Sell, "12"},
      {"nothing traded gives no price", {std::nullopt, std::nullopt, {{4, 0, 0, 0, 0}}}, protocol::OrderSide::Buy, ""},
  };
  for (const Case& c : cases) {
    // Needed for each row, since emplace would keep the history already stored under the same key.
    state.price_histories.clear();
    state.price_histories.emplace(std::string(LOGS.key), c.history);
    // No form is open before the first row; this call makes the one that form() reads.
    fill_market_price(state, &LOGS, c.side, 1);
    EXPECT_EQ(form().price.text, c.want) << c.name;
    EXPECT_TRUE(form().price.filled) << c.name;
    EXPECT_TRUE(form().awaits_quote) << c.name;
  }
  state.quote.emplace();
  state.quote->item = &LOGS;
  // The last row's history yields no price, so the 40 can only come from this quote.
  state.quote->for_sale = {{40, 2}};
  fill_market_price(state, &LOGS, protocol::OrderSide::Buy, 1);
  EXPECT_EQ(form().price.text, "40");
  EXPECT_FALSE(form().awaits_quote);
}

TEST_F(MarketForms, SideSwitchKeepsTheTypedPriceOnlyForTheSameSide) {
  buy_form("4", "77");
  market().shown = &LOGS;
  // Unlike the typed 77, these are 20 for a buy and 15 for a sale, so the text shows which source
  // was used.
  state.price_histories.emplace(std::string(LOGS.key), PriceHistory{20, 15, {}});
  click(MarketHitTag::Side, static_cast<std::uint64_t>(protocol::OrderSide::Buy));
  EXPECT_EQ(form().price.text, "77");
  click(MarketHitTag::Side, static_cast<std::uint64_t>(protocol::OrderSide::Sell));
  EXPECT_EQ(form().side, protocol::OrderSide::Sell);
  EXPECT_EQ(form().price.text, "15");
  EXPECT_EQ(form().quantity.text, "4");
}

TEST_F(MarketForms, BrowseTabLeavesTheItemPageOnlyFromIt) {
  fill_market_price(state, &LOGS, protocol::OrderSide::Buy, 1);
  state.quote.emplace();
  state.quote->item = &LOGS;
  // Drops what opening the item queued, leaving the click's own requests to be checked.
  sent();
  click(MarketHitTag::Tab, 0);
  EXPECT_EQ(market().shown, nullptr);
  EXPECT_FALSE(market().form);
  EXPECT_FALSE(state.quote);
  // Kept in a variable because a second call to sent would return nothing.
  const std::vector<protocol::MarketRequest> ended = sent();
  ASSERT_FALSE(ended.empty());
  EXPECT_EQ(ended.front(), protocol::MarketRequest(mr::ShowItem{std::nullopt}));

  // No item is shown any more, so this click resets the scroll and the search focus but must not
  // send another ShowItem.
  market().scroll = 80;
  market().search_focus = true;
  click(MarketHitTag::Tab, 0);
  EXPECT_EQ(market().tab, MarketTab::Browse);
  EXPECT_EQ(market().scroll, 0.0f);
  EXPECT_FALSE(market().search_focus);
  for (const protocol::MarketRequest& r : sent()) EXPECT_FALSE(std::holds_alternative<mr::ShowItem>(r));

  click(MarketHitTag::Tab, 2);
  EXPECT_EQ(market().tab, MarketTab::Transactions);
  EXPECT_EQ(sent(), (std::vector<protocol::MarketRequest>{mr::ShowOrders{std::nullopt}}));
  EXPECT_EQ(state.my_orders_page_requests, (std::deque<std::uint8_t>{0}));
}

TEST_F(MarketForms, OwnOrdersAreCancelledAtOnceAndRepricedAfterTheirLock) {
  protocol::MyOrder order;
  order.id = 41;
  order.item = &LOGS;
  order.price = 250;
  order.quantity = 4;
  order.left = 4;
  order.locked_until = 1000;
  state.my_orders = {order};

  // Cancelling ignores the lock: the time passed is 0, well before 1000.
  click(MarketHitTag::CancelOrder, 0);
  EXPECT_EQ(sent(), (std::vector<protocol::MarketRequest>{mr::Cancel{41}}));
  click(MarketHitTag::CancelOrder, 1);
  // The time is past the lock, so the index beyond the single order is the reason nothing happens.
  click(MarketHitTag::ModifyOrder, 1, 0, 2000);
  click(MarketHitTag::ModifyOrder, 0, 0, 999);
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(state.amount_prompt.kind, AmountPromptKind::None);

  // The lock ends at its own second: 999 was refused and 1000 is accepted.
  click(MarketHitTag::ModifyOrder, 0, 0, 1000);
  EXPECT_EQ(state.amount_prompt.kind, AmountPromptKind::OrderPrice);
  EXPECT_EQ(state.amount_prompt.order, 41u);
  EXPECT_EQ(state.amount_prompt.item, &LOGS);
  EXPECT_EQ(state.amount_prompt.text, "250");
  EXPECT_TRUE(state.amount_prompt.filled);
  // The price is capped so that, times the order's 4 items, it still fits a signed 64-bit number.
  EXPECT_EQ(state.amount_prompt.largest, I64_MAX / 4);
  EXPECT_EQ(sent(), (std::vector<protocol::MarketRequest>{mr::ShowItem{&LOGS}}));
}

// "Older" pages through the held transactions and stops at the last of
// them, though the server says it holds more: nothing asks for those.
TEST_F(MarketForms, OlderStopsAtTheLastHeldPage) {
  market().tab = MarketTab::Transactions;
  state.market_panel.more_transactions = true;
  // Twelve rows make two pages, numbered 0 and 1, so the third click has nowhere to go.
  for (std::uint64_t i = 0; i < 12; ++i) state.market_listings.push_back({&LOGS, 1000 - i, 1, 5, 5, protocol::TransactionKind::Sold});
  for (int i = 0; i < 3; ++i) click(MarketHitTag::Older);
  EXPECT_EQ(market().page, 1u);
  EXPECT_TRUE(sent().empty());
  state.market_listings.clear();
  market().page = 0;
  click(MarketHitTag::Older);
  EXPECT_EQ(market().page, 0u);  // nothing held: no empty page behind it
  EXPECT_TRUE(sent().empty());
}

TEST_F(MarketForms, RequestsNeedTheWindowTheMirrorAndPlay) {
  EXPECT_TRUE(queue_market_request(state, mr::Cancel{1}));
  state.world.reset();
  EXPECT_FALSE(queue_market_request(state, mr::Cancel{2}));
  // The world is put back so that the missing session alone explains the next refusal.
  state.world.emplace();
  state.market_panel.session.reset();
  EXPECT_FALSE(queue_market_request(state, mr::Cancel{3}));
  EXPECT_EQ(sent(), (std::vector<protocol::MarketRequest>{mr::Cancel{1}}));
}

}  // namespace
}  // namespace dm::client
