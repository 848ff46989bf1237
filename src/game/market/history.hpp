#pragma once
// One day of an item's trading, as the session keeps it and the charts read it.
#include <cstdint>

namespace dm::game {

struct HistoryDay {
  std::uint64_t day = 0;  // days since 1970-01-01, UTC
  std::uint64_t count = 0;
  std::uint64_t lowest = 0;
  std::uint64_t highest = 0;
  std::uint64_t total = 0;  // coins paid in all that day
  friend bool operator==(const HistoryDay&, const HistoryDay&) = default;
};

}  // namespace dm::game
