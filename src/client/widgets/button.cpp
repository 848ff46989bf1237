#include "client/widgets/button.hpp"

#include <algorithm>

#include "client/art/text.hpp"
#include "client/widgets/palette.hpp"
#include "shapes/prims.hpp"

namespace dm::client {

bool point_in_rect(const shapes::Rect& rect, float x, float y) {
  return rect.x <= x && x <= rect.x + rect.w && rect.y <= y && y <= rect.y + rect.h;
}

float draw_button(const shapes::Rect& rect, std::string_view text, bool enabled, float pointer_x, float pointer_y,
                  std::uint16_t size) {
  const bool hover = enabled && point_in_rect(rect, pointer_x, pointer_y);
  const shapes::Colour& face = !enabled ? palette::GOLD_DISABLED : hover ? palette::GOLD_HOVER : palette::GOLD;
  const shapes::Colour& shade = enabled ? palette::GOLD_SHADE : palette::FACE;
  shapes::fill_rounded_rect({rect.x, rect.y + 1, rect.w, rect.h}, 9, shade);
  shapes::fill_rounded_rect({rect.x, rect.y, rect.w, rect.h - 1}, 9, face);
  shapes::fill_rect(rect.x + 10, rect.y + 2, rect.w - 20, 2, palette::WHITE_SHEEN);
  const TextStyle style{enabled ? palette::DARK_BUTTON_TEXT : palette::PALE_TEXT, size, 1};
  return draw_text_in_box({rect.x + 10, rect.y, std::max(rect.w - 20, 0.0f), rect.h - 1}, text, style,
                          TextAlign::Centre);
}

}  // namespace dm::client
