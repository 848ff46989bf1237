#pragma once
// Full Unicode case mapping in the root locale, both ways: a character may
// map to several (the sharp s upper-cases to "SS"). The only code that calls
// ICU. Bytes that are not UTF-8 read as U+FFFD.
#include <string>
#include <string_view>

namespace dm::client {

std::string to_upper_case(std::string_view text);
std::string to_lower_case(std::string_view text);

// The upper-case form of one character: one to three characters.
std::u32string upper_case_of(char32_t c);

}  // namespace dm::client
