#pragma once
// What a drawn frame of the game screen left in the thread's shape list, as
// a test compares it.
#include <cstdint>
#include <ostream>
#include <vector>

#include "shapes/list.hpp"

namespace dm::client::testing_frame {

// A vertex of the frame's list: place, texture coordinates and colour bytes.
struct DrawnCorner {
  float x = 0, y = 0, u = 0, v = 0;
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const DrawnCorner&, const DrawnCorner&) = default;
  friend void PrintTo(const DrawnCorner& c, std::ostream* os) { *os << "(" << c.x << ", " << c.y << ")"; }
};

// The list's vertices of exactly this colour lying in the box, in drawing
// order.
inline std::vector<DrawnCorner> corners_in(const shapes::Rect& box, const shapes::Colour& colour) {
  const auto rgba = shapes::to_rgba8(colour);
  std::vector<DrawnCorner> out;
  for (const shapes::ShapeVertex& v : shapes::shape_list().vertices) {
    if (v.r != rgba[0] || v.g != rgba[1] || v.b != rgba[2] || v.a != rgba[3]) continue;
    if (v.x < box.x || v.x > box.x + box.w || v.y < box.y || v.y > box.y + box.h) continue;
    out.push_back({v.x, v.y, v.u, v.v, v.r, v.g, v.b, v.a});
  }
  return out;
}

}  // namespace dm::client::testing_frame
