#pragma once
// The depth chart of one item's order book: for every price, how much is
// wanted at it or higher (left) and how much is for sale at it or lower
// (right). Built from plain book lines each frame; nothing is kept.
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "client/art/text.hpp"
#include "game/market/order_book.hpp"
#include "shapes/list.hpp"

namespace dm::client {

struct DepthPoint {
  std::uint64_t price = 0;
  std::uint64_t count = 0;  // the running sum towards this price
  friend bool operator==(const DepthPoint&, const DepthPoint&) = default;
};

struct DepthChart {
  std::optional<std::uint64_t> best_wanted;
  std::optional<std::uint64_t> best_for_sale;
  std::vector<DepthPoint> wanted;    // highest price first
  std::vector<DepthPoint> for_sale;  // lowest price first
  shapes::Rect area;
  shapes::Rect plot;  // less the count labels' strip on the left and the prices' below
  std::uint64_t lowest = 0;
  std::uint64_t highest = 0;
  std::uint64_t scale_top = 1;
  std::uint64_t step = 1;
};

// Which side of the book a point of the chart stands for.
enum class DepthSide : std::uint8_t { ForSale = 0, Wanted = 1, Nothing = 2 };

struct DepthHit {
  std::uint64_t price = 0;
  std::uint64_t count = 0;
  float x = 0;
  float y = 0;
  DepthSide side = DepthSide::Nothing;
};

struct DepthLabel {
  shapes::Rect box;
  std::uint64_t price = 0;
  DepthSide side = DepthSide::ForSale;
  TextAlign align = TextAlign::Centre;
};

// The grid's step and the scale's top for a peak value: the peak spans two
// to five steps of 1, 2 or 5 times a power of ten; the top is the first
// multiple of the step above the peak. Saturates.
std::pair<std::uint64_t, std::uint64_t> chart_step_and_top(std::uint64_t peak);

DepthChart build_depth_chart(std::span<const game::BookOrder> wanted, std::span<const game::BookOrder> for_sale,
                             const shapes::Rect& area);

// The x of a price's column centre and the y of a count.
float depth_price_x(const DepthChart& chart, std::uint64_t price);
float depth_count_y(const DepthChart& chart, std::uint64_t count);

DepthHit hit_depth_chart(const DepthChart& chart, float px, float py);

// One rectangle a point of that side, the last reaching the plot's edge.
std::vector<shapes::Rect> depth_step_rects(const DepthChart& chart, bool wanted);
std::vector<shapes::Point> depth_outline_points(const DepthChart& chart, bool wanted);

// A 36-unit price label under the plot, kept within the area.
DepthLabel depth_label_at(const DepthChart& chart, std::uint64_t price, DepthSide side);

}  // namespace dm::client
