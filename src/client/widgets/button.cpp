/*
 * Draws each button as a stack of filled shapes with the label or cross last, so the order of the
 * calls decides what stays visible. No state is kept between calls: hover is worked out anew from
 * the pointer passed in, with the same point_in_rect that is open to callers for their own hit
 * tests. The functions only draw, so acting on a press is up to the caller.
 */
#include "client/widgets/button.hpp"

#include <algorithm>

#include "client/art/text.hpp"
#include "client/widgets/inset.hpp"
#include "client/widgets/palette.hpp"
#include "shapes/prims.hpp"

namespace dm::client {

bool point_in_rect(const shapes::Rect& rect, float x, float y) {
  // Two rectangles that share an edge both contain a point on it, so a caller testing neighbours
  // must let one win.
  return rect.x <= x && x <= rect.x + rect.w && rect.y <= y && y <= rect.y + rect.h;
}

float draw_flat_button(const shapes::Rect& rect, std::string_view text, bool enabled, float pointer_x,
                       float pointer_y, std::uint16_t size) {
  // A disabled button keeps its plain face even with the pointer over it.
  const bool hover = enabled && point_in_rect(rect, pointer_x, pointer_y);
  shapes::fill_rounded_rect(rect, 7, palette::RIM_DARK);
  // The rim is whatever the smaller face leaves uncovered. Its radius is less by the inset, 7 - 1
  // = 6, which keeps the corner rim evenly thick.
  shapes::fill_rounded_rect(inset(rect, 1), 6, hover ? palette::FACE_HOVER : palette::FACE);
  const TextStyle style{enabled ? palette::LIGHT_TEXT : palette::DIM_TEXT, size, true};
  // The label keeps 10 units free on both sides; a button narrower than 20 would give a negative
  // width, so that stops at 0.
  return draw_text_in_box({rect.x + 10, rect.y, std::max(rect.w - 20, 0.0f), rect.h}, text, style,
                          TextAlign::Centre);
}

float draw_button(const shapes::Rect& rect, std::string_view text, bool enabled, float pointer_x, float pointer_y,
                  std::uint16_t size) {
  const bool hover = enabled && point_in_rect(rect, pointer_x, pointer_y);
  // Disabled is asked first, so hover can pick a face only for an enabled button.
  const shapes::Colour& face = !enabled ? palette::GOLD_DISABLED : hover ? palette::GOLD_HOVER : palette::GOLD;
  const shapes::Colour& shade = enabled ? palette::GOLD_SHADE : palette::FACE;
  // At y 0 and height 30 the shade spans 1 to 31 and the face 0 to 29, so the shade shows below
  // the face and reaches one unit past the rectangle that point_in_rect tests.
  shapes::fill_rounded_rect({rect.x, rect.y + 1, rect.w, rect.h}, 9, shade);
  shapes::fill_rounded_rect({rect.x, rect.y, rect.w, rect.h - 1}, 9, face);
  shapes::fill_rect(rect.x + 10, rect.y + 2, rect.w - 20, 2, palette::WHITE_SHEEN);
  const TextStyle style{enabled ? palette::DARK_BUTTON_TEXT : palette::PALE_TEXT, size, true};
  return draw_text_in_box({rect.x + 10, rect.y, std::max(rect.w - 20, 0.0f), rect.h - 1}, text, style,
                          TextAlign::Centre);
}

float draw_outline_button(const shapes::Rect& rect, std::string_view text, bool selected, float pointer_x,
                          float pointer_y, std::uint16_t size) {
  if (selected) {
    shapes::fill_rounded_rect(rect, 7, palette::SELECTED_RIM);
    // The selected rim is 1.5 thick against 1 for the others, and the radius shrinks to match: 7 -
    // 1.5 = 5.5.
    shapes::fill_rounded_rect(inset(rect, 1.5f), 5.5f, palette::SELECTED_BODY);
  } else {
    const bool hover = point_in_rect(rect, pointer_x, pointer_y);
    shapes::fill_rounded_rect(rect, 7, palette::RIM_DARK);
    shapes::fill_rounded_rect(inset(rect, 1), 6, hover ? palette::FACE_HOVER : palette::FACE);
  }
  const TextStyle style{selected ? palette::GOLD : palette::LIGHT_TEXT, size, true};
  return draw_text_in_box({rect.x + 4, rect.y, std::max(rect.w - 8, 0.0f), rect.h}, text, style, TextAlign::Centre);
}

void draw_close_button(const shapes::Rect& rect, float pointer_x, float pointer_y) {
  const bool hover = point_in_rect(rect, pointer_x, pointer_y);
  shapes::fill_rounded_rect(rect, 6, palette::RIM_DARK);
  shapes::fill_rounded_rect(inset(rect, 1), 5, hover ? palette::FACE_HOVER : palette::FACE);
  // The width sizes both arms of the cross.
  const float d = 0.32f * rect.w;
  const float x = rect.x, y = rect.y, w = rect.w, h = rect.h;
  shapes::draw_line(x + d, y + d, x + w - d, y + h - d, 2, palette::LIGHT_TEXT);
  shapes::fill_circle(x + d, y + d, 1, palette::LIGHT_TEXT);
  shapes::fill_circle(x + w - d, y + h - d, 1, palette::LIGHT_TEXT);
  shapes::draw_line(x + w - d, y + d, x + d, y + h - d, 2, palette::LIGHT_TEXT);
  shapes::fill_circle(x + w - d, y + d, 1, palette::LIGHT_TEXT);
  shapes::fill_circle(x + d, y + h - d, 1, palette::LIGHT_TEXT);
}

}  // namespace dm::client
