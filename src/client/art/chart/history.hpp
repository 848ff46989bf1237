#pragma once
// The price-history chart of one item: a bar a traded day from its lowest
// to its highest price, a point at its average, and its volume below, over
// a window of days ending today. Laid out from plain days each frame.
#include <cstdint>
#include <span>
#include <vector>

#include "game/market/history.hpp"
#include "shapes/list.hpp"

namespace dm::client {

struct HistoryBar {
  shapes::Rect price_bar;
  shapes::Rect volume_bar;
  std::uint64_t day = 0;
  std::uint64_t count = 0;
  std::uint64_t lowest = 0;
  std::uint64_t highest = 0;
  std::uint64_t total = 0;
  std::uint64_t column = 0;  // day − the window's first day
  float centre_x = 0;
  float average_y = 0;
};

struct HistoryChart {
  std::vector<HistoryBar> bars;  // in the order of the input days
  shapes::Rect area;
  shapes::Rect price_plot;
  shapes::Rect volume_plot;
  std::uint64_t days = 1;  // in the window
  std::uint64_t scale_top = 1;
  std::uint64_t step = 1;
};

// A window of 0 days counts as 1.
HistoryChart layout_history_chart(std::span<const game::HistoryDay> days, std::uint64_t today, std::uint32_t window,
                                  const shapes::Rect& area);

}  // namespace dm::client
