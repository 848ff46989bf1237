/*
 * Checks the rules for short texts, long texts and usernames. Both text checks trim white space at
 * the ends, then refuse control characters and count what is left in characters, not bytes,
 * returning the trimmed text or nothing. The username check trims nothing and returns a refusal,
 * so an empty result there means the name is accepted.
 */
#include "protocol/wire/text_rules.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dm::protocol {
namespace {

std::string repeat(std::string_view piece, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += piece;
  return out;
}

struct TextCase {
  const char* name;
  std::string input;
  std::optional<std::string> want;
};

TEST(TextRules, ShortTextsAreTrimmedAndCountedInCharacters) {
  // The limit is 256 characters after trimming, so 200 characters of three bytes pass at 600
  // bytes. Literals such as "\x7F" "b" are split because b is a hex digit and would otherwise be
  // read as part of the escape.
  const std::vector<TextCase> cases = {
      {"256 with spaces", "  " + repeat("a", 256) + " ", repeat("a", 256)},
      {"257", repeat("a", 257), std::nullopt},
      {"only spaces", "    ", std::nullopt},
      {"empty", "", std::nullopt},
      {"tab inside", "a\tb", std::nullopt},
      {"tabs at the ends", "\thello\t", "hello"},
      {"600 bytes of 200 characters", repeat("\xE2\x82\xAC", 200), repeat("\xE2\x82\xAC", 200)},
      {"257 characters of 3 bytes", repeat("\xE2\x82\xAC", 257), std::nullopt},
      {"unicode spaces trimmed", "\xE3\x80\x80hi\xC2\xA0\xE2\x80\xA8", "hi"},
      {"inner unicode space kept", "a\xE2\x80\x83z", "a\xE2\x80\x83z"},
      {"line feed inside", "a\nb", std::nullopt},
      {"delete inside", "a\x7F" "b", std::nullopt},
      {"C1 control inside", "a\xC2\x85" "b", std::nullopt},  // U+0085 is space only at the ends
      {"C1 control inside, not space", "a\xC2\x90" "b", std::nullopt},
      {"invalid UTF-8", "a\xFF", std::nullopt},
      {"one character", "x", "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(check_short_text(c.input), c.want) << c.name;
}

TEST(TextRules, LongTextsNeedTwentyToAThousandCharacters) {
  // Length is judged after trimming: 19 letters between six spaces are 25 characters on arrival
  // but still too short.
  const std::vector<TextCase> cases = {
      {"19", repeat("b", 19), std::nullopt},
      {"20", repeat("b", 20), repeat("b", 20)},
      {"19 with spaces", "   " + repeat("b", 19) + "   ", std::nullopt},
      {"1000", " " + repeat("b", 1000) + "\n", repeat("b", 1000)},
      {"1001", repeat("b", 1001), std::nullopt},
      {"20 with a tab inside", repeat("b", 10) + "\t" + repeat("b", 10), std::nullopt},
      {"20 two-byte characters", repeat("\xC3\xA9", 20), repeat("\xC3\xA9", 20)},
  };
  for (const auto& c : cases) EXPECT_EQ(check_long_text(c.input), c.want) << c.name;
}

TEST(TextRules, UsernamesAreOneToTwelveAsciiWordCharacters) {
  // The longest accepted name here has 12 characters and the refused one 13. The name with a zero
  // byte is built with its length, since a plain literal would end at that byte.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"a", true},          {"Ab_9zZ0_xY12", true}, {"", false},        {"abcdefghijklm", false},
      {"ab cd", false},     {"ab-cd", false},       {" abc", false},    {"abc\xC3\xA9", false},
      {std::string("ab\0c", 4), false},
  };
  for (const auto& [name, ok] : cases) {
    const auto refusal = check_username(name);
    if (ok) {
      EXPECT_FALSE(refusal) << name;
    } else {
      EXPECT_EQ(refusal, LoginRefusal{LoginRefusal::BadUsername{}}) << name;
    }
  }
}

}  // namespace
}  // namespace dm::protocol
