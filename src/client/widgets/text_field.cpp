/*
 * Draws a text field in layers, each painted over the one before: the frame, the part of the text
 * that fits, then the caret. The same text range serves both the text and the caret's place, so
 * the two stay aligned while a long text scrolls.
 */
#include "client/widgets/text_field.hpp"

#include <algorithm>
#include <cmath>

#include "client/art/text.hpp"
#include "client/widgets/caret.hpp"
#include "client/widgets/palette.hpp"
#include "shapes/frame.hpp"
#include "shapes/prims.hpp"

namespace dm::client {

// Time 2.3 leaves 0.3 and shows the caret; 2.7 leaves 0.7 and hides it.
bool caret_visible(double time) { return time - std::floor(time) < 0.5; }

void draw_field_frame(const shapes::Rect& rect, bool focused) {
  shapes::fill_rounded_rect(rect, 7, palette::FIELD_RIM);
  shapes::fill_rounded_rect({rect.x + 1, rect.y + 1, rect.w - 2, rect.h - 2}, 6, palette::PANEL_BODY);
  shapes::fill_rect(rect.x + 7, rect.y + 1, rect.w - 14, 2, palette::SHADOW_STRIP);
  if (focused) {
    shapes::fill_rounded_rect(rect, 7, palette::with_alpha(palette::GOLD, 0.9f));
    // The body painted again, 1.5 inside the gold, leaves the gold as a thin frame and covers the
    // shadow strip.
    shapes::fill_rounded_rect({rect.x + 1.5f, rect.y + 1.5f, rect.w - 3, rect.h - 3}, 5.5f, palette::PANEL_BODY);
  }
}

void draw_text_field(const shapes::Rect& rect, std::string_view text, std::uint64_t caret, bool focused,
                     std::uint16_t size) {
  draw_field_frame(rect, focused);
  const shapes::Rect box{rect.x + 10, rect.y, std::max(rect.w - 20, 0.0f), rect.h};
  const TextStyle style{palette::LIGHT_TEXT, size, false};
  const auto [start, end] = caret_scroll_start(box, style, text, caret);
  draw_text_in_box(box, text.substr(start, end - start), style, TextAlign::Left);
  if (focused && caret_visible(shapes::access_frame_clock().time)) {
    const float cx = caret_x(box, style, text, caret, start, end);
    shapes::draw_line(cx + 1.5f, rect.y + 6, cx + 1.5f, rect.y + rect.h - 6, 1.5f, palette::LIGHT_TEXT);
  }
}

}  // namespace dm::client
