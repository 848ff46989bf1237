#pragma once
// The frame's typed keys into a session's text field, through the one text
// editor: the fields of every panel take their keys here.
#include <cstdint>
#include <span>

#include "client/text/text_entry.hpp"

namespace dm::client {

// One key into a session field.
void edit_text_entry(TextEntry& field, std::uint32_t key);

// The field emptied, its caret at the start.
void clear_text_entry(TextEntry& field);

// A search field's keys: submit ends editing, cancel empties it and ends
// editing, each dropping the keys after it; `reset` (its list's scroll) goes
// to 0 when the text changed.
void type_into_text_search(TextEntry& field, bool& editing, float& reset, std::span<const std::uint32_t> keys);

}  // namespace dm::client
