#pragma once
// Stand-ins for the amount texts and the capital first letter, until the
// amount library (full Unicode case mapping) replaces this file.
#include <cstdint>
#include <string>
#include <string_view>

namespace dm::client {

// 1,234,567: decimal digits, a comma between each group of three.
[[nodiscard]] std::string format_thousands(std::uint64_t amount);

// "1 coin", else "{} coins" with the amount's thousands separated.
[[nodiscard]] std::string coins_text(std::uint64_t amount);

// The text with its first character in upper case (ASCII only here).
[[nodiscard]] std::string capitalize_first(std::string_view text);

}  // namespace dm::client
