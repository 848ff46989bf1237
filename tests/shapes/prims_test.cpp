/*
 * Checks the shape drawing functions by the exact vertices and indices they leave in a shared
 * list. The early tests compare counts and coordinates worked out by hand; later ones build the
 * expected output with a plain reference function and compare it bit by bit. Those cases clear the
 * list, draw a rectangle so that indices no longer start at zero, draw the shape and compare what
 * follows the rectangle. Fans, ellipses and rounded rects are also drawn into a recording, whose
 * meshes count their indices from zero. The list and the recording slot are shared state, so a
 * case clears or closes them before the next one.
 */
#include "shapes/prims.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <vector>

#include "base/angles.hpp"
#include "drawing_fixture.hpp"
#include "shapes/pieces.hpp"
#include "shapes/strokes.hpp"

namespace dm::shapes {
namespace {

using testing::DrawingTest;
using testing::WHITE;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

struct CountCase {
  const char* name;
  std::function<void()> draw;
  std::size_t vertices;
  std::size_t indices;
};

TEST_F(DrawingTest, EveryPrimitiveGivesItsFixedCounts) {
  const std::vector<Point> five{{0, 0}, {4, 0}, {6, 3}, {3, 6}, {0, 4}};
  const std::vector<Point> three{{0, 10}, {4, 10}, {8, 10}};
  const std::vector<Point> four{{0, 0}, {5, 0}, {5, 5}, {9, 9}};
  // A polygon of n sides takes a centre, n rim points and the first rim point again: the pentagon
  // gives 1 + 5 + 1 = 7 vertices and 5 * 3 = 15 indices. The discs show 8 sides at radius 3.9, 14
  // at 4 and 20 at 12, and a NaN radius gives 20 too. A rounded rect is three quads and four
  // corners of five separate triangles, 12 + 60 = 72 vertices and 18 + 60 = 78 indices.
  const CountCase cases[] = {
      {"triangle", [] { fill_triangle(0, 0, 1, 0, 0, 1, WHITE); }, 3, 3},
      {"rect", [] { fill_rect(0, 0, 5, 5, WHITE); }, 4, 6},
      {"zero-width rect", [] { fill_rect(0, 0, 0, 5, WHITE); }, 4, 6},
      {"quad", [] { fill_quad({0, 0}, {1, 0}, {1, 1}, {0, 1}, WHITE); }, 4, 6},
      {"line", [] { draw_line(0, 0, 10, 0, 2, WHITE); }, 4, 6},
      {"line between equal points", [] { draw_line(3, 3, 3, 3, 2, WHITE); }, 0, 0},
      {"zero-width line", [] { draw_line(0, 0, 10, 0, 0, WHITE); }, 4, 6},
      {"pentagon", [] { fill_regular_polygon(0, 0, 5, 3, WHITE); }, 7, 15},
      {"no sides", [] { fill_regular_polygon(0, 0, 0, 3, WHITE); }, 0, 0},
      {"circle r 3.9", [] { fill_circle(0, 0, 3.9f, WHITE); }, 10, 24},
      {"circle r 4", [] { fill_circle(0, 0, 4.0f, WHITE); }, 16, 42},
      {"circle r 12", [] { fill_circle(0, 0, 12.0f, WHITE); }, 22, 60},
      {"circle r NaN", [] { fill_circle(0, 0, NaN, WHITE); }, 22, 60},
      {"ellipse", [] { fill_ellipse(0, 0, 5, 2, WHITE); }, 22, 60},
      {"NaN ellipse", [] { fill_ellipse(NaN, 0, NaN, NaN, WHITE); }, 22, 60},
      {"ring", [] { fill_ring(0, 0, 3, 5, WHITE); }, 144, 432},
      {"circle outline", [] { draw_circle_outline(0, 0, 10, 2, WHITE); }, 120, 180},
      {"ellipse outline", [] { draw_ellipse_outline(0, 0, 10, 5, 2, WHITE); }, 50, 144},
      {"rect outline", [] { draw_rect_outline(0, 0, 10, 10, 2, WHITE); }, 8, 24},
      {"rounded rect", [] { fill_rounded_rect({0, 0, 100, 20}, 50, WHITE); }, 72, 78},
      {"rounded rect, NaN radius", [] { fill_rounded_rect({0, 0, 10, 10}, NaN, WHITE); }, 72, 78},
      {"rounded outline", [] { draw_rounded_rect_outline({0, 0, 30, 20}, 4, 1, WHITE); }, 42, 120},
      {"band 5 and 3", [&] { fill_band(five, three, WHITE); }, 12, 12},
      {"band of one point", [&] { fill_band(std::span(five).first(1), three, WHITE); }, 0, 0},
      {"fan", [&] { fill_polygon_fan(2, 2, five, WHITE); }, 15, 15},
      {"empty fan", [] { fill_polygon_fan(2, 2, {}, WHITE); }, 0, 0},
      {"polyline of one point", [&] { stroke_polyline(std::span(five).first(1), 2, WHITE); }, 0, 0},
      {"polyline of two equal points",
       [] {
         // draw_line drops a segment between equal points, but a polyline writes a vertex pair for
         // each point whatever the spacing, so two pairs and one flat segment of 6 indices remain.
         const Point same[2] = {{1, 1}, {1, 1}};
         stroke_polyline(same, 2, WHITE);
       },
       4, 6},
      {"polyline", [&] { stroke_polyline(four, 2, WHITE); }, 8, 18},
      // Discs of 8 sides (radius 1): 4 + 10 vertices a corner.
      {"closed polyline", [&] { stroke_closed_polyline(three, 2, WHITE); }, 42, 90},
      {"closed polyline, repeated corner",
       [] {
         // The edge from the first corner to the second has no length and gives no line, while
         // each corner keeps its disc: 2 * 4 + 3 * 10 = 38 vertices and 2 * 6 + 3 * 24 = 84
         // indices.
         const Point pts[3] = {{0, 0}, {0, 0}, {5, 0}};
         stroke_closed_polyline(pts, 2, WHITE);
       },
       38, 84},
      {"empty closed polyline", [] { stroke_closed_polyline({}, 2, WHITE); }, 0, 0},
  };
  for (const CountCase& c : cases) {
    clear_shape_list(list());
    c.draw();
    EXPECT_EQ(list().vertices.size(), c.vertices) << c.name;
    EXPECT_EQ(list().indices.size(), c.indices) << c.name;
    for (std::uint32_t i : list().indices) ASSERT_LT(i, list().vertices.size()) << c.name;
  }
}

TEST_F(DrawingTest, ZeroWidthLineLiesOnItsSegment) {
  draw_line(1, 2, 11, 2, 0, WHITE);
  for (const ShapeVertex& v : list().vertices) EXPECT_EQ(v.y, 2.0f);
  EXPECT_EQ(list().vertices[0].x, 1.0f);
  EXPECT_EQ(list().vertices[3].x, 11.0f);
}

TEST_F(DrawingTest, LineQuadIsCentredOnTheSegment) {
  draw_line(0, 0, 10, 0, 4, {1, 0, 0, 1});
  const auto& v = list().vertices;
  // Half the width is 2 and the direction is (1, 0), so the left normal (-dy, dx) * 2 is (0, 2).
  // The order is start plus normal, start minus normal, then the same at the end.
  const float expected[4][2] = {{0, 2}, {0, -2}, {10, 2}, {10, -2}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(v[k].x, expected[k][0]);
    EXPECT_EQ(v[k].y, expected[k][1]);
    EXPECT_EQ(v[k].r, 255);
    EXPECT_EQ(v[k].g, 0);
  }
  EXPECT_EQ(list().indices, (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3}));
}

TEST_F(DrawingTest, RegularPolygonUsesTheTableOnlyWithoutRotation) {
  const UnitCircleTable& table = *unit_circle_table(14);
  ShapeMesh plain, turned;
  write_regular_polygon(plain, 0, 0, 1, 14, 0.0f, WHITE);
  write_regular_polygon(turned, 0, 0, 1, 14, 0.5f, WHITE);
  ASSERT_EQ(plain.vertices.size(), 16u);
  for (unsigned k = 0; k < 14; ++k) {
    EXPECT_EQ(plain.vertices[1 + k].x, table.points[k].x);
    EXPECT_EQ(plain.vertices[1 + k].u, table.points[k].x);
    EXPECT_EQ(plain.vertices[1 + k].y, table.points[k].y);
  }
  // The rim closes exactly on its first point.
  EXPECT_EQ(plain.vertices[15].x, plain.vertices[1].x);
  EXPECT_EQ(plain.vertices[15].y, plain.vertices[1].y);
  // The rotation is in degrees: 0.5 * pi / 180 is about 0.0087 radians, and the first rim point
  // turns from (1, 0) to that angle.
  EXPECT_NEAR(turned.vertices[1].y, std::sin(0.5f * 0.017453292f), 1e-7);
  // Indices continue after what the mesh held.
  write_triangle(plain, {0, 0}, {1, 0}, {0, 1}, WHITE);
  EXPECT_EQ(plain.indices.back(), 18);
}

TEST(UnitCircleTables, HoldSidesPlusOnePoints) {
  for (std::uint32_t n : {8u, 14u, 20u, 72u}) {
    const UnitCircleTable* t = unit_circle_table(n);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->points.size(), n + 1);
    EXPECT_EQ(t->points[0], (Point{1, 0}));
    EXPECT_NEAR(t->points[n / 2].x, -1.0f, 1e-6);
  }
  // The last entry is the rounded sine of a full turn, not 0, so it differs from points[0]. A rim
  // that has to close exactly must take its last point from points[0], as table_fan_reference does
  // with k % sides.
  EXPECT_EQ(unit_circle_table(72)->points[72], (Point{1.0f, 1.7484555e-7f}));
  // A side count without a table gives null, which a caller has to handle; closed_reference falls
  // back to computing the polygon.
  EXPECT_EQ(unit_circle_table(9), nullptr);
}

TEST_F(DrawingTest, RoundedRectRadiusIsHeldToHalfTheSides) {
  fill_rounded_rect({0, 0, 100, 20}, 50, WHITE);
  const auto& v = list().vertices;
  // The first rectangle spans x + r .. x + w - r; the side ones have height 0.
  EXPECT_EQ(v[0].x, 10.0f);
  // Half the shorter side is 10, so the radius of 50 becomes 10 and the middle rectangle ends at
  // 100 - 10 = 90. Vertices 4 to 7 are the left rectangle and 8 to 11 the right one.
  EXPECT_EQ(v[1].x, 90.0f);
  EXPECT_EQ(v[4].y, 10.0f);
  EXPECT_EQ(v[7].y, 10.0f);
  EXPECT_EQ(v[5].x, 10.0f);
  EXPECT_EQ(v[8].x, 90.0f);
}

TEST_F(DrawingTest, OutlinesCoverTheirBands) {
  draw_rect_outline(0, 0, 10, 10, 2, WHITE);
  const Point inner[4] = {{1, 1}, {9, 1}, {9, 9}, {1, 9}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(list().vertices[4 + k].x, inner[k].x);
    EXPECT_EQ(list().vertices[4 + k].y, inner[k].y);
  }

  clear_shape_list(list());
  draw_circle_outline(5, 5, 10, 2, WHITE);
  for (std::size_t k = 0; k < list().vertices.size(); ++k) {
    const ShapeVertex& v = list().vertices[k];
    // The given radius is the inner edge and the width goes outwards: 10 on even vertices, 10 + 2
    // = 12 on odd ones. The rect outline above differs, as its band reaches inside the given rect.
    const float r = std::hypot(v.x - 5, v.y - 5);
    EXPECT_NEAR(r, k % 2 == 0 ? 10.0f : 12.0f, 1e-4) << k;
  }
}

TEST(RoundedOutline, StartsAtTheTopRightCornerAndCloses) {
  const std::vector<Point> p = rounded_rect_outline_points({0, 0, 40, 20}, 5);
  ASSERT_EQ(p.size(), 21u);
  EXPECT_NEAR(p[0].x, 35, 1e-5);
  EXPECT_NEAR(p[0].y, 0, 1e-5);
  EXPECT_NEAR(p[4].x, 40, 1e-5);  // a quarter turn later
  EXPECT_NEAR(p[4].y, 5, 1e-5);
  EXPECT_EQ(p[20], p[0]);
}

TEST_F(DrawingTest, DashesRunFromTheTopRightCorner) {
  draw_dashed_rounded_rect({0, 0, 20, 20}, 0, 2, WHITE);
  const auto& v = list().vertices;
  // Twelve straight dashes of 4 and gaps of 3 on the perimeter of 80, the
  // last cut at the start.
  ASSERT_EQ(v.size(), 48u);
  // The dashes start at multiples of 7 along the outline, and with sides of 20 none crosses a
  // corner; the one from 56 to 60 ends right on it. Each therefore stays one quad, 12 * 4 = 48
  // vertices and 12 * 6 = 72 indices. The last runs from 77 to 80, only 3 long.
  EXPECT_EQ(list().indices.size(), 72u);
  const float first[4][2] = {{19, 0}, {21, 0}, {19, 4}, {21, 4}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(v[k].x, first[k][0], 1e-5);
    EXPECT_NEAR(v[k].y, first[k][1], 1e-5);
  }
  // The second dash starts 7 down; the fourth runs along the bottom edge.
  EXPECT_NEAR(v[4].y, 7, 1e-4);
  // The fourth dash starts 3 * 7 = 21 along: 20 down the right side and 1 to the left, at (19,
  // 20). Half the width then moves its first vertex to y = 19.
  EXPECT_NEAR(v[12].x, 19, 1e-4);
  EXPECT_NEAR(v[12].y, 19, 1e-4);  // moving left, the left normal points up
}

TEST_F(DrawingTest, DashesOnHugeOrEndlessOutlinesFinish) {
  const float inf = std::numeric_limits<float>::infinity();
  // The walk along the outline has to end even when its length is infinite or NaN, or when a dash
  // is tiny beside it. At x = 1e9 neighbouring floats are 64 apart, so adding a few units leaves
  // the coordinate where it was. Returning at all is the main check.
  for (Rect r : {Rect{0, 0, inf, 10}, Rect{0, 0, 1e30f, 1e30f}, Rect{NaN, 0, 10, 10}, Rect{1e9f, 0, 64, 64}}) {
    clear_shape_list(list());
    draw_dashed_rounded_rect(r, 3, 1, WHITE);
    for (std::uint32_t i : list().indices) ASSERT_LT(i, list().vertices.size());
  }
}

TEST(Bezier, EndsOnItsEndPoints) {
  // Four steps give five points. The middle one is at t = 0.5, where the weights are 0.25, 0.5 and
  // 0.25: x = 0.5 * 5 + 0.25 * 10 = 5 and y = 0.5 * 10 = 5.
  const std::vector<Point> p = bezier_points({0, 0}, {5, 10}, {10, 0}, 4);
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p[0], (Point{0, 0}));
  EXPECT_EQ(p[4], (Point{10, 0}));
  EXPECT_EQ(p[2], (Point{5, 5}));
}

// The polyline as it was first written, point by point: each point's offset
// from the chord between its neighbours (itself at either end), normalised
// through the reciprocal of the length, and two triangles per segment.
struct PolylineReference {
  std::vector<ShapeVertex> vertices;
  std::vector<std::uint32_t> indices;
};

// base is the number of vertices already in the list, since list indices count from its start. The
// offset keeps to half the width at a bend instead of growing to a mitre, so the stroke narrows
// there.
PolylineReference polyline_reference(std::span<const Point> p, float width, const Colour& colour,
                                     std::uint32_t base) {
  const auto c = to_rgba8(colour);
  const float half = width / 2.0f;
  PolylineReference out;
  const std::size_t n = p.size();
  for (std::size_t i = 0; i < n; ++i) {
    // An inner point takes its direction from the point before to the point after, an end point
    // from the segment it closes. For (0, 0), (10, 4), (20, 0) the middle direction is (20, 0), so
    // its offset is purely vertical.
    const Point ahead = p[std::min(i + 1, n - 1)];
    const Point behind = p[i == 0 ? 0 : i - 1];
    float dx = ahead.x - behind.x;
    float dy = ahead.y - behind.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Multiplying by the reciprocal can round differently from dividing by the length, and the
    // results are compared bit by bit, so this form has to stay.
    const float inverse = 1.0f / length;
    // Zero, NaN and infinite lengths, and lengths so small that the reciprocal overflows, give no
    // usable direction. With a finite width both vertices then fall on the point itself, so each
    // point still owns two vertices and the index pattern holds.
    if (length == 0.0f || !(std::isfinite(inverse) && inverse > 0.0f)) {
      dx = 0.0f;
      dy = 0.0f;
    } else {
      dx *= inverse;
      dy *= inverse;
    }
    const Point o{-dy * half, dx * half};
    out.vertices.push_back({p[i].x + o.x, p[i].y + o.y, 0, 0, 0, c[0], c[1], c[2], c[3]});
    out.vertices.push_back({p[i].x - o.x, p[i].y - o.y, 0, 0, 0, c[0], c[1], c[2], c[3]});
  }
  for (std::uint32_t k = 0; k + 1 < n; ++k) {
    for (std::uint32_t d : {0u, 1u, 2u, 1u, 3u, 2u}) out.indices.push_back(base + 2 * k + d);
  }
  return out;
}

// Written straight into the list behind a rect, bit for bit what the point
// by point form gives: both ends, repeated, NaN and endless points, and
// lines longer than the table of segment indices.
TEST_F(DrawingTest, PolylineMatchesItsPointByPointForm) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  auto long_line = [](std::size_t n) {
    std::vector<Point> p(n);
    for (std::size_t i = 0; i < n; ++i) {
      const auto t = static_cast<float>(i);
      p[i] = {3.0f * t + 0.1f, std::sin(0.7f * t) * 9.0f};
    }
    return p;
  };
  const Colour tint{0.8f, 0.4f, 0.2f, 0.6f};
  struct Case {
    const char* name;
    std::vector<Point> points;
    float width;
  };
  const Case cases[] = {
      {"two points", {{1, 2}, {7, -3}}, 2},
      {"two equal points", {{4, 4}, {4, 4}}, 2},
      {"a bend", {{0, 0}, {10, 4}, {20, 0}, {25, 9}}, 3},
      {"repeated points", {{0, 0}, {0, 0}, {5, 1}, {5, 1}, {5, 1}, {9, 9}}, 1.5f},
      {"NaN and endless points", {{0, 0}, {NaN, 2}, {4, 4}, {inf, 1}, {6, -inf}, {7, 7}}, 2},
      {"tiny steps", {{1e-30f, 0}, {2e-30f, 1e-30f}, {3e-30f, 0}}, 2},
      {"NaN width", {{0, 0}, {3, 4}, {6, 0}}, NaN},
      {"nine points", long_line(9), 2.5f},
      {"nine points with a NaN", {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {NaN, 0}, {5, 1}, {6, 0}, {6, 0}, {8, 0}}, 2},
      {"sixty-five points", long_line(65), 2},
      {"sixty-six points", long_line(66), 2},
      {"three hundred points", long_line(300), 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_shape_list(list());
    // The rect makes base 4 and first 6, so indices that forget the vertices already present would
    // be off by 4 and fail.
    fill_rect(0, 0, 1, 1, WHITE);
    const auto base = static_cast<std::uint32_t>(list().vertices.size());
    const std::size_t first = list().indices.size();
    stroke_polyline(c.points, c.width, tint);
    const PolylineReference want = polyline_reference(c.points, c.width, tint, base);
    ASSERT_EQ(list().vertices.size() - base, want.vertices.size());
    using Bytes = std::array<std::uint8_t, sizeof(ShapeVertex)>;
    for (std::size_t i = 0; i < want.vertices.size(); ++i) {
      // Comparing the floats would fail for NaN against NaN and pass for 0 against -0; comparing
      // bytes settles both.
      ASSERT_EQ(std::bit_cast<Bytes>(list().vertices[base + i]), std::bit_cast<Bytes>(want.vertices[i]))
          << "vertex " << i;
    }
    ASSERT_TRUE(std::equal(list().indices.begin() + static_cast<std::ptrdiff_t>(first), list().indices.end(),
                           want.indices.begin(), want.indices.end()));
  }
}

// The fan, disc, ellipse and rounded rect fills as they were first written,
// a vertex at a time: the fan's last edge and the ellipse's closing rim
// point found by a remainder, each corner point of a rounded rect from its
// own cosine and sine.
ShapeMesh fan_reference(float x, float y, std::span<const Point> polygon, const Colour& colour) {
  ShapeMesh m;
  const auto c = to_rgba8(colour);
  const std::size_t n = polygon.size();
  // Counting from 1 lets i % n wrap the last edge back to point 0. One point gives a triangle
  // without area, two points give the same edge there and back, and no points skip the loop, so
  // there is no remainder by zero.
  for (std::size_t i = 1; i <= n; ++i) {
    for (const Point p : {Point{x, y}, polygon[i - 1], polygon[i % n]}) {
      m.indices.push_back(static_cast<std::uint16_t>(m.vertices.size()));
      m.vertices.push_back({p.x, p.y, 0, 0, 0, c[0], c[1], c[2], c[3]});
    }
  }
  return m;
}

ShapeMesh table_fan_reference(float cx, float cy, float radius, std::uint32_t sides, const Colour& colour) {
  ShapeMesh m;
  const auto c = to_rgba8(colour);
  const UnitCircleTable& table = *unit_circle_table(sides);
  m.vertices.push_back({cx, cy, 0, 0, 0, c[0], c[1], c[2], c[3]});
  // k reaches sides, so the rim gets a closing vertex. The remainder takes it from points[0]
  // rather than from the table's own last entry, which is slightly off.
  for (std::uint32_t k = 0; k <= sides; ++k) {
    const Point p = table.points[k % sides];
    m.vertices.push_back({cx + radius * p.x, cy + radius * p.y, 0, p.x, p.y, c[0], c[1], c[2], c[3]});
  }
  for (std::uint32_t k = 0; k < sides; ++k) {
    for (std::uint32_t d : {0u, k + 1, k + 2}) m.indices.push_back(static_cast<std::uint16_t>(d));
  }
  return m;
}

ShapeMesh ellipse_reference(float cx, float cy, float rx, float ry, const Colour& colour) {
  ShapeMesh m;
  const auto c = to_rgba8(colour);
  const UnitCircleTable& table = *unit_circle_table(20);
  m.vertices.push_back({cx, cy, 0, 0, 0, c[0], c[1], c[2], c[3]});
  for (unsigned k = 0; k <= 20; ++k) {
    const Point p = table.points[k % 20];
    m.vertices.push_back({cx + rx * p.x, cy + ry * p.y, 0, p.x, p.y, c[0], c[1], c[2], c[3]});
  }
  for (unsigned k = 0; k < 20; ++k) {
    for (unsigned d : {0u, k + 1, k + 2}) m.indices.push_back(static_cast<std::uint16_t>(d));
  }
  return m;
}

ShapeMesh rounded_rect_reference(const Rect& rect, float radius, const Colour& colour) {
  // Five steps of pi / 10, or 18 degrees, make up the quarter turn of a corner. The values are
  // rounded literals; computing them instead could change the last bit of a vertex.
  static constexpr float steps[6] = {0.0f, 0.3141593f, 0.6283185f, 0.9424778f, 1.2566371f, 1.5707964f};
  ShapeMesh m;
  const auto c = to_rgba8(colour);
  const auto put = [&](float x, float y, float u, float v) {
    m.vertices.push_back({x, y, 0, u, v, c[0], c[1], c[2], c[3]});
  };
  const float x = rect.x, y = rect.y, w = rect.w, h = rect.h;
  // The limit on the radius comes from the library's own function, so this comparison cannot catch
  // a wrong limit; RoundedRectRadiusIsHeldToHalfTheSides checks it with fixed numbers.
  const float r = rounded_rect_radius(rect, radius);
  // A full-height middle part, then the left and right strips between the corners. For a rect of
  // positive size they meet without overlapping and leave four r by r squares for the corner
  // triangles.
  for (const Rect& q : {Rect{x + r, y, w - 2.0f * r, h}, Rect{x, y + r, r, h - 2.0f * r},
                        Rect{x + w - r, y + r, r, h - 2.0f * r}}) {
    const auto first = static_cast<std::uint16_t>(m.vertices.size());
    put(q.x, q.y, 0, 0);
    put(q.x + q.w, q.y, 1, 0);
    put(q.x + q.w, q.y + q.h, 1, 1);
    put(q.x, q.y + q.h, 0, 1);
    for (std::uint16_t d : {0, 1, 2, 0, 2, 3}) m.indices.push_back(static_cast<std::uint16_t>(first + d));
  }
  const Point centres[4] = {{x + r, y + r}, {x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}};
  for (int k = 0; k < 4; ++k) {
    // With y growing downwards, angle pi points left and 1.5 * pi points up, so corner 0 sweeps
    // the top left. Each next corner starts a quarter turn later, in the order of centres.
    const float start = base::PI + static_cast<float>(k) * base::HALF_PI;
    const Point o = centres[k];
    for (int s = 0; s < 5; ++s) {
      const float t0 = start + steps[s];
      const float t1 = start + steps[s + 1];
      for (std::uint16_t d = 0; d < 3; ++d) m.indices.push_back(static_cast<std::uint16_t>(m.vertices.size() + d));
      put(o.x, o.y, 0, 0);
      put(o.x + r * std::cos(t0), o.y + r * std::sin(t0), 0, 0);
      put(o.x + r * std::cos(t1), o.y + r * std::sin(t1), 0, 0);
    }
  }
  return m;
}

using VertexBytes = std::array<std::uint8_t, sizeof(ShapeVertex)>;

// Bit for bit the first forms, in the list behind a rect and in a
// recording: fans of one, two and many points, discs of every table, NaN
// and endless input, radii past half the sides, negative and NaN sizes.
TEST_F(DrawingTest, FansEllipsesAndRoundedRectsMatchTheirFirstForms) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  const Colour tint{0.3f, 0.7f, 0.1f, 0.45f};
  std::vector<Point> ring(40);
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const float a = 0.3f * static_cast<float>(i);
    ring[i] = {10 * std::cos(a), 7 * std::sin(a)};
  }
  const std::vector<Point> one{{3, 4}}, two{{0, 0}, {5, 1}}, odd{{0, 0}, {NaN, 2}, {inf, 1}, {6, -inf}, {1, 7}};
  struct Case {
    const char* name;
    std::function<void()> draw;
    ShapeMesh want;
  };
  const Case cases[] = {
      {"fan of one", [&] { fill_polygon_fan(1, 1, one, tint); }, fan_reference(1, 1, one, tint)},
      {"fan of two", [&] { fill_polygon_fan(-2, 3, two, tint); }, fan_reference(-2, 3, two, tint)},
      {"fan of forty", [&] { fill_polygon_fan(0.5f, 0.25f, ring, tint); }, fan_reference(0.5f, 0.25f, ring, tint)},
      {"fan through NaN and endless points", [&] { fill_polygon_fan(NaN, 0, odd, tint); },
       fan_reference(NaN, 0, odd, tint)},
      {"disc of 8 sides", [&] { fill_circle(3.3f, -1.7f, 2.5f, tint); },
       table_fan_reference(3.3f, -1.7f, 2.5f, 8, tint)},
      {"disc of 14 sides", [&] { fill_circle(700.1f, 5, 9, tint); }, table_fan_reference(700.1f, 5, 9, 14, tint)},
      {"disc of 20 sides", [&] { fill_circle(-4, 1e6f, 30, WHITE); }, table_fan_reference(-4, 1e6f, 30, 20, WHITE)},
      {"polygon of 72 sides", [&] { fill_regular_polygon(1, 2, 72, 5.5f, tint); },
       table_fan_reference(1, 2, 5.5f, 72, tint)},
      {"endless disc", [&] { fill_regular_polygon(NaN, 2, 20, inf, tint); },
       table_fan_reference(NaN, 2, inf, 20, tint)},
      {"ellipse", [] { fill_ellipse(10.3f, 12.7f, 9.1f, 4.4f, WHITE); },
       ellipse_reference(10.3f, 12.7f, 9.1f, 4.4f, WHITE)},
      {"flat ellipse", [&] { fill_ellipse(-5, 2, 0, -3, tint); }, ellipse_reference(-5, 2, 0, -3, tint)},
      {"NaN ellipse", [&] { fill_ellipse(NaN, 1, inf, NaN, tint); }, ellipse_reference(NaN, 1, inf, NaN, tint)},
      {"rounded rect", [&] { fill_rounded_rect({4.5f, 6.25f, 40, 22}, 6, tint); },
       rounded_rect_reference({4.5f, 6.25f, 40, 22}, 6, tint)},
      {"rounded rect held to half its sides", [&] { fill_rounded_rect({0, 0, 100, 20}, 50, tint); },
       rounded_rect_reference({0, 0, 100, 20}, 50, tint)},
      {"rounded rect far from the origin", [&] { fill_rounded_rect({1913.7f, 1071.3f, 3.1f, 2.9f}, 0.7f, WHITE); },
       rounded_rect_reference({1913.7f, 1071.3f, 3.1f, 2.9f}, 0.7f, WHITE)},
      {"negative rounded rect", [&] { fill_rounded_rect({5, 5, -8, -3}, 2, tint); },
       rounded_rect_reference({5, 5, -8, -3}, 2, tint)},
      {"NaN rounded rect", [&] { fill_rounded_rect({NaN, 0, 10, inf}, NaN, tint); },
       rounded_rect_reference({NaN, 0, 10, inf}, NaN, tint)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_shape_list(list());
    fill_rect(0, 0, 1, 1, WHITE);
    const auto base = static_cast<std::uint32_t>(list().vertices.size());
    const std::size_t first = list().indices.size();
    c.draw();
    ASSERT_EQ(list().vertices.size() - base, c.want.vertices.size());
    ASSERT_EQ(list().indices.size() - first, c.want.indices.size());
    for (std::size_t i = 0; i < c.want.vertices.size(); ++i) {
      ASSERT_EQ(std::bit_cast<VertexBytes>(list().vertices[base + i]), std::bit_cast<VertexBytes>(c.want.vertices[i]))
          << "vertex " << i;
    }
    for (std::size_t i = 0; i < c.want.indices.size(); ++i) {
      ASSERT_EQ(list().indices[first + i], base + c.want.indices[i]) << "index " << i;
    }
    ASSERT_EQ(list().commands.size(), 1u);

    // Swapping in an empty vector starts a recording; swapping in nullopt ends it and hands back
    // the meshes, so the next case draws to the list again.
    swap_recording(std::vector<ShapeMesh>{});
    c.draw();
    const ShapeRecording recorded = swap_recording(std::nullopt);
    ASSERT_TRUE(recorded.has_value());
    ASSERT_EQ(recorded->size(), 1u);
    const ShapeMesh& got = recorded->front();
    ASSERT_EQ(got.vertices.size(), c.want.vertices.size());
    for (std::size_t i = 0; i < got.vertices.size(); ++i) {
      ASSERT_EQ(std::bit_cast<VertexBytes>(got.vertices[i]), std::bit_cast<VertexBytes>(c.want.vertices[i]))
          << "recorded vertex " << i;
    }
    EXPECT_EQ(got.indices, c.want.indices);
  }
}

// A closed outline straight into the list, as it was written piece by
// piece: each edge's line, then the corner's disc from its circle table.
struct ClosedReference {
  std::vector<ShapeVertex> vertices;
  std::vector<std::uint32_t> indices;
};

ClosedReference closed_reference(std::span<const Point> polygon, float width, const Colour& colour,
                                 std::uint32_t base) {
  const std::size_t n = polygon.size();
  const float radius = width / 2.0f;
  const std::uint8_t sides = circle_sides(radius);
  const pieces::Rgba rgba(colour);
  ClosedReference out;
  // The raw pointers below have no bounds check, so the buffers start at the most a corner can
  // need, a line and a disc, and are cut at the end to what was written.
  out.vertices.resize(n * (4 + sides + 2));
  out.indices.resize(n * (6 + 3 * std::size_t{sides}));
  ShapeVertex* v = out.vertices.data();
  std::uint32_t* i = out.indices.data();
  std::uint32_t next = base;
  const UnitCircleTable* table = unit_circle_table(sides);
  for (std::size_t k = 1; k <= n; ++k) {
    // The edge after the last corner goes back to the first. With a single corner p and q are the
    // same point, so only the disc is drawn.
    const Point p = polygon[k - 1], q = k == n ? polygon[0] : polygon[k];
    pieces::LineQuad quad;
    // Without a quad nothing is written and no cursor moves, so the disc takes the line's place.
    // Otherwise v, i and next advance together, as next is the list index of the vertex v points
    // at.
    if (pieces::line_quad(p, q, width, quad)) {
      pieces::put_line(v, i, next, p, q, quad, rgba);
      v += 4, i += 6, next += 4;
    }
    if (table) {
      pieces::put_table_fan(v, i, next, p.x, p.y, radius, table->points.data(), sides, rgba);
    } else {
      pieces::put_regular_polygon(v, i, next, p.x, p.y, radius, sides, 0.0f, rgba);
    }
    v += sides + 2, i += 3 * std::size_t{sides}, next += sides + 2u;
  }
  // Five corners with two repeats give 3 lines instead of 5: at 8 sides 5 * 14 = 70 vertices are
  // reserved and 3 * 4 + 5 * 10 = 62 kept.
  out.vertices.resize(static_cast<std::size_t>(v - out.vertices.data()));
  out.indices.resize(static_cast<std::size_t>(i - out.indices.data()));
  return out;
}

// Every disc size, odd corner counts,
// repeated corners (no line), and corners far out or not finite.
TEST_F(DrawingTest, ClosedOutlineMatchesItsPieceByPieceForm) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  const Colour tint{0.3f, 0.9f, 0.1f, 0.7f};
  const std::vector<Point> outlines[] = {
      {{0, 0}, {10, 0}, {5, 8}},
      {{0, 0}, {4, 0}, {6, 3}, {3, 6}, {0, 4}},
      {{1, 1}, {1, 1}, {7, 2}, {7, 2}, {3, 9}},
      {{-3e30f, 2}, {5e29f, 1e30f}, {0.125f, -7}, {NaN, 3}, {2, inf}, {9, 9}},
      {{412.25f, 230.5f}},
  };
  std::vector<std::uint8_t> sides_seen;
  for (const float width : {0.5f, 1.0f, 2.0f, 3.0f, 5.0f, 9.0f, 17.0f, 40.0f, 130.0f}) {
    sides_seen.push_back(circle_sides(width / 2));
    for (const auto& outline : outlines) {
      SCOPED_TRACE(::testing::Message() << "width " << width << ", " << outline.size() << " corners");
      clear_shape_list(list());
      fill_rect(0, 0, 1, 1, WHITE);
      const auto base = static_cast<std::uint32_t>(list().vertices.size());
      const std::size_t first = list().indices.size();
      stroke_closed_polyline(outline, width, tint);
      const ClosedReference want = closed_reference(outline, width, tint, base);
      ASSERT_EQ(list().vertices.size() - base, want.vertices.size());
      using Bytes = std::array<std::uint8_t, sizeof(ShapeVertex)>;
      for (std::size_t i = 0; i < want.vertices.size(); ++i) {
        ASSERT_EQ(std::bit_cast<Bytes>(list().vertices[base + i]), std::bit_cast<Bytes>(want.vertices[i]))
            << "vertex " << i;
      }
      ASSERT_TRUE(std::equal(list().indices.begin() + static_cast<std::ptrdiff_t>(first), list().indices.end(),
                             want.indices.begin(), want.indices.end()));
    }
  }
  // The widths reach every disc size an outline's corners take.
  for (const std::uint8_t sides : {8, 14, 20}) {
    // Guards the loop above: if the limits in circle_sides moved, a disc size could drop out of
    // the comparison unnoticed.
    EXPECT_NE(std::find(sides_seen.begin(), sides_seen.end(), sides), sides_seen.end()) << int{sides};
  }
}

// Long inputs split into several meshes; a triangle never reaches a vertex
// of another part of the input, which a wrapped u16 index would.
TEST_F(DrawingTest, LongInputsSplitInsteadOfWrappingIndices) {
  // 40000 points make 80000 vertices, past the 65536 a u16 index can tell apart. With x = i, a
  // vertex's x tells which point it came from.
  std::vector<Point> line(40000);
  for (std::size_t i = 0; i < line.size(); ++i) line[i] = {static_cast<float>(i), 0};
  stroke_polyline(line, 2, WHITE);
  EXPECT_EQ(list().indices.size(), 6 * (line.size() - 1));
  const auto& v = list().vertices;
  for (std::size_t t = 0; t < list().indices.size(); t += 3) {
    const float x0 = v[list().indices[t]].x;
    // A segment joins neighbouring points and the line is level, so its width shifts only y, and
    // the x values of a triangle differ by at most 1.
    for (int k = 1; k < 3; ++k) ASSERT_LE(std::abs(v[list().indices[t + k]].x - x0), 1.0f) << t;
  }

  clear_shape_list(list());
  fill_polygon_fan(0, -1, line, WHITE);
  ASSERT_EQ(list().indices.size(), 3 * line.size());
  // Leaves out the last triangle, whose edge returns from x = 39999 to x = 0 and so breaks the
  // step of 1.
  for (std::size_t t = 0; t + 3 < list().indices.size(); t += 3) {
    ASSERT_EQ(v[list().indices[t]].y, -1.0f);
    ASSERT_EQ(v[list().indices[t + 1]].x + 1, v[list().indices[t + 2]].x) << t;
  }
}

TEST(ScratchMeshDeathTest, TakingItTwiceStops) {
  // The block runs in a child process, so the exit ends only that one. While outer is alive,
  // making inner has to stop the program with code 1 and this text on the error stream.
  EXPECT_EXIT(
      {
        ScratchMesh outer;
        ScratchMesh inner;
      },
      ::testing::ExitedWithCode(1), "error: no drawing operation runs inside");
}

}  // namespace
}  // namespace dm::shapes
