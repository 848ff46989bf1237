#pragma once
// What a drawer pushed, and ways to read a recorded shape back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "shapes/list.hpp"
#include "shapes/recorded.hpp"
#include "shapes/recording.hpp"

namespace dm::client::peoples_test {

using shapes::Colour;
using shapes::Point;
using shapes::ShapeMesh;

using shapes::testing::record;

inline Point at(const ShapeMesh& m, std::size_t v) { return {m.vertices.at(v).x, m.vertices.at(v).y}; }
inline float dist(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
inline Point mid(const ShapeMesh& m, std::size_t a, std::size_t b) {
  return {(m.vertices.at(a).x + m.vertices.at(b).x) / 2, (m.vertices.at(a).y + m.vertices.at(b).y) / 2};
}
// A disc (fill_circle or fill_ellipse): its centre first, its rim from angle 0.
inline Point centre(const ShapeMesh& m) { return at(m, 0); }
inline float radius(const ShapeMesh& m) { return dist(at(m, 0), at(m, 1)); }
// A line's quad or a polyline's first pair straddles its first point.
inline float stroke_width(const ShapeMesh& m) { return dist(at(m, 0), at(m, 1)); }

inline bool coloured(const ShapeMesh& m, const Colour& c) {
  const auto want = shapes::to_rgba8(c);
  const auto& v = m.vertices.at(0);
  return v.r == want[0] && v.g == want[1] && v.b == want[2] && v.a == want[3];
}

// Indexes of the meshes drawn in a colour, in drawing order.
inline std::vector<std::size_t> in_colour(const std::vector<ShapeMesh>& meshes, const Colour& c) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < meshes.size(); ++i) {
    if (!meshes[i].vertices.empty() && coloured(meshes[i], c)) out.push_back(i);
  }
  return out;
}

// Half extents of a fan about its first vertex (the fan point).
inline Point fan_extent(const ShapeMesh& m) {
  const Point c = at(m, 0);
  Point e{0, 0};
  for (const auto& v : m.vertices) e = {std::max(e.x, std::fabs(v.x - c.x)), std::max(e.y, std::fabs(v.y - c.y))};
  return e;
}

#define EXPECT_POINT_NEAR(p, ex, ey, tol) \
  do {                                    \
    const ::dm::shapes::Point p_ = (p);   \
    EXPECT_NEAR(p_.x, (ex), (tol));       \
    EXPECT_NEAR(p_.y, (ey), (tol));       \
  } while (0)

}  // namespace dm::client::peoples_test
