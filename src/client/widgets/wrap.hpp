#pragma once
// Word wrapping and the capital at the start of a line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dm::client {

// Words (split at runs of Unicode white space) joined by single spaces into
// lines no wider than max_width; a word wider than that keeps a line alone.
std::vector<std::string> wrap_text(std::string_view text, std::uint16_t size, bool bold, float max_width);

// The text with its first character in upper case (which may take several
// characters, as the sharp s does).
std::string capitalize_first(std::string_view text);

// Whether a character is Unicode white space.
bool is_white_space(char32_t c);

}  // namespace dm::client
