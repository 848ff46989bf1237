#include "client/screen/market/market_layout.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace dm::client {
namespace {

using T = MarketHitTag;
constexpr float X = 100, Y = 50;
constexpr float F = X + 518;  // the order form's left edge
constexpr std::uint64_t MAX = std::numeric_limits<std::uint64_t>::max();

const PanelFrame FRAME{{0, 0, 2000, 2000}, {X, Y, 920, 520}, {980, 60, 28, 28}, {X, Y, 860, 44}};

MarketPageLayout layout(MarketPage page, float scroll = 0) { return MarketPageLayout{std::move(page), {80, 120, 100}, scroll}; }

MarketHit of(T tag, std::uint64_t value = 0) { return MarketHit{tag, value, 0}; }
MarketHit step(std::int64_t s) { return MarketHit{T::QuantityStep, 0, s}; }

struct Case {
  const char* name;
  MarketPageLayout page;
  float px, py;
  MarketHit want;
};

void check(const Case& c) {
  EXPECT_EQ(hit_market(FRAME, c.page, c.px, c.py), c.want)
      << c.name << ": got tag " << int(hit_market(FRAME, c.page, c.px, c.py).tag);
}

TEST(MarketHitTest, EveryTagOnItsEdges) {
  const auto browse = layout(market_page::Browse{35});
  const auto item = layout(market_page::Item{2, 0});
  const auto depth = layout(market_page::Item{2, 1});
  const auto orders = layout(market_page::Orders{2});
  const auto transactions = layout(market_page::Transactions{{{0, 50}, {4, 60}}});
  const Case cases[] = {
      {"left of the box", browse, X - 0.5f, 300, of(T::Outside)},
      {"close, its corner", browse, 980, 60, of(T::Close)},
      {"close, far corner", browse, 1008, 88, of(T::Close)},
      {"title bar, top-left corner", browse, X, Y, of(T::TitleBar)},
      {"tab 0, its right edge", browse, X + 16 + 80, Y + 56, of(T::Tab, 0)},
      {"between tabs 0 and 1", browse, X + 16 + 82, Y + 70, of(T::Inside)},
      {"tab 1, its left edge", browse, X + 16 + 85, Y + 84, of(T::Tab, 1)},
      {"tab 2, its right edge", browse, X + 16 + 80 + 5 + 120 + 5 + 100, Y + 84, of(T::Tab, 2)},
      {"search, top-left", browse, X + 604, Y + 107, of(T::Search)},
      {"search, bottom-right", browse, X + 904, Y + 139, of(T::Search)},
      {"no search on the orders page", orders, X + 604, Y + 107, of(T::Inside)},
      {"all-items chip", browse, X + 16, Y + 104, of(T::Category, 14)},
      {"all-items chip, far corner", browse, X + 72, Y + 142, of(T::Category, 14)},
      {"skill 5's chip", browse, X + 78, Y + 104, of(T::Category, 5)},
      {"skill 6's chip, its right edge", browse, X + 78 + 50 + 44, Y + 120, of(T::Category, 6)},
      {"first tile, top-left", browse, X + 16, Y + 156, of(T::BrowseTile, 0)},
      {"tile 8, bottom-right", browse, X + 16 + 128 + 120, Y + 156 + 108 + 100, of(T::BrowseTile, 8)},
      {"between two tiles", browse, X + 16 + 124, Y + 200, of(T::Inside)},
      {"past the last tile", layout(market_page::Browse{3}), X + 16 + 3 * 128 + 10, Y + 200, of(T::Inside)},
      {"tile scrolled above the grid", layout(market_page::Browse{35}, 50), X + 20, Y + 150, of(T::Inside)},
      {"tile scrolled into the grid", layout(market_page::Browse{35}, 50), X + 20, Y + 156 + 60, of(T::BrowseTile, 7)},
      {"tile below the grid", browse, X + 20, Y + 156 + 3 * 108 + 30, of(T::Inside)},
      {"back, top-left", item, X + 12, Y + 104, of(T::Back)},
      {"price chart switch", item, X + 16, Y + 224, of(T::ChartMode, 0)},
      {"depth chart switch, right edge", item, X + 169, Y + 248, of(T::ChartMode, 1)},
      {"30 days", item, X + 393, Y + 224, of(T::HistoryWindow, 30)},
      {"90 days, right edge", item, X + 486, Y + 248, of(T::HistoryWindow, 90)},
      {"no 30 days on the depth chart", depth, X + 393, Y + 224, of(T::Inside)},
      {"no 90 days on the depth chart", depth, X + 486, Y + 248, of(T::Inside)},
      {"sell", item, F, Y + 104, of(T::Side, 0)},
      {"buy, right edge", item, F + 386, Y + 132, of(T::Side, 1)},
      {"between sell and buy", item, F + 193, Y + 110, of(T::Inside)},
      {"quantity field", item, F, Y + 154, of(T::QuantityField)},
      {"step -10", item, F, Y + 194, step(-10)},
      {"step -1", item, F + 78.2f, Y + 218, step(-1)},
      {"step +1", item, F + 156.4f, Y + 200, step(1)},
      {"step +10", item, F + 234.6f, Y + 200, step(10)},
      {"all, right edge", item, F + 312.8f + 73.2f, Y + 200, of(T::QuantityAll)},
      {"price field", item, F, Y + 244, of(T::PriceField)},
      {"market price", item, F + 197, Y + 278, of(T::MarketPrice)},
      {"1 day", item, F, Y + 304, of(T::Duration, 1)},
      {"7 days", item, F + 156.4f, Y + 330, of(T::Duration, 7)},
      {"90 days", item, F + 312.8f, Y + 304, of(T::Duration, 90)},
      {"the cost box is no control", item, F + 100, Y + 360, of(T::Inside)},
      {"confirm below two cost lines", item, F, Y + 340 + 40 + 48 + 10, of(T::Confirm)},
      {"confirm below no cost lines", layout(market_page::Item{0, 0}), F, Y + 340 + 48 + 10, of(T::Confirm)},
      {"modify, first row", orders, X + 676, Y + 179, of(T::ModifyOrder, 0)},
      {"cancel, second row's bottom-right", orders, X + 872, Y + 174 + 40 + 33, of(T::CancelOrder, 1)},
      {"between the row buttons", orders, X + 792, Y + 190, of(T::Inside)},
      {"no third row", orders, X + 676, Y + 174 + 80 + 10, of(T::Inside)},
      {"filter chip 0", transactions, X + 16, Y + 104, of(T::Filter, 0)},
      {"filter chip 4, right edge", transactions, X + 16 + 50 + 5 + 60, Y + 130, of(T::Filter, 4)},
      {"older", transactions, X + 794, Y + 466, of(T::Older)},
      {"newer, right edge", transactions, X + 784, Y + 496, of(T::Newer)},
      {"anywhere else", transactions, X + 400, Y + 300, of(T::Inside)},
      {"no chips still answers older", layout(market_page::Transactions{}), X + 800, Y + 470, of(T::Older)},
  };
  for (const Case& c : cases) check(c);
}

TEST(MarketHitTest, BoxOutsideTheAreaIsOutside) {
  PanelFrame frame = FRAME;
  frame.area = {0, 0, 500, 2000};
  EXPECT_EQ(hit_market(frame, layout(market_page::Browse{35}), 980, 60).tag, T::Outside);
  EXPECT_EQ(hit_market(frame, layout(market_page::Browse{35}), X, Y).tag, T::TitleBar);
}

TEST(MarketHitTest, HugeCountsAndScrollsStayCheap) {
  EXPECT_EQ(hit_market(FRAME, layout(market_page::Browse{MAX}), X + 16 + 128, Y + 156 + 108), of(T::BrowseTile, 8));
  EXPECT_EQ(hit_market(FRAME, layout(market_page::Orders{MAX}), X + 676, Y + 179 + 40), of(T::ModifyOrder, 1));
  // Scrolled far down a huge grid, the tile under the pointer is one of the last rows'.
  const MarketHit far = hit_market(FRAME, layout(market_page::Browse{MAX}, 1e30f), X + 20, Y + 400);
  EXPECT_TRUE(far.tag == T::BrowseTile || far.tag == T::Inside);
  EXPECT_EQ(hit_market_items(X, Y, NAN, NAN, layout(market_page::Browse{MAX}), MAX, true).tag, T::Inside);
  EXPECT_EQ(hit_market_rows(X, Y, NAN, NAN, layout(market_page::Orders{MAX}), MAX, true).tag, T::Inside);
}

TEST(MarketLayoutTest, ScrollIsClampedToTheContent) {
  const std::pair<MarketPageLayout, float> cases[] = {
      {layout(market_page::Browse{35}, 1000), 188},  // five rows: content 532, view 344
      {layout(market_page::Browse{35}, -5), 0},
      {layout(market_page::Browse{35}, NAN), 0},
      {layout(market_page::Browse{7}, 50), 0},  // content 100 fits
      {layout(market_page::Orders{10}, 500), 72},  // content 398, view 326
      {layout(market_page::Item{3, 0}, 500), 0},
  };
  for (const auto& [page, offset] : cases) EXPECT_EQ(market_scroll_offset(page), offset);
}

TEST(MarketLayoutTest, FormMovesTheConfirmButtonPerCostLine) {
  const MarketFormLayout form = layout_market_form(X, Y, 3);
  EXPECT_EQ(form.cost_box, (shapes::Rect{F, Y + 340, 386, 108}));
  EXPECT_EQ(form.confirm, (shapes::Rect{F, Y + 340 + 108 + 10, 386, 34}));
  ASSERT_EQ(form.durations.size(), 5u);
  EXPECT_EQ(form.durations[3], (std::pair<std::uint32_t, shapes::Rect>{30, {F + 234.6f, Y + 304, 73.2f, 26}}));
}

TEST(MarketLayoutTest, CategoryChipsAreAllThenSkillsWithItems) {
  const auto chips = category_chip_rects(X, Y);
  ASSERT_GE(chips.size(), 2u);
  EXPECT_EQ(chips[0], (std::pair<std::uint8_t, shapes::Rect>{14, {X + 16, Y + 104, 56, 38}}));
  EXPECT_EQ(chips[1], (std::pair<std::uint8_t, shapes::Rect>{5, {X + 78, Y + 104, 44, 38}}));
  for (std::size_t k = 1; k < chips.size(); ++k) {
    EXPECT_EQ(chips[k].second.x, X + 78 + 50 * static_cast<float>(k - 1));
    EXPECT_GE(chips[k].first, 5);
    EXPECT_LE(chips[k].first, 13);
  }
  EXPECT_TRUE(filter_chip_rects(X, Y, layout(market_page::Browse{1})).empty());
}

}  // namespace
}  // namespace dm::client
