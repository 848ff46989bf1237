#include "client/art/geometry.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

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
