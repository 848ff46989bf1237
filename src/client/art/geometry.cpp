#include "client/art/geometry.hpp"

#include "shapes/per_thread.hpp"
#include "shapes/prims.hpp"

namespace dm::client {
namespace {

using shapes::Point;

float cross(Point u, Point v) { return u.x * v.y - u.y * v.x; }
Point minus(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }

// On an edge or a corner counts as inside; a NaN never makes it outside.
bool inside_or_on(Point a, Point b, Point c, Point p) {
  const float d1 = cross(minus(b, a), minus(p, a));
  const float d2 = cross(minus(c, b), minus(p, b));
  const float d3 = cross(minus(a, c), minus(p, c));
  const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
  const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
  return !(negative && positive);
}

struct PolygonScratch {
  std::vector<PolygonTriangle> triangles;
  std::vector<std::size_t> remaining;
};

}  // namespace

void triangulate_polygon_into(std::span<const Point> points, std::vector<PolygonTriangle>& triangles,
                              std::vector<std::size_t>& remaining) {
  triangles.clear();
  remaining.clear();
  const std::size_t n = points.size();
  if (n < 3) return;
  triangles.reserve(n - 2);

  float area = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const Point p = points[i];
    const Point q = points[(i + 1) % n];
    area += p.x * q.y - p.y * q.x;
  }
  const float sign = area >= 0.0f ? 1.0f : -1.0f;  // NaN gives −1

  for (std::size_t i = 0; i < n; ++i) remaining.push_back(i);
  while (remaining.size() > 3) {
    const std::size_t m = remaining.size();
    bool found = false;
    for (std::size_t l = 0; l < m; ++l) {
      const std::size_t a = remaining[(l + m - 1) % m];
      const std::size_t b = remaining[l];
      const std::size_t c = remaining[(l + 1) % m];
      const Point pa = points[a], pb = points[b], pc = points[c];
      if (!(cross(minus(pb, pa), minus(pc, pb)) * sign > 0.0f)) continue;
      bool empty = true;
      for (std::size_t other : remaining) {
        if (other == a || other == b || other == c) continue;
        if (inside_or_on(pa, pb, pc, points[other])) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      triangles.push_back({a, b, c});
      remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(l));
      found = true;
      break;
    }
    if (!found) break;
  }
  for (std::size_t k = 1; k + 1 < remaining.size(); ++k) {
    triangles.push_back({remaining[0], remaining[k], remaining[k + 1]});
  }
}

std::vector<PolygonTriangle> triangulate_polygon(std::span<const Point> points) {
  std::vector<PolygonTriangle> triangles;
  std::vector<std::size_t> remaining;
  triangulate_polygon_into(points, triangles, remaining);
  return triangles;
}

void fill_polygon(std::span<const Point> points, const shapes::Colour& colour) {
  PolygonScratch& scratch = shapes::PerThread<PolygonScratch>::get();
  triangulate_polygon_into(points, scratch.triangles, scratch.remaining);
  for (const PolygonTriangle& t : scratch.triangles) {
    shapes::ScratchMesh mesh;
    shapes::write_triangle(mesh.mesh(), points[t[0]], points[t[1]], points[t[2]], colour);
    mesh.push();
  }
}

}  // namespace dm::client
