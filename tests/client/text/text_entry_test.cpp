#include "client/text/text_entry.hpp"

#include <gtest/gtest.h>

#include <string_view>

#include "client/input/frame_input.hpp"
#include "client/text/line_edit.hpp"

namespace dm::client {
namespace {

// A field's length in characters is what the field draws and edits: each
// well-formed sequence is one, and each ill-formed subpart (the longest start
// of a well-formed sequence, or else one byte) is one U+FFFD. The count, the
// caret the End key gives and the byte offsets of the characters must agree,
// or a click and a typed key would put the caret in different places.
TEST(CountCharacters, AgreesWithTheFieldOnEveryIllFormedSubpart) {
  struct Case {
    const char* name;
    std::string_view bytes;
    std::uint64_t count;
  };
  const Case cases[] = {
      {"empty", "", 0},
      {"U+0080", "\xC2\x80", 1},
      {"U+0800", "\xE0\xA0\x80", 1},
      {"U+10000", "\xF0\x90\x80\x80", 1},
      {"U+D7FF", "\xED\x9F\xBF", 1},
      {"U+10FFFF", "\xF4\x8F\xBF\xBF", 1},
      {"two bytes cut after one", "a\xC3", 2},
      {"three bytes cut after two", "a\xE2\x82", 2},
      {"four bytes cut after three", "\xF0\x9F\x98" "z", 2},
      {"cut sequence before a lead", "\xE2\x82\xC3\xA9", 2},
      {"lone continuation byte", "a\x80" "b", 3},
      {"two lone continuation bytes", "\x80\xBF", 2},
      {"'/' in two bytes", "\xC0\xAF", 2},
      {"'/' in three bytes", "\xE0\x80\xAF", 3},
      {"U+07FF in three bytes", "\xE0\x9F\xBF", 3},
      {"'/' in four bytes", "\xF0\x80\x80\xAF", 4},
      {"U+FFFF in four bytes", "\xF0\x8F\xBF\xBF", 4},
      {"letters around an overlong one", "a\xE0\x81\x81" "b", 5},
      {"U+D800", "\xED\xA0\x80", 3},
      {"U+DFFF", "\xED\xBF\xBF", 3},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(character_count(c.bytes), c.count);
    TextInput field{std::string(c.bytes), printable_char_ok, 0, 100, false};
    edit_text_input(field, KEY_END);
    EXPECT_EQ(field.caret, c.count);
    EXPECT_EQ(char_offset(c.bytes, c.count), c.bytes.size());
    if (c.count > 0) {
      EXPECT_LT(char_offset(c.bytes, c.count - 1), c.bytes.size());
    }
  }
}

// An option's value is trimmed of Unicode white space of any length; a
// sequence that is not well-formed is no white space and stays whole.
TEST(TrimWhiteSpace, TakesWhiteSpaceCharactersAndKeepsIllFormedBytes) {
  struct Case {
    const char* name;
    std::string_view text;
    std::string_view trimmed;
  };
  const Case cases[] = {
      {"nothing to trim", "12", "12"},
      {"only white space", " \t\xE3\x80\x80", ""},
      {"white space of two, three bytes", "\xC2\xA0\xE2\x80\x80" "12\xE3\x80\x80", "12"},
      {"space inside stays", " 1 2 ", "1 2"},
      {"cut sequence at the end", " a\xE2\x82 ", "a\xE2\x82"},
      {"cut white space", "\xE2\x80 12", "\xE2\x80 12"},
      {"lone continuation byte", "\x80 ", "\x80"},
      {"overlong space", "\xC0\xA0" "1", "\xC0\xA0" "1"},
      {"surrogate", " \xED\xA0\x80", "\xED\xA0\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(trim_white_space(c.text), c.trimmed) << c.name;
}

}  // namespace
}  // namespace dm::client
