/*
 * Turns market figures into short texts and tooltip lines, and works out how far an item's average
 * price moved from one week to the next. The day tooltip and the average label share one rounding
 * rule, so the same average reads alike in both unless the label has to go compact. The weekly
 * change sums the days into two windows and compares their averages by cross-multiplying in
 * 128-bit integers, with doubles for sums too large for that.
 */
#include "client/screen/market/format.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "base/numeric.hpp"
#include "client/text/amount.hpp"
#include "client/art/text.hpp"
#include "client/screen/market/when.hpp"
#include "client/widgets/palette.hpp"
#include "protocol/wire/when.hpp"

namespace dm::client {

namespace {

using u128 = unsigned __int128;
constexpr std::uint64_t LAST_DAY = 2'932'896;  // 9999-12-31

// Below 100 with one decimal, truncated; from 100 on the whole coins.
std::string average_figure(double average) {
  // Flooring first keeps the format from rounding up: 99.97 gives 99.9, where the format alone
  // would print 100.0.
  if (average < 100) return fmt::format("{:.1f}", std::floor(average * 10) / 10);
  return format_thousands(base::saturate_cast<std::uint64_t>(average));
}

struct Week {
  u128 count = 0;
  u128 total = 0;
};

// Both ends are included, the days may come in any order, and a day absent from the history adds
// nothing.
Week week_of(std::span<const game::HistoryDay> days, std::uint64_t from, std::uint64_t to) {
  Week w;
  for (const game::HistoryDay& d : days) {
    if (from <= d.day && d.day <= to) {
      w.count += d.count;
      w.total += d.total;
    }
  }
  return w;
}

double as_double(u128 v) { return static_cast<double>(v); }

}  // namespace

std::string utc_day_text(std::uint64_t day) {
  // The clamp bounds the day before the conversion; months count from 1 and the table from 0.
  const protocol::CivilDate date = protocol::civil_from_days(std::min(day, LAST_DAY));
  return fmt::format("{} {}", MONTHS[date.month - 1], date.day);
}

std::vector<TooltipLine> depth_hit_lines(const DepthHit& hit) {
  const bool wanted = hit.side == DepthSide::Wanted;
  return {
      {fmt::format("{} {}", format_thousands(hit.count), wanted ? "wanted" : "for sale"), palette::LIGHT_TEXT},
      {fmt::format("at {} or {}", coins_text(hit.price), wanted ? "more" : "less"), palette::PALE_TEXT},
  };
}

std::vector<TooltipLine> history_chart_labels(const game::HistoryDay& day) {
  // A day without trades is divided by one instead of zero.
  const double average =
      static_cast<double>(day.total) / static_cast<double>(std::max<std::uint64_t>(day.count, 1));
  return {
      {utc_day_text(day.day), palette::LIGHT_TEXT},
      {fmt::format("Average {} coins", average_figure(average)), palette::GOLD},
      {fmt::format("Lowest {} · highest {}", format_thousands(day.lowest), format_thousands(day.highest)),
       palette::PALE_TEXT},
      {fmt::format("{} traded", format_thousands(day.count)), palette::PALE_TEXT},
  };
}

std::string average_price_text(double average, float width) {
  std::string text = fmt::format("Average {}", average_figure(average));
  if (text_width(text, 13, true) > width) {
    text = fmt::format("Average {}", format_compact_amount(base::saturate_cast<std::uint64_t>(average)).text);
  }
  return text;
}

std::optional<std::int64_t> weekly_price_change(std::span<const game::HistoryDay> days, std::uint64_t today) {
  // With today at 20, the recent week is days 14 to 20 and the previous one days 7 to 13.
  const Week recent = week_of(days, base::saturating_sub<std::uint64_t>(today, 6), today);
  const Week previous =
      week_of(days, base::saturating_sub<std::uint64_t>(today, 13), base::saturating_sub<std::uint64_t>(today, 7));
  if (recent.count == 0 || previous.count == 0) return std::nullopt;

  constexpr std::int64_t CAP = std::numeric_limits<std::int64_t>::max();
  // Exactly in 128 bits where every product fits, else in doubles.
  constexpr u128 WIDEST = ~u128{0};
  u128 a = 0, b = 0, divisor = 0;
  // The tenfold products below are formed before the overflow builtin sees them, so they need this
  // check of their own.
  bool exact = recent.total <= WIDEST / 10 && previous.total <= WIDEST / 10;
  exact = exact && !__builtin_mul_overflow(recent.total * 10, previous.count, &a);
  exact = exact && !__builtin_mul_overflow(previous.total * 10, recent.count, &b);
  exact = exact && !__builtin_mul_overflow(recent.count, previous.count, &divisor);
  std::int64_t change = 0;
  if (exact) {
    // The smaller product is taken from the larger because unsigned values cannot go below zero,
    // and the sign returns afterwards. Totals of 250 and 240 over 10 trades each give a = 25000, b
    // = 24000 and divisor 100, so the change is 10 tenths, one coin.
    const u128 magnitude = (a >= b ? a - b : b - a) / divisor;
    const auto capped = static_cast<std::int64_t>(std::min<u128>(magnitude, static_cast<u128>(CAP)));
    change = a >= b ? capped : -capped;
  } else {
    const double value = (10.0 * as_double(recent.total) * as_double(previous.count) -
                          10.0 * as_double(previous.total) * as_double(recent.count)) /
                         (as_double(recent.count) * as_double(previous.count));
    change = std::clamp(base::saturate_cast<std::int64_t>(std::trunc(value)), -CAP, CAP);
  }
  if (change == 0) return std::nullopt;
  return change;
}

}  // namespace dm::client
