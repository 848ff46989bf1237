/*
 * Pins how an order is filled by walking one side of the book in the given order, stopping at the
 * price limit, at the wanted quantity or after a hundred orders, and how basis points are written
 * as percentages.
 */
#include "game/market/order_book.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace dm::game {
namespace {

TEST(FillFromOrderBook, WalksTheBookByLimitAndWanted) {
  struct Case {
    const char* name;
    bool buying;
    std::vector<BookOrder> side;
    std::uint64_t wanted;
    std::uint64_t limit;
    std::vector<Fill> fills;
  };
  // Buying 10 at 7 or less takes 4 at price 5, skips the empty order and takes the last 6 at 7.
  // With the huge quantities, the first order already meets the wanted amount, so the second must
  // add nothing to the fill.
  const std::vector<Case> cases = {
      {"buy skips empty orders", true, {{5, 4}, {6, 0}, {7, 20}}, 10, 7, {{5, 4}, {7, 6}}},
      {"buy stops above the limit", true, {{5, 4}, {6, 0}, {7, 20}}, 10, 6, {{5, 4}}},
      {"sell merges equal neighbours", false, {{9, 3}, {9, 2}, {8, 1}}, 10, 9, {{9, 5}}},
      {"sell stops below the limit", false, {{9, 3}, {8, 1}, {7, 5}}, 10, 8, {{9, 3}, {8, 1}}},
      {"nothing wanted", true, {{5, 4}}, 0, 100, {}},
      {"equal prices apart stay apart", true, {{5, 1}, {6, 1}, {5, 1}}, 3, 10,
       {{5, 1}, {6, 1}, {5, 1}}},
      {"wanted met inside an order", true, {{5, 4}, {6, 9}}, 6, 10, {{5, 4}, {6, 2}}},
      {"huge quantities", true, {{1, UINT64_MAX}, {1, UINT64_MAX}}, UINT64_MAX, 1,
       {{1, UINT64_MAX}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fill_from_order_book(c.buying, c.side, c.wanted, c.limit), c.fills) << c.name;
  }
}

TEST(FillFromOrderBook, TakesAtMostOneHundredOrders) {
  std::vector<BookOrder> side(150, BookOrder{42, 1});
  // 1000 are wanted and 150 offered, so only the cap on orders can stop it at 100.
  EXPECT_EQ(fill_from_order_book(true, side, 1000, 42), (std::vector<Fill>{{42, 100}}));
  // Empty orders do not count toward the hundred.
  std::vector<BookOrder> gaps;
  for (int i = 0; i < 150; ++i) {
    gaps.push_back({7, 0});
    gaps.push_back({7, 1});
  }
  EXPECT_EQ(fill_from_order_book(false, gaps, 1000, 7), (std::vector<Fill>{{7, 100}}));
}

TEST(FormatBasisPoints, WritesPercentages) {
  const std::vector<std::pair<std::uint64_t, const char*>> cases = {
      {100, "1%"},  {150, "1.5%"}, {105, "1.05%"}, {5, "0.05%"},
      {0, "0%"},    {250, "2.5%"}, {10, "0.1%"},   {UINT64_MAX, "184467440737095516.15%"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(format_basis_points(value), text) << value;
  std::string sink = "fee ";
  // This overload appends, so text already in the string must stay.
  format_basis_points(150, sink);
  EXPECT_EQ(sink, "fee 1.5%");
}

}  // namespace
}  // namespace dm::game
