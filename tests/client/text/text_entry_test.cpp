#include "client/text/text_entry.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace dm::client {
namespace {

// A field's length in characters: each well-formed sequence is one, and a
// byte that starts none (an overlong form, a surrogate, a code point past
// U+10FFFF, a cut sequence) is one of its own.
TEST(CountCharacters, EachWellFormedSequenceIsOneAndEachOtherByteOne) {
  struct Case {
    const char* name;
    std::string_view bytes;
    std::uint64_t count;
  };
  const Case cases[] = {
      {"'/' in two bytes", "\xC0\xAF", 2},
      {"'/' in three bytes", "\xE0\x80\xAF", 3},
      {"U+07FF in three bytes", "\xE0\x9F\xBF", 3},
      {"'/' in four bytes", "\xF0\x80\x80\xAF", 4},
      {"U+FFFF in four bytes", "\xF0\x8F\xBF\xBF", 4},
      {"U+0080", "\xC2\x80", 1},
      {"U+0800", "\xE0\xA0\x80", 1},
      {"U+10000", "\xF0\x90\x80\x80", 1},
      {"U+D7FF", "\xED\x9F\xBF", 1},
      {"U+D800", "\xED\xA0\x80", 3},
      {"U+DFFF", "\xED\xBF\xBF", 3},
      {"U+10FFFF", "\xF4\x8F\xBF\xBF", 1},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 4},
      {"cut after two of three", "a\xE2\x82", 3},
      {"letters around an overlong one", "a\xE0\x81\x81" "b", 5},
  };
  for (const Case& c : cases) EXPECT_EQ(count_characters(c.bytes), c.count) << c.name;
}

}  // namespace
}  // namespace dm::client
