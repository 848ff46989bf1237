/*
 * Draws a map folded in three, then a dashed route and a red cross over it, on a grid of 32 units
 * to the size with the origin at the icon's centre.
 */
#include "client/widgets/small_vector_icon.hpp"

#include <array>

#include "client/art/draw.hpp"
#include "client/art/pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

constexpr shapes::Colour rgb(int r, int g, int b) {
  return {static_cast<float>(r) / 255, static_cast<float>(g) / 255, static_cast<float>(b) / 255, 1};
}

}  // namespace

void draw_small_vector_icon(float x, float y, float size) {
  const float u = size / 32;
  const auto at = [&](float px, float py) { return shapes::Point{x + px * u, y + py * u}; };
  struct PanelShape {
    std::array<shapes::Point, 4> corners;
    shapes::Colour fill;
    shapes::Point centre;
  };
  // Neighbouring panels share the corners at x -4 and 4, and the edges step up and down by 2 units
  // to give the zigzag of the folds. Each fan centre is the average of its panel's corners.
  const std::array<PanelShape, 3> panels{{
      {{at(-12, -10), at(-4, -12), at(-4, 10), at(-12, 12)}, rgb(244, 230, 196), at(-8, 0)},
      {{at(-4, -12), at(4, -10), at(4, 12), at(-4, 10)}, rgb(230, 210, 164), at(0, 0)},
      {{at(4, -10), at(12, -12), at(12, 10), at(4, 12)}, rgb(244, 230, 196), at(8, 0)},
  }};
  for (const PanelShape& p : panels) {
    shapes::fill_polygon_fan(p.centre.x, p.centre.y, p.corners, p.fill);
    shapes::stroke_closed_polyline(p.corners, 1.3f * u, INK);
  }
  constexpr std::array<shapes::Point, 5> route{{{-9, 5}, {-6, 2}, {-2, 3}, {1, -1}, {4, -2}}};
  for (std::size_t i = 0; i + 1 < route.size(); ++i) {
    const shapes::Point p = at(route[i].x, route[i].y);
    const shapes::Point q = at(route[i + 1].x, route[i + 1].y);
    // Each dash covers the first 55 percent of its segment and leaves the rest as a gap. From (-9,
    // 5) towards (-6, 2) it stops at (-7.35, 3.35).
    draw_capped_line(p.x, p.y, 0.45f * p.x + 0.55f * q.x, 0.45f * p.y + 0.55f * q.y, 1.2f * u, rgb(58, 42, 28));
  }
  const shapes::Point cross = at(7.5f, -4.5f);
  // Half the cross's width: its strokes' ends stay between x 4.9 and 10.1, on the right panel.
  const float h = 2.6f * u;
  draw_capped_line(cross.x - h, cross.y - h, cross.x + h, cross.y + h, 1.8f * u, rgb(200, 52, 58));
  draw_capped_line(cross.x - h, cross.y + h, cross.x + h, cross.y - h, 1.8f * u, rgb(200, 52, 58));
}

}  // namespace dm::client
