#include "client/art/geometry.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "shapes/per_thread.hpp"
#include "shapes/prims.hpp"
#include "shapes/recording.hpp"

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

// Whether any of the points [j0, j1) lies inside or on the triangle: one
// pass with no early exit, so the compiler can test several at once.
bool any_inside_or_on(Point a, Point b, Point c, const float* xs, const float* ys, std::size_t j0, std::size_t j1) {
  const Point ab = minus(b, a), bc = minus(c, b), ca = minus(a, c);
  unsigned hit = 0;
  for (std::size_t j = j0; j < j1; ++j) {
    const float d1 = ab.x * (ys[j] - a.y) - ab.y * (xs[j] - a.x);
    const float d2 = bc.x * (ys[j] - b.y) - bc.y * (xs[j] - b.x);
    const float d3 = ca.x * (ys[j] - c.y) - ca.y * (xs[j] - c.x);
    const unsigned negative = (d1 < 0) | (d2 < 0) | (d3 < 0);
    const unsigned positive = (d1 > 0) | (d2 > 0) | (d3 > 0);
    hit |= (negative & positive) ^ 1u;
  }
  return hit != 0;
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
    const Point q = points[i + 1 == n ? 0 : i + 1];
    area += p.x * q.y - p.y * q.x;
  }
  const float sign = area >= 0.0f ? 1.0f : -1.0f;  // NaN gives −1

  thread_local std::vector<float> xs, ys;
  xs.resize(n);
  ys.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    xs[i] = points[i].x;
    ys[i] = points[i].y;
  }

  // While the first remaining corner is an ear, the passes below take it
  // and nothing else: the remaining corners stay the run [cut, n), so they
  // are tested here without the bookkeeping. The first pass whose first
  // corner is no ear starts the full search from that run, where every
  // corner is still unknown.
  std::size_t cut = 0;
  while (n - cut > 3) {
    const std::size_t a = n - 1, b = cut, c = cut + 1;
    const Point pa = points[a], pb = points[b], pc = points[c];
    if (!(cross(minus(pb, pa), minus(pc, pb)) * sign > 0.0f)) break;
    if (any_inside_or_on(pa, pb, pc, xs.data() + cut, ys.data() + cut, 2, n - cut - 1)) break;
    triangles.push_back({a, b, c});
    ++cut;
  }

  // What is known of each corner while its two neighbours stay the same: a
  // corner that is not convex, or has a corner inside its triangle that is
  // still there, is skipped without testing again. The result is that of
  // testing every corner afresh on each pass.
  enum : std::uint8_t { UNKNOWN, NOT_CONVEX, BLOCKED };
  struct Known {
    std::uint8_t state = UNKNOWN;
    bool removed = false;
    std::size_t blocker = 0;
  };
  thread_local std::vector<Known> known;
  known.assign(n, Known{});
  // xs and ys hold the remaining corners' coordinates, in the remaining
  // list's order.
  for (std::size_t i = cut; i < n; ++i) remaining.push_back(i);
  xs.erase(xs.begin(), xs.begin() + static_cast<std::ptrdiff_t>(cut));
  ys.erase(ys.begin(), ys.begin() + static_cast<std::ptrdiff_t>(cut));

  while (remaining.size() > 3) {
    const std::size_t m = remaining.size();
    bool found = false;
    for (std::size_t l = 0; l < m; ++l) {
      // Neighbours round the end of the list, without a division each.
      const std::size_t a = remaining[l == 0 ? m - 1 : l - 1];
      const std::size_t b = remaining[l];
      const std::size_t c = remaining[l + 1 == m ? 0 : l + 1];
      Known& kb = known[b];
      if (kb.state == NOT_CONVEX) continue;
      if (kb.state == BLOCKED && !known[kb.blocker].removed) continue;
      const Point pa = points[a], pb = points[b], pc = points[c];
      if (!(cross(minus(pb, pa), minus(pc, pb)) * sign > 0.0f)) {
        kb.state = NOT_CONVEX;
        continue;
      }
      // Every remaining corner but the three: the positions outside
      // l - 1 .. l + 1, taken round the end of the list.
      const std::size_t lo = l == 0 ? 2 : (l == m - 1 ? 1 : 0);
      const std::size_t hi = l == 0 ? m - 1 : (l == m - 1 ? m - 2 : l - 1);
      const std::size_t lo2 = l == 0 || l == m - 1 ? hi : l + 2;
      const std::size_t hi2 = l == 0 || l == m - 1 ? hi : m;
      if (any_inside_or_on(pa, pb, pc, xs.data(), ys.data(), lo, hi) ||
          any_inside_or_on(pa, pb, pc, xs.data(), ys.data(), lo2, hi2)) {
        // Remember one corner that blocks it; any one will do.
        for (std::size_t j = 0; j < m; ++j) {
          const std::size_t other = remaining[j];
          if (other != a && other != b && other != c && inside_or_on(pa, pb, pc, points[other])) {
            kb.blocker = other;
            break;
          }
        }
        kb.state = BLOCKED;
        continue;
      }
      triangles.push_back({a, b, c});
      remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(l));
      xs.erase(xs.begin() + static_cast<std::ptrdiff_t>(l));
      ys.erase(ys.begin() + static_cast<std::ptrdiff_t>(l));
      kb.removed = true;
      known[a].state = UNKNOWN;
      known[c].state = UNKNOWN;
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
  if (scratch.triangles.empty()) return;
  // A recording keeps each triangle as its own mesh. The list holds the same
  // vertices, indices and batch whether the triangles come one at a time or
  // together, so there they go out in as few meshes as u16 indices allow,
  // each sized once and written in place.
  shapes::ScratchMesh mesh;
  if (shapes::recording_slot()) {
    for (const PolygonTriangle& t : scratch.triangles) {
      shapes::write_triangle(mesh.mesh(), points[t[0]], points[t[1]], points[t[2]], colour);
      mesh.push();
    }
    return;
  }
  const std::array<std::uint8_t, 4> c = shapes::to_rgba8(colour);
  constexpr std::size_t MESH_TRIANGLES = 65536 / 3;
  std::vector<shapes::ShapeVertex>& vertices = mesh.mesh().vertices;
  std::vector<std::uint16_t>& indices = mesh.mesh().indices;
  for (std::size_t start = 0; start < scratch.triangles.size(); start += MESH_TRIANGLES) {
    const std::size_t count = std::min(MESH_TRIANGLES, scratch.triangles.size() - start);
    vertices.resize(3 * count);
    indices.resize(3 * count);
    for (std::size_t k = 0; k < 3 * count; ++k) {
      const Point p = points[scratch.triangles[start + k / 3][k % 3]];
      vertices[k] = {p.x, p.y, 0.0f, 0.0f, 0.0f, c[0], c[1], c[2], c[3]};
      indices[k] = static_cast<std::uint16_t>(k);
    }
    mesh.push();
  }
}

}  // namespace dm::client
