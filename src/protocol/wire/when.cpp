/*
 * Turns server times and penalty lengths into English text, using integer arithmetic without the
 * system's time zone or locale.
 */
#include "protocol/wire/when.hpp"

#include <fmt/format.h>

#include <array>
#include <string_view>

namespace dm::protocol {

namespace {

constexpr std::array<std::string_view, 12> MONTH_NAMES = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};

std::string plural(std::uint32_t n, std::string_view unit) {
  return fmt::format("{} {}{}", n, unit, n == 1 ? "" : "s");
}

}  // namespace

CivilDate civil_from_days(std::uint64_t days) {
  // Years are counted from 1 March, so a leap day falls at the year's end, in eras of 400 years or
  // 146,097 days. Day 0 gives era 4, doe 135,080, yoe 369, doy 306 and mp 10, hence 1 January
  // 1970.
  const std::uint64_t z = days + 719'468;
  const std::uint64_t era = z / 146'097;
  const std::uint64_t doe = z % 146'097;
  const std::uint64_t yoe = (doe - doe / 1'460 + doe / 36'524 - doe / 146'096) / 365;
  const std::uint64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::uint64_t mp = (5 * doy + 2) / 153;
  const auto day = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
  const auto month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
  const std::uint64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  return {year, month, day};
}

std::string format_utc_time(std::uint64_t seconds) {
  const std::uint64_t days = seconds / 86'400;
  const std::uint64_t of_day = seconds % 86'400;
  const std::uint64_t hour = of_day / 3'600;
  const std::uint64_t minute = (of_day % 3'600) / 60;
  const CivilDate date = civil_from_days(days);
  return fmt::format("{} {} {}, {:02}:{:02} UTC", date.day, MONTH_NAMES[date.month - 1], date.year, hour, minute);
}

std::string format_penalty_span(std::optional<std::uint32_t> hours) {
  if (!hours) return "life";
  const std::uint32_t h = *hours;
  // Without this case 0 would pass the week test and read "0 weeks".
  if (h == 0) return "0 hours";
  // Just these two spans read as months: 720 is "1 month", 2160 is "3 months", but 1440 stays
  // "1440 hours".
  if (h == 720 || h == 2160) return plural(h / 720, "month");
  if (h % 168 == 0) return plural(h / 168, "week");
  return plural(h, "hour");
}

}  // namespace dm::protocol
