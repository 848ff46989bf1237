#pragma once
// The multi-line text editor of the Town Book. It works on character
// indexes: the text is cut into ranges of characters, breaking after spaces
// and keeping them, so the caret always has a line to stand on.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shapes/list.hpp"

namespace dm::client {

// Ranges [start, end) of character indexes, in order, covering the text with
// no gaps; never empty (an empty text gives the one line (0, 0)).
using EditorLines = std::vector<std::pair<std::size_t, std::size_t>>;

// The text's characters, U+FFFD for each byte run that is not UTF-8.
std::u32string collect_chars(std::string_view text);
std::string chars_to_string(std::span<const char32_t> chars);

// Breaks after the last space that fits, else before the character that does
// not; a line always holds at least one character. Measured regular.
EditorLines wrap_editor_text(std::string_view text, std::uint16_t size, float max_width);

// The caret a press at x (from the text's left edge) puts on the given line:
// the character whose left edge is nearest, the earlier on a tie; the text's
// end counts on the last line. Measured regular at the size.
std::uint64_t caret_in_wrapped_text(std::string_view text, const EditorLines& lines, std::size_t line, float x,
                                    std::uint16_t size);

// The box, the lines around the caret's and, while focused, the blinking
// caret; the placeholder only while not focused and empty.
void draw_text_editor(const shapes::Rect& box, std::string_view text, std::uint64_t caret, bool focused,
                      std::string_view placeholder, std::uint16_t size);

// The first shown line and how many are shown, for the caret's line.
struct EditorView {
  std::size_t first = 0;
  std::size_t count = 0;
  std::size_t caret_line = 0;
};
EditorView editor_view(const EditorLines& lines, std::uint64_t caret, float box_height);

}  // namespace dm::client
