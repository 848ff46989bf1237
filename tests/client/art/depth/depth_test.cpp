/*
 * Checks how two lists of orders become a cumulative depth chart, and how that chart answers the
 * pointer and yields its drawing geometry. Most tests share the small book from sample(), built by
 * build_depth_chart; the hit, step, outline and label functions then read the finished chart, so
 * its price range and count scale decide all their results. The last test feeds in extreme and
 * crossed books to check that counts saturate and coordinates stay finite.
 */
#include "client/art/depth/depth.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace dm::client {
namespace {

constexpr std::uint64_t MAX = std::numeric_limits<std::uint64_t>::max();
const shapes::Rect AREA{0, 0, 470, 242};

// The best bid is 100 and the best offer 110, so prices from 50 to 220 are kept: all three bids
// stay and the offer at 400 falls out.
DepthChart sample() {
  const std::vector<game::BookOrder> wanted = {{100, 2}, {90, 3}, {80, 5}};
  const std::vector<game::BookOrder> for_sale = {{110, 4}, {120, 6}, {400, 9}};
  return build_depth_chart(wanted, for_sale, AREA);
}

TEST(DepthChartTest, BookIsCutToHalfTheBestBidAndTwiceTheBestOffer) {
  const DepthChart c = sample();
  EXPECT_EQ(c.best_wanted, 100u);
  EXPECT_EQ(c.best_for_sale, 110u);
  EXPECT_EQ(c.lowest, 80u);
  EXPECT_EQ(c.highest, 220u);
  // Each point holds the running total from the best price outwards: 2, 2 + 3 = 5, 5 + 5 = 10.
  EXPECT_EQ(c.wanted, (std::vector<DepthPoint>{{100, 2}, {90, 5}, {80, 10}}));
  EXPECT_EQ(c.for_sale, (std::vector<DepthPoint>{{110, 4}, {120, 10}}));
  EXPECT_EQ(c.step, 5u);
  EXPECT_EQ(c.scale_top, 15u);
  // The plot gives up 40 pixels on the left and 20 at the bottom, the latter being the price
  // strip.
  EXPECT_EQ(c.plot, (shapes::Rect{40, 0, 430, 222}));

  // The orders come unsorted and with 150 twice. They are sorted and merged, so 150 holds 1 + 2 +
  // 1 = 4, and 250 is cut as more than twice 100.
  const std::vector<game::BookOrder> only_for_sale = {{150, 2}, {100, 1}, {250, 3}, {150, 1}};
  const DepthChart s = build_depth_chart({}, only_for_sale, AREA);
  EXPECT_EQ(s.lowest, 100u);
  EXPECT_EQ(s.highest, 200u);
  EXPECT_EQ(s.for_sale, (std::vector<DepthPoint>{{100, 1}, {150, 4}}));
}

TEST(DepthChartTest, StepSpansTwoToFiveGridLines) {
  // The top is the first multiple of the step above the peak, and the step grows through 1, 2, 5
  // and 10 to keep at most five lines. Peak 24 fits step 5 with top 25, but 25 would need six
  // lines of 5, so it takes step 10 and top 30. Near MAX the next multiple would overflow, so the
  // top stops at MAX.
  const std::pair<std::uint64_t, std::pair<std::uint64_t, std::uint64_t>> cases[] = {
      {0, {1, 1}},   {4, {1, 5}},     {5, {2, 6}},     {24, {5, 25}},  {25, {10, 30}},
      {10, {5, 15}}, {MAX, {MAX, MAX}}, {MAX - 1, {5'000'000'000'000'000'000u, MAX}},
  };
  for (const auto& [peak, want] : cases) EXPECT_EQ(chart_step_and_top(peak), want) << peak;
}

TEST(DepthChartTest, HitReportsTheSideUnderThePointer) {
  const DepthChart c = sample();
  const auto at = [&](std::uint64_t price, float y = 100) { return hit_depth_chart(c, depth_price_x(c, price), y); };
  const struct {
    std::uint64_t price;
    DepthSide side;
    std::uint64_t count;
  } cases[] = {
      {105, DepthSide::Nothing, 0},  // between the best bid and the best offer
      {100, DepthSide::Wanted, 2},   // the best bid's own count
      {85, DepthSide::Wanted, 5},
      {80, DepthSide::Wanted, 10},
      {110, DepthSide::ForSale, 4},
      {200, DepthSide::ForSale, 10},
  };
  for (const auto& k : cases) {
    const DepthHit h = at(k.price);
    EXPECT_EQ(h.side, k.side) << k.price;
    if (k.side != DepthSide::Nothing) {
      EXPECT_EQ(h.price, k.price);
      EXPECT_EQ(h.count, k.count) << k.price;
      EXPECT_FLOAT_EQ(h.y, depth_count_y(c, k.count));
    }
  }
  EXPECT_EQ(at(100, 222 + 20).side, DepthSide::Wanted);  // the price strip counts
  EXPECT_EQ(at(100, 222 + 21).side, DepthSide::Nothing);
  EXPECT_EQ(hit_depth_chart(c, 39, 100).side, DepthSide::Nothing);
  // NaN compares false with everything, so it must not slip through the bounds checks as a hit.
  EXPECT_EQ(hit_depth_chart(c, NAN, NAN).side, DepthSide::Nothing);
  const DepthChart empty = build_depth_chart({}, {}, AREA);
  EXPECT_EQ(empty.lowest, 0u);
  EXPECT_EQ(empty.highest, 0u);
  // An empty book still gets a scale of 1, so that heights are never divided by zero.
  EXPECT_EQ(empty.scale_top, 1u);
  EXPECT_EQ(hit_depth_chart(empty, 100, 100).side, DepthSide::Nothing);
}

TEST(DepthChartTest, StaircasesRunToThePlotsEdges) {
  const DepthChart c = sample();
  const auto wanted = depth_step_rects(c, true);
  const auto for_sale = depth_step_rects(c, false);
  ASSERT_EQ(wanted.size(), 3u);
  ASSERT_EQ(for_sale.size(), 2u);
  EXPECT_FLOAT_EQ(wanted.back().x, c.plot.x);
  EXPECT_FLOAT_EQ(for_sale.back().x + for_sale.back().w, c.plot.x + c.plot.w);
  for (const auto& r : wanted) EXPECT_FLOAT_EQ(r.y + r.h, c.plot.y + c.plot.h);
  const auto outline = depth_outline_points(c, true);
  // One point on the base line, then two for each of the three steps.
  ASSERT_EQ(outline.size(), 7u);
  EXPECT_EQ(outline.front(), (shapes::Point{depth_price_x(c, 100), c.plot.y + c.plot.h}));
  EXPECT_EQ(outline.back(), (shapes::Point{c.plot.x, depth_count_y(c, 10)}));
  EXPECT_TRUE(depth_outline_points(build_depth_chart({}, {}, AREA), false).empty());
}

TEST(DepthChartTest, LabelsStayInsideTheArea) {
  const DepthChart c = sample();
  const DepthLabel last = depth_label_at(c, 220, DepthSide::ForSale);
  // Centred on its price the 36-pixel box would pass the right edge, so it is pushed back to 470 -
  // 36 = 434.
  EXPECT_FLOAT_EQ(last.box.x, AREA.w - 36);
  EXPECT_FLOAT_EQ(last.box.w, 36);
  EXPECT_EQ(last.align, TextAlign::Centre);
  EXPECT_FLOAT_EQ(depth_label_at(c, 150, DepthSide::ForSale).box.x, depth_price_x(c, 150) - 18);
  const DepthChart narrow = build_depth_chart({}, {}, {0, 0, 20, 40});
  // The area is narrower than the label; the left edge wins, giving 0 and not 20 - 36 = -16.
  EXPECT_FLOAT_EQ(depth_label_at(narrow, 5, DepthSide::ForSale).box.x, 0);
}

// Huge or crossed books: counts saturate and every coordinate stays finite.
TEST(DepthChartTest, SweepOfHugeBooksStaysFinite) {
  const std::vector<std::vector<game::BookOrder>> sides = {
      {}, {{7, 3}}, {{MAX, MAX}, {MAX, MAX}}, {{1, MAX}, {MAX - 1, MAX}}, {{1000, 1}}, {{10, 1}}};
  for (const auto& wanted : sides) {
    for (const auto& for_sale : sides) {
      const DepthChart c = build_depth_chart(wanted, for_sale, AREA);
      for (const auto& p : c.wanted) EXPECT_GE(p.count, wanted.empty() ? 0 : 1);
      EXPECT_GE(c.scale_top, c.step);
      // Steps of 43 go from the plot's left edge at 40 to its right edge at 470, so both ends are
      // probed.
      for (float x = 40; x <= 470; x += 43) {
        const DepthHit h = hit_depth_chart(c, x, 100);
        EXPECT_TRUE(std::isfinite(h.x) && std::isfinite(h.y));
      }
      for (bool side : {true, false}) {
        for (const auto& r : depth_step_rects(c, side)) EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.h));
      }
    }
  }
  const std::vector<game::BookOrder> huge = {{5, MAX}, {4, MAX}};
  // A wrapping sum of MAX + MAX would give MAX - 1, so this tells saturation from overflow.
  EXPECT_EQ(build_depth_chart(huge, {}, AREA).wanted.back().count, MAX);
}

}  // namespace
}  // namespace dm::client
