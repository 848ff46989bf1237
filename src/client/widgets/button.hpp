#pragma once
// Buttons: the flat one, the gold call to action, the outline tab or choice,
// and the close button. Hover comes from the pointer the caller passes.
#include <cstdint>
#include <string_view>

#include "shapes/list.hpp"

namespace dm::client {

// Whether a point lies in the rectangle, every edge counting as inside.
bool point_in_rect(const shapes::Rect& rect, float x, float y);
inline bool point_in_rect(const shapes::Rect& rect, shapes::Point p) { return point_in_rect(rect, p.x, p.y); }

// Each returns the right edge of its label.
float draw_flat_button(const shapes::Rect& rect, std::string_view text, bool enabled, float pointer_x,
                       float pointer_y, std::uint16_t size);
// Gold with a one-unit shaded bottom edge; lighter under the pointer while enabled.
float draw_button(const shapes::Rect& rect, std::string_view text, bool enabled, float pointer_x, float pointer_y,
                  std::uint16_t size);
// A selected button shows no hover.
float draw_outline_button(const shapes::Rect& rect, std::string_view text, bool selected, float pointer_x,
                          float pointer_y, std::uint16_t size);

void draw_close_button(const shapes::Rect& rect, float pointer_x, float pointer_y);

}  // namespace dm::client
