#pragma once
// Reading back what a picture pushed: every mesh in order, each push its own.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "shapes/list.hpp"
#include "shapes/recorded.hpp"
#include "shapes/recording.hpp"

namespace dm::client::testing_recorded {

using shapes::Point;
using shapes::ShapeMesh;
using Meshes = std::vector<ShapeMesh>;

using shapes::testing::record;

inline shapes::Point at(const shapes::ShapeMesh& m, std::size_t v) { return {m.vertices.at(v).x, m.vertices.at(v).y}; }
inline shapes::Point mid(const shapes::ShapeMesh& m, std::size_t a, std::size_t b) {
  const shapes::Point p = at(m, a), q = at(m, b);
  return {(p.x + q.x) / 2, (p.y + q.y) / 2};
}
inline float dist(shapes::Point a, shapes::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
// fill_circle: the centre first, the rim from angle 0.
inline shapes::Point disc_centre(const shapes::ShapeMesh& m) { return at(m, 0); }
inline float disc_radius(const shapes::ShapeMesh& m) { return dist(at(m, 0), at(m, 1)); }
// Corner j of a fan's polygon (each triangle has its own three vertices, the fan point first).
inline shapes::Point fan_corner(const shapes::ShapeMesh& m, std::size_t j) { return at(m, 3 * j + 1); }
inline std::array<std::uint8_t, 4> colour_of(const shapes::ShapeMesh& m) {
  const shapes::ShapeVertex& v = m.vertices.at(0);
  return {v.r, v.g, v.b, v.a};
}
inline std::array<std::uint8_t, 4> bytes_of(const shapes::Colour& c) { return shapes::to_rgba8(c); }

// Positions and indices alike, colours free to differ.
inline bool same_geometry(const std::vector<shapes::ShapeMesh>& a, const std::vector<shapes::ShapeMesh>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].indices != b[i].indices || a[i].vertices.size() != b[i].vertices.size()) return false;
    for (std::size_t v = 0; v < a[i].vertices.size(); ++v) {
      if (a[i].vertices[v].x != b[i].vertices[v].x || a[i].vertices[v].y != b[i].vertices[v].y) return false;
    }
  }
  return true;
}

}  // namespace dm::client::testing_recorded

#define EXPECT_POINT(p, ex, ey, tol)  \
  do {                                \
    const ::dm::shapes::Point p_ = (p); \
    EXPECT_NEAR(p_.x, (ex), (tol));   \
    EXPECT_NEAR(p_.y, (ey), (tol));   \
  } while (0)
