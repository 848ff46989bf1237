/*
 * Gives decor pieces their footprint size, seeds and outlined shapes. The shape recipes share one
 * scheme: ink first and wider, the main colour over it, then in some a lighter patch towards the
 * upper left. They take screen pixels, and the caller supplies the outline width, for instance
 * from ink_width.
 */
#include "client/art/decor/outlying/frame.hpp"

#include <algorithm>
#include <array>

#include "client/art/decor/classify.hpp"
#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {

OutlyingExtent outlying_extent(const game::Shape& shape, std::uint8_t rotation) {
  const DecorFootprint f = decor_footprint(shape, rotation);
  return {static_cast<float>(f.w), static_cast<float>(f.h)};
}

// The same tile always gives the same seed, though different tiles may share one. Tile (3, 5)
// gives 39 xor 35 = 4.
std::uint32_t harbour_seed(const game::Tile& tile) {
  return (13u * std::uint32_t{tile.x}) ^ (7u * std::uint32_t{tile.y});
}

// The multipliers are swapped from harbour_seed, so tile (3, 5) gives 21 xor 65 = 84 here.
std::uint32_t foothills_seed(const game::Tile& tile) {
  return (7u * std::uint32_t{tile.x}) ^ (13u * std::uint32_t{tile.y});
}

float ink_width(float tile, float c, float floor) { return std::max(c * tile, floor); }

void stick(shapes::Point p1, shapes::Point p2, float width, const shapes::Colour& main, const shapes::Colour& lit,
           float iw) {
  draw_capped_line(p1.x, p1.y, p2.x, p2.y, width + 2 * iw, INK);
  draw_capped_line(p1.x, p1.y, p2.x, p2.y, width, main);
  // The highlight moves up and left whatever the stick's direction: a width of 8 shifts it by 2
  // pixels.
  const float d = 0.25f * width;
  draw_capped_line(p1.x - d, p1.y - d, p2.x - d, p2.y - d, 0.35f * width, lit);
}

void panel(float left, float top, float right, float bottom, const shapes::Colour& main, const shapes::Colour& lit,
           float iw) {
  const std::array<shapes::Point, 4> corners{shapes::Point{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  shapes::stroke_closed_polyline(corners, 2 * iw, INK);
  fill_polygon(corners, main);
  // The lit strip covers the left 35 percent, ending at 17 for a panel from 10 to 30.
  const float strip = left + 0.35f * (right - left);
  const std::array<shapes::Point, 4> lit_strip{shapes::Point{left, top}, {strip, top}, {strip, bottom}, {left, bottom}};
  fill_polygon(lit_strip, lit);
}

void lit_oval(shapes::Point centre, float rx, float ry, const shapes::Colour& main, const shapes::Colour& lit,
              float iw) {
  shapes::fill_ellipse(centre.x, centre.y, rx + iw, ry + iw, INK);
  shapes::fill_ellipse(centre.x, centre.y, rx, ry, main);
  // Offset and size keep the highlight inside the oval, its farthest reach being about 0.93 of the
  // radius.
  shapes::fill_ellipse(centre.x - 0.28f * rx, centre.y - 0.32f * ry, 0.5f * rx, 0.5f * ry, lit);
}

void inked_polygon(std::span<const shapes::Point> points, const shapes::Colour& colour, float iw) {
  shapes::stroke_closed_polyline(points, 2 * iw, INK);
  fill_polygon(points, colour);
}

void inked_disc(shapes::Point centre, float r, const shapes::Colour& colour, float iw) {
  shapes::fill_circle(centre.x, centre.y, r + iw, INK);
  shapes::fill_circle(centre.x, centre.y, r, colour);
}

}  // namespace dm::client
