#pragma once
// The gold call-to-action button.
#include <cstdint>
#include <string_view>

#include "shapes/list.hpp"

namespace dm::client {

// Whether a point lies in the rectangle, every edge counting as inside.
bool point_in_rect(const shapes::Rect& rect, float x, float y);

// A gold button with a one-unit shaded bottom edge; lighter under the pointer
// while enabled. Returns the right edge of its label.
float draw_button(const shapes::Rect& rect, std::string_view text, bool enabled, float pointer_x, float pointer_y,
                  std::uint16_t size);

}  // namespace dm::client
