/*
 * Wraps a suggestion with the editor's own wrapping and returns each line as a separate string.
 */
#include "client/screen/book/suggestion_lines.hpp"

#include <cstdint>
#include <span>

#include "client/widgets/editor.hpp"

namespace dm::client {

std::vector<std::string> wrap_suggestion(std::string_view text, float size, float width) {
  std::vector<std::string> out;
  // The wrapped ranges count characters, not bytes, so the text is decoded before slicing.
  const std::u32string chars = collect_chars(text);
  for (const auto& [start, end] : wrap_editor_text(text, static_cast<std::uint16_t>(size), width))
    out.push_back(chars_to_string(std::span<const char32_t>(chars).subspan(start, end - start)));
  return out;
}

}  // namespace dm::client
