#include "client/art/geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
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
