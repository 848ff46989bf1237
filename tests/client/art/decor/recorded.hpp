#pragma once
// Recording what a drawer pushes, and reading recorded meshes back: their
// colour, bounds and the width of a stroke's first segment.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "shapes/frame.hpp"
#include "shapes/recorded.hpp"
#include "shapes/recording.hpp"

namespace dm::client::testing {

using shapes::testing::record;

inline bool in_colour(const shapes::ShapeMesh& mesh, const shapes::Colour& colour) {
  if (mesh.vertices.empty()) return false;
  const auto rgba = shapes::to_rgba8(colour);
  const shapes::ShapeVertex& v = mesh.vertices.front();
  return std::array<std::uint8_t, 4>{v.r, v.g, v.b, v.a} == rgba;
}

inline std::vector<const shapes::ShapeMesh*> meshes_in(const std::vector<shapes::ShapeMesh>& meshes,
                                                      const shapes::Colour& colour) {
  std::vector<const shapes::ShapeMesh*> out;
  for (const shapes::ShapeMesh& m : meshes)
    if (in_colour(m, colour)) out.push_back(&m);
  return out;
}

// The shapes in a colour, a run of meshes in it (a filled polygon's
// triangles) counting as one.
inline std::vector<shapes::ShapeMesh> of_colour(const std::vector<shapes::ShapeMesh>& meshes,
                                                const shapes::Colour& colour) {
  std::vector<shapes::ShapeMesh> out;
  bool in_run = false;
  for (const shapes::ShapeMesh& m : meshes) {
    const bool hit = in_colour(m, colour);
    if (hit && !in_run) out.emplace_back();
    if (hit) out.back().vertices.insert(out.back().vertices.end(), m.vertices.begin(), m.vertices.end());
    in_run = hit;
  }
  return out;
}

struct Bounds {
  float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  float centre_x() const { return (left + right) / 2; }
  float centre_y() const { return (top + bottom) / 2; }
};

inline Bounds bounds(const shapes::ShapeMesh& mesh) {
  Bounds b;
  for (const shapes::ShapeVertex& v : mesh.vertices) {
    b.left = std::min(b.left, v.x), b.right = std::max(b.right, v.x);
    b.top = std::min(b.top, v.y), b.bottom = std::max(b.bottom, v.y);
  }
  return b;
}

// A stroke's first two vertices lie across its first segment.
inline float stroke_width(const shapes::ShapeMesh& mesh) {
  const shapes::ShapeVertex &a = mesh.vertices.at(0), &b = mesh.vertices.at(1);
  return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace dm::client::testing
