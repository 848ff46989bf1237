/*
 * Checks the words and numbers that the market shows for dates, chart points, averages and weekly
 * changes. The functions are called straight on their input, without a session, and the cases run
 * to the ends of the number ranges, where the results are held at a limit and do not wrap.
 */
#include "client/screen/market/format.hpp"

#include <limits>

#include <gtest/gtest.h>

#include "client/art/text.hpp"
#include "client/widgets/palette.hpp"
#include "base/numeric.hpp"

namespace dm::client {
namespace {

using base::U64_MAX;
// The largest change that can be reported. A fall is held at -CAP, one above the type's own
// minimum.
constexpr std::int64_t CAP = std::numeric_limits<std::int64_t>::max();

TEST(MarketFormat, UtcDatesOfDayNumbers) {
  // Days count from 1 January 1970. Day 59 is past 31 + 28 days and so March 1, but 59 days into
  // 2024 is still February 29. From day 2,932,896 on the text stays at December 31.
  const std::pair<std::uint64_t, const char*> cases[] = {
      {0, "Jan 1"},        {59, "Mar 1"},         {19'723, "Jan 1"},  // 2024-01-01
      {19'782, "Feb 29"},  {20'000, "Oct 4"},     {2'932'895, "Dec 30"},
      {2'932'896, "Dec 31"}, {U64_MAX, "Dec 31"},
  };
  for (const auto& [day, text] : cases) EXPECT_EQ(utc_day_text(day), text) << day;
}

TEST(MarketFormat, DepthHitLines) {
  const auto wanted = depth_hit_lines(DepthHit{120, 3'400, 0, 0, DepthSide::Wanted});
  ASSERT_EQ(wanted.size(), 2u);
  EXPECT_EQ(wanted[0].text, "3,400 wanted");
  EXPECT_EQ(wanted[0].colour, palette::LIGHT_TEXT);
  EXPECT_EQ(wanted[1].text, "at 120 coins or more");
  EXPECT_EQ(wanted[1].colour, palette::PALE_TEXT);
  const auto for_sale = depth_hit_lines(DepthHit{1, 1, 0, 0, DepthSide::ForSale});
  EXPECT_EQ(for_sale[0].text, "1 for sale");
  EXPECT_EQ(for_sale[1].text, "at 1 coin or less");
}

TEST(MarketFormat, HistoryLabelsOfOneDay) {
  // The numbers are day, units traded, lowest, highest and coins in total: 4,850 / 1,200 is about
  // 4.04, shown as 4.0.
  const auto lines = history_chart_labels({19'782, 1'200, 3, 5, 4'850});
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].text, "Feb 29");
  EXPECT_EQ(lines[1].text, "Average 4.0 coins");
  EXPECT_EQ(lines[1].colour, palette::GOLD);
  EXPECT_EQ(lines[2].text, "Lowest 3 · highest 5");
  EXPECT_EQ(lines[3].text, "1,200 traded");
  EXPECT_EQ(history_chart_labels({0, 0, 0, 0, 5})[1].text, "Average 5.0 coins");  // no trades divides by 1
  EXPECT_EQ(history_chart_labels({0, 2, 0, 0, 250'001})[1].text, "Average 125,000 coins");
  EXPECT_EQ(history_chart_labels({U64_MAX, 1, U64_MAX, U64_MAX, U64_MAX})[1].text, "Average 18,446,744,073,709,551,615 coins");
}

TEST(MarketFormat, AveragePriceText) {
  // Decimals are cut, not rounded, and large averages lose them altogether.
  EXPECT_EQ(average_price_text(12.34, 1000), "Average 12.3");
  EXPECT_EQ(average_price_text(99.99, 1000), "Average 99.9");
  EXPECT_EQ(average_price_text(1'234.5, 1000), "Average 1,234");
  // Measured from the long form itself, which therefore just fits; half a unit less brings the
  // short one.
  const float fits = text_width("Average 1,234", 13, true);
  EXPECT_EQ(average_price_text(1'234.5, fits), "Average 1,234");
  EXPECT_EQ(average_price_text(1'234.5, fits - 0.5f), "Average 1.2k");
  EXPECT_EQ(average_price_text(1e300, 1000), "Average 18,446,744,073,709,551,615");
}

TEST(MarketFormat, WeeklyPriceChange) {
  using D = game::HistoryDay;
  struct Case {
    const char* name;
    std::vector<D> days;
    std::uint64_t today;
    std::optional<std::int64_t> want;
  };
  // Changes are in tenths of a coin: 1,050 / 10 less 1,000 / 10 is 5 coins, so 50. With today at
  // 100 the previous week is days 87 to 93, which is why day 86 counts for nothing. In the early
  // days case this week averages 60 / 4 = 15 and the previous one 20 / 2 = 10. Equal averages give
  // no value, not 0.
  const Case cases[] = {
      {"five coins up", {{100, 10, 0, 0, 1'050}, {93, 10, 0, 0, 1'000}}, 100, 50},
      {"truncated towards zero", {{100, 3, 0, 0, 10}, {87, 3, 0, 0, 11}}, 100, -3},
      {"no previous trades", {{100, 3, 0, 0, 10}, {86, 3, 0, 0, 11}}, 100, std::nullopt},
      {"no change", {{95, 2, 0, 0, 10}, {90, 4, 0, 0, 20}}, 100, std::nullopt},
      // Both bounds of the previous week stop at 0: day 0 is in both weeks.
      {"early days", {{0, 2, 0, 0, 20}, {3, 2, 0, 0, 40}}, 3, 50},
      // Products past 128 bits are taken in doubles; either way the magnitude is capped.
      {"huge weeks", {{10, U64_MAX, 0, 0, U64_MAX}, {10, U64_MAX, 0, 0, U64_MAX}, {3, 1, 0, 0, U64_MAX}}, 10, -CAP},
      {"huge rise", {{10, 1, 0, 0, U64_MAX}, {3, 1, 0, 0, 0}}, 10, CAP},
  };
  for (const Case& c : cases) EXPECT_EQ(weekly_price_change(c.days, c.today), c.want) << c.name;
}

}  // namespace
}  // namespace dm::client
