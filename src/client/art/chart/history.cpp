/*
 * Turns a span of daily trade records into the geometry of a two-part chart, prices above and
 * volumes below, without drawing it. A first pass over the days in the window finds the highest
 * price and largest count, which set both scales; a second pass places one bar per kept record, in
 * input order.
 */
#include "client/art/chart/history.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "client/art/depth/depth.hpp"

namespace dm::client {

HistoryChart layout_history_chart(std::span<const game::HistoryDay> days, std::uint64_t today, std::uint32_t window,
                                  const shapes::Rect& area) {
  HistoryChart chart;
  chart.area = area;
  // The volume strip is rounded up and the prices get the rest less a gap of 6: a height of 110
  // gives 27 and 77.
  const float volume_h = std::ceil(0.24f * area.h);
  const float price_h = area.h - volume_h - 6;
  chart.price_plot = {area.x + 40, area.y, area.w - 40, price_h};
  chart.volume_plot = {area.x + 40, area.y + price_h + 6, area.w - 40, volume_h};
  chart.days = std::max<std::uint32_t>(window, 1);
  // Both ends count, so today 10 with 7 days starts at day 4; the test keeps the unsigned
  // subtraction from wrapping early on.
  const std::uint64_t first = today >= chart.days - 1 ? today - (chart.days - 1) : 0;
  const auto kept = [&](const game::HistoryDay& d) { return first <= d.day && d.day <= today; };

  std::uint64_t peak = 0;
  // Starts at 1 so that the volume division below never divides by zero.
  std::uint64_t largest_count = 1;
  for (const game::HistoryDay& d : days) {
    if (!kept(d)) continue;
    peak = std::max(peak, d.highest);
    largest_count = std::max(largest_count, d.count);
  }
  std::tie(chart.step, chart.scale_top) = chart_step_and_top(peak);

  const shapes::Rect& plot = chart.price_plot;
  const double column_w = static_cast<double>(plot.w) / static_cast<double>(chart.days);
  const float m = std::min(static_cast<float>(0.28 * column_w), 4.0f);
  const float bottom = plot.y + plot.h;
  const auto y_of = [&](double price) {
    return static_cast<float>(bottom - price / static_cast<double>(chart.scale_top) * plot.h);
  };
  const float volume_bottom = chart.volume_plot.y + chart.volume_plot.h;
  for (const game::HistoryDay& d : days) {
    if (!kept(d)) continue;
    HistoryBar bar{{}, {}, d.day, d.count, d.lowest, d.highest, d.total, d.day - first, 0, 0};
    const double k = static_cast<double>(bar.column);
    bar.centre_x = static_cast<float>(plot.x + (k + 0.5) * column_w);
    const float y_low = y_of(static_cast<double>(d.lowest));
    const float y_high = y_of(static_cast<double>(d.highest));
    // A price range shorter than the bar is wide becomes a square about its middle, so a day with
    // a single price still shows.
    if (y_low - y_high < 2 * m) {
      bar.price_bar = {bar.centre_x - m, (y_low + y_high) / 2 - m, 2 * m, 2 * m};
    } else {
      bar.price_bar = {bar.centre_x - m, y_high, 2 * m, y_low - y_high};
    }
    const float volume = static_cast<float>(static_cast<double>(d.count) / static_cast<double>(largest_count) *
                                            chart.volume_plot.h);
    const float width = std::max(static_cast<float>(column_w) - 3, 1.0f);
    bar.volume_bar = {static_cast<float>(plot.x + k * column_w + 1.5), volume_bottom - volume, width, volume};
    bar.average_y = y_of(static_cast<double>(d.total) / static_cast<double>(std::max<std::uint64_t>(d.count, 1)));
    chart.bars.push_back(bar);
  }
  return chart;
}

}  // namespace dm::client
