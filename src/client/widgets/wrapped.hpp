#pragma once
// Chat and conversation lines: word wrapping at size 14, with words longer
// than a line broken by characters.
#include <string>
#include <string_view>
#include <vector>

namespace dm::client {

// Every line fits the width, except a line of one character wider than it.
std::vector<std::string> wrap_message(std::string_view text, float max_width);

}  // namespace dm::client
