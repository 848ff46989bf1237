/*
 * Applies typed keys to text fields: each edit lends the field's text to the shared line editor,
 * then puts the edited text and caret back.
 */
#include "client/widgets/text_entry_keys.hpp"

#include <cstddef>
#include <utility>

#include "client/input/frame_input.hpp"
#include "client/text/line_edit.hpp"
#include "protocol/wire/text_rules.hpp"

namespace dm::client {

void edit_text_entry(TextEntry& field, std::uint32_t key) {
  TextInput input{std::move(field.text), field.names_only ? name_char_ok : printable_char_ok, field.caret, field.limit};
  edit_text_input(input, key);
  field.text = std::move(input.text);
  field.caret = input.caret;
}

void clear_text_entry(TextEntry& field) {
  field.text.clear();
  field.caret = 0;
}

void type_into_text_search(TextEntry& field, bool& editing, float& reset, std::span<const std::uint32_t> keys) {
  bool changed = false;
  for (const std::uint32_t key : keys) {
    if (key == KEY_SWITCH) continue;
    if (key == KEY_SUBMIT) {
      editing = false;
      break;
    }
    if (key == KEY_CANCEL) {
      // Cancelling an empty field is no change in itself, so the list keeps its scroll.
      changed = changed || !field.text.empty();
      clear_text_entry(field);
      editing = false;
      break;
    }
    const std::size_t before = field.text.size();
    edit_text_entry(field, key);
    // A caret move leaves the length as it was, so it does not send the list back to its top.
    changed = changed || field.text.size() != before;
  }
  if (changed) reset = 0.0f;
}

}  // namespace dm::client
