#pragma once
// Small drawing steps the item pictures of this folder share.
#include <span>

#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/pictures.hpp"
#include "shapes/strokes.hpp"

namespace dm::client::item_parts {

// Stroked in ink first, then filled over, so only the ink's outer half shows.
inline void outlined(std::span<const shapes::Point> points, float width, const shapes::Colour& fill) {
  shapes::stroke_closed_polyline(points, width, INK);
  fill_polygon(points, fill);
}

// A round-ended line between two design points of a placement.
inline void capped(const ArtPlacement& f, shapes::Point a, shapes::Point b, float width, const shapes::Colour& colour) {
  const shapes::Point p = f.map(a), q = f.map(b);
  draw_capped_line(p.x, p.y, q.x, q.y, width, colour);
}

}  // namespace dm::client::item_parts
