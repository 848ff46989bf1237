#include "client/widgets/text_entry_keys.hpp"

#include <utility>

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

}  // namespace dm::client
