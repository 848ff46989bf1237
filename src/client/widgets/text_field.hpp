#pragma once
// The one-line text field: rim, body, focus frame and the blinking caret.
#include <cstdint>
#include <string_view>

#include "shapes/list.hpp"

namespace dm::client {

// Shows as much of the text as fits around the caret; the caret shows in the
// first half of every second of the frame clock, and only when focused.
void draw_text_field(const shapes::Rect& rect, std::string_view text, std::uint64_t caret, bool focused,
                     std::uint16_t size);

// The field's rim, body and shadow strip, and the gold frame while focused.
void draw_field_frame(const shapes::Rect& rect, bool focused);

// Whether the caret is shown at this clock time.
bool caret_visible(double time);

}  // namespace dm::client
