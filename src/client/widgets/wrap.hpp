#pragma once
// Word wrapping at white space.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dm::client {

// Words (split at runs of Unicode white space) joined by single spaces into
// lines no wider than max_width; a word wider than that keeps a line alone.
std::vector<std::string> wrap_text(std::string_view text, std::uint16_t size, bool bold, float max_width);

}  // namespace dm::client
