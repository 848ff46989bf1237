/*
 * Checks the arithmetic behind market orders: totals, broker fee, sales tax, the amount finally
 * paid or received, and the verdict on whether an order may be placed. The first half calls
 * market_cost_lines() directly with a typed form, a book and the player's means. The second half
 * goes through the session, where the form or the price prompt, the bank, the own orders and the
 * current quote supply those values. The last tests cover the helpers that count items, suggest a
 * price and set the order limit.
 */
#include "client/session/market/price.hpp"

#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "client/session/market/market_items.hpp"
#include "game/content/catalog.hpp"
#include "game/content/registry.hpp"
#include "game/content/tables.hpp"

namespace dm::client {
namespace {

using testing_market::COINS;
using testing_market::LOGS;
using testing_market::U64_MAX;

constexpr protocol::OrderSide SELL = protocol::OrderSide::Sell;
constexpr protocol::OrderSide BUY = protocol::OrderSide::Buy;

// Quantity and price stay text, as typed, so reading them is part of what is tested. One day is
// the default because it gives the lowest fee, 1%.
MarketForm form(std::string quantity, std::string price, protocol::OrderSide side, std::uint32_t days = 1) {
  MarketForm f;
  f.quantity.text = std::move(quantity);
  f.price.text = std::move(price);
  f.item = &LOGS;
  f.side = side;
  f.duration = days;
  return f;
}

// The fields are items, coins, open orders and the order limit. With these means no check on
// resources can refuse an order.
OrderResources rich() { return OrderResources{U64_MAX, U64_MAX, 0, 5}; }

// Refusals share one number space with VERDICT_READY and VERDICT_PLACED, hence the plain integer.
std::uint32_t tag(game::MarketRefusalKind k) { return static_cast<std::uint32_t>(k); }

// Several cases break two rules at once, so the order of the checks shows in the result.
TEST(OrderCost, VerdictTakesTheFirstCheckThatApplies) {
  using K = game::MarketRefusalKind;
  MarketQuote filling_book;
  // Book entries are price first, then quantity: 10 logs for sale at 100.
  filling_book.for_sale = {{100, 10}};
  struct Case {
    const char* name;
    MarketForm form;
    MarketQuote book;
    OrderResources means;
    OrderVerdict want;
  };
  auto placed = [](MarketForm f) {
    f.placed = true;
    return f;
  };
  // The limit on the product is exact: 2^32 * 2^31 is 2^63 and refused, 2^63 - 1 passes. A buy of
  // 10 at 100 costs 1,000 plus a fee of 10, so 1,009 coins fail and 1,010 get as far as the order
  // limit. That limit concerns orders left open, which is why a buy that the book fills completely
  // passes it with 5 of 5 in use.
  const Case cases[] = {
      {"bad quantity before bad price", form("none", "none", BUY), {}, rich(), {tag(K::BadQuantity), 0}},
      {"bad price", form("10", "none", BUY), {}, rich(), {tag(K::BadPrice), 0}},
      {"product of 2^63 is too expensive", form("4294967296", "2147483648", BUY), {}, rich(), {tag(K::TooExpensive), 0}},
      {"one below 2^63 is not", form("9223372036854775807", "1", BUY), {}, rich(), {VERDICT_READY, 0}},
      {"items before coins", form("10", "100", SELL), {}, {5, 0, 0, 5}, {tag(K::NotEnoughItems), 0}},
      {"coins before the order limit", form("10", "100", BUY), {}, {0, 1009, 5, 5}, {tag(K::NotEnoughCoins), 0}},
      {"order limit", form("10", "100", BUY), {}, {0, 1010, 5, 5}, {tag(K::TooManyOrders), 5}},
      {"a buy filled at once ignores the limit", form("10", "100", BUY), filling_book, {0, 1010, 5, 5}, {VERDICT_READY, 0}},
      {"placed turns a refusal into 16", placed(form("none", "100", BUY)), {}, rich(), {VERDICT_PLACED, 0}},
      {"placed turns a ready order into 16", placed(form("10", "100", BUY)), {}, rich(), {VERDICT_PLACED, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(market_cost_lines(c.form, c.book, c.means).verdict, c.want) << c.name;
  }
}

// The order form's confirm bar and the price editor show this one text.
TEST(OrderCost, VerdictTextCapitalisesTheRefusalAndCarriesTheOrderLimit) {
  using K = game::MarketRefusalKind;
  const struct {
    OrderVerdict verdict;
    std::string text;
  } cases[] = {
      {{VERDICT_PLACED, 0}, "Order placed"},
      {{tag(K::NotEnoughCoins), 0}, "Not enough coins"},
      {{tag(K::TooManyOrders), 7}, "You have 7 orders already"},
      {{tag(K::SamePrice), 7}, "That's already its price"},  // the detail belongs to the order limit only
  };
  for (const auto& c : cases) EXPECT_EQ(verdict_text(c.verdict), c.text) << c.verdict.tag;
}

TEST(OrderCost, BuyAndSaleAgainstAnEmptyBook) {
  const CostBreakdown buy = market_cost_lines(form("10", "100", BUY), {}, rich());
  // A buyer pays the fee on top of the total: 1,000 + 10 = 1,010.
  EXPECT_EQ(buy.lines, (std::vector<CostLine>{{"Total", 1000, CostLineKind::Plain},
                                              {"Broker fee 1%", 10, CostLineKind::Added}}));
  EXPECT_EQ(buy.final_label, "You pay");
  EXPECT_EQ(buy.final_amount, 1010u);
  EXPECT_EQ(buy.heading, "Buy 10 Logs");

  const CostBreakdown sale = market_cost_lines(form("1000", "1", SELL), {}, rich());
  EXPECT_EQ(sale.heading, "Sell 1,000 Logs");
  const CostBreakdown ten = market_cost_lines(form("10", "100", SELL), {}, rich());
  // A seller's fee and tax are both taken off: 1,000 - 10 - 40 = 950.
  EXPECT_EQ(ten.lines,
            (std::vector<CostLine>{{"Total", 1000, CostLineKind::Plain},
                                   {"Broker fee 1%", 10, CostLineKind::Subtracted},
                                   {"Sales tax 4%", 40, CostLineKind::Subtracted}}));
  EXPECT_EQ(ten.final_label, "You get");
  EXPECT_EQ(ten.final_amount, 950u);
  // The fee is paid up front: 10 coins are needed, 9 are not enough.
  EXPECT_EQ(market_cost_lines(form("10", "100", SELL), {}, {10, 9, 0, 5}).verdict.tag,
            tag(game::MarketRefusalKind::NotEnoughCoins));
  EXPECT_EQ(market_cost_lines(form("10", "100", SELL), {}, {10, 10, 0, 5}).verdict.tag, VERDICT_READY);
}

TEST(OrderCost, FeeRateFollowsTheDurationBands) {
  // The cases sit on both sides of the steps from 1 to 2, 7 to 8 and 30 to 31 days. A duration of
  // 0 is charged like one day.
  const std::pair<std::uint32_t, const char*> cases[] = {
      {0, "1%"}, {1, "1%"}, {2, "1.5%"}, {3, "1.5%"}, {7, "2%"}, {8, "2.5%"}, {30, "2.5%"}, {31, "3%"}, {90, "3%"},
  };
  for (const auto& [days, text] : cases) {
    EXPECT_EQ(market_cost_lines(form("1", "1", BUY, days), {}, rich()).lines[1].label, std::string("Broker fee ") + text)
        << days;
  }
}

TEST(OrderCost, SalesTaxIsTruncatedPerBookLine) {
  struct Case {
    std::vector<game::BookOrder> wanted;
    const char* quantity;
    const char* price;
    std::uint64_t tax;
  };
  // The tax is a 25th, rounded down for each book line before adding. Three lines of 10 at 10 give
  // 100 / 25 = 4 each, 12 in all. Three lines of 1 at 24 give 0 each, whereas taxing their sum of
  // 72 would give 2.
  const Case cases[] = {
      {{{3, 7}}, "7", "3", 0},                                  // 21 / 25
      {{{10, 10}, {10, 10}, {10, 10}}, "30", "10", 12},         // 4 a line
      {{{10, 30}}, "30", "10", 12},
      {{{24, 1}, {24, 1}, {24, 1}}, "3", "24", 0},              // each 24 / 25, though the fills merge
  };
  for (const Case& c : cases) {
    MarketQuote book;
    book.wanted = c.wanted;
    const CostBreakdown sale = market_cost_lines(form(c.quantity, c.price, SELL), book, rich());
    // In a sale the tax is the third line, after the total and the fee.
    EXPECT_EQ(sale.lines[2].amount, c.tax) << c.quantity << " at " << c.price;
  }
}

TEST(OrderCost, SaleFilledAtOnceNeedsOnlyTheFeeItsProceedsLeaveOpen) {
  MarketQuote book;
  book.wanted = {{100, 10}};
  // 10 sold now at 100 for 1,000, tax 40: 960 more than cover a fee of 30 days (25).
  EXPECT_EQ(market_cost_lines(form("10", "100", SELL, 30), book, {10, 0, 0, 5}).verdict.tag, VERDICT_READY);
  // 1 sold now at 1,000 (tax 40) and 99 resting at 1,000: of the fee of 1,000 (1% of 100,000) the
  // sale's 960 pay all but 40.
  const CostBreakdown part = market_cost_lines(form("100", "1000", SELL), [] {
    MarketQuote b;
    b.wanted = {{1000, 1}};
    return b;
  }(), {100, 39, 0, 5});
  // The fee is on all 100 logs, including the one sold at once; the 99 left resting would give
  // 990.
  EXPECT_EQ(part.lines[1].amount, 1000u);
  EXPECT_EQ(part.verdict.tag, tag(game::MarketRefusalKind::NotEnoughCoins));
  EXPECT_EQ(market_cost_lines(form("100", "1000", SELL), [] {
              MarketQuote b;
              b.wanted = {{1000, 1}};
              return b;
            }(), {100, 40, 0, 5}).verdict.tag,
            VERDICT_READY);
}

// Huge books, counts and prices: sums saturate instead of wrapping.
TEST(OrderCost, SweepOfHugeAmountsSaturates) {
  // The first book stays empty, the second is small, and the third holds entries whose price times
  // quantity cannot fit in 64 bits.
  std::vector<MarketQuote> books(3);
  books[1].for_sale = {{7, 3}};
  books[1].wanted = {{7, 3}};
  books[2].for_sale = {{1, U64_MAX}, {U64_MAX, U64_MAX}};
  books[2].wanted = {{U64_MAX, U64_MAX}, {U64_MAX - 1, U64_MAX}};
  // These are 1, 2^62, the largest 64-bit value and a number too long for 64 bits.
  const char* amounts[] = {"1", "4611686018427387904", "18446744073709551615", "99999999999999999999999"};
  for (const MarketQuote& book : books) {
    for (const char* q : amounts) {
      for (const char* p : amounts) {
        for (protocol::OrderSide side : {SELL, BUY}) {
          const CostBreakdown b = market_cost_lines(form(q, p, side, 90), book, rich());
          const std::uint64_t total = b.lines[0].amount;
          EXPECT_LE(b.lines[1].amount, total);
          if (side == BUY) {
            // A fee added with wraparound would leave the buyer paying less than the total.
            EXPECT_GE(b.final_amount, total) << q << " x " << p;
          } else {
            // Likewise a deduction that wrapped below 0 would show up as more than the total.
            EXPECT_LE(b.final_amount, total) << q << " x " << p;
          }
          // An offer in the book can fill a buy below its limit price and shrink the total, so the
          // exact value is checked without offers. Leaving out 1 ensures overflow, as even the
          // smallest remaining product is 2^124.
          if (std::string(q) != "1" && std::string(p) != "1" && book.for_sale.empty()) {
            EXPECT_EQ(total, U64_MAX) << q << " x " << p;
          }
        }
      }
    }
  }
}

// ---- the session's entry points ----

struct MarketFixture : ::testing::Test {
  SessionState state = new_session_state();
  // The bank holds 5,000 loose coins and a pile of 40 logs; the verdicts below depend on both.
  std::optional<BankView> bank = BankView{{game::ItemStack{&COINS, 5000}}, {{{&LOGS, 40}}}};

  // A fresh market session replaces any earlier one, so nothing carries over from a previous form.
  void open_form(MarketForm f) {
    state.market_panel.session.emplace();
    state.market_panel.session->form = std::move(f);
  }
  // Every order gets the id 77, the one pick_price() asks for. The returned reference points into
  // the vector, so adding another order may invalidate it.
  protocol::MyOrder& add_order(protocol::OrderSide side, std::uint64_t price, std::uint64_t left) {
    protocol::MyOrder o;
    o.id = 77;
    o.side = side;
    o.item = &LOGS;
    o.price = price;
    o.quantity = left;
    o.left = left;
    o.extra = 1;
    state.my_orders.push_back(o);
    return state.my_orders.back();
  }
  // Opens the price prompt for order 77. The largest amount is set so high that it does not cap
  // the typed price unless a test lowers it.
  void pick_price(std::string text) {
    state.market_panel.session.emplace();
    state.amount_prompt.kind = AmountPromptKind::OrderPrice;
    state.amount_prompt.order = 77;
    state.amount_prompt.text = std::move(text);
    state.amount_prompt.largest = U64_MAX;
  }
};

TEST_F(MarketFixture, FormBreakdownNeedsAnOpenMarketAndAForm) {
  EXPECT_FALSE(order_form_cost_lines(state, bank));
  state.market_panel.session.emplace();
  EXPECT_FALSE(order_form_cost_lines(state, bank));
  open_form(form("50", "10", SELL));
  const auto b = order_form_cost_lines(state, bank);
  ASSERT_TRUE(b);
  // 40 logs in the bank cannot be sold as 50.
  EXPECT_EQ(b->verdict.tag, tag(game::MarketRefusalKind::NotEnoughItems));
}

TEST_F(MarketFixture, FormUsesTheQuoteOnlyForItsOwnItem) {
  open_form(form("5", "100", BUY));
  state.quote.emplace();
  state.quote->item = &game::items::bronze_bar;
  state.quote->for_sale = {{50, 5}};
  // The quote is for bronze bars, so the buy is reckoned at its own price, 5 * 100. Once the quote
  // is for logs, the offer at 50 fills it for 250.
  EXPECT_EQ(order_form_cost_lines(state, bank)->lines[0].amount, 500u);
  state.quote->item = &LOGS;
  EXPECT_EQ(order_form_cost_lines(state, bank)->lines[0].amount, 250u);
}

TEST_F(MarketFixture, FormCountsOpenOrdersAgainstTheLimit) {
  open_form(form("5", "100", BUY));
  // There is no world in this session, so the limit is the basic 5, and five orders reach it.
  for (int i = 0; i < 5; ++i) add_order(protocol::OrderSide::Buy, 1, 1);
  EXPECT_EQ(order_form_cost_lines(state, bank)->verdict, (OrderVerdict{tag(game::MarketRefusalKind::TooManyOrders), 5}));
}

TEST_F(MarketFixture, PriceChangeNeedsThePickerAndTheOrder) {
  add_order(protocol::OrderSide::Buy, 100, 10);
  EXPECT_FALSE(order_cost_lines(state, bank));
  pick_price("90");
  // No order has the id 78, so there is nothing to reckon even with the prompt open.
  state.amount_prompt.order = 78;
  EXPECT_FALSE(order_cost_lines(state, bank));
  state.amount_prompt.order = 77;
  EXPECT_TRUE(order_cost_lines(state, bank));
}

// A buy order already holds coins at its old price, so a new price settles the difference and
// charges a new fee.
TEST_F(MarketFixture, PriceChangeOfABuyOrder) {
  add_order(protocol::OrderSide::Buy, 100, 10);
  pick_price("100");
  const auto same = order_cost_lines(state, bank);
  EXPECT_EQ(same->verdict.tag, tag(game::MarketRefusalKind::SamePrice));
  // An unchanged price still yields a line of 0, and the verdict does the refusing.
  EXPECT_EQ(same->lines[0], (CostLine{"Price change", 0, CostLineKind::Added}));

  pick_price("90");
  const auto lower = order_cost_lines(state, bank);
  // Ten logs at 10 less give back 100. The fee is 1% of the new value of 900, so 100 - 9 = 91 is
  // returned.
  EXPECT_EQ(lower->lines, (std::vector<CostLine>{{"Price change", 100, CostLineKind::Subtracted},
                                                 {"Broker fee 1%", 9, CostLineKind::Added}}));
  EXPECT_EQ(lower->final_label, "You get");
  EXPECT_EQ(lower->final_amount, 91u);
  EXPECT_EQ(lower->heading, "Set price 90");
  EXPECT_EQ(lower->verdict.tag, VERDICT_READY);

  pick_price("1,000");
  const auto higher = order_cost_lines(state, bank);
  EXPECT_EQ(higher->final_label, "You pay");
  // The difference is 900 * 10 = 9,000 and the fee 1% of 10,000. Together they exceed the 5,000
  // coins in the bank. The comma in the typed price is accepted.
  EXPECT_EQ(higher->final_amount, 9000u + 100u);
  EXPECT_EQ(higher->verdict.tag, tag(game::MarketRefusalKind::NotEnoughCoins));

  pick_price("lots");
  // An unreadable price leaves the number out of the heading.
  EXPECT_EQ(order_cost_lines(state, bank)->heading, "Set price");
  EXPECT_EQ(order_cost_lines(state, bank)->verdict.tag, tag(game::MarketRefusalKind::BadPrice));

  pick_price("1000");
  state.amount_prompt.largest = 500;
  // The typed 1,000 is lowered to the prompt's largest amount before it is used.
  EXPECT_EQ(order_cost_lines(state, bank)->heading, "Set price 500");
}

// A sell order holds items rather than coins, so a lower price returns nothing and costs a fee,
// here 1% of 800.
TEST_F(MarketFixture, PriceChangeOfASellOrder) {
  add_order(protocol::OrderSide::Sell, 100, 10);
  pick_price("80");
  const auto resting = order_cost_lines(state, bank);
  EXPECT_EQ(resting->lines, (std::vector<CostLine>{{"Broker fee 1%", 8, CostLineKind::Plain}}));
  EXPECT_EQ(resting->final_label, "You pay");
  EXPECT_EQ(resting->final_amount, 8u);

  state.quote.emplace();
  state.quote->item = &LOGS;
  // A buyer at 60 meets the new price of 50, so part of the order trades at once, at the buyer's
  // price.
  state.quote->wanted = {{60, 4}};
  pick_price("50");
  const auto filling = order_cost_lines(state, bank);
  // 4 sold now at 60; the fee is charged on the 6 left resting at 50.
  EXPECT_EQ(filling->lines,
            (std::vector<CostLine>{{"Sold now", 240, CostLineKind::Plain},
                                   {"Sales tax 4%", 9, CostLineKind::Subtracted},
                                   {"Broker fee 1%", 3, CostLineKind::Subtracted}}));
  EXPECT_EQ(filling->final_label, "You get");
  // The tax on 240 is 9.6, cut to 9, and the fee on 6 * 50 = 300 is 3, which leaves 240 - 9 - 3 =
  // 228.
  EXPECT_EQ(filling->final_amount, 228u);
}

TEST(CountInBank, CountsLooseItemsAndOnlyTheFirstPile) {
  const BankView view{{game::ItemStack{&LOGS, 3}, std::nullopt, game::ItemStack{&COINS, 9}, game::ItemStack{&LOGS, 4}},
                      {{{&COINS, 1}}, {{&LOGS, 5}}, {{&LOGS, 7}}}};
  // The loose stacks of 3 and 4 and the first pile of 5 make 12; the second pile of 7 is not
  // counted.
  EXPECT_EQ(count_in_bank(view, LOGS), 12u);
  EXPECT_EQ(count_in_bank(std::nullopt, LOGS), 0u);
  const BankView huge{{game::ItemStack{&LOGS, U64_MAX}}, {{{&LOGS, U64_MAX}}}};
  // Two full counts stay at the maximum instead of wrapping to a small number.
  EXPECT_EQ(count_in_bank(huge, LOGS), U64_MAX);
}

// With true the cheapest offer comes first, with false the best wanted price. Either falls back to
// the other side, and an empty book to the average price of a past day.
TEST(BestBookPrice, TopOfTheBookThenTheLatestDay) {
  MarketQuote book;
  EXPECT_FALSE(best_book_price(book, true));
  // A day starts with its date and the quantity traded and ends with the coins paid. Day 9 traded
  // nothing and is skipped, which leaves day 7 as the latest.
  book.days = {{5, 1, 10, 10, 10}, {9, 0, 0, 0, 0}, {7, 2, 1, 4, 5}};
  EXPECT_EQ(best_book_price(book, true), 3u);  // 5 / 2, halves up
  book.days.push_back({7, 3, 0, 0, 0});
  EXPECT_EQ(best_book_price(book, false), 1u);  // the later of two equal days; never 0
  // Rounding by adding half the quantity to the sum first would overflow here, yet the average
  // must come out as 1.
  book.days = {{1, U64_MAX, U64_MAX, U64_MAX, U64_MAX}};
  EXPECT_EQ(best_book_price(book, false), 1u);
  book.days = {{1, 1, U64_MAX, U64_MAX, U64_MAX}};
  EXPECT_EQ(best_book_price(book, false), U64_MAX);

  book.wanted = {{40, 1}};
  EXPECT_EQ(best_book_price(book, true), 40u);
  book.for_sale = {{60, 1}};
  EXPECT_EQ(best_book_price(book, true), 60u);
  EXPECT_EQ(best_book_price(book, false), 40u);
  // With no wanted price left, false falls back to the offer at 60.
  book.wanted.clear();
  EXPECT_EQ(best_book_price(book, false), 60u);
}

TEST_F(MarketFixture, MarketQuotePrefersTheLiveBookThenTheKeptHistory) {
  EXPECT_FALSE(market_quote(state, LOGS, true));
  PriceHistory history;
  // 40 coins over 4 logs average 10, used while the history holds no best prices.
  history.days = {{3, 4, 1, 1, 40}};
  state.price_histories.emplace("logs", history);
  EXPECT_EQ(market_quote(state, LOGS, true), 10u);
  state.price_histories.at("logs").best_wanted = 7;
  EXPECT_EQ(market_quote(state, LOGS, true), 7u);
  state.price_histories.at("logs").best_for_sale = 9;
  EXPECT_EQ(market_quote(state, LOGS, true), 9u);
  EXPECT_EQ(market_quote(state, LOGS, false), 7u);
  state.quote.emplace();
  state.quote->item = &LOGS;
  state.quote->for_sale = {{12, 1}};
  // Any price in the live book wins over the history: its offer of 12 is taken although the kept
  // wanted price is 7.
  EXPECT_EQ(market_quote(state, LOGS, false), 12u);
}

TEST_F(MarketFixture, OrderLimitFollowsTheFirstTradingEntry) {
  EXPECT_EQ(order_limit(state), 5u);
  state.world.emplace();
  EXPECT_EQ(order_limit(state), 5u);
  // Levels count from 1 and the thresholds from index 0, so the level must be at least 1.
  const auto at = [](std::uint8_t level) { return game::xp_thresholds()[level - 1]; };
  const std::pair<std::uint8_t, std::uint32_t> cases[] = {{5, 5}, {6, 6}, {40, 40}};
  for (const auto& [level, limit] : cases) {
    // The Mining entry in front and the second Trading entry, both at level 90, must not affect
    // the limit.
    state.world->header.skills = {{game::Skill::Mining, at(90)}, {game::Skill::Trading, at(level)},
                                  {game::Skill::Trading, at(90)}};
    EXPECT_EQ(order_limit(state), limit) << int(level);
  }
}

}  // namespace
}  // namespace dm::client
