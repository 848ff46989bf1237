/*
 * Edits one line of text a key at a time. The caret counts characters while the string is indexed
 * in bytes, so each edit goes through char_offset to find its place. That function and
 * character_count advance with the same lossy decoder, which keeps counts and offsets in step even
 * on ill-formed text.
 */
#include "client/text/line_edit.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "client/input/frame_input.hpp"

namespace dm::client {

namespace {

using base::append_utf8;

// Removes the character at `index`.
void erase_character(std::string& text, std::uint64_t index) {
  // Erases all bytes between two character offsets: in "aé", index 1 spans bytes 1 to 3. An index
  // past the end erases nothing, as both offsets are then the text's length.
  const std::size_t from = char_offset(text, index);
  text.erase(from, char_offset(text, index + 1) - from);
}

}  // namespace

bool name_char_ok(char32_t c) {
  return c == U'_' || (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

bool printable_char_ok(char32_t c) { return !(c < 32 || (c >= 127 && c <= 159)); }

bool digit_char_ok(char32_t c) { return c >= U'0' && c <= U'9'; }

bool ascii_char_ok(char32_t c) { return c >= 0x20 && c <= 0x7E; }

std::uint64_t character_count(std::string_view text) {
  std::uint64_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) base::next_utf8_lossy(text, at);
  return count;
}

void edit_text_input(TextInput& field, std::uint32_t key) {
  const std::uint64_t count = character_count(field.text);
  // The text may have been shortened from outside since the last key, so the caret is pulled back
  // before it is used.
  field.caret = std::min(field.caret, count);
  if (key < 0x110000) {
    const auto c = static_cast<char32_t>(key);
    // Surrogate halves are no characters: UTF-8 cannot hold them.
    const bool scalar = c < 0xD800 || c > 0xDFFF;
    // A field without a filter takes no characters, and neither does one whose limit is still 0.
    if (!scalar || !printable_char_ok(c) || field.filter == nullptr || !field.filter(c) || count >= field.limit)
      return;
    std::string bytes;
    append_utf8(bytes, c);
    field.text.insert(char_offset(field.text, field.caret), bytes);
    field.caret += 1;
    return;
  }
  switch (key) {
    case KEY_BACKSPACE:
      if (field.caret > 0) {
        // The caret moves first, so that it is the index of the character to remove.
        field.caret -= 1;
        erase_character(field.text, field.caret);
      }
      break;
    case KEY_DELETE:
      if (field.caret < count) erase_character(field.text, field.caret);
      break;
    case KEY_LEFT:
      if (field.caret > 0) field.caret -= 1;
      break;
    case KEY_RIGHT:
      if (field.caret < count) field.caret += 1;
      break;
    case KEY_HOME: field.caret = 0; break;
    case KEY_END: field.caret = count; break;
    default: break;  // submit, cancel, switch and space edit nothing
  }
}

std::size_t char_offset(std::string_view text, std::uint64_t index) {
  std::size_t at = 0;
  for (std::uint64_t n = 0; n < index && at < text.size(); ++n) base::next_utf8_lossy(text, at);
  return at;
}

}  // namespace dm::client
