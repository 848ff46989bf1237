/*
 * Draws a hand net and a fishing rod as layered shapes. Each picture sets up a tilted
 * ArtPlacement, gives its shapes in that placement's design units with negative v towards the far
 * end, and relies on later shapes covering earlier ones. The rod's float and the curve of its line
 * are set by plain screen offsets instead, so they hang upright whatever the rod's tilt.
 */
#include "client/art/items/fishing.hpp"

#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/items/fishing_float.hpp"
#include "client/art/picture_parts.hpp"

namespace dm::client {
namespace {

using namespace parts;
using shapes::Colour;
using shapes::Point;

// 16 points on a circle about (cx, cy) of the placement, from angle 0.
std::array<Point, 16> ring(const ArtPlacement& f, float cx, float cy, float r) {
  std::array<Point, 16> out;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Sixteen steps of 22.5 degrees stop one short of a full turn, since the closed strokes join
    // the last point to the first. The 16 must match the array's size.
    const float a = base::TWO_PI * static_cast<float>(i) / 16.0f;
    out[i] = f.map(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  return out;
}

}  // namespace

void draw_item_fishing_net(float x, float y, float scale) {
  const float k = 0.62f * scale;
  const ArtPlacement f = ArtPlacement::at(x - 5.6f * scale, y + 7.8f * scale, 0.62f, k);
  // The handle runs v −26..18, into the hoop's rim (lowest at v −27), which
  // is drawn last over its end.
  const auto handle = rounded_outline(f, 2.1f, 22, 2.1f, 0, -4);
  fan(f, 0, -4, handle, HANDLE_WOOD);
  shapes::stroke_closed_polyline(handle, 1.3f * k, INK);
  const auto hoop = ring(f, 0, -38, 11);
  fan(f, 0, -38, hoop, rgb(216, 203, 168, 0.22f));
  const Colour string = rgb(143, 132, 102);
  for (const float d : {-6.0f, 0.0f, 6.0f}) {
    // Half a chord of the hoop at distance d from its centre: 121 is the radius of 11 squared, so
    // d = 6 gives about 9.2 and the strings end on the rim.
    const float h = std::sqrt(121 - d * d);
    stroke(f, {{d, -38 - h}, {d, -38 + h}}, 0.9f * k, string);
    stroke(f, {{-h, -38 + d}, {h, -38 + d}}, 0.9f * k, string);
  }
  shapes::stroke_closed_polyline(hoop, 3.6f * k, INK);
  shapes::stroke_closed_polyline(hoop, 2.1f * k, rgb(201, 156, 100));
}

void draw_item_fishing_rod(float x, float y, float scale) {
  const float k = 0.55f * scale;
  const ArtPlacement f = ArtPlacement::at(x - 7.8f * scale, y + 9.3f * scale, 0.7f, k);
  const auto rod = mapped(f, {{-1.5f, 6}, {1.5f, 6}, {0.5f, -62}, {-0.5f, -62}});
  fan(f, 0, -28, rod, rgb(74, 47, 24));
  shapes::stroke_closed_polyline(rod, 1.1f * k, INK);
  stroke(f, {{-0.5f, 4}, {-0.2f, -58}}, 0.8f * k, rgb(255, 255, 255, 0.25f));
  const Colour steel = rgb(194, 200, 207);
  disc(f, 1.2f, -22, k, steel);
  disc(f, 1.2f, -42, k, steel);
  // The grip spans v 4 to 18 and so hides the rod's lower end at v 6.
  const auto grip = rounded_outline(f, 2.6f, 7, 2.4f, 0, 11);
  fan(f, 0, 11, grip, rgb(201, 163, 107));
  shapes::stroke_closed_polyline(grip, 1.1f * k, INK);
  const auto reel = ring(f, 4.8f, 3, 3.6f);
  fan(f, 4.8f, 3, reel, rgb(63, 69, 77));
  shapes::stroke_closed_polyline(reel, 1.1f * k, INK);
  // Only the hub's centre is mapped; the shift is in screen pixels, so the steel dot sits up and
  // to the left at any tilt.
  const Point hub = f.map(4.8f, 3);
  shapes::fill_circle(hub.x - 0.8f * k, hub.y - 0.8f * k, 1.2f * k, steel);

  // The line bows out to the right of the straight path down to the float.
  const Point tip = f.map(0, -62);
  const Point floater{x + 13 * scale, y + 6 * scale};
  std::array<Point, 11> line;
  shapes::bezier_points_into(line, tip, {tip.x + 6 * scale, floater.y - 10 * scale}, floater);
  shapes::stroke_polyline(line, scale, rgb(238, 236, 226, 0.9f));
  draw_fishing_float(floater.x, floater.y, 1.1f * scale, false);
}

}  // namespace dm::client
