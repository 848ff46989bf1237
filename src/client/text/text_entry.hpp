#pragma once
// A line the player types into, as the session model keeps it: its text,
// which characters it takes, the editor's caret and its limit. The screen's
// editor works on it; the model only reads and empties it.
#include <cstdint>
#include <string>
#include <string_view>

namespace dm::client {

struct TextEntry {
  std::string text;         // UTF-8
  bool names_only = false;  // only name characters, else any printable one
  std::uint64_t caret = 0;
  std::uint64_t limit = 0;  // most characters the text may hold
};

inline TextEntry printable_entry(std::uint64_t limit) { return TextEntry{{}, false, 0, limit}; }
inline TextEntry name_entry(std::uint64_t limit) { return TextEntry{{}, true, 0, limit}; }

// The text without Unicode white space at either end.
std::string_view trim_white_space(std::string_view text);

}  // namespace dm::client
