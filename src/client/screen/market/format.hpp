#pragma once
// The texts around the market's charts: tooltip lines of a depth column and
// of a traded day, the "Average" label, the week-on-week change and the
// UTC dates of day numbers.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "client/art/depth/depth.hpp"
#include "client/widgets/tooltip.hpp"
#include "game/market/history.hpp"

namespace dm::client {

// "Mar 5": the abbreviated English month and the day of the month, in UTC,
// of a day number since 1970-01-01; from 9999-12-31 on, that date.
std::string utc_day_text(std::uint64_t day);

// Two lines for a hit on one side: how much and at what price or better.
std::vector<TooltipLine> depth_hit_lines(const DepthHit& hit);

// Four lines: the date, the average, the range and the count traded.
std::vector<TooltipLine> history_chart_labels(const game::HistoryDay& day);

// "Average 12.3", "Average 1,234", or the compact form where the full one
// is wider than the width at size 13 bold.
std::string average_price_text(double average, float width);

// The change of the average price between the previous week and the recent
// one, in tenths of a coin, truncated towards zero; none when either week
// has no trades or nothing changed.
std::optional<std::int64_t> weekly_price_change(std::span<const game::HistoryDay> days, std::uint64_t today);

}  // namespace dm::client
