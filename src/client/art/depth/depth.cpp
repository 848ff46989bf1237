/*
 * Turns wanted and for-sale orders into running sums over price, and answers questions about the
 * result. build_depth_chart comes first: it fixes the price window, the points of each side and
 * the count scale, which the other chart functions read. Rectangles, outline, labels and pointer
 * hits share depth_price_x for their horizontal place, so they line up. Sums saturate, so huge
 * orders do not wrap round to small ones.
 */
#include "client/art/depth/depth.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <limits>
#include <map>

#include "base/numeric.hpp"

namespace dm::client {

namespace {

constexpr std::uint64_t MAX = std::numeric_limits<std::uint64_t>::max();

// The window is inclusive, hence the + 1, which would wrap to 0 on the full range. An inverted
// window also gives the maximum: best wanted 1000 against best for sale 100 can leave lowest at
// 500 and highest at 200.
std::uint64_t columns_of(const DepthChart& chart) {
  if (chart.highest < chart.lowest || chart.highest - chart.lowest == MAX) return MAX;
  return chart.highest - chart.lowest + 1;
}

double column_width(const DepthChart& chart) {
  return static_cast<double>(chart.plot.w) / static_cast<double>(columns_of(chart));
}

float plot_bottom(const DepthChart& chart) { return chart.plot.y + chart.plot.h; }

// The x where one side's staircase runs on to after point i.
float next_x(const DepthChart& chart, std::span<const DepthPoint> points, std::size_t i, bool wanted) {
  if (i + 1 < points.size()) return depth_price_x(chart, points[i + 1].price);
  return wanted ? chart.plot.x : chart.plot.x + chart.plot.w;
}

}  // namespace

// Tries 1, 2 and 5 times each power of ten. A peak of 37 fails at v = 1, passes 37 < 50 at v = 10,
// and gives step 10 and top 40. A peak of 0 gives step 1 and top 1, so depth_count_y never divides
// by 0.
std::pair<std::uint64_t, std::uint64_t> chart_step_and_top(std::uint64_t peak) {
  std::uint64_t step = MAX;
  // Ends at the largest power of ten: past it every product saturates and
  // the peak could never fall below one.
  for (std::uint64_t v = 1;; v *= 10) {
    if (peak < base::saturating_mul<std::uint64_t>(5, v)) {
      step = v;
      break;
    }
    if (peak < base::saturating_mul<std::uint64_t>(10, v)) {
      step = base::saturating_mul<std::uint64_t>(2, v);
      break;
    }
    if (peak < base::saturating_mul<std::uint64_t>(25, v)) {
      step = base::saturating_mul<std::uint64_t>(5, v);
      break;
    }
    if (v > MAX / 10) break;
  }
  return {step, base::saturating_mul(step, base::saturating_add<std::uint64_t>(peak / step, 1))};
}

DepthChart build_depth_chart(std::span<const game::BookOrder> wanted, std::span<const game::BookOrder> for_sale,
                             const shapes::Rect& area) {
  DepthChart chart;
  chart.area = area;
  chart.plot = {area.x + 40, area.y, area.w - 40, area.h - 20};
  std::optional<std::uint64_t> low_all;
  std::optional<std::uint64_t> high_all;
  const auto note = [&](std::uint64_t p) {
    low_all = low_all ? std::min(*low_all, p) : p;
    high_all = high_all ? std::max(*high_all, p) : p;
  };
  for (const game::BookOrder& l : wanted) {
    chart.best_wanted = chart.best_wanted ? std::max(*chart.best_wanted, l.price) : l.price;
    note(l.price);
  }
  for (const game::BookOrder& l : for_sale) {
    chart.best_for_sale = chart.best_for_sale ? std::min(*chart.best_for_sale, l.price) : l.price;
    note(l.price);
  }
  if (low_all) {
    // Limits the window to half the best wanted and twice the best for sale, one side standing in
    // when the other is empty. Wanted at 10 and 100 with sales at 110 and 500 gives 50 to 220,
    // leaving out the 10 and the 500.
    const std::uint64_t anchor_low = chart.best_wanted.value_or(chart.best_for_sale.value_or(0));
    const std::uint64_t anchor_high = chart.best_for_sale.value_or(chart.best_wanted.value_or(0));
    chart.lowest = std::max({*low_all, anchor_low / 2, std::uint64_t{1}});
    chart.highest = std::min(*high_all, base::saturating_mul<std::uint64_t>(anchor_high, 2));
  }

  // Merges orders of one price and sorts them. Walking it backwards gives wanted points from the
  // highest price down: 5 at 100 and 4 at 90 become (100, 5) and (90, 9).
  std::map<std::uint64_t, std::uint64_t> at_price;
  for (const game::BookOrder& l : wanted) {
    if (l.price >= chart.lowest) at_price[l.price] = base::saturating_add(at_price[l.price], l.quantity);
  }
  std::uint64_t sum = 0;
  for (auto it = at_price.rbegin(); it != at_price.rend(); ++it) {
    sum = base::saturating_add(sum, it->second);
    chart.wanted.push_back({it->first, sum});
  }
  at_price.clear();
  for (const game::BookOrder& l : for_sale) {
    if (l.price <= chart.highest) at_price[l.price] = base::saturating_add(at_price[l.price], l.quantity);
  }
  sum = 0;
  for (const auto& [price, count] : at_price) {
    sum = base::saturating_add(sum, count);
    chart.for_sale.push_back({price, sum});
  }

  // Running sums never fall, so the last point of each side holds its largest count.
  const std::uint64_t peak = std::max(chart.wanted.empty() ? 0 : chart.wanted.back().count,
                                      chart.for_sale.empty() ? 0 : chart.for_sale.back().count);
  std::tie(chart.step, chart.scale_top) = chart_step_and_top(peak);
  return chart;
}

float depth_price_x(const DepthChart& chart, std::uint64_t price) {
  const double from_lowest = static_cast<double>(base::saturating_sub(price, chart.lowest));
  return static_cast<float>(chart.plot.x + (from_lowest + 0.5) * column_width(chart));
}

float depth_count_y(const DepthChart& chart, std::uint64_t count) {
  const double share = static_cast<double>(count) / static_cast<double>(chart.scale_top);
  return static_cast<float>(plot_bottom(chart) - share * chart.plot.h);
}

DepthHit hit_depth_chart(const DepthChart& chart, float px, float py) {
  DepthHit out;
  const shapes::Rect& p = chart.plot;
  const bool over = p.x <= px && px <= p.x + p.w && p.y <= py && py <= p.y + p.h + 20;
  if (!over || (chart.wanted.empty() && chart.for_sale.empty())) return out;
  const auto from_lowest = base::saturate_cast<std::uint64_t>((static_cast<double>(px) - p.x) / column_width(chart));
  out.price = std::min(base::saturating_add(chart.lowest, from_lowest), chart.highest);
  // Wanted is tested first and so wins where both sides cover a price. Sums grow from point to
  // point, so the last match gives the count: with (100, 5) and (90, 9) a price of 95 gives 5.
  if (chart.best_wanted && out.price <= *chart.best_wanted) {
    out.side = DepthSide::Wanted;
    for (const DepthPoint& point : chart.wanted) {
      if (point.price >= out.price) out.count = point.count;
    }
  } else if (chart.best_for_sale && out.price >= *chart.best_for_sale) {
    out.side = DepthSide::ForSale;
    for (const DepthPoint& point : chart.for_sale) {
      if (point.price <= out.price) out.count = point.count;
    }
  } else {
    out.side = DepthSide::Nothing;
  }
  out.x = depth_price_x(chart, out.price);
  out.y = depth_count_y(chart, out.count);
  return out;
}

std::vector<shapes::Rect> depth_step_rects(const DepthChart& chart, bool wanted) {
  const std::span<const DepthPoint> points = wanted ? chart.wanted : chart.for_sale;
  std::vector<shapes::Rect> out;
  out.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const float x = depth_price_x(chart, points[i].price);
    const float to = next_x(chart, points, i, wanted);
    const float y = depth_count_y(chart, points[i].count);
    // Wanted steps run leftwards, so min and abs are needed for a true left edge and a positive
    // width.
    out.push_back({std::min(x, to), y, std::abs(to - x), plot_bottom(chart) - y});
  }
  return out;
}

std::vector<shapes::Point> depth_outline_points(const DepthChart& chart, bool wanted) {
  const std::span<const DepthPoint> points = wanted ? chart.wanted : chart.for_sale;
  std::vector<shapes::Point> out;
  if (points.empty()) return out;
  out.reserve(2 * points.size() + 1);
  // Rises from the plot's bottom at the best price, then adds two points per price; the line stays
  // open at the far end.
  out.push_back({depth_price_x(chart, points[0].price), plot_bottom(chart)});
  for (std::size_t i = 0; i < points.size(); ++i) {
    const float y = depth_count_y(chart, points[i].count);
    out.push_back({depth_price_x(chart, points[i].price), y});
    out.push_back({next_x(chart, points, i, wanted), y});
  }
  return out;
}

DepthLabel depth_label_at(const DepthChart& chart, std::uint64_t price, DepthSide side) {
  // The label is 36 wide, so this is the furthest left edge that still fits. In an area 30 wide
  // from x = 0 it is -6, and the left limit, applied last, wins with 0.
  const float right = chart.area.x + chart.area.w - 36;
  // Not std::clamp: a box narrower than a label must not break its bounds.
  const float x = std::max(chart.area.x, std::min(depth_price_x(chart, price) - 18, right));
  return DepthLabel{measure_text_line(x, plot_bottom(chart) + 15, 36, 11, false), price, side, TextAlign::Centre};
}

}  // namespace dm::client
