#pragma once
// Transaction times in the player's own time zone: "Today 14:05",
// "Yesterday 23:59" or "Mar 5 09:12", with English month names whatever the
// locale.
#include <array>
#include <cstdint>
#include <string>

namespace dm::client {

// The months as the market's date texts write them.
inline constexpr std::array<const char*, 12> MONTHS = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A moment as the local calendar has it.
struct LocalMoment {
  std::int64_t day = 0;  // the local date as days since 1970-01-01
  std::uint8_t month = 1;  // 1..12
  std::uint8_t day_of_month = 1;
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  friend bool operator==(const LocalMoment&, const LocalMoment&) = default;
};

// The moment in the system's time zone, or in UTC when the zone cannot be
// applied; seconds past the last second of the year 9999 count as it.
LocalMoment local_moment(std::uint64_t seconds);

// The moment against today's: "Today {}", "Yesterday {}", else "{} {}" with
// the month and day; the time as "HH:MM".
std::string when_text(const LocalMoment& when, const LocalMoment& today);

}  // namespace dm::client
