/*
 * Turns counts into the short texts the panels show, reads typed amounts back, and inflects small
 * words. Amounts stay integers throughout, with no floating point: the compact form cuts digits
 * off, and the parser scales the whole and fractional digits apart before adding them. Typed
 * characters pass amount_char_ok one by one; parse_amount then judges the text as a whole. The
 * only shared data is the constant unit table.
 */
#include "client/text/amount.hpp"

#include <array>

#include <fmt/format.h>

#include "base/numeric.hpp"
#include "base/utf8.hpp"
#include "client/text/case_mapping.hpp"

namespace dm::client {

namespace {

// The search takes the first row whose divisor fits, so the rows must run from largest to
// smallest: with "k" first, 2,500,000 would read "2500k".
struct Unit {
  std::string_view suffix;
  std::uint64_t divisor;
  std::uint8_t tier;
};

// Largest first.
constexpr std::array<Unit, 6> UNITS{{
    {"Qi", 1'000'000'000'000'000'000ULL, 3},
    {"Qa", 1'000'000'000'000'000ULL, 3},
    {"T", 1'000'000'000'000ULL, 3},
    {"B", 1'000'000'000ULL, 3},
    {"M", 1'000'000ULL, 2},
    {"k", 1'000ULL, 1},
}};

}  // namespace

CompactAmount format_compact_amount(std::uint64_t count) {
  // No row fits a count below 1000, so it leaves here; for the rest the search is sure to find
  // one.
  if (count < 1000) return {fmt::format("{}", count), 0};
  const Unit* unit = &UNITS.back();
  for (const Unit& u : UNITS) {
    if (u.divisor <= count) {
      unit = &u;
      break;
    }
  }
  const std::uint64_t whole = count / unit->divisor;
  // The first decimal, cut and not rounded: 1,990 gives 19900 / 1000 = 19, and 19 % 10 = 9, so
  // "1.9k". The product is 128 bits wide because ten times a large count overflows 64.
  const auto digit = static_cast<std::uint64_t>(static_cast<unsigned __int128>(count) * 10 / unit->divisor % 10);
  // A zero decimal is dropped, so 1,050 reads "1k".
  if (whole < 10 && digit != 0) return {fmt::format("{}.{}{}", whole, digit, unit->suffix), unit->tier};
  return {fmt::format("{}{}", whole, unit->suffix), unit->tier};
}

std::string format_thousands(std::uint64_t value) {
  const std::string digits = fmt::format("{}", value);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: in 1234567 at i = 1
    // and i = 4. Testing i keeps 123456 from starting with one.
    if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string coins_text(std::uint64_t count) {
  if (count == 1) return "1 coin";
  return fmt::format("{} coins", format_thousands(count));
}

std::string signed_change_text(std::optional<std::int64_t> step) {
  if (!step) return "All";
  if (*step >= 0) return fmt::format("+{}", *step);
  // The magnitude as unsigned, so the most negative value has one too.
  const std::uint64_t magnitude = std::uint64_t{0} - static_cast<std::uint64_t>(*step);
  return fmt::format("\u2212{}", magnitude);
}

std::optional<std::uint64_t> parse_amount(std::string_view text) {
  std::string kept;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t from = at;
    const char32_t c = base::next_utf8_lossy(text, at);
    if (base::is_white_space(c) || c == U',') continue;
    // The original bytes are kept, so an ill-formed one survives to fail the digit check.
    kept.append(text.substr(from, at - from));
  }
  if (kept.empty()) return std::nullopt;
  unsigned exponent = 0;
  const char last = kept.back();
  const char folded = (last >= 'A' && last <= 'Z') ? static_cast<char>(last - 'A' + 'a') : last;
  if (folded == 'k') exponent = 3;
  if (folded == 'm') exponent = 6;
  if (folded == 'b') exponent = 9;
  if (exponent != 0) kept.pop_back();
  const std::string_view number = kept;
  const std::size_t point = number.find('.');
  const std::string_view whole = number.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : number.substr(point + 1);
  // The fraction may have no more digits than the suffix has zeros, which keeps the amount whole:
  // "1.25k" passes, "1.2345k" does not. An empty whole part refuses ".5k" and a lone "k".
  if (whole.empty() || fraction.size() > exponent) return std::nullopt;
  const auto all_digits = [](std::string_view s) {
    for (char c : s)
      if (c < '0' || c > '9') return false;
    return true;
  };
  if (!all_digits(whole) || !all_digits(fraction)) return std::nullopt;
  // Catches "5.", whose empty fraction passes the checks above; "5.k" is still 5000.
  if (exponent == 0 && point != std::string_view::npos) return std::nullopt;

  // Saturating at each digit holds an overlong number at the maximum instead of letting it wrap to
  // a small one.
  std::uint64_t value = 0;
  for (char c : whole)
    value = base::saturating_add(base::saturating_mul<std::uint64_t>(value, 10), static_cast<std::uint64_t>(c - '0'));
  std::uint64_t scale = 1;
  for (unsigned i = 0; i < exponent; ++i) scale *= 10;
  value = base::saturating_mul(value, scale);
  // Pads the fraction to the suffix's width: in "1.25k", 25 becomes 250 and joins 1000 to make
  // 1250. At most nine digits fit here, so plain arithmetic cannot overflow.
  std::uint64_t part = 0;
  for (char c : fraction) part = part * 10 + static_cast<std::uint64_t>(c - '0');
  for (std::size_t i = fraction.size(); i < exponent; ++i) part *= 10;
  value = base::saturating_add(value, part);
  if (value == 0) return std::nullopt;
  return value;
}

std::string collect_capitalized(std::u32string_view first, std::string_view rest) {
  std::string out;
  out.reserve(first.size() * 4 + rest.size());
  for (char32_t c : first) base::append_utf8(out, c);
  out += rest;
  return out;
}

std::string capitalize_first(std::string_view text) {
  if (text.empty()) return {};
  const base::Utf8Step step = base::utf8_step(text, 0);
  // A byte that is no character stays as it was.
  if (!step.well_formed) return std::string(text);
  return collect_capitalized(upper_case_of(step.code), text.substr(step.length));
}

std::string plural_noun(std::string_view noun) {
  if (noun.ends_with('s')) return std::string(noun);
  // A consonant before the y gives "berries", a vowel gives "keys". The size check guards the look
  // at the byte before, so a lone "y" becomes "ys".
  if (noun.size() >= 2 && noun.back() == 'y') {
    const char before = noun[noun.size() - 2];
    const bool letter = (before >= 'a' && before <= 'z') || (before >= 'A' && before <= 'Z');
    if (letter && std::string_view("aeiouAEIOU").find(before) == std::string_view::npos)
      return fmt::format("{}ies", noun.substr(0, noun.size() - 1));
  }
  return fmt::format("{}s", noun);
}

bool contains_ignoring_case(std::string_view needle, std::string_view haystack) {
  if (needle.empty()) return true;
  return to_lower_case(haystack).find(to_lower_case(needle)) != std::string::npos;
}

bool amount_char_ok(char32_t c) {
  switch (c) {
    case U',': case U'.': case U'k': case U'm': case U'b': case U'K': case U'M': case U'B': return true;
    default: return c >= U'0' && c <= U'9';
  }
}

}  // namespace dm::client
