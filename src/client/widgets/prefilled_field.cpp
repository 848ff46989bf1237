/*
 * Handles one key at a time in a number field that may still hold the program's own value. While
 * `filled` is set, the first key that means something decides the fate of the whole value and
 * clears the flag; from then on keys go to the ordinary line editor.
 */
#include "client/widgets/prefilled_field.hpp"

#include <cstddef>
#include <utility>

#include "client/art/text.hpp"
#include "client/input/frame_input.hpp"
#include "client/text/amount.hpp"
#include "client/text/line_edit.hpp"

namespace dm::client {

namespace {

// The market field's caret is a byte offset; the editor counts characters.
void edit_market_field(MarketTextField& field, std::uint32_t key, CharFilter filter, std::uint64_t limit) {
  TextInput input{std::move(field.text), filter, 0, limit};
  std::uint64_t chars = 0;
  // Counts the code points that start before the byte caret, stopping at the end of the text if
  // the caret lies past it.
  for (std::size_t at = 0; at < input.text.size() && at < field.caret; ++chars) next_code_point(input.text, at);
  input.caret = chars;
  edit_text_input(input, key);
  field.caret = char_offset(input.text, input.caret);
  field.text = std::move(input.text);
}

constexpr std::uint64_t FORM_FIELD_LIMIT = 16;

}  // namespace

void type_into_prefilled(MarketTextField& field, std::uint32_t key) {
  if (!field.filled) {
    edit_market_field(field, key, amount_char_ok, FORM_FIELD_LIMIT);
    return;
  }
  // The range check comes first so that a key code past Unicode's last code point never reaches
  // the filter.
  const bool amount_char = key < 0x110000 && amount_char_ok(static_cast<char32_t>(key));
  if (amount_char) {
    field.text.clear();
    field.caret = 0;
    edit_market_field(field, key, amount_char_ok, FORM_FIELD_LIMIT);
  } else if (key == KEY_BACKSPACE || key == KEY_DELETE) {
    field.text.clear();
    field.caret = 0;
  } else if (key == KEY_LEFT || key == KEY_HOME) {
    // Moving the caret accepts the number as it stands, so the next amount typed is inserted
    // rather than replacing it.
    field.caret = 0;
  } else if (key == KEY_RIGHT || key == KEY_END) {
    field.caret = field.text.size();
  } else {
    // Any other key leaves the flag set, and the number can still be replaced whole.
    return;
  }
  field.filled = false;
}

}  // namespace dm::client
