/*
 * Measures a tooltip's lines, places their box by the pointer and draws it. Sizing and drawing
 * both take their sizes from size_of_line and both treat the first line as bold, so the text fits
 * the box measured for it.
 */
#include "client/widgets/tooltip.hpp"

#include <algorithm>

#include "client/art/text.hpp"
#include "client/widgets/palette.hpp"
#include "shapes/frame.hpp"
#include "shapes/prims.hpp"

namespace dm::client {

namespace {


std::uint16_t size_of_line(std::size_t i) { return i == 0 ? 15 : 14; }

}  // namespace

shapes::Rect tooltip_box(const std::vector<TooltipLine>& lines, float pointer_x, float pointer_y) {
  float widest = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    widest = std::max(widest, text_width(lines[i].text, size_of_line(i), i == 0));
  const shapes::FrameView view = shapes::current_view();
  const float logical_w = view.logical_width(), logical_h = view.logical_height();
  const float w = std::min(widest + 16, logical_w - 2);
  // Each line takes 19, with 4 of padding above and below: three lines give 3 * 19 + 8 = 65.
  const float h = 19.0f * static_cast<float>(lines.size()) + 8;
  float x = pointer_x + 16;
  if (pointer_x + 16 + w > logical_w) x = pointer_x - 16 - w;
  float y = std::min(pointer_y + 12, logical_h - h);
  // Clamped last, so a box too large for the screen, or flipped past its left edge, keeps its
  // top-left corner and the heading in view.
  return {std::max(x, 0.0f), std::max(y, 0.0f), w, h};
}

void draw_tooltip(const std::vector<TooltipLine>& lines, float pointer_x, float pointer_y) {
  const shapes::Rect box = tooltip_box(lines, pointer_x, pointer_y);
  shapes::fill_rounded_rect({box.x - 1, box.y - 1, box.w + 2, box.h + 2}, 6, palette::with_alpha(palette::GOLD, 0.7f));
  shapes::fill_rounded_rect(box, 5, palette::POPUP_BODY);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool bold = i == 0;
    const std::uint16_t size = size_of_line(i);
    const float baseline = box.y + 4 + (static_cast<float>(i) + 0.75f) * 19;
    const shapes::Rect line = measure_text_line(box.x + 8, baseline, box.w - 16, size, bold);
    draw_text_in_box(line, lines[i].text, {lines[i].colour, size, bold}, TextAlign::Left);
  }
}

void drop_tooltip(std::vector<TooltipLine>& lines) { lines = {}; }

}  // namespace dm::client
