/*
 * Checks the lists behind the market's pages: the items left by a category and a search, past
 * transactions cut into pages, and the order counts fitted to a width. The item tests pass in a
 * market session and compare the list with the game's own tables. The transaction tests set a
 * filter and a page number in the session state and read back the page these choose.
 */
#include "client/screen/market/list.hpp"

#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

#include "client/text/amount.hpp"
#include "client/art/text.hpp"
#include "game/content/catalog.hpp"
#include "game/content/registry.hpp"
#include "game/content/tables.hpp"

namespace dm::client {
namespace {

MarketSession market(std::uint8_t category, std::string search = {}) {
  MarketSession m;
  m.category = category;
  m.search.text = std::move(search);
  return m;
}

TEST(MarketItemList, AllItemsAreTheCatalogueLessCoinsAndBoundItems) {
  // Gathered in registry order, which the list must keep too for the comparison to hold.
  std::vector<const game::ItemDef*> want;
  for (const game::ItemDef* item : game::item_registry().defs) {
    if (item != &game::items::coins && !item->bound) want.push_back(item);
  }
  EXPECT_EQ(market_item_list(market(14)), want);
  EXPECT_EQ(market_item_list(market(200)), want);  // any other category shows all too
  EXPECT_LT(want.size(), game::item_registry().defs.size());
}

TEST(MarketItemList, CategoryAndSearchNarrowTheList) {
  EXPECT_TRUE(market_item_list(market(1)).empty());  // melee lists no items
  const auto woodcutting = market_item_list(market(7));
  const auto& items = game::skill_def(game::Skill::Woodcutting).items;
  // Given both ends of each range, this also fails when the lengths differ.
  EXPECT_TRUE(std::equal(woodcutting.begin(), woodcutting.end(), items.begin(), items.end()));

  const auto bars = market_item_list(market(14, "BAR"));
  // The search ignores case, so "BAR" finds the bronze bar. Finding it also shows that the loop
  // below does not pass merely because the list is empty.
  EXPECT_NE(std::find(bars.begin(), bars.end(), &game::items::bronze_bar), bars.end());
  for (const game::ItemDef* item : bars) EXPECT_TRUE(contains_ignoring_case("bar", item->name)) << item->name;
  EXPECT_TRUE(market_item_list(market(14, "no such thing")).empty());
}

// The kept list is made again whenever the filter changes, back and forth,
// and stays the list made afresh.
TEST(MarketItemList, TheKeptListFollowsEveryChangeOfFilter) {
  // The order matters, as the list kept from one step is what the next one meets. The steps repeat
  // a filter, change the category alone, the text alone and both at once. Going from "log" to "lo"
  // widens the list, which narrowing the kept one further would get wrong.
  const MarketSession steps[] = {market(14),        market(7),         market(7),     market(7, "log"),
                                 market(14, "log"), market(14, "lo"),  market(14),    market(1),
                                 market(14, "BAR"), market(9, "BAR"),  market(14)};
  for (const MarketSession& m : steps) {
    SCOPED_TRACE(::testing::Message() << int{m.category} << " '" << m.search.text << "'");
    EXPECT_EQ(kept_market_item_list(m), market_item_list(m));
  }
}

struct TransactionFixture : ::testing::Test {
  SessionState state = new_session_state();
  // 25 expired or cancelled orders among sales, buys and fees; `when` numbers
  // the matching ones in list order.
  void SetUp() override {
    state.market_panel.session.emplace();
    state.market_panel.session->filter = TransactionFilter::Orders;
    // Kinds 0 to 2 are sales, buys and fees, and i % 3 over 25 rounds gives 9, 8 and 8 of them.
    // Kinds 3 and 4 are the ones the Orders filter lets through. The others count from 1000, so
    // one that slipped in would show by its number.
    for (std::uint64_t i = 0; i < 25; ++i) {
      state.market_listings.push_back({nullptr, 1000 + i, 0, 0, 0, static_cast<protocol::TransactionKind>(i % 3)});
      state.market_listings.push_back({nullptr, i, 0, 0, 0, static_cast<protocol::TransactionKind>(3 + i % 2)});
    }
  }
  // Pages count from 0 and hold ten rows, so the 25 orders fill two and leave five on page 2. A
  // missing page fails the test but gives an empty one, so the caller's reads stay defined.
  TransactionPage page(std::uint64_t number) {
    state.market_panel.session->page = number;
    auto p = transaction_page(state);
    EXPECT_TRUE(p);
    return p.value_or(TransactionPage{});
  }
};

TEST_F(TransactionFixture, OrdersFilterShowsExpiredAndCancelledTogether) {
  const TransactionPage second = page(1);
  ASSERT_EQ(second.rows.size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(second.rows[i].when, 10 + i);
  EXPECT_EQ(second.first, 10u);
  EXPECT_EQ(second.total, 25u);
  EXPECT_TRUE(second.older);
  EXPECT_TRUE(second.newer);
}

// The server's word that it holds older transactions is passed on, but the
// last held page offers no older one: there is nothing to ask them by.
TEST_F(TransactionFixture, LastHeldPageOffersNoOlderEvenWhenTheServerHasMore) {
  for (bool more : {false, true}) {
    state.market_panel.more_transactions = more;
    const TransactionPage last = page(2);
    EXPECT_EQ(last.rows.size(), 5u);
    EXPECT_FALSE(last.older);
    EXPECT_EQ(last.more_on_server, more);
    EXPECT_TRUE(page(1).older);
  }
}

TEST_F(TransactionFixture, PagePastTheEndIsEmptyButCounted) {
  // Page 3 would start at row 30, past the 25 held. Ten times the largest number does not fit in
  // 64 bits, and that page must come back empty all the same.
  for (std::uint64_t number : {std::uint64_t{3}, std::numeric_limits<std::uint64_t>::max()}) {
    const TransactionPage beyond = page(number);
    EXPECT_TRUE(beyond.rows.empty());
    EXPECT_EQ(beyond.total, 25u);
    EXPECT_TRUE(beyond.newer);
    EXPECT_FALSE(beyond.older);
  }
}

TEST_F(TransactionFixture, FiltersByKind) {
  using F = TransactionFilter;
  // All is the 25 orders and the 9 + 8 + 8 others.
  const std::pair<F, std::uint64_t> cases[] = {{F::All, 50}, {F::Sold, 9}, {F::Bought, 8}, {F::Fees, 8}, {F::Orders, 25}};
  for (const auto& [filter, total] : cases) {
    state.market_panel.session->filter = filter;
    EXPECT_EQ(page(0).total, total) << int(filter);
  }
  // Without a market session there is no page at all, which differs from an empty page.
  state.market_panel.session.reset();
  EXPECT_FALSE(transaction_page(state));
}

TEST(OrderBookCounts, CompactExactlyWhenTheLongFormNoLongerFits) {
  // The two texts need a gap of 14 between them. Both are shortened together: with half a unit
  // less, the 89,000 turns into 89k as well.
  const float fits = text_width("1,234,567 wanted", 13, true) + 14 + text_width("89,000 for sale", 13, true);
  EXPECT_EQ(order_book_counts_text(1'234'567, 89'000, fits),
            (std::pair<std::string, std::string>{"1,234,567 wanted", "89,000 for sale"}));
  EXPECT_EQ(order_book_counts_text(1'234'567, 89'000, fits - 0.5f),
            (std::pair<std::string, std::string>{"1.2M wanted", "89k for sale"}));
}

}  // namespace
}  // namespace dm::client
