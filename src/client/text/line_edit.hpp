#pragma once
// A line of text the player types into: the character filters, the field's
// text, caret and limit, and one typed key applied to it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dm::client {

using CharFilter = bool (*)(char32_t);

// "_", "0".."9", "A".."Z", "a".."z" (ASCII only).
bool name_char_ok(char32_t c);
// Anything but the control characters below 32 and 127..159.
bool printable_char_ok(char32_t c);
// '0' to '9'.
bool digit_char_ok(char32_t c);
// Printable ASCII, 0x20 to 0x7E.
bool ascii_char_ok(char32_t c);

struct TextInput {
  std::string text;  // UTF-8
  CharFilter filter = printable_char_ok;
  std::uint64_t caret = 0;  // characters before the caret
  std::uint64_t limit = 0;  // most characters the text may hold
  bool flag = false;  // a number field: the program wrote the number, which typing replaces
};

// Applies one typed key: a character (below 0x110000) or an edit key.
void edit_text_input(TextInput& field, std::uint32_t key);

// The number of characters of a UTF-8 text as it is drawn and edited: each
// ill-formed subpart counts as one, the U+FFFD that stands for it.
std::uint64_t character_count(std::string_view text);

// Byte offset of the index-th character (the text's length at or past the end).
std::size_t char_offset(std::string_view text, std::uint64_t index);

}  // namespace dm::client
