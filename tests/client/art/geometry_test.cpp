#include "client/art/geometry.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "shapes/list.hpp"
#include "shapes/recording.hpp"

namespace dm::client {
namespace {

using shapes::Point;
using Triangles = std::vector<PolygonTriangle>;

float twice_area(const std::vector<Point>& p, const PolygonTriangle& t) {
  const Point a = p[t[0]], b = p[t[1]], c = p[t[2]];
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

double turn_of(Point a, Point b, Point c) {
  return (double{b.x} - a.x) * (double{c.y} - b.y) - (double{b.y} - a.y) * (double{c.x} - b.x);
}

double signed_area(const std::vector<Point>& p) {
  double area = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Point a = p[i], b = p[(i + 1) % p.size()];
    area += double{a.x} * b.y - double{a.y} * b.x;
  }
  return area / 2;
}

// Every turn the same way and nonzero, the edges turning round once.
bool convex_in_double(const std::vector<Point>& p) {
  const std::size_t n = p.size();
  double turning = 0;
  int positive = 0, negative = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Point a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
    const double t = turn_of(a, b, c);
    if (!std::isfinite(t)) return false;
    positive += t > 0 ? 1 : 0;
    negative += t < 0 ? 1 : 0;
    const double dot = (double{b.x} - a.x) * (double{c.x} - b.x) + (double{b.y} - a.y) * (double{c.y} - b.y);
    turning += std::atan2(t, dot);
  }
  return (positive == static_cast<int>(n) || negative == static_cast<int>(n)) &&
         std::abs(std::abs(turning) - 2 * 3.141592653589793) < 1e-6;
}

Triangles fan_about_last(std::size_t n) {
  Triangles out;
  for (std::size_t k = 0; k + 3 < n; ++k) out.push_back({n - 1, k, k + 1});
  out.push_back({n - 3, n - 2, n - 1});
  return out;
}

// Whether the triangles tile the simple polygon: n − 2 of them on distinct
// corners, each wound as the polygon is, their areas adding up to its area,
// and every sample point of a grid over it inside exactly as many triangles
// as it is inside the polygon (points on a triangle's edge may count once or
// twice, but never twice strictly inside).
void expect_tiles(const std::vector<Point>& p, const Triangles& triangles, const std::string& what) {
  const std::size_t n = p.size();
  ASSERT_EQ(triangles.size(), n - 2) << what;
  const double area = signed_area(p);
  double sum = 0;
  for (const PolygonTriangle& t : triangles) {
    ASSERT_TRUE(t[0] < n && t[1] < n && t[2] < n && t[0] != t[1] && t[1] != t[2] && t[0] != t[2]) << what;
    const double a = turn_of(p[t[0]], p[t[1]], p[t[2]]) / 2;
    ASSERT_GT(a * area, 0.0) << what;
    sum += std::abs(a);
  }
  EXPECT_NEAR(sum, std::abs(area), 1e-9 * std::abs(area)) << what;
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Point& q : p) {
    x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
  }
  const double side = area > 0 ? 1.0 : -1.0;
  for (int i = 0; i < 37; ++i) {
    for (int j = 0; j < 37; ++j) {
      const Point s{x0 + (x1 - x0) * static_cast<float>((i + 0.3183) / 37),
                    y0 + (y1 - y0) * static_cast<float>((j + 0.2718) / 37)};
      bool inside = false;
      for (std::size_t k = 0; k < n; ++k) {
        const Point a = p[k], b = p[(k + 1) % n];
        if ((a.y > s.y) != (b.y > s.y) &&
            s.x < a.x + (double{b.x} - a.x) * (double{s.y} - a.y) / (double{b.y} - a.y)) {
          inside = !inside;
        }
      }
      int strictly = 0, closed = 0;
      for (const PolygonTriangle& t : triangles) {
        const double d1 = turn_of(p[t[0]], p[t[1]], s) * side, d2 = turn_of(p[t[1]], p[t[2]], s) * side,
                     d3 = turn_of(p[t[2]], p[t[0]], s) * side;
        strictly += d1 > 0 && d2 > 0 && d3 > 0 ? 1 : 0;
        closed += d1 >= 0 && d2 >= 0 && d3 >= 0 ? 1 : 0;
      }
      ASSERT_LE(strictly, 1) << what << ", sample " << i << " " << j;
      if (inside) {
        ASSERT_GE(closed, 1) << what << ", sample " << i << " " << j;
      } else {
        ASSERT_EQ(strictly, 0) << what << ", sample " << i << " " << j;
      }
    }
  }
}

TEST(TriangulatePolygon, GivesTheExpectedTriangles) {
  struct Case {
    const char* name;
    std::vector<Point> points;
    Triangles triangles;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"clockwise square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{3, 0, 1}, {1, 2, 3}}},
      {"anticlockwise square", {{0, 10}, {10, 10}, {10, 0}, {0, 0}}, {{3, 0, 1}, {1, 2, 3}}},
      {"concave L",
       {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}},
       {{0, 1, 2}, {0, 2, 3}, {5, 0, 3}, {3, 4, 5}}},
      {"four collinear points", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{0, 1, 2}, {0, 2, 3}}},
      {"bow-tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, {{3, 0, 1}, {1, 2, 3}}},
      {"three points", {{0, 0}, {0, 5}, {5, 0}}, {{0, 1, 2}}},
      {"two points", {{0, 0}, {5, 0}}, {}},
      {"nothing", {}, {}},
      {"a NaN corner", {{0, 0}, {nan, 0}, {10, 10}, {0, 10}, {-5, 5}}, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}},
  };
  for (const Case& c : cases) EXPECT_EQ(triangulate_polygon(c.points), c.triangles) << c.name;
}

TEST(TriangulatePolygon, KeepsWindingAndCoversTheArea) {
  const std::vector<Point> l_shape{{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
  const std::vector<Point> reversed(l_shape.rbegin(), l_shape.rend());
  struct Case {
    const std::vector<Point>* polygon;
    float winding;
  };
  for (const Case& c : {Case{&l_shape, 1.0f}, Case{&reversed, -1.0f}}) {
    float area = 0;
    for (const PolygonTriangle& tri : triangulate_polygon(*c.polygon)) {
      const float a = twice_area(*c.polygon, tri);
      EXPECT_GT(a * c.winding, 0.0f);
      area += std::abs(a);
    }
    EXPECT_EQ(area, 600.0f);  // 300 square units: the notch is left out
  }
}

TEST(TriangulatePolygon, RepeatedCornersStillGiveNMinusTwo) {
  const std::vector<Point> polygons[] = {
      {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}},
      {{0, 0}, {10, 0}, {5, 5}, {10, 10}, {0, 10}, {5, 5}},
      {{3, 3}, {3, 3}, {3, 3}, {3, 3}},
  };
  for (const auto& p : polygons) {
    const Triangles t = triangulate_polygon(p);
    EXPECT_EQ(t.size(), p.size() - 2);
    for (const PolygonTriangle& tri : t) {
      for (std::size_t i : tri) EXPECT_LT(i, p.size());
    }
  }
}

// Ear clipping as written out plainly: every corner tested afresh on every
// pass, the first ear from the start taken.
Triangles clip_ears_afresh(const std::vector<Point>& points) {
  const auto cross = [](Point u, Point v) { return u.x * v.y - u.y * v.x; };
  const auto minus = [](Point a, Point b) { return Point{a.x - b.x, a.y - b.y}; };
  const auto inside = [&](Point a, Point b, Point c, Point p) {
    const float d1 = cross(minus(b, a), minus(p, a)), d2 = cross(minus(c, b), minus(p, b)),
                d3 = cross(minus(a, c), minus(p, c));
    return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
  };
  Triangles out;
  const std::size_t n = points.size();
  if (n < 3) return out;
  float area = 0;
  for (std::size_t i = 0; i < n; ++i) area += cross(points[i], points[(i + 1) % n]);
  const float sign = area >= 0 ? 1.0f : -1.0f;
  std::vector<std::size_t> rest;
  for (std::size_t i = 0; i < n; ++i) rest.push_back(i);
  while (rest.size() > 3) {
    const std::size_t m = rest.size();
    bool found = false;
    for (std::size_t l = 0; l < m && !found; ++l) {
      const std::size_t a = rest[(l + m - 1) % m], b = rest[l], c = rest[(l + 1) % m];
      if (!(cross(minus(points[b], points[a]), minus(points[c], points[b])) * sign > 0)) continue;
      bool empty = true;
      for (std::size_t o : rest) {
        if (o != a && o != b && o != c && inside(points[a], points[b], points[c], points[o])) empty = false;
      }
      if (!empty) continue;
      out.push_back({a, b, c});
      rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(l));
      found = true;
    }
    if (!found) break;
  }
  for (std::size_t k = 1; k + 1 < rest.size(); ++k) out.push_back({rest[0], rest[k], rest[k + 1]});
  return out;
}

TEST(TriangulatePolygon, RemembersBlockedCornersWithoutChangingTheTriangles) {
  // Wavy stars and random walks: reflex corners, corners blocked by others
  // that are clipped later, repeated and collinear points, self-crossings,
  // every count of corners left over after groups of four.
  std::uint32_t seed = 12345;
  const auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int shape = 0; shape < 300; ++shape) {
    const std::size_t n = 3 + static_cast<std::size_t>(next() * 90);
    std::vector<Point> points;
    for (std::size_t i = 0; i < n; ++i) {
      const float a = 6.2831855f * static_cast<float>(i) / static_cast<float>(n);
      float r = shape % 3 == 0 ? 10 + 8 * std::sin(5 * a) : 4 + 12 * next();
      if (shape % 7 == 0) r = std::round(r);
      points.push_back(shape % 5 == 4 ? Point{std::round(20 * next()), std::round(20 * next())}
                                      : Point{r * std::cos(a), r * std::sin(a)});
    }
    if (shape % 2 == 1) std::reverse(points.begin(), points.end());
    // Outside data can hold a NaN or an endless corner.
    if (shape % 11 == 10) points[n / 2].x = std::numeric_limits<float>::quiet_NaN();
    if (shape % 13 == 12) points[n / 3].y = std::numeric_limits<float>::infinity();
    ASSERT_EQ(triangulate_polygon(points), clip_ears_afresh(points)) << "shape " << shape << ", " << n << " corners";
  }
  // Convex rings, where the first corner is an ear pass after pass: exact,
  // rounded to whole units (collinear and repeated corners), with a corner
  // pulled in so that a later pass is blocked, and with a corner repeated.
  for (std::size_t n = 3; n <= 40; ++n) {
    for (int variant = 0; variant < 8; ++variant) {
      std::vector<Point> points;
      for (std::size_t i = 0; i < n; ++i) {
        const float a = 6.2831855f * static_cast<float>(i) / static_cast<float>(n);
        const float r = variant % 4 == 1 ? 3.0f : 10.0f;
        Point p{r * std::cos(a), r * std::sin(a)};
        if (variant % 4 == 1) p = {std::round(p.x), std::round(p.y)};
        if (variant % 4 == 2 && i == n / 2) p = {p.x * 0.1f, p.y * 0.1f};
        points.push_back(p);
      }
      if (variant % 4 == 3) points.insert(points.begin() + static_cast<std::ptrdiff_t>(n / 3), points[n / 3]);
      if (variant >= 4) std::reverse(points.begin(), points.end());
      ASSERT_EQ(triangulate_polygon(points), clip_ears_afresh(points)) << n << " corners, variant " << variant;
    }
  }
}

// The ear clipper as it was before its ear test read the corners four at a
// time with an early exit: the tables and walks below must give the same
// triangles from both.
namespace earlier_clipper {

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

Triangles clip(std::span<const Point> points) {
  Triangles triangles;
  std::vector<std::size_t> remaining;
  const std::size_t n = points.size();
  if (n < 3) return triangles;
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
  std::vector<float> xs(n), ys(n);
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
  std::vector<Known> known(n);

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
  return triangles;
}

}  // namespace earlier_clipper

// The earlier clipper's triangles, but for a strictly convex polygon that
// rounding made it clip otherwise: that one is fanned about its last corner.
void expect_as_earlier(const std::vector<Point>& points, const std::string& what) {
  const Triangles got = triangulate_polygon(points);
  const Triangles earlier = earlier_clipper::clip(points);
  if (got == earlier) return;
  ASSERT_TRUE(convex_in_double(points)) << what;
  ASSERT_EQ(got, fan_about_last(points.size())) << what;
  expect_tiles(points, got, what);
}

TEST(TriangulatePolygon, GivesWhatTheEarlierClipperGave) {
  // Convex rings, wavy stars and random scatters at several scales, with
  // corners rounded onto a grid (collinear and repeated ones), runs of
  // repeats, a NaN, an endless or an overflowing corner, and both windings:
  // every count of corners left over after groups of four.
  std::uint32_t seed = 2718281u;
  const auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity(), 3.0e38f, -0.0f};
  for (int shape = 0; shape < 3000; ++shape) {
    const std::size_t n = 3 + static_cast<std::size_t>(next() * 120);
    // The last scale puts some polygons past ±2^60, where products may overflow.
    const float scales[] = {0.001f, 40.0f, 1.0e6f, 3.0f, 1.0e18f};
    const float scale = scales[static_cast<std::size_t>(shape) % std::size(scales)];
    const float rx = 0.3f + next(), ry = 0.3f + next(), cx = next() - 0.5f, cy = next() - 0.5f;
    std::vector<Point> points;
    for (std::size_t i = 0; i < n; ++i) {
      const float a = 6.2831855f * static_cast<float>(i) / static_cast<float>(n);
      float r = 1.0f;
      if (shape % 3 == 1) r = 0.6f + 0.4f * std::sin(static_cast<float>(2 + shape % 5) * a);
      Point p{scale * (cx + r * rx * std::cos(a)), scale * (cy + r * ry * std::sin(a))};
      if (shape % 3 == 2 && shape % 6 != 5) p = {scale * (next() - 0.5f), scale * (next() - 0.5f)};
      if (shape % 5 == 3) p = {std::round(p.x), std::round(p.y)};
      points.push_back(p);
    }
    if (shape % 7 == 4) {
      const std::size_t at = static_cast<std::size_t>(next() * static_cast<float>(n));
      points.insert(points.begin() + static_cast<std::ptrdiff_t>(at), 1 + shape % 3, points[at]);
    }
    if (shape % 9 == 6) {
      const std::size_t at = static_cast<std::size_t>(next() * static_cast<float>(n - 1));
      const Point p = points[at], q = points[at + 1];
      points.insert(points.begin() + static_cast<std::ptrdiff_t>(at + 1), {(p.x + q.x) / 2, (p.y + q.y) / 2});
    }
    if (shape % 11 == 10) {
      Point& p = points[static_cast<std::size_t>(next() * static_cast<float>(points.size()))];
      (shape % 2 == 0 ? p.x : p.y) = odd[static_cast<std::size_t>(shape / 11) % std::size(odd)];
    }
    if (shape % 2 == 1) std::reverse(points.begin(), points.end());
    ASSERT_NO_FATAL_FAILURE(expect_as_earlier(points, "shape " + std::to_string(shape) + ", " +
                                                          std::to_string(points.size()) + " corners"));
  }
  // Three and four corners on a small grid: darts, bow-ties, collinear and
  // repeated corners in every order, and a corner that is not finite.
  const float grid[] = {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f};
  for (int shape = 0; shape < 4000; ++shape) {
    std::vector<Point> points(shape % 5 == 0 ? 3 : 4);
    for (Point& p : points) {
      p = {grid[static_cast<std::size_t>(next() * 5)], grid[static_cast<std::size_t>(next() * 5)]};
    }
    if (shape % 13 == 7) points[static_cast<std::size_t>(shape) % points.size()].y = odd[static_cast<std::size_t>(shape) % 4];
    ASSERT_EQ(triangulate_polygon(points), earlier_clipper::clip(points)) << "small shape " << shape;
  }
}

std::vector<Point> ring(std::size_t n, float rx, float ry, float cx, float cy) {
  std::vector<Point> p;
  for (std::size_t i = 0; i < n; ++i) {
    const double a = 2 * 3.141592653589793 * static_cast<double>(i) / static_cast<double>(n);
    p.push_back({cx + rx * static_cast<float>(std::cos(a)), cy + ry * static_cast<float>(std::sin(a))});
  }
  return p;
}

std::vector<Point> reversed(std::vector<Point> p) {
  std::reverse(p.begin(), p.end());
  return p;
}

TEST(TriangulatePolygon, FansStrictlyConvexPolygonsAndClipsTheRest) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A flat arc: 200 corners a few thousandths off a 4000-unit chord.
  std::vector<Point> flat;
  for (int i = 0; i <= 200; ++i) {
    const float x = 20.0f * static_cast<float>(i);
    flat.push_back({x, 0.001f * std::sqrt(x * (4000.0f - x))});
  }
  const std::vector<Point> convex[] = {
      ring(5, 10, 10, 0, 0),       ring(7, 3e-3f, 2e-3f, 1, 1), ring(40, 4e6f, 1e6f, -3e6f, 2e6f),
      ring(96, 500, 40, 9, 9),     flat,
      {{0, 0}, {10, 0}, {10.001f, 5}, {10, 10}, {0, 10}},
  };
  for (const auto& c : convex) {
    for (const auto& p : {c, reversed(c)}) {
      const std::string what = std::to_string(p.size()) + " corners, area " + std::to_string(signed_area(p));
      const Triangles t = triangulate_polygon(p);
      ASSERT_EQ(t, fan_about_last(p.size())) << what;
      expect_tiles(p, t, what);
    }
  }
  // Not strictly convex, or not a plain outline: the clipper as before.
  std::vector<Point> with_nan = ring(9, 10, 10, 0, 0);
  with_nan[4].y = nan;
  std::vector<Point> repeated = ring(8, 10, 10, 0, 0);
  repeated.insert(repeated.begin() + 3, repeated[3]);
  std::vector<Point> pentagram;  // every turn the same way, but round twice
  for (int i = 0; i < 5; ++i) pentagram.push_back(ring(5, 10, 10, 0, 0)[static_cast<std::size_t>(2 * i % 5)]);
  const std::vector<Point> fallbacks[] = {
      {{0, 0}, {10, 0}, {10, 10}, {5, 4}, {0, 10}},
      with_nan,
      repeated,
      {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}},
      {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}},
      pentagram,
  };
  for (const auto& c : fallbacks) {
    for (const auto& p : {c, reversed(c)}) {
      EXPECT_EQ(triangulate_polygon(p), earlier_clipper::clip(p)) << p.size();
    }
  }
}

// A lobed blob as the creatures draw them: a polar outline whose radius
// dips to `1 - depth` between lobes.
std::vector<Point> blob(std::size_t n, float lobes, float depth, float phase, Point c, float rx, float ry) {
  std::vector<Point> p;
  for (std::size_t i = 0; i < n; ++i) {
    const float t = 6.2831855f * static_cast<float>(i) / static_cast<float>(n);
    const float k = (1 - depth) + depth * std::sqrt(std::fabs(std::sin((t + phase) * lobes / 2)));
    p.push_back({c.x + std::cos(t) * k * rx, c.y + std::sin(t) * k * ry});
  }
  return p;
}

Triangles about(const std::vector<Point>& p, Point centre) {
  Triangles triangles;
  std::vector<std::size_t> remaining;
  triangulate_polygon_about_into(p, centre, triangles, remaining);
  return triangles;
}

TEST(TriangulatePolygonAbout, TilesOutlinesTheCentreSeesAndOtherwiseClipsAsBefore) {
  const Point c{412.5f, 230.25f};
  struct Seen {
    std::vector<Point> points;
    Point centre;
  };
  const Seen seen[] = {
      {blob(36, 6, 0.35f, 0.4f, c, 12, 9), c},
      {blob(84, 14, 0.5f, 1.1f, c, 30, 22), c},
      {blob(102, 17, 0.45f, 0, c, 0.8f, 0.5f), c},
      {blob(30, 5, 0.3f, 2.0f, {0, 0}, 4e5f, 3e5f), {0, 0}},
      // The corners' mean, off the blob's own centre.
      {blob(42, 7, 0.3f, 0, c, 10, 10), corner_mean(blob(42, 7, 0.3f, 0, c, 10, 10))},
      {{{0, 0}, {10, 0}, {10, 10}, {5, 4}, {0, 10}}, {5, 2}},
  };
  for (const Seen& s : seen) {
    for (const auto& p : {s.points, reversed(s.points)}) {
      const std::string what = std::to_string(p.size()) + " corners, area " + std::to_string(signed_area(p));
      ASSERT_NO_FATAL_FAILURE(expect_tiles(p, about(p, s.centre), what));
    }
  }
  // Convex outlines keep their fan; three and four corners, outlines the
  // centre does not see all of, a centre on a corner or not finite, a
  // corner not finite and an outline wound twice about the centre are
  // clipped as triangulate_polygon clips them.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<Point> with_nan = blob(36, 6, 0.35f, 0, c, 12, 9);
  with_nan[7].x = nan;
  std::vector<Point> twice;
  for (std::size_t i = 0; i < 40; ++i) {
    const float t = 6.2831855f * static_cast<float>(2 * i) / 40.0f;
    const float r = 10 + 0.1f * static_cast<float>(i);
    twice.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
  }
  const std::vector<Point> l_shape{{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
  const Seen others[] = {
      {ring(12, 10, 6, 3, 3), {3, 3}},
      {{{0, 0}, {10, 0}, {10, 10}}, {3, 3}},
      {{{0, 0}, {10, 0}, {4, 4}, {0, 10}}, {1, 1}},
      {blob(36, 6, 0.35f, 0, c, 12, 9), {c.x + 30, c.y}},
      {blob(36, 6, 0.35f, 0, c, 12, 9), blob(36, 6, 0.35f, 0, c, 12, 9)[5]},
      {blob(36, 6, 0.35f, 0, c, 12, 9), {nan, c.y}},
      {with_nan, c},
      {twice, c},
      {l_shape, {15, 5}},
  };
  for (const Seen& s : others) {
    for (const auto& p : {s.points, reversed(s.points)}) {
      EXPECT_EQ(about(p, s.centre), triangulate_polygon(p)) << p.size();
    }
  }
}

TEST(FillPolygon, DrawsEachTriangleAsItsOwnMesh) {
  shapes::clear_shape_list(shapes::shape_list());
  const std::vector<Point> l_shape{{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
  fill_polygon(l_shape, {1, 1, 1, 1});
  const shapes::ShapeList& list = shapes::shape_list();
  EXPECT_EQ(list.vertices.size(), 12u);
  EXPECT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.vertices[9].x, 10.0f);  // (3, 4, 5) starts at corner 3
  EXPECT_EQ(list.vertices[9].y, 10.0f);

  shapes::ShapeRecording previous = shapes::swap_recording(std::vector<shapes::ShapeMesh>{});
  fill_polygon(l_shape, {1, 1, 1, 1});
  fill_polygon(std::span(l_shape).first(2), {1, 1, 1, 1});
  EXPECT_EQ(shapes::swap_recording(std::move(previous))->size(), 4u);
  shapes::clear_shape_list(shapes::shape_list());
}

}  // namespace
}  // namespace dm::client
