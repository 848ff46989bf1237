#pragma once
// The small box of text lines that follows the pointer; drawn last, over
// every panel. The first line is the heading.
#include <string>
#include <vector>

#include "shapes/list.hpp"

namespace dm::client {

struct TooltipLine {
  std::string text;
  shapes::Colour colour;
};

// Right and below the pointer, flipped left at the screen's right edge and
// raised at its bottom, never past its top-left corner.
void draw_tooltip(const std::vector<TooltipLine>& lines, float pointer_x, float pointer_y);

// The box draw_tooltip would use.
shapes::Rect tooltip_box(const std::vector<TooltipLine>& lines, float pointer_x, float pointer_y);

// Frees the lines once drawn.
void drop_tooltip(std::vector<TooltipLine>& lines);

}  // namespace dm::client
