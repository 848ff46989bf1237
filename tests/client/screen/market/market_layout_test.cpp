/*
 * Checks where the market window's controls lie and which one answers at a given point. The
 * functions need just a frame and a page layout, so no session is built and nothing is drawn. Most
 * expected positions are written as offsets from the panel's corner, which makes a moved control
 * show up as a wrong hit. The table goes through check, one point a row; the later tests try
 * extreme counts, scrolls and NaN, then call the scroll, form and chip functions directly.
 */
#include "client/screen/market/market_layout.hpp"
#include "base/numeric.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace dm::client {
namespace {

using T = MarketHitTag;
constexpr float PANEL_X = 100, PANEL_Y = 50;
constexpr float F = PANEL_X + 518;  // the order form's left edge
using base::U64_MAX;

// The title bar ends at x = 960, 20 short of the close button at 980, so the two never compete for
// a point.
const PanelFrame FRAME{{0, 0, 2000, 2000}, {PANEL_X, PANEL_Y, 920, 520}, {980, 60, 28, 28}, {PANEL_X, PANEL_Y, 860, 44}};

// With tab widths of 80, 120 and 100 and gaps of 5, the tabs span x = 116 to 196, 201 to 321 and
// 326 to 426.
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
  // The whole hit is compared, value and step included, though the message prints just the tag, as
  // a number.
  EXPECT_EQ(hit_market(FRAME, c.page, c.px, c.py), c.want)
      << c.name << ": got tag " << int(hit_market(FRAME, c.page, c.px, c.py).tag);
}

TEST(MarketHitTest, EveryTagOnItsEdges) {
  const auto browse = layout(market_page::Browse{35});
  const auto item = layout(market_page::Item{2, ChartKind::Price});
  const auto depth = layout(market_page::Item{2, ChartKind::Orders});
  const auto orders = layout(market_page::Orders{2});
  // A filter hit carries the filter's own number, not its place in the row: Orders is second here
  // and answers 4.
  const auto transactions = layout(market_page::Transactions{{{TransactionFilter::All, 50}, {TransactionFilter::Orders, 60}}});
  // Edges belong to their control, so x = 196 is still tab 0 while 198 falls in the gap. Tiles
  // stand 7 to a row, 128 apart across and 108 down. Scrolled by 50, a point 60 into the grid is
  // 110 into the content, hence tile 7. Tiles answer only within the 344-high view, so 354 down
  // gives Inside. Two cost lines add 40 and push the confirm button down by as much.
  const Case cases[] = {
      {"left of the box", browse, PANEL_X - 0.5f, 300, of(T::Outside)},
      {"close, its corner", browse, 980, 60, of(T::Close)},
      {"close, far corner", browse, 1008, 88, of(T::Close)},
      {"title bar, top-left corner", browse, PANEL_X, PANEL_Y, of(T::TitleBar)},
      {"tab 0, its right edge", browse, PANEL_X + 16 + 80, PANEL_Y + 56, of(T::Tab, 0)},
      {"between tabs 0 and 1", browse, PANEL_X + 16 + 82, PANEL_Y + 70, of(T::Inside)},
      {"tab 1, its left edge", browse, PANEL_X + 16 + 85, PANEL_Y + 84, of(T::Tab, 1)},
      {"tab 2, its right edge", browse, PANEL_X + 16 + 80 + 5 + 120 + 5 + 100, PANEL_Y + 84, of(T::Tab, 2)},
      {"search, top-left", browse, PANEL_X + 604, PANEL_Y + 107, of(T::Search)},
      {"search, bottom-right", browse, PANEL_X + 904, PANEL_Y + 139, of(T::Search)},
      {"no search on the orders page", orders, PANEL_X + 604, PANEL_Y + 107, of(T::Inside)},
      {"all-items chip", browse, PANEL_X + 16, PANEL_Y + 104, of(T::Category, 14)},
      {"all-items chip, far corner", browse, PANEL_X + 72, PANEL_Y + 142, of(T::Category, 14)},
      {"skill 5's chip", browse, PANEL_X + 78, PANEL_Y + 104, of(T::Category, 5)},
      {"skill 6's chip, its right edge", browse, PANEL_X + 78 + 50 + 44, PANEL_Y + 120, of(T::Category, 6)},
      {"first tile, top-left", browse, PANEL_X + 16, PANEL_Y + 156, of(T::BrowseTile, 0)},
      {"tile 8, bottom-right", browse, PANEL_X + 16 + 128 + 120, PANEL_Y + 156 + 108 + 100, of(T::BrowseTile, 8)},
      {"between two tiles", browse, PANEL_X + 16 + 124, PANEL_Y + 200, of(T::Inside)},
      {"past the last tile", layout(market_page::Browse{3}), PANEL_X + 16 + 3 * 128 + 10, PANEL_Y + 200, of(T::Inside)},
      {"tile scrolled above the grid", layout(market_page::Browse{35}, 50), PANEL_X + 20, PANEL_Y + 150, of(T::Inside)},
      {"tile scrolled into the grid", layout(market_page::Browse{35}, 50), PANEL_X + 20, PANEL_Y + 156 + 60, of(T::BrowseTile, 7)},
      {"tile below the grid", browse, PANEL_X + 20, PANEL_Y + 156 + 3 * 108 + 30, of(T::Inside)},
      {"back, top-left", item, PANEL_X + 12, PANEL_Y + 104, of(T::Back)},
      {"price chart switch", item, PANEL_X + 16, PANEL_Y + 224, of(T::ChartMode, 0)},
      {"depth chart switch, right edge", item, PANEL_X + 169, PANEL_Y + 248, of(T::ChartMode, 1)},
      {"30 days", item, PANEL_X + 393, PANEL_Y + 224, of(T::HistoryWindow, 30)},
      {"90 days, right edge", item, PANEL_X + 486, PANEL_Y + 248, of(T::HistoryWindow, 90)},
      {"no 30 days on the depth chart", depth, PANEL_X + 393, PANEL_Y + 224, of(T::Inside)},
      {"no 90 days on the depth chart", depth, PANEL_X + 486, PANEL_Y + 248, of(T::Inside)},
      {"sell", item, F, PANEL_Y + 104, of(T::Side, 0)},
      {"buy, right edge", item, F + 386, PANEL_Y + 132, of(T::Side, 1)},
      {"between sell and buy", item, F + 193, PANEL_Y + 110, of(T::Inside)},
      {"quantity field", item, F, PANEL_Y + 154, of(T::QuantityField)},
      {"step -10", item, F, PANEL_Y + 194, step(-10)},
      {"step -1", item, F + 78.2f, PANEL_Y + 218, step(-1)},
      {"step +1", item, F + 156.4f, PANEL_Y + 200, step(1)},
      {"step +10", item, F + 234.6f, PANEL_Y + 200, step(10)},
      {"all, right edge", item, F + 312.8f + 73.2f, PANEL_Y + 200, of(T::QuantityAll)},
      {"price field", item, F, PANEL_Y + 244, of(T::PriceField)},
      {"market price", item, F + 197, PANEL_Y + 278, of(T::MarketPrice)},
      {"1 day", item, F, PANEL_Y + 304, of(T::Duration, 1)},
      {"7 days", item, F + 156.4f, PANEL_Y + 330, of(T::Duration, 7)},
      {"90 days", item, F + 312.8f, PANEL_Y + 304, of(T::Duration, 90)},
      {"the cost box is no control", item, F + 100, PANEL_Y + 360, of(T::Inside)},
      {"confirm below two cost lines", item, F, PANEL_Y + 340 + 40 + 48 + 10, of(T::Confirm)},
      {"confirm below no cost lines", layout(market_page::Item{0, ChartKind::Price}), F, PANEL_Y + 340 + 48 + 10, of(T::Confirm)},
      {"modify, first row", orders, PANEL_X + 676, PANEL_Y + 179, of(T::ModifyOrder, 0)},
      {"cancel, second row's bottom-right", orders, PANEL_X + 872, PANEL_Y + 174 + 40 + 33, of(T::CancelOrder, 1)},
      {"between the row buttons", orders, PANEL_X + 792, PANEL_Y + 190, of(T::Inside)},
      {"no third row", orders, PANEL_X + 676, PANEL_Y + 174 + 80 + 10, of(T::Inside)},
      {"filter chip 0", transactions, PANEL_X + 16, PANEL_Y + 104, of(T::Filter, 0)},
      {"filter chip 4, right edge", transactions, PANEL_X + 16 + 50 + 5 + 60, PANEL_Y + 130, of(T::Filter, 4)},
      {"older", transactions, PANEL_X + 794, PANEL_Y + 466, of(T::Older)},
      {"newer, right edge", transactions, PANEL_X + 784, PANEL_Y + 496, of(T::Newer)},
      {"anywhere else", transactions, PANEL_X + 400, PANEL_Y + 300, of(T::Inside)},
      {"no chips still answers older", layout(market_page::Transactions{}), PANEL_X + 800, PANEL_Y + 470, of(T::Older)},
  };
  for (const Case& c : cases) check(c);
}

TEST(MarketHitTest, BoxOutsideTheAreaIsOutside) {
  PanelFrame frame = FRAME;
  // The area now ends at x = 500. The close button at 980 is still in the panel's box but no
  // longer answers, while the panel's corner at 100 does.
  frame.area = {0, 0, 500, 2000};
  EXPECT_EQ(hit_market(frame, layout(market_page::Browse{35}), 980, 60).tag, T::Outside);
  EXPECT_EQ(hit_market(frame, layout(market_page::Browse{35}), PANEL_X, PANEL_Y).tag, T::TitleBar);
}

TEST(MarketHitTest, HugeCountsAndScrollsStayCheap) {
  // The answer must come from the position, as walking this many tiles would never end: one column
  // across and one row down is 7 + 1 = 8.
  EXPECT_EQ(hit_market(FRAME, layout(market_page::Browse{U64_MAX}), PANEL_X + 16 + 128, PANEL_Y + 156 + 108), of(T::BrowseTile, 8));
  EXPECT_EQ(hit_market(FRAME, layout(market_page::Orders{U64_MAX}), PANEL_X + 676, PANEL_Y + 179 + 40), of(T::ModifyOrder, 1));
  // Scrolled far down a huge grid, the tile under the pointer is one of the last rows'.
  const MarketHit far = hit_market(FRAME, layout(market_page::Browse{U64_MAX}, 1e30f), PANEL_X + 20, PANEL_Y + 400);
  // At this scale a float cannot tell neighbouring rows apart, so a tile or the gap between tiles
  // are both accepted.
  EXPECT_TRUE(far.tag == T::BrowseTile || far.tag == T::Inside);
  // Every comparison with NaN is false, so a test that only rejects points beyond an edge would
  // let it through; it has to end as Inside.
  EXPECT_EQ(hit_market_items(PANEL_X, PANEL_Y, NAN, NAN, layout(market_page::Browse{U64_MAX}), U64_MAX, true).tag, T::Inside);
  EXPECT_EQ(hit_market_rows(PANEL_X, PANEL_Y, NAN, NAN, layout(market_page::Orders{U64_MAX}), U64_MAX, true).tag, T::Inside);
}

TEST(MarketLayoutTest, ScrollIsClampedToTheContent) {
  // Scroll runs from 0 to content less view. Tiles take 108 a row less the last gap of 8: 35 tiles
  // make 5 rows, 532 - 344 = 188. Orders take 40 a row less 2: 398 - 326 = 72. NaN counts as 0,
  // and the item page does not scroll.
  const std::pair<MarketPageLayout, float> cases[] = {
      {layout(market_page::Browse{35}, 1000), 188},  // five rows: content 532, view 344
      {layout(market_page::Browse{35}, -5), 0},
      {layout(market_page::Browse{35}, NAN), 0},
      {layout(market_page::Browse{7}, 50), 0},  // content 100 fits
      {layout(market_page::Orders{10}, 500), 72},  // content 398, view 326
      {layout(market_page::Item{3, ChartKind::Price}, 500), 0},
  };
  for (const auto& [page, offset] : cases) EXPECT_EQ(market_scroll_offset(page), offset);
}

TEST(MarketLayoutTest, FormMovesTheConfirmButtonPerCostLine) {
  // The cost box is 48 high plus 20 a line, so three lines give 108, and the confirm button starts
  // 10 below it.
  const MarketFormLayout form = layout_market_form(PANEL_X, PANEL_Y, 3);
  EXPECT_EQ(form.cost_box, (shapes::Rect{F, PANEL_Y + 340, 386, 108}));
  EXPECT_EQ(form.confirm, (shapes::Rect{F, PANEL_Y + 340 + 108 + 10, 386, 34}));
  ASSERT_EQ(form.durations.size(), 5u);
  // Five buttons of 73.2 with gaps of 5 fill the form's 386, which puts the fourth at 3 x 78.2 =
  // 234.6.
  EXPECT_EQ(form.durations[3], (std::pair<std::uint32_t, shapes::Rect>{30, {F + 234.6f, PANEL_Y + 304, 73.2f, 26}}));
}

TEST(MarketLayoutTest, CategoryChipsAreAllThenSkillsWithItems) {
  const auto chips = category_chip_rects(PANEL_X, PANEL_Y);
  // Stops the test before the first two chips are read by index.
  ASSERT_GE(chips.size(), 2u);
  EXPECT_EQ(chips[0], (std::pair<std::uint8_t, shapes::Rect>{14, {PANEL_X + 16, PANEL_Y + 104, 56, 38}}));
  EXPECT_EQ(chips[1], (std::pair<std::uint8_t, shapes::Rect>{5, {PANEL_X + 78, PANEL_Y + 104, 44, 38}}));
  // After the wider first chip the rest follow every 50 with no holes, so a skill left out does
  // not leave a space. Their ids stay within 5 to 13, which keeps 14 for all items.
  for (std::size_t k = 1; k < chips.size(); ++k) {
    EXPECT_EQ(chips[k].second.x, PANEL_X + 78 + 50 * static_cast<float>(k - 1));
    EXPECT_GE(chips[k].first, 5);
    EXPECT_LE(chips[k].first, 13);
  }
  // Filter chips belong to the transactions page, so a browse layout has to yield none.
  EXPECT_TRUE(filter_chip_rects(PANEL_X, PANEL_Y, layout(market_page::Browse{1})).empty());
}

}  // namespace
}  // namespace dm::client
