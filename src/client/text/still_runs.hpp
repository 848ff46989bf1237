#pragma once
// The characters that neither move the pen nor leave a mark (the soft
// hyphen), and texts kept for drawing with each run of them cut to its
// first. One draws as the whole run does; and a line's reading, which stops
// once such characters far outnumber the others, never stops in a text kept
// this way.
#include <string>
#include <string_view>

namespace dm::client {

[[nodiscard]] bool is_still_character(char32_t c);

// Appends the text with each run of still characters cut to its first;
// every other byte, ill-formed ones included, as it is.
void append_without_still_runs(std::string& out, std::string_view text);
[[nodiscard]] std::string without_still_runs(std::string_view text);

}  // namespace dm::client
