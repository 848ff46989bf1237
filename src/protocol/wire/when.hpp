#pragma once
// Texts of server times: a point in time in UTC and the length of a ban or mute.
#include <cstdint>
#include <optional>
#include <string>

namespace dm::protocol {

// "{day} {Month} {year}, {hh}:{mm} UTC" for seconds since 1970-01-01 00:00 UTC.
// Any u64 is a valid input; seconds are dropped, not rounded.
[[nodiscard]] std::string format_utc_time(std::uint64_t seconds);

// "life", "0 hours", "{n} month(s)", "{n} week(s)" or "{n} hour(s)".
[[nodiscard]] std::string format_penalty_span(std::optional<std::uint32_t> hours);

}  // namespace dm::protocol
