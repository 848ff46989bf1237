/*
 * Turns a count of seconds since 1970 into a calendar moment and renders that moment as a short
 * text relative to today. local_moment asks the system for the local date and falls back to plain
 * integer arithmetic in UTC, and both paths fill the same LocalMoment. when_text then compares
 * only the day numbers of two such moments, so both should come from local_moment for "Today" and
 * "Yesterday" to follow local midnight.
 */
#include "client/screen/market/when.hpp"

#include <algorithm>
#include <array>
#include <ctime>

#include <fmt/format.h>

namespace dm::client {

namespace {

constexpr std::uint64_t LAST_SECOND = 253'402'300'799;  // 9999-12-31 23:59:59 UTC
constexpr std::array<const char*, 12> WHEN_MONTHS = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A civil date to days since 1970-01-01 (proleptic Gregorian), so that the
// day before a date is found across month and year ends.
std::int64_t days_from_civil(std::int64_t y, std::int64_t m, std::int64_t d) {
  // January and February count as months of the previous year, which puts the leap day at the end
  // of the counted year.
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Months run from March as 0. For 1970-01-01 the year becomes 1969, doy is 306 and doe is
  // 135080, and with era 4 the sum less 719468 is 0.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146'097 + doe - 719'468;
}

LocalMoment utc_moment(std::uint64_t seconds) {
  const std::uint64_t days = seconds / 86'400;
  const std::uint64_t in_day = seconds % 86'400;
  const std::uint64_t z = days + 719'468;
  const std::uint64_t era = z / 146'097;
  const std::uint64_t doe = z - era * 146'097;
  // The corrections take out the leap days before dividing by 365, so that the last day of a leap
  // year does not spill into the next one.
  const std::uint64_t yoe = (doe - doe / 1'460 + doe / 36'524 - doe / 146'096) / 365;
  const std::uint64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::uint64_t mp = (5 * doy + 2) / 153;
  const std::uint64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::uint64_t month = mp < 10 ? mp + 3 : mp - 9;
  return LocalMoment{static_cast<std::int64_t>(days), static_cast<std::uint8_t>(month), static_cast<std::uint8_t>(d),
                     static_cast<std::uint8_t>(in_day / 3'600), static_cast<std::uint8_t>(in_day / 60 % 60)};
}

}  // namespace

LocalMoment local_moment(std::uint64_t seconds) {
  // Clamping comes before the cast, so a huge count cannot turn into a negative time.
  const std::uint64_t clamped = std::min(seconds, LAST_SECOND);
  const std::time_t t = static_cast<std::time_t>(clamped);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr || local.tm_mon < 0 || local.tm_mon > 11) return utc_moment(clamped);
  // The day number is built from the local date and not from seconds / 86400, which would change
  // at UTC midnight.
  return LocalMoment{days_from_civil(std::int64_t{local.tm_year} + 1900, local.tm_mon + 1, local.tm_mday),
                     static_cast<std::uint8_t>(local.tm_mon + 1), static_cast<std::uint8_t>(local.tm_mday),
                     static_cast<std::uint8_t>(local.tm_hour), static_cast<std::uint8_t>(local.tm_min)};
}

std::string when_text(const LocalMoment& when, const LocalMoment& today) {
  const std::string time = fmt::format("{:02}:{:02}", when.hour, when.minute);
  if (when.day == today.day) return fmt::format("Today {}", time);
  if (when.day == today.day - 1) return fmt::format("Yesterday {}", time);
  // The clamp precedes the subtraction because a month of 0 would otherwise wrap to a huge index.
  const std::size_t month = std::clamp<std::size_t>(when.month, 1, 12) - 1;
  return fmt::format("{} {} {}", WHEN_MONTHS[month], when.day_of_month, time);
}

}  // namespace dm::client
