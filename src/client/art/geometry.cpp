#include "client/art/geometry.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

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

  // The remaining corners and their coordinates, in the remaining list's
  // order; they start at `first` in the three lists.
  thread_local std::vector<float> xs, ys;
  xs.resize(n);
  ys.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    remaining.push_back(i);
    xs[i] = points[i].x;
    ys[i] = points[i].y;
  }
  std::size_t first = 0;

  // While the first remaining corner is an ear, the passes below take it
  // and nothing else, and taking it moves nothing: the remaining corners
  // stay the run [first, n), so they are tested here without the
  // bookkeeping. The first pass whose first corner is no ear starts the
  // full search from that run, where every corner is still unknown.
  while (n - first > 3) {
    const std::size_t m = n - first;
    const std::size_t a = n - 1, b = first, c = first + 1;
    const Point pa = points[a], pb = points[b], pc = points[c];
    if (!(cross(minus(pb, pa), minus(pc, pb)) * sign > 0.0f)) break;
    if (any_inside_or_on(pa, pb, pc, xs.data() + first, ys.data() + first, 2, m - 1)) break;
    triangles.push_back({a, b, c});
    ++first;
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

  // A corner is taken out by moving the shorter side in over it, so
  // clipping the first corner moves nothing.
  const auto take_out = [&](std::size_t l, std::size_t m) {
    const auto shift_front = [&](auto& items) {
      std::copy_backward(items.begin() + static_cast<std::ptrdiff_t>(first),
                         items.begin() + static_cast<std::ptrdiff_t>(first + l),
                         items.begin() + static_cast<std::ptrdiff_t>(first + l + 1));
    };
    const auto close_back = [&](auto& items) { items.erase(items.begin() + static_cast<std::ptrdiff_t>(first + l)); };
    if (l < m - 1 - l) {
      shift_front(remaining);
      shift_front(xs);
      shift_front(ys);
      ++first;
    } else {
      close_back(remaining);
      close_back(xs);
      close_back(ys);
    }
  };

  while (remaining.size() - first > 3) {
    const std::size_t m = remaining.size() - first;
    const std::size_t* corner = remaining.data() + first;
    const float* x = xs.data() + first;
    const float* y = ys.data() + first;
    bool found = false;
    for (std::size_t l = 0; l < m; ++l) {
      // Neighbours round the end of the list, without a division each.
      const std::size_t before = l == 0 ? m - 1 : l - 1;
      const std::size_t after = l + 1 == m ? 0 : l + 1;
      const std::size_t a = corner[before];
      const std::size_t b = corner[l];
      const std::size_t c = corner[after];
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
      if (any_inside_or_on(pa, pb, pc, x, y, lo, hi) || any_inside_or_on(pa, pb, pc, x, y, lo2, hi2)) {
        // Remember one corner that blocks it; any one will do.
        for (std::size_t j = 0; j < m; ++j) {
          const std::size_t other = corner[j];
          if (other != a && other != b && other != c && inside_or_on(pa, pb, pc, points[other])) {
            kb.blocker = other;
            break;
          }
        }
        kb.state = BLOCKED;
        continue;
      }
      triangles.push_back({a, b, c});
      take_out(l, m);
      kb.removed = true;
      known[a].state = UNKNOWN;
      known[c].state = UNKNOWN;
      found = true;
      break;
    }
    if (!found) break;
  }
  remaining.erase(remaining.begin(), remaining.begin() + static_cast<std::ptrdiff_t>(first));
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
  shapes::fill_triangles(points, scratch.triangles, colour);
}

}  // namespace dm::client
