/*
 * Lays out history charts from small lists of days and checks which days become bars, where the
 * bars lie and how the price scale is chosen. Each test hands its days, today's number, a window
 * length and the shared area to one layout call and reads the chart it returns. The tests share
 * only constants, so they can run in any order.
 */
#include "client/art/chart/history.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace dm::client {
namespace {

constexpr std::uint64_t MAX = std::numeric_limits<std::uint64_t>::max();
const shapes::Rect AREA{10, 20, 470, 242};

std::vector<std::uint64_t> kept_days(const HistoryChart& c) {
  std::vector<std::uint64_t> out;
  for (const HistoryBar& b : c.bars) out.push_back(b.day);
  return out;
}

TEST(HistoryChartTest, WindowKeepsItsDaysEndingToday) {
  const std::vector<game::HistoryDay> days = {
      {20'001, 1, 5, 5, 5}, {19'970, 1, 5, 5, 5}, {20'000, 2, 4, 6, 10}, {19'971, 1, 5, 5, 5}};
  const HistoryChart c = layout_history_chart(days, 20'000, 30, AREA);
  // A window of 30 ending on 20 000 starts at 19 971, so the day before that and the day after
  // today both drop out. The bars keep the order of the input, while the column counts from the
  // window's first day.
  EXPECT_EQ(kept_days(c), (std::vector<std::uint64_t>{20'000, 19'971}));
  EXPECT_EQ(c.bars[0].column, 29u);
  EXPECT_EQ(c.bars[1].column, 0u);
  EXPECT_EQ(c.days, 30u);
  // Only today shows in a window of 0, as in one of 1.
  EXPECT_EQ(kept_days(layout_history_chart(days, 20'000, 0, AREA)), (std::vector<std::uint64_t>{20'000}));
  EXPECT_EQ(layout_history_chart(days, 20'000, 0, AREA).days, 1u);
  // Near day 0 the window's first day stops at 0.
  EXPECT_EQ(kept_days(layout_history_chart({{{0, 1, 1, 1, 1}}}, 3, 30, AREA)), (std::vector<std::uint64_t>{0}));
}

TEST(HistoryChartTest, PlotsAndBars) {
  const HistoryChart c = layout_history_chart({{{100, 4, 10, 10, 40}, {101, 2, 2, 8, 10}}}, 101, 2, AREA);
  // ceil(58.08) = 59, which leaves 242 - 59 - 6 = 177 for the prices.
  const float volume_h = std::ceil(0.24f * 242);
  EXPECT_EQ(c.price_plot, (shapes::Rect{50, 20, 430, 242 - volume_h - 6}));
  EXPECT_EQ(c.volume_plot, (shapes::Rect{50, 20 + 242 - volume_h, 430, volume_h}));
  EXPECT_EQ(c.step, 5u);  // peak 10
  EXPECT_EQ(c.scale_top, 15u);
  ASSERT_EQ(c.bars.size(), 2u);
  const float m = 4;  // 0.28 × 215 is more than 4
  const HistoryBar& flat = c.bars[0];
  EXPECT_FLOAT_EQ(flat.centre_x, 50 + 0.5f * 215);
  // 10 of 15 is 118 of the 177 units, so the price lies at 20 + 177 - 118 = 79. The average, 40 /
  // 4, is the same price.
  const float y10 = c.price_plot.y + c.price_plot.h - 10.0f / 15 * c.price_plot.h;
  EXPECT_NEAR(flat.price_bar.y, y10 - m, 1e-3);  // equal prices: a bar 2 m tall on that price
  EXPECT_FLOAT_EQ(flat.price_bar.h, 2 * m);
  EXPECT_FLOAT_EQ(flat.price_bar.w, 2 * m);
  EXPECT_FLOAT_EQ(flat.volume_bar.h, c.volume_plot.h);  // the largest count fills the strip
  EXPECT_FLOAT_EQ(flat.volume_bar.y + flat.volume_bar.h, c.volume_plot.y + c.volume_plot.h);
  EXPECT_FLOAT_EQ(flat.volume_bar.x, 50 + 1.5f);
  EXPECT_FLOAT_EQ(flat.volume_bar.w, 215 - 3);
  EXPECT_NEAR(flat.average_y, y10, 1e-3);
  const HistoryBar& wide = c.bars[1];
  // 2 against the largest count of 4.
  EXPECT_FLOAT_EQ(wide.volume_bar.h, c.volume_plot.h / 2);
  EXPECT_GT(wide.price_bar.h, 2 * m);
}

TEST(HistoryChartTest, EmptyAndHugeDays) {
  const HistoryChart empty = layout_history_chart({}, 5, 30, AREA);
  EXPECT_TRUE(empty.bars.empty());
  EXPECT_EQ(empty.step, 1u);
  EXPECT_EQ(empty.scale_top, 1u);
  // Rounding the scale up past the largest price would wrap, so it has to stop at MAX. The second
  // day has a count and a total of 0, and its average must still come out finite.
  const std::vector<game::HistoryDay> huge = {{MAX, MAX, MAX, MAX, MAX}, {MAX - 1, 0, 0, MAX, 0}};
  for (std::uint32_t window : {0u, 1u, 90u, std::numeric_limits<std::uint32_t>::max()}) {
    const HistoryChart c = layout_history_chart(huge, MAX, window, AREA);
    EXPECT_EQ(c.scale_top, MAX);
    for (const HistoryBar& b : c.bars) {
      EXPECT_TRUE(std::isfinite(b.centre_x) && std::isfinite(b.average_y) && std::isfinite(b.price_bar.y) &&
                  std::isfinite(b.volume_bar.h));
    }
  }
}

}  // namespace
}  // namespace dm::client
