#pragma once
// The short texts of item and coin counts, typed amounts, and the small word
// helpers the panels share. Pure functions; results are the caller's.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dm::client {

struct CompactAmount {
  std::string text;
  // 0 below a thousand, 1 thousands, 2 millions, 3 billions and above.
  std::uint8_t tier = 0;
  friend bool operator==(const CompactAmount&, const CompactAmount&) = default;
};

// "999", "1.5k", "15k", "2.5M", "18Qi": one truncated decimal below ten of a unit.
CompactAmount format_compact_amount(std::uint64_t count);

// Decimal digits with a comma before each group of three: "1,234,567".
std::string format_thousands(std::uint64_t value);

// "1 coin", else "{} coins" with thousands separators.
std::string coins_text(std::uint64_t count);

// A step button's label: "All", "+10", or "−10" with U+2212.
std::string signed_change_text(std::optional<std::int64_t> step);

// What the player typed ("250", "25k", "1.5m", "1,000"), never 0; none for
// anything else. Saturates at the largest u64.
std::optional<std::uint64_t> parse_amount(std::string_view text);

// The amount fields' filter: '0' to '9', ',', '.', and k, m, b in either case.
bool amount_char_ok(char32_t c);

// The text with its first character in its full upper-case form.
std::string capitalize_first(std::string_view text);
// Joins the upper-case form of a first character and the rest of a text.
std::string collect_capitalized(std::u32string_view first, std::string_view rest);

// The English plural: "boots", "berries", "keys".
std::string plural_noun(std::string_view noun);

// Whether the haystack holds the needle, both in full lower case; an empty
// needle always matches.
bool contains_ignoring_case(std::string_view needle, std::string_view haystack);

}  // namespace dm::client
