#pragma once
// The visible part of a one-line text field and where its caret stands. No
// scroll position is kept: the view follows from the text, the caret and the
// width each frame, showing as much as fits around the caret.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "client/art/text.hpp"
#include "client/text/line_edit.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The visible byte range [start, end) of the text in the box.
std::pair<std::size_t, std::size_t> caret_scroll_start(const shapes::Rect& box, const TextStyle& style,
                                                       std::string_view text, std::uint64_t caret);

// The caret's x for the visible range.
float caret_x(const shapes::Rect& box, const TextStyle& style, std::string_view text, std::uint64_t caret,
              std::size_t start, std::size_t end);

// The caret (in characters from the text's start) a click at x puts into the
// field: the visible character boundary nearest x, the earlier one on a tie.
std::uint64_t caret_index_at(const shapes::Rect& box, const TextStyle& style, std::string_view text,
                             std::uint64_t caret, float x);

}  // namespace dm::client
