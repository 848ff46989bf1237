#pragma once
// The frame's typed keys into a session's text field, through the one text
// editor: the fields of every panel take their keys here.
#include <cstdint>

#include "client/text/text_entry.hpp"

namespace dm::client {

// One key into a session field.
void edit_text_entry(TextEntry& field, std::uint32_t key);

// The field emptied, its caret at the start.
void clear_text_entry(TextEntry& field);

}  // namespace dm::client
