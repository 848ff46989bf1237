#pragma once
// Reading back what a tile picture pushed: every mesh in order, each push
// its own, with the few measures the node and wall tests take of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "shapes/list.hpp"
#include "shapes/recorded.hpp"
#include "shapes/recording.hpp"

namespace dm::client::tile_art_test {

using shapes::Colour;
using shapes::Point;
using shapes::ShapeMesh;

using shapes::testing::record;

inline bool coloured(const ShapeMesh& m, const Colour& c) {
  const auto want = shapes::to_rgba8(c);
  if (m.vertices.empty()) return false;
  const auto& v = m.vertices[0];
  return v.r == want[0] && v.g == want[1] && v.b == want[2] && v.a == want[3];
}

// Same red, green and blue, any alpha.
inline bool tinted(const ShapeMesh& m, const Colour& c) {
  const auto want = shapes::to_rgba8(c);
  if (m.vertices.empty()) return false;
  const auto& v = m.vertices[0];
  return v.r == want[0] && v.g == want[1] && v.b == want[2];
}

inline std::vector<const ShapeMesh*> in_colour(const std::vector<ShapeMesh>& meshes, const Colour& c) {
  std::vector<const ShapeMesh*> out;
  for (const ShapeMesh& m : meshes)
    if (coloured(m, c)) out.push_back(&m);
  return out;
}

struct Box {
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  float w() const { return x1 - x0; }
  float h() const { return y1 - y0; }
  float cx() const { return (x0 + x1) / 2; }
  float cy() const { return (y0 + y1) / 2; }
};

inline Box box_of(const ShapeMesh& m) {
  Box b;
  for (const auto& v : m.vertices) {
    b.x0 = std::min(b.x0, v.x), b.x1 = std::max(b.x1, v.x);
    b.y0 = std::min(b.y0, v.y), b.y1 = std::max(b.y1, v.y);
  }
  return b;
}

inline Box box_of(const std::vector<const ShapeMesh*>& meshes) {
  Box b;
  for (const ShapeMesh* m : meshes) {
    const Box one = box_of(*m);
    b.x0 = std::min(b.x0, one.x0), b.x1 = std::max(b.x1, one.x1);
    b.y0 = std::min(b.y0, one.y0), b.y1 = std::max(b.y1, one.y1);
  }
  return b;
}

inline Box box_of(const std::vector<ShapeMesh>& meshes) {
  std::vector<const ShapeMesh*> all;
  for (const ShapeMesh& m : meshes) all.push_back(&m);
  return box_of(all);
}

// The longest distance between two vertices of a mesh.
inline float span_of(const ShapeMesh& m) {
  float d = 0;
  for (const auto& a : m.vertices)
    for (const auto& b : m.vertices) d = std::max(d, std::hypot(a.x - b.x, a.y - b.y));
  return d;
}

// The area the triangles cover (they do not overlap).
inline float area_of(const std::vector<const ShapeMesh*>& meshes) {
  float a = 0;
  for (const ShapeMesh* m : meshes)
    for (std::size_t i = 0; i + 2 < m->indices.size(); i += 3) {
      const auto& p = m->vertices[m->indices[i]];
      const auto& q = m->vertices[m->indices[i + 1]];
      const auto& r = m->vertices[m->indices[i + 2]];
      a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
  return a;
}

// A picture of one tile drawn twice: the same meshes and colours both
// times, something drawn, and every vertex finite and inside `bounds`.
inline void expect_sound_picture(const std::function<void()>& draw, Box bounds, bool draws_something = true) {
  const auto first = record(draw);
  const auto second = record(draw);
  EXPECT_TRUE(shapes::meshes_equal(first, second));
  if (draws_something) {
    EXPECT_FALSE(first.empty());
  }
  for (const ShapeMesh& m : first)
    for (const auto& v : m.vertices) {
      ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
      ASSERT_GE(v.x, bounds.x0);
      ASSERT_LE(v.x, bounds.x1);
      ASSERT_GE(v.y, bounds.y0);
      ASSERT_LE(v.y, bounds.y1);
    }
}

}  // namespace dm::client::tile_art_test
