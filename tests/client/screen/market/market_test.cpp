/*
 * Checks the market panel's short texts, its drawing, its hover hints and the paging through past
 * transactions. The drawing tests fill the fixture's state with orders, listings, a quote or a
 * price history, call draw with a page layout and perhaps a pointer, and then search a rectangle
 * of the panel for vertices of one colour. A colour found or missing there stands for an element
 * being shown, lit or left out. The state outlives a draw, so a test can change it and draw again
 * to compare. The hint tests skip the drawing and ask market_hint directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "client/text/amount.hpp"
#include "client/art/depth/depth.hpp"
#include "client/screen/market/charts.hpp"
#include "client/screen/market/colours.hpp"
#include "client/screen/market/market_steps.hpp"
#include "client/screen/market/sections.hpp"
#include "client/widgets/palette.hpp"
#include "game/content/tables.hpp"
#include "market_fixture.hpp"

namespace dm::client {
namespace {

namespace mc = market_colours;
using testing::bounds_within;
using testing::market_frame;
using testing::NOW;
using testing::page_of;
using testing::TODAY;
using testing::X;
using testing::X0;
using testing::Y;
using testing::W;

// Category id of the chip whose hint must read "Fishing".
constexpr std::uint8_t FISHING = 9;

TEST(MarketTexts, Durations) {
  const std::pair<std::uint32_t, const char*> cases[] = {
      {1, "1 day"}, {3, "3 days"}, {7, "7 days"}, {30, "30 days"}, {90, "90 days"}};
  for (const auto& [days, want] : cases) EXPECT_EQ(duration_label(days), want);
}

TEST(MarketTexts, ExpiryAndModifyWait) {
  // Seconds left and their text, rounded down to the smallest unit shown. 59 * 60 + 59 is one
  // second short of an hour and stays "59m"; 90'061 is a day, an hour and 61 seconds, and the 61
  // seconds are dropped. From one hour on the minutes go, and from one day on the hours stay even
  // when they are zero.
  const std::pair<std::uint64_t, const char*> cases[] = {
      {59 * 60 + 59, "59m"}, {59, "0m"},    {0, "0m"},          {3'600, "1h"},
      {86'400, "1d 0h"},     {90'061, "1d 1h"}, {23 * 3'600 + 1, "23h"},
  };
  for (const auto& [left, want] : cases) EXPECT_EQ(expiry_text(NOW + left, NOW), want) << left;
  // The end lies 500 seconds before now. In unsigned arithmetic a plain subtraction would wrap to
  // a huge wait, so the past has to be caught first.
  EXPECT_EQ(expiry_text(NOW - 500, NOW), "0m");  // already past
  // 245 seconds are 4 * 60 + 5; the seconds are padded to two digits, the minutes are not.
  EXPECT_EQ(modify_wait_text(245), "Modify \u00b7 4:05");
  EXPECT_EQ(modify_wait_text(3), "Modify \u00b7 0:03");
}

TEST(MarketTexts, FillsChangesAndHeadings) {
  // The arguments are the full count, the count still left and whether the order buys, so the
  // filled figure is a difference: 10 - 4 = 6 sold.
  EXPECT_EQ(fill_text(1'000, 1'000, true), "0 / 1,000 bought");
  EXPECT_EQ(fill_text(10, 4, false), "6 / 10 sold");
  // Changes come in tenths and lose their sign here. Below 1'000 tenths one decimal is kept, so
  // 999 gives 99.9; from 1'000 on the decimal is cut off, so 12'345 gives 1,234.
  const std::pair<std::int64_t, const char*> changes[] = {
      {-5, "0.5"}, {5, "0.5"}, {123, "12.3"}, {999, "99.9"}, {1'000, "100"}, {12'345, "1,234"}, {-12'345, "1,234"}};
  for (const auto& [tenths, want] : changes) EXPECT_EQ(weekly_change_figure(tenths), want) << tenths;
  // INT64_MIN has no positive counterpart in 64 signed bits, so negating it would overflow. The
  // magnitude 2^63 has to be formed as an unsigned value before the division by ten.
  EXPECT_EQ(weekly_change_figure(INT64_MIN), format_thousands((std::uint64_t{1} << 63) / 10));

  TransactionPage page;
  page.rows.resize(10);
  page.first = 10;
  page.total = 57;
  // first counts from zero, so ten rows starting at 10 read as 11 to 20.
  EXPECT_EQ(transactions_heading(page), "Last 200 kept \u00b7 11\u201320 of 57");
  // While the server has more rows, the total held here is not the whole, so the heading leaves it
  // out.
  page.more_on_server = true;
  EXPECT_EQ(transactions_heading(page), "Last 200 kept \u00b7 11\u201320");
  page.rows.clear();
  page.more_on_server = false;
  page.total = 0;
  // first is still 10 here; with no rows the range has to go altogether, or it would read 11 to
  // 10.
  EXPECT_EQ(transactions_heading(page), "Last 200 kept of 0");
  EXPECT_EQ(orders_tab_label(7, 5).view(), "My orders \u00b7 7/5");
}

class MarketPanel : public testing::MarketTest {};

TEST_F(MarketPanel, ClosedMarketDrawsNothing) {
  // The pointer lies inside the panel, so both the drawing and the hint must stop at the missing
  // session before they use anything from it.
  state.market_panel.session.reset();
  draw(page_of(market_page::Browse{10}), X + 100, Y + 200);
  EXPECT_TRUE(list().vertices.empty());
  EXPECT_FALSE(market_hint(market_frame(), page_of(market_page::Browse{10}), state, NOW, X + 20, Y + 110));
}

TEST_F(MarketPanel, BrokerNameFollowsTheTitleOnlyWithAWorld) {
  const shapes::Rect title_row{X, Y + 10, 400, 24};
  draw(page_of(market_page::Browse{10}));
  EXPECT_TRUE(bounds_within(palette::PALE_TEXT, title_row));
  // Without a world there is no broker name to add: the pale text goes, and the light title stays
  // in the same row.
  state.world.reset();
  draw(page_of(market_page::Browse{10}));
  EXPECT_FALSE(bounds_within(palette::PALE_TEXT, title_row));
  EXPECT_TRUE(bounds_within(palette::LIGHT_TEXT, title_row));
}

TEST_F(MarketPanel, NoMatchShowsTheLineAndNeitherTilesNorBar) {
  market().search.text = "zzzz";
  // The pointer waits where the first tile would be, so a tile drawn here would show its hover
  // gold and fail the test. The field rim stands for the scroll bar.
  const float first_tile_x = X + 16 + 60, first_tile_y = Y + 156 + 50;
  draw(page_of(market_page::Browse{0}, 0), first_tile_x, first_tile_y);
  EXPECT_TRUE(bounds_within(palette::DIM_TEXT, {X0, Y + 160, 888, 20}));
  EXPECT_FALSE(bounds_within(palette::with_alpha(palette::GOLD, 0.75f), {X, Y, W, 512}));
  EXPECT_FALSE(bounds_within(palette::FIELD_RIM, {X0, Y + 156, 888, 344}));
}

// The thumb: the rule-coloured box of the bar's column below the list's top.
std::optional<shapes::Rect> thumb() { return bounds_within(palette::RULE, {X + W - 13, Y + 150, 6, 360}); }

TEST_F(MarketPanel, ScrollBarOfTheBrowseGrid) {
  // 35 tiles fill five rows: content 532, the offset at most 188.
  const float top = Y + 158, h = 340;
  // The view is 344 high, so the offset of 1'000 comes down to 532 - 344 = 188. The thumb then
  // starts 188 / 532 * 340, about 120.2, below the track's top; its height is 344 / 532 * 340,
  // about 219.8, so it ends exactly where the track does.
  draw(page_of(market_page::Browse{35}, 1'000));
  auto t = thumb();
  ASSERT_TRUE(t);
  EXPECT_NEAR(t->y, top + 188.0f / 532 * h, 0.01f);
  EXPECT_NEAR(t->y + t->h, top + h, 0.01f);
  // A negative offset counts as zero and leaves the thumb at the top of its track.
  draw(page_of(market_page::Browse{35}, -50));
  t = thumb();
  ASSERT_TRUE(t);
  EXPECT_NEAR(t->y, top, 0.01f);
  EXPECT_NEAR(t->h, 344.0f / 532 * h, 0.01f);
  // Seven tiles make one row: content 100, no bar.
  draw(page_of(market_page::Browse{7}, 40));
  // A content of 100 fits the view of 344, so both the thumb and its track are left out.
  EXPECT_FALSE(thumb());
  EXPECT_FALSE(bounds_within(palette::FIELD_RIM, {X + W - 13, Y + 150, 6, 360}));
}

TEST_F(MarketPanel, OrderLimitAndUsageBar) {
  for (int i = 0; i < 7; ++i) state.my_orders.push_back(order(protocol::OrderSide::Buy, 10, 10));
  draw(page_of(market_page::Orders{7}));
  // More orders than the limit: the bar stays full.
  const auto bar = bounds_within(palette::GOLD, {X0, Y + 128, 220, 10});
  ASSERT_TRUE(bar);
  // The full width stands for five orders; without a cap seven would give 7 / 5 * 200 = 280.
  EXPECT_NEAR(bar->w, 200, 0.01f);
  state.my_orders.resize(1);
  draw(page_of(market_page::Orders{1}));
  // One order of five takes 200 / 5 = 40.
  EXPECT_NEAR(bounds_within(palette::GOLD, {X0, Y + 128, 220, 10})->w, 40, 0.01f);
}

TEST_F(MarketPanel, FillBarsAndTexts) {
  state.my_orders = {order(protocol::OrderSide::Buy, 1'000, 1'000), order(protocol::OrderSide::Sell, 1'000, 999)};
  draw(page_of(market_page::Orders{2}));
  // Looks for a colour in one row's fill bar. Rows are 40 apart from Y + 174, so the search for
  // row 1 starts at Y + 228 and cannot pick up the bar of row 0.
  const auto bar_of = [](std::size_t row, const shapes::Colour& c) {
    return bounds_within(c, {X0 + 289, Y + 174 + 40 * static_cast<float>(row) + 14, 102, 10});
  };
  const auto text_of = [](std::size_t row, const shapes::Colour& c) {
    return bounds_within(c, {X0 + 400, Y + 174 + 40 * static_cast<float>(row) + 8, 152, 22});
  };
  EXPECT_FALSE(bar_of(0, mc::BUY));  // nothing filled: the well only
  EXPECT_TRUE(bar_of(0, palette::PANEL_BODY));
  // The count is pale while nothing is filled and light once something is.
  EXPECT_TRUE(text_of(0, palette::PALE_TEXT));
  EXPECT_FALSE(text_of(0, palette::LIGHT_TEXT));
  // Drawn to scale, this share would be about a tenth of a unit wide and could not be seen, hence
  // the minimum.
  const auto part = bar_of(1, palette::SELL);  // one in a thousand still shows 8 units
  ASSERT_TRUE(part);
  EXPECT_NEAR(part->w, 8, 0.01f);
  EXPECT_TRUE(text_of(1, palette::LIGHT_TEXT));
}

TEST_F(MarketPanel, ModifyCountsDownAndIsNoButtonMeanwhile) {
  // The fourth argument is the moment from which the order may be modified again. The first row
  // has 245 seconds to go; the second has just reached that moment, which already counts as
  // allowed.
  state.my_orders = {order(protocol::OrderSide::Buy, 10, 10, NOW + 245), order(protocol::OrderSide::Buy, 10, 10, NOW)};
  // The pointer on the first row's Modify, then on the second's.
  draw(page_of(market_page::Orders{2}), X0 + 700, Y + 174 + 15);
  EXPECT_FALSE(bounds_within(palette::FACE_HOVER, {X, Y, W, 512}));
  draw(page_of(market_page::Orders{2}), X0 + 700, Y + 174 + 40 + 15);
  EXPECT_TRUE(bounds_within(palette::FACE_HOVER, {X0 + 660, Y + 174 + 40, 112, 38}));
}

// A row scrolled partly under the column heads or below the list lights the
// button under the pointer, also over its hidden part; only the hit stays
// inside the list.
TEST_F(MarketPanel, AHalfHiddenOrdersButtonsLightUnderThePointer) {
  // A pointer position and the button it lies over. The button's box includes the part outside the
  // list, while the expected hit depends on the list's edges.
  struct Case {
    const char* name;
    float scroll;
    std::uint64_t row;
    float px, py;
    shapes::Rect button;     // where its vertices lie
    MarketHitTag tag;        // the hit there
  };
  const float top = Y + 174;  // the list's top; its bottom is 326 below
  // Rows are 40 high and a button starts 5 below its row's top. Scrolled by 20, the buttons of row
  // 0 run from top - 15 to top + 13, so top - 8 is hidden and top + 6 is shown. Unscrolled, row 8
  // starts at 320 and its buttons at 325, one unit above the list's bottom, so top + 336 is
  // hidden.
  const Case cases[] = {
      {"Modify, its hidden top half", 20, 0, X0 + 700, top - 8, {X0 + 660, top - 15, 112, 28}, MarketHitTag::Inside},
      {"Cancel, its hidden top half", 20, 0, X0 + 800, top - 8, {X0 + 780, top - 15, 76, 28}, MarketHitTag::Inside},
      {"Modify, its shown bottom half", 20, 0, X0 + 700, top + 6, {X0 + 660, top - 15, 112, 28},
       MarketHitTag::ModifyOrder},
      {"Modify below the list", 0, 8, X0 + 700, top + 336, {X0 + 660, top + 325, 112, 28}, MarketHitTag::Inside},
      {"Cancel below the list", 0, 8, X0 + 800, top + 336, {X0 + 780, top + 325, 76, 28}, MarketHitTag::Inside},
  };
  // Twelve rows take 480 units against the list's 326, so a scroll of 20 is within range.
  for (int i = 0; i < 12; ++i) state.my_orders.push_back(order(protocol::OrderSide::Sell, 10, 10));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MarketPageLayout page = page_of(market_page::Orders{12}, c.scroll);
    draw(page, c.px, c.py);
    const auto lit = bounds_within(palette::FACE_HOVER, {X, Y, W, 512});
    EXPECT_TRUE(lit) << "a lit button";
    // An empty result must not be read below; the remaining cases still run.
    if (!lit) continue;
    // The lit face may be smaller than the button, so it has to lie inside the box and need not
    // equal it.
    EXPECT_GE(lit->x, c.button.x);
    EXPECT_LE(lit->x + lit->w, c.button.x + c.button.w);
    EXPECT_GE(lit->y, c.button.y);
    EXPECT_LE(lit->y + lit->h, c.button.y + c.button.h);
    const MarketHit hit = hit_market(market_frame(), page, c.px, c.py);
    EXPECT_EQ(hit.tag, c.tag);
    if (c.tag == MarketHitTag::ModifyOrder) {
      EXPECT_EQ(hit.value, c.row);
    }
  }
}

TEST_F(MarketPanel, FeeRowsAndTaxes) {
  // A listing holds item, time, count, unit price, amount and kind. 4 at 25 make 100, so a sale
  // that brought in 100 paid no tax and one that brought in 96 paid 4. A fee has a negative
  // amount.
  state.market_listings = {
      {&game::items::logs, NOW - 60, 4, 25, -3, protocol::TransactionKind::Fee},
      {&game::items::logs, NOW - 120, 4, 25, 100, protocol::TransactionKind::Sold},  // without tax
      {&game::items::logs, NOW - 180, 4, 25, 96, protocol::TransactionKind::Sold},   // taxed 4
  };
  draw(testing::transactions_page());
  const auto row = [](std::size_t i, float from, float width) {
    return shapes::Rect{X0 + from, Y + 164 + 27 * static_cast<float>(i), width, 26};
  };
  EXPECT_TRUE(bounds_within(palette::SELL, row(0, 590, 102)));  // "−3" in salmon
  EXPECT_FALSE(bounds_within(palette::LIGHT_TEXT, row(0, 506, 77)));  // no price, only the dash
  EXPECT_TRUE(bounds_within(palette::DIM_TEXT, row(0, 506, 77)));
  EXPECT_TRUE(bounds_within(mc::BUY, row(1, 590, 102)));
  // The full 100 came in, so there is no tax note; row 2 lacks 4 and has one.
  EXPECT_FALSE(bounds_within(palette::DIM_TEXT, row(1, 700, 180)));
  EXPECT_TRUE(bounds_within(palette::DIM_TEXT, row(2, 700, 180)));
}

TEST_F(MarketPanel, PagingButtonsFollowThePage) {
  // A page takes ten rows, so twelve leave two for page 1.
  for (int i = 0; i < 12; ++i) state.market_listings.push_back({&game::items::logs, NOW - 60, 1, 5, 5, protocol::TransactionKind::Sold});
  // A button's label is light while the button can be used, so its colour tells the button's
  // state.
  const shapes::Rect older{X + 794, Y + 466, 110, 30}, newer{X + 674, Y + 466, 110, 30};
  draw(testing::transactions_page());
  EXPECT_TRUE(bounds_within(palette::LIGHT_TEXT, older));
  EXPECT_FALSE(bounds_within(palette::LIGHT_TEXT, newer));
  market().page = 1;
  draw(testing::transactions_page());
  EXPECT_FALSE(bounds_within(palette::LIGHT_TEXT, older));  // the last page
  EXPECT_TRUE(bounds_within(palette::LIGHT_TEXT, newer));
}

// The server may hold older transactions, but "Older" lights only for rows
// the page holds: there is no key to ask the server for more.
TEST_F(MarketPanel, OlderStaysUnlitPastTheHeldRows) {
  state.market_panel.more_transactions = true;
  const shapes::Rect older{X + 794, Y + 466, 110, 30};
  draw(testing::transactions_page());
  EXPECT_FALSE(bounds_within(palette::LIGHT_TEXT, older));  // nothing held at all
  // Page 0 can now lead to two more held rows. The server flag is still set and must make no
  // difference on page 1.
  for (int i = 0; i < 12; ++i) state.market_listings.push_back({&game::items::logs, NOW - 60, 1, 5, 5, protocol::TransactionKind::Sold});
  draw(testing::transactions_page());
  EXPECT_TRUE(bounds_within(palette::LIGHT_TEXT, older));
  market().page = 1;
  draw(testing::transactions_page());
  EXPECT_FALSE(bounds_within(palette::LIGHT_TEXT, older));  // the last held page
}

// "Older ›" clicked as long as it is lit, then "‹ Newer" back: each page
// reached draws the rows it should, and the last one lights no "Older" that
// would open an empty page, whether the rows end in the middle of a page or
// exactly at its end.
TEST_F(MarketPanel, PagingWalksThroughEveryPageThatHoldsRows) {
  const shapes::Rect older{X + 794, Y + 466, 110, 30}, newer{X + 674, Y + 466, 110, 30};
  // The layout is built once, before any rows are held, and reused for the presses, so whether a
  // button acts has to follow from the state passed with the press.
  const MarketLayout block{market_frame(), testing::transactions_page()};
  // The rows drawn on the page: each row's count, the transaction's own.
  const auto drawn_rows = [&] {
    // Counts rows from the top until the first gap. The bound of 12 is above the ten of a page, so
    // a page with too many rows would show up as well.
    std::size_t n = 0;
    while (n < 12 && bounds_within(palette::LIGHT_TEXT, {X0 + 410, Y + 164 + 27 * static_cast<float>(n), 72, 26})) ++n;
    return n;
  };
  // Presses the middle of a button, which is 110 by 30.
  const auto press = [&](const shapes::Rect& button) {
    (void)MarketSteps::press({state, {button.x + 55, button.y + 15}, NOW, 0.0}, block);
  };
  // 19 ends within the second page, 20 exactly at its end, 21 puts a single row on a third page,
  // and 40 fills four.
  for (const std::uint64_t held : {19, 20, 21, 40}) {
    SCOPED_TRACE(::testing::Message() << held << " held");
    state.market_listings.clear();
    for (std::uint64_t i = 0; i < held; ++i)
      state.market_listings.push_back({&game::items::logs, NOW - 60, 1, 5, 5, protocol::TransactionKind::Sold});
    market().tab = MarketTab::Transactions;
    market().page = 0;
    // Division rounded up: 19 and 20 give 2 pages, 21 gives 3 and 40 gives 4.
    const std::uint64_t pages = (held + 9) / 10;
    std::vector<std::size_t> rows_seen;
    // Four pages are the most needed here; the bound of eight ends the walk even if the button
    // never goes dark.
    for (int step = 0; step < 8; ++step) {
      draw(testing::transactions_page());
      rows_seen.push_back(drawn_rows());
      const bool lit = bounds_within(palette::LIGHT_TEXT, older).has_value();
      // With 20 held, page 1 is the last: 1 + 1 < 2 is false, so Older must be dark although the
      // page is full.
      EXPECT_EQ(lit, market().page + 1 < pages) << "page " << market().page;
      if (!lit) break;
      press(older);
    }
    std::vector<std::size_t> want;
    // For 21 held this gives 10, 10 and 1.
    for (std::uint64_t p = 0; p < pages; ++p) want.push_back(std::min<std::uint64_t>(10, held - 10 * p));
    EXPECT_EQ(rows_seen, want);
    press(older);  // unlit, it stays
    EXPECT_EQ(market().page, pages - 1);

    std::vector<std::size_t> back;
    for (int step = 0; step < 8; ++step) {
      draw(testing::transactions_page());
      // Walking back meets the pages in reverse, so each count goes in at the front and the result
      // can be compared with the same list.
      back.insert(back.begin(), drawn_rows());
      const bool lit = bounds_within(palette::LIGHT_TEXT, newer).has_value();
      EXPECT_EQ(lit, market().page != 0) << "page " << market().page;
      if (!lit) break;
      press(newer);
    }
    EXPECT_EQ(back, want);
    EXPECT_EQ(market().page, 0u);
  }
}

// The item page's summary line, between the chart switches and the range switches.
const shapes::Rect SUMMARY{X + 176, Y + 226, 207, 20};

TEST_F(MarketPanel, WindowOfDaysWithoutTradesReadsNothingTraded) {
  // An entry is day, units, lowest price, highest price and total paid. Both days exist but have
  // no units, so an average taken from them would be zero divided by zero.
  show_logs_with_history({{TODAY - 2, 0, 0, 0, 0}, {TODAY - 1, 0, 0, 0, 0}});
  draw(page_of(market_page::Item{3, ChartKind::Price}), X + 200, Y + 300);
  EXPECT_TRUE(bounds_within(palette::DIM_TEXT, SUMMARY));
  EXPECT_FALSE(bounds_within(palette::GOLD, SUMMARY));
  // A NaN from such a division would end up in the chart's coordinates, which is why all vertices
  // are checked.
  for (const auto& v : list().vertices) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

TEST_F(MarketPanel, WeekOnWeekChangeDrawsItsTriangle) {
  // 10.5 a unit last week, 10.0 this week: −0.5.
  show_logs_with_history({{TODAY - 9, 2, 10, 11, 21}, {TODAY - 1, 1, 10, 10, 10}});
  draw(page_of(market_page::Item{3, ChartKind::Price}));
  const float baseline = Y + 241;
  EXPECT_TRUE(bounds_within(palette::GOLD, SUMMARY));
  EXPECT_FALSE(bounds_within(mc::BUY, SUMMARY));
  // The triangle: the leftmost salmon vertices, its apex at the bottom.
  std::vector<shapes::Point> salmon;
  // Vertices store their colour as bytes, so the palette colour is converted before the two are
  // compared.
  const auto rgba = shapes::to_rgba8(palette::SELL);
  for (const auto& v : list().vertices) {
    // The band in y keeps salmon shapes above and below the summary line out of the search.
    if (std::array<std::uint8_t, 4>{v.r, v.g, v.b, v.a} == rgba && v.y > Y + 226 && v.y < Y + 246)
      salmon.push_back({v.x, v.y});
  }
  ASSERT_GE(salmon.size(), 3u);
  // The triangle stands left of the salmon figure, so after sorting by x its corners come first.
  std::sort(salmon.begin(), salmon.end(), [](auto a, auto b) { return a.x < b.x; });
  const float left = salmon[0].x;
  bool apex = false;
  for (const auto& p : salmon) {
    // The apex lies midway, 5 units right of the left corner and 1 above the baseline.
    if (std::abs(p.x - (left + 5)) < 0.01f) apex = std::abs(p.y - (baseline - 1)) < 0.01f;
  }
  EXPECT_TRUE(apex);
  // The left corner is at Y + 231 and the apex at Y + 240, so the triangle points down, for a
  // fall.
  EXPECT_NEAR(salmon[0].y, baseline - 10, 0.01f);
}

TEST_F(MarketPanel, ConfirmShowsTheReasonInsteadOfTheCall) {
  // "ten" is not a number, so the order cannot be placed: the button must look disabled even with
  // the pointer on it.
  open_form("ten", "100");
  const auto page = page_of(market_page::Item{2, ChartKind::Orders});
  const MarketFormLayout form = layout_market_form(X, Y, 2);
  const float cx = form.confirm.x + 20, cy = form.confirm.y + 10;
  draw(page, cx, cy);
  EXPECT_TRUE(bounds_within(palette::GOLD_DISABLED, form.confirm));
  EXPECT_FALSE(bounds_within(palette::GOLD_HOVER, form.confirm));
  open_form("10", "100");
  draw(page, cx, cy);
  EXPECT_TRUE(bounds_within(palette::GOLD_HOVER, form.confirm));
  // Without a form only the divider is drawn on the right.
  market().form.reset();
  // The same pointer position is used again, so a confirm button still drawn would light up.
  draw(page, cx, cy);
  EXPECT_FALSE(bounds_within(palette::GOLD_HOVER, {X + 510, Y + 96, 400, 412}));
  EXPECT_TRUE(bounds_within(palette::RULE, {X + 501, Y + 99, 2, 406}));
}

TEST_F(MarketPanel, MarketPriceButtonNeedsAQuote) {
  open_form("10", "100");
  const MarketFormLayout form = layout_market_form(X, Y, 2);
  const auto page = page_of(market_page::Item{2, ChartKind::Orders});
  draw(page, form.market_price.x + 5, form.market_price.y + 5);
  EXPECT_FALSE(bounds_within(palette::FACE_HOVER, form.market_price));  // unavailable: no hover
  EXPECT_TRUE(bounds_within(palette::DIM_TEXT, form.market_price));
  // The best offer now costs 100, the same as the typed price, so the button shows as selected.
  state.quote.emplace();
  state.quote->item = &game::items::logs;
  state.quote->for_sale = {{100, 5}};
  draw(page, form.market_price.x + 5, form.market_price.y + 5);
  EXPECT_TRUE(bounds_within(palette::SELECTED_RIM, form.market_price));  // the typed price is the quote
  // 99 differs from the quoted 100, so pressing would change the price again and the button reacts
  // to the pointer.
  market().form->price.text = "99";
  draw(page, form.market_price.x + 5, form.market_price.y + 5);
  EXPECT_TRUE(bounds_within(palette::FACE_HOVER, form.market_price));
}

// ---- the hints ----

class MarketHints : public testing::MarketTest {
 protected:
  // Nothing is drawn first: the hint comes from the layout, the state and the pointer alone.
  std::optional<MarketHint> at(const MarketPageLayout& page, float px, float py) {
    return market_hint(market_frame(), page, state, NOW, px, py);
  }
};

TEST_F(MarketHints, CategoryChipsNameTheirSkill) {
  const auto page = page_of(market_page::Browse{10});
  bool fishing = false;
  for (const auto& [id, rect] : category_chip_rects(X, Y)) {
    const auto hint = at(page, rect.x + rect.w / 2, rect.y + rect.h / 2);
    ASSERT_TRUE(hint);
    ASSERT_EQ(hint->lines.size(), 1u);
    if (id == 14) {
      EXPECT_EQ(hint->lines[0].text, "All");
    } else if (id == FISHING) {
      EXPECT_EQ(hint->lines[0].text, "Fishing");
    }
    // Records that the chip was met at all; without it the test would pass if the chip were
    // missing from the list.
    fishing = fishing || id == FISHING;
    EXPECT_EQ(hint->lines[0].colour, palette::LIGHT_TEXT);
  }
  EXPECT_TRUE(fishing);
}

TEST_F(MarketHints, ModifyNamesTheFeeOfTheOrdersDuration) {
  const std::pair<std::uint32_t, const char*> cases[] = {{1, "1%"}, {7, "2%"}, {30, "2.5%"}, {90, "3%"}};
  for (const auto& [days, rate] : cases) {
    // The fourth argument 0 puts the end of the wait far in the past, so the row's button is
    // active; the fifth is the duration that sets the fee.
    state.my_orders = {order(protocol::OrderSide::Sell, 5, 5, 0, days)};
    const auto hint = at(page_of(market_page::Orders{1}), X + 700, Y + 174 + 15);
    ASSERT_TRUE(hint);
    ASSERT_EQ(hint->lines.size(), 3u);
    EXPECT_EQ(hint->lines[0].text, "Modify the price");
    EXPECT_EQ(hint->lines[1].text, std::string("Pays the broker fee again (") + rate + ")");
    EXPECT_EQ(hint->lines[2].text, "Then wait 5 minutes to modify again");
  }
  // The layout still counts a row the list no longer has.
  EXPECT_FALSE(at(page_of(market_page::Orders{2}), X + 700, Y + 174 + 40 + 15));
}

TEST_F(MarketHints, HistoryHintOnlyOverATradedDay) {
  show_logs_with_history({{TODAY - 1, 3, 9, 12, 30}});
  const auto page = page_of(market_page::Item{3, ChartKind::Price});
  // The chart is laid out here from the same state and rectangle, so the test can aim at the bar's
  // real place and not at fixed numbers.
  const auto [days, today] = history_days(state, game::items::logs, NOW);
  const HistoryChart chart = layout_history_chart(days, today, 30, market_chart_rect(market_frame()));
  ASSERT_EQ(chart.bars.size(), 1u);
  const auto hint = at(page, chart.bars[0].centre_x, chart.price_plot.y + 20);
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->lines.size(), 4u);
  EXPECT_FLOAT_EQ(hint->x, chart.bars[0].centre_x + 6);
  EXPECT_FLOAT_EQ(hint->y, chart.bars[0].average_y - 50);
  EXPECT_FALSE(at(page, chart.price_plot.x + 3, chart.price_plot.y + 20));  // a day without trades
  const MarketFormLayout form = layout_market_form(X, Y, 3);
  EXPECT_FALSE(at(page, form.cost_box.x + 30, form.cost_box.y + 30));  // the cost box is no control
}

TEST_F(MarketHints, DepthHintIsHeldNearThePlotTop) {
  // The page value carries no item, so the item and the chart kind are set on the session as well.
  market().shown = &game::items::logs;
  market().chart_mode = ChartKind::Orders;
  state.quote.emplace();
  state.quote->item = &game::items::logs;
  state.quote->wanted = {{90, 500}};
  state.quote->for_sale = {{110, 4}};
  const DepthChart chart = depth_chart_data(state, game::items::logs, market_chart_rect(market_frame()));
  const float px = depth_price_x(chart, 90);
  const auto hint = at(page_of(market_page::Item{3, ChartKind::Orders}), px, chart.plot.y + 5);
  ASSERT_TRUE(hint);
  EXPECT_GE(hint->y, chart.plot.y - 12);
  // The pointer is just 5 units below the plot's top, and the hint ends up exactly on its upper
  // limit.
  EXPECT_FLOAT_EQ(hint->y, chart.plot.y - 12);
}

}  // namespace
}  // namespace dm::client
