/*
 * Paints a fishing float from back to front, an optional ripple, an ink disc, a pale disc and a
 * coloured upper half, with sizes as multiples of r.
 */
#include "client/art/items/fishing_float.hpp"

#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {

void draw_fishing_float(float x, float y, float r, bool ripple) {
  using shapes::Point;
  if (ripple) {
    std::array<Point, 25> ring;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      // The wrap at 24 makes the 25th point equal the first, which closes the ring in an open
      // polyline.
      const float a = base::PI / 12 * static_cast<float>(i % 24);
      ring[i] = {x + 4.2f * r * std::cos(a), y + 1.5f * r + 1.7f * r * std::sin(a)};
    }
    shapes::stroke_polyline(ring, 0.9f * r, rgb(228, 241, 247, 0.6f));
  }
  shapes::fill_circle(x, y, 2.7f * r, INK);
  shapes::fill_circle(x, y, 2 * r, rgb(244, 241, 230));
  std::array<Point, 9> top;
  for (std::size_t i = 0; i < top.size(); ++i) {
    // From PI to 2 PI the sine is negative, and y grows downwards, so this is the upper half.
    const float a = base::PI + base::PI / 8 * static_cast<float>(i);
    top[i] = {x + 2 * r * std::cos(a), y + 2 * r * std::sin(a)};
  }
  shapes::fill_polygon_fan(x, y, top, rgb(217, 80, 63));
}

}  // namespace dm::client
