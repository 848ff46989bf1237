#pragma once
// Texts of server times: a point in time in UTC and the length of a ban or
// mute; and the calendar date of a day count, the one every date text uses.
#include <cstdint>
#include <optional>
#include <string>

namespace dm::protocol {

// A date of the proleptic Gregorian calendar.
struct CivilDate {
  std::uint64_t year = 1970;
  unsigned month = 1;  // 1..12
  unsigned day = 1;    // 1..31
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// The date of a day count from 1970-01-01, in unsigned integers only, so that
// no day of a u64 of seconds (up to 2^64 / 86,400) can overflow or fail.
[[nodiscard]] CivilDate civil_from_days(std::uint64_t days);

// "{day} {Month} {year}, {hh}:{mm} UTC" for seconds since 1970-01-01 00:00 UTC.
// Any u64 is a valid input; seconds are dropped, not rounded.
[[nodiscard]] std::string format_utc_time(std::uint64_t seconds);

// "life", "0 hours", "{n} month(s)", "{n} week(s)" or "{n} hour(s)".
[[nodiscard]] std::string format_penalty_span(std::optional<std::uint32_t> hours);

}  // namespace dm::protocol
