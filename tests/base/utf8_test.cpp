/*
 * Holds the strict decoder, the lossy decoder, the validity check and the repair function to one
 * shared table, so that they cannot disagree about which bytes are well formed. A second test
 * walks one string with the single-step reader and checks the offset after each call, which
 * whole-string results would not show.
 */
#include "base/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace dm::base {
namespace {

// Builds the expected repaired bytes from the expected code points, so the ill-formed cases also
// depend on append_utf8 being right.
std::string encoded(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) append_utf8(out, c);
  return out;
}

// Each case gives the lossy reading; a well-formed text reads the same
// strictly, any other is refused by the strict form.
TEST(Utf8, StrictRefusesAndLossyReplacesEachMaximalSubpart) {
  struct Case {
    const char* name;
    std::string_view bytes;
    std::u32string_view lossy;
    bool well_formed;
  };
  // The count is one mark per maximal subpart, not per bad sequence: 80 cannot follow E0, so E0 80
  // AF gives three marks, while the cut-off but so far valid E2 82 gives one.
  const std::u32string_view R1 = U"\uFFFD", R2 = U"\uFFFD\uFFFD", R3 = U"\uFFFD\uFFFD\uFFFD",
                            R4 = U"\uFFFD\uFFFD\uFFFD\uFFFD";
  // Some literals are split, as in "\xFF" "b", because a hex escape would otherwise take the
  // following letter as another digit. The views are made from plain literals and end at the first
  // zero byte, so a case with U+0000 would need an explicit length.
  const Case cases[] = {
      {"empty", "", U"", true},
      {"ascii", "abc", U"abc", true},
      {"one of each length", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"a\u00E9\u20AC\U0001F600", true},
      {"length boundaries", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
       U"\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF", true},
      {"around the surrogates", "\xED\x9F\xBF\xEE\x80\x80", U"\uD7FF\uE000", true},
      {"U+FFFD itself", "\xEF\xBF\xBD", R1, true},
      {"overlong two bytes", "\xC0\xAF", R2, false},
      {"overlong C1", "\xC1\xBF", R2, false},
      {"overlong three bytes", "\xE0\x80\xAF", R3, false},
      {"overlong three bytes, top", "\xE0\x9F\xBF", R3, false},
      {"overlong four bytes", "\xF0\x80\x80\xAF", R4, false},
      {"overlong four bytes, top", "\xF0\x8F\xBF\xBF", R4, false},
      {"first surrogate", "\xED\xA0\x80", R3, false},
      {"last surrogate", "\xED\xBF\xBF", R3, false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", R4, false},
      {"lead byte F5", "\xF5\x80\x80\x80", R4, false},
      {"byte FF", "a\xFF" "b", U"a\uFFFD" "b", false},
      {"lone continuation bytes", "\x80\xBF", R2, false},
      {"two-byte lead at the end", "a\xC3", U"a\uFFFD", false},
      {"three bytes cut after two", "a\xE2\x82", U"a\uFFFD", false},
      {"four bytes cut after three", "\xF0\x9F\x98" "z", U"\uFFFDz", false},
      {"lead then ascii", "\xC3" "A", U"\uFFFDA", false},
      {"five-byte form", "\xF8\x88\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", false},
      // Unicode's own example of the recommended practice.
      {"mixed", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       U"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decode_utf8_lossy(c.bytes), c.lossy);
    EXPECT_EQ(is_valid_utf8(c.bytes), c.well_formed);
    const std::optional<std::u32string> strict = decode_utf8(c.bytes);
    if (c.well_formed) {
      // Must stop the test here, since the next line dereferences the optional.
      ASSERT_TRUE(strict.has_value());
      EXPECT_EQ(*strict, c.lossy);
      EXPECT_EQ(to_valid_utf8(c.bytes), c.bytes);  // a well-formed text comes back unchanged
    } else {
      EXPECT_FALSE(strict.has_value());
      EXPECT_EQ(to_valid_utf8(c.bytes), encoded(c.lossy));
    }
    EXPECT_TRUE(is_valid_utf8(to_valid_utf8(c.bytes)));
  }
}

// The lossy step tells a caller where each character begins, which the
// callers that keep byte offsets (trimming, carets) rely on.
TEST(Utf8, LossyStepMovesPastExactlyWhatItRead) {
  // The pieces are E2 82, a, F0 9F 98 80, ED and A0, ending at offsets 2, 3, 7, 8 and 9. ED and A0
  // are two steps because A0 after ED would begin a surrogate.
  const std::string_view text = "\xE2\x82" "a\xF0\x9F\x98\x80\xED\xA0";
  struct Step {
    char32_t code;
    std::size_t to;
  };
  const Step steps[] = {{REPLACEMENT_CHARACTER, 2}, {U'a', 3}, {U'\U0001F600', 7}, {REPLACEMENT_CHARACTER, 8},
                        {REPLACEMENT_CHARACTER, 9}};
  std::size_t at = 0;
  for (const Step& step : steps) {
    EXPECT_EQ(next_utf8_lossy(text, at), step.code);
    EXPECT_EQ(at, step.to);
  }
  EXPECT_EQ(at, text.size());
}

}  // namespace
}  // namespace dm::base
