/*
 * Draws three parallel diagonal strokes that shorten towards the lower right corner, at fixed
 * offsets from the rectangle's top left whatever its size.
 */
#include "client/widgets/resize_grip.hpp"

#include "client/widgets/palette.hpp"
#include "shapes/prims.hpp"

namespace dm::client {

void draw_grip(const shapes::Rect& g) {
  shapes::draw_line(g.x + 14, g.y + 5, g.x + 5, g.y + 14, 1.5f, palette::DIM_TEXT);
  shapes::draw_line(g.x + 14, g.y + 9, g.x + 9, g.y + 14, 1.5f, palette::DIM_TEXT);
  shapes::draw_line(g.x + 14, g.y + 13, g.x + 13, g.y + 14, 1.5f, palette::DIM_TEXT);
}

}  // namespace dm::client
