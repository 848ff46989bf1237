/*
 * Pins down how the client turns numbers into display text, reads typed amounts back, and changes
 * the case of UTF-8 text. Most tests loop over input and expected-output pairs, with the boundary
 * values placed next to each other. Expected strings are compared exactly, so separators, suffix
 * case and the minus character are part of the contract.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "client/text/amount.hpp"
#include "client/text/case_mapping.hpp"

namespace dm::client {
namespace {

constexpr std::uint64_t U64_MAX = std::numeric_limits<std::uint64_t>::max();

TEST(FormatCompactAmount, UnitsTruncatedDecimalAndTier) {
  struct Case {
    std::uint64_t count;
    std::string text;
    std::uint8_t tier;
  };
  // Digits are cut, not rounded: 9,999 gives "9.9k". A decimal appears only beside a single whole
  // digit and only when it isn't zero, so 1,050 gives "1k" and 15,500 gives "15k". The tier stops
  // rising at 3, from a billion up.
  const std::vector<Case> cases = {
      {0, "0", 0},
      {999, "999", 0},
      {1'000, "1k", 1},
      {1'050, "1k", 1},
      {1'500, "1.5k", 1},
      {9'999, "9.9k", 1},
      {10'000, "10k", 1},
      {15'500, "15k", 1},
      {999'999, "999k", 1},
      {2'500'000, "2.5M", 2},
      {999'999'999, "999M", 2},
      {1'000'000'000, "1B", 3},
      {1'900'000'000'000, "1.9T", 3},
      {1'000'000'000'000'000, "1Qa", 3},
      {1'000'000'000'000'000'000, "1Qi", 3},
      {U64_MAX, "18Qi", 3},
  };
  // The parentheses around CompactAmount are needed because the preprocessor would split the macro
  // arguments at the comma inside the braces.
  for (const Case& c : cases) EXPECT_EQ(format_compact_amount(c.count), (CompactAmount{c.text, c.tier})) << c.count;
}

TEST(FormatThousands, CommaBeforeEachGroupOfThree) {
  const std::vector<std::pair<std::uint64_t, std::string>> cases = {
      {0, "0"},
      {999, "999"},
      {1'000, "1,000"},
      {100'000, "100,000"},
      {1'000'000, "1,000,000"},
      {1'234'567, "1,234,567"},
      {U64_MAX, "18,446,744,073,709,551,615"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(format_thousands(value), text);
}

TEST(CoinsText, OneCoinElsePluralWithSeparators) {
  EXPECT_EQ(coins_text(0), "0 coins");
  EXPECT_EQ(coins_text(1), "1 coin");
  EXPECT_EQ(coins_text(2), "2 coins");
  EXPECT_EQ(coins_text(2'500), "2,500 coins");
}

TEST(SignedChangeText, AllPlusAndTheMinusSign) {
  EXPECT_EQ(signed_change_text(std::nullopt), "All");
  EXPECT_EQ(signed_change_text(0), "+0");
  EXPECT_EQ(signed_change_text(10), "+10");
  // The literal is split because a hex escape takes every hex digit that follows, so "10" would
  // otherwise join \x92.
  EXPECT_EQ(signed_change_text(-10), "\xE2\x88\x92" "10");
  // The magnitude of the smallest value is one more than int64_t can hold, so plain signed
  // negation would overflow.
  EXPECT_EQ(signed_change_text(std::numeric_limits<std::int64_t>::min()), "\u2212" "9223372036854775808");
}

TEST(ParseAmount, TheWholeGrammar) {
  const std::optional<std::uint64_t> none;
  struct Case {
    std::string text;
    std::optional<std::uint64_t> value;
  };
  // Commas are separators, never decimal points, so "1,5k" is 15,000. A fraction needs a suffix
  // and may have no more digits than the suffix has zeros: "1.500k" passes, "1.5000k" fails,
  // "0.0001b" passes. Too-large amounts clamp to U64_MAX, while zero yields no value.
  const std::vector<Case> cases = {
      {"250", 250},
      {"25k", 25'000},
      {"25 K", 25'000},
      {"1.5m", 1'500'000},
      {"2B", 2'000'000'000},
      {"1,000", 1'000},
      {"1,5k", 15'000},
      {"1.25k", 1'250},
      {"1.500k", 1'500},
      {"1.k", 1'000},
      {"0.5k", 500},
      {"0.0001b", 100'000},
      {"007", 7},
      {"1 000 000", 1'000'000},
      {"\u00a012\u30003", 123},
      {"99999999999999999999", U64_MAX},
      {"99999999999999999999k", U64_MAX},
      {"18446744073709551.615k", U64_MAX},
      {"1.5", none},
      {"1.5000k", none},
      {".5k", none},
      {"12.", none},
      {"K", none},
      {"0", none},
      {"0k", none},
      {"", none},
      {"  ", none},
      {"1.2.3k", none},
      {"-5", none},
      {"5x", none},
      {"1e3", none},
      {"\u0661\u0662", none},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_amount(c.text), c.value) << c.text;
}

TEST(CapitalizeFirst, FullUpperCaseOfTheFirstCharacterOnly) {
  // One character can grow into several: U+0149 becomes two code points and U+0390 three, so the
  // result can't be written over the first character in place. An invalid leading byte leaves the
  // text unchanged.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"a", "A"},
      {"update failed: no", "Update failed: no"},
      {"\u00e9t\u00e9", "\u00c9t\u00e9"},
      {"\u00dfe", "SSe"},
      {"\u0444\u043e", "\u0424\u043e"},
      {"\u017ar", "\u0179r"},
      {"\u0149a", "\u02bcNa"},
      {"\u0390", "\u0399\u0308\u0301"},
      {"1 player", "1 player"},
      {"\xff" "ab", "\xff" "ab"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(capitalize_first(in), out) << in;
  EXPECT_EQ(collect_capitalized(U"SS", "e"), "SSe");
}

TEST(PluralNoun, EnglishEndings) {
  // A final y becomes "ies" only after a consonant letter; a vowel, a digit or nothing before it
  // just adds "s". Words already ending in s stay as they are.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"boots", "boots"}, {"berry", "berries"}, {"key", "keys"}, {"day", "days"},
      {"log", "logs"},    {"Y", "Ys"},          {"y", "ys"},     {"", "s"},
      {"1y", "1ys"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(plural_noun(in), out) << in;
}

TEST(CaseMapping, FullMappingsBothWays) {
  EXPECT_EQ(to_upper_case("stra\u00dfe \u00e9"), "STRASSE \u00c9");
  EXPECT_EQ(to_lower_case("\u0130STANBUL \u00c9"), "i\u0307stanbul \u00e9");
  EXPECT_EQ(upper_case_of(U'\u00df'), U"SS");
  EXPECT_EQ(upper_case_of(U'7'), U"7");
}

TEST(ContainsIgnoringCase, LowerCasesBothSides) {
  struct Case {
    std::string needle, haystack;
    bool found;
  };
  // Folding to upper case instead would turn the sharp s into "SS" and make the "ss" row match. An
  // empty needle is found even in an empty haystack.
  const std::vector<Case> cases = {
      {"", "anything", true},
      {"", "", true},
      {"ORE", "Copper ore", true},
      {"\u00c9P\u00c9E", "long \u00e9p\u00e9e", true},
      {"ss", "Stra\u00dfe", false},  // lower case keeps the sharp s
      {"ores", "ore", false},
  };
  for (const Case& c : cases) EXPECT_EQ(contains_ignoring_case(c.needle, c.haystack), c.found) << c.needle;
}

}  // namespace
}  // namespace dm::client
