#pragma once
// The amount fields' character filter, until the window clicks bring theirs.
namespace dm::client {

// '0' to '9', ',', '.', and k, m, b in either case.
bool amount_char_ok(char32_t c);

}  // namespace dm::client
