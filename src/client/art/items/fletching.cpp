/*
 * Draws arrowheads, a sinew coil and a shortbow. The first two build their outlines here and layer
 * ink and colour, while the bow only sets a placement and hands over to draw_bow.
 */
#include "client/art/items/fletching.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/picture_parts.hpp"
#include "client/art/weapons.hpp"

namespace dm::client {
namespace {

using namespace parts;
using shapes::Point;

// 40 points winding 3.2 turns out from a radius of 4 to 13, flattened.
std::array<Point, 40> sinew_spiral(float x, float y, float scale) {
  std::array<Point, 40> points;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Dividing by 39, one less than the point count, lets the last point reach the full 3.2 turns
    // and the radius of 13.
    const float t = static_cast<float>(i) / 39;
    const float a = 3.2f * base::TWO_PI * t;
    const float r = 4 + 9 * t;
    points[i] = {x + r * std::cos(a) * scale, y + 0.72f * r * std::sin(a) * scale};
  }
  return points;
}

}  // namespace

void draw_item_arrowheads(float x, float y, float scale, Palette ramp) {
  struct Head {
    Point c;
    float angle;
  };
  for (const Head& h : {Head{{-8, 7}, -0.9f}, Head{{8, 5}, -0.5f}, Head{{0, -7}, -1.2f}}) {
    const ArtPlacement f = ArtPlacement::at(x + h.c.x * scale, y + h.c.y * scale, h.angle, scale);
    const auto body = mapped(f, {Point{14, 0}, {-6, -9}, {-3, 0}, {-6, 9}});
    shapes::fill_polygon_fan(f.x, f.y, body, slot(ramp, 1));
    // The first three corners are the tip, one barb and the notch, so the order of points in body
    // decides which half gets slot 2.
    fan(f, 2, -3, std::span(body).first(3), slot(ramp, 2));
    shapes::stroke_closed_polyline(body, 2.2f * scale, INK);
  }
}

void draw_item_sinew(float x, float y, float scale) {
  const auto spiral = sinew_spiral(x, y, scale);
  // The whole coil is inked before it is coloured: its turns lie about 2.8 units apart, less than
  // the 3.6 of the ink, so inking turn by turn would cover the colour of the neighbouring turn.
  shapes::stroke_polyline(spiral, 3.6f * scale, INK);
  shapes::stroke_polyline(spiral, 2.2f * scale, rgb(201, 162, 122));
  std::array<Point, 12> light;
  std::transform(spiral.begin() + 24, spiral.begin() + 36, light.begin(), [&](Point p) {
    return Point{p.x - 0.6f * scale, p.y - 0.6f * scale};
  });
  shapes::stroke_polyline(light, 0.9f * scale, rgb(228, 196, 156));
}

void draw_item_shortbow(float x, float y, float scale, Palette wood) {
  const float u = 1.15f * scale;
  // The cosine and sine are those of 0.78 rad.
  draw_bow({x + scale, y, 0.710913539f, 0.703279376f, u}, u, wood, 0);
}

}  // namespace dm::client
