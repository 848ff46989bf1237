/*
 * Checks the basic drawing helpers in two ways: the filling functions by the vertices they append
 * to the shared shape list, and the point generators by the points they return. The fixture
 * empties the list before each of its tests, and a test that draws more than once empties it again
 * in between, since sizes and indices are read from the start. The last test compares the
 * precomputed turn tables with run-time cosine and sine calls, bit for bit.
 */
#include "client/art/draw.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "shapes/list.hpp"

namespace dm::client {
namespace {

using shapes::Point;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
const shapes::Colour INK{0, 0, 0, 1};

class KitTest : public ::testing::Test {
 protected:
  void SetUp() override { shapes::clear_shape_list(list()); }
  shapes::ShapeList& list() { return shapes::shape_list(); }
};

TEST_F(KitTest, CappedLinePicksItsCapsByRadius) {
  struct Case {
    const char* name;
    float x2, width;
    std::size_t vertices;
  };
  // The 4 is the line's own quad, which is missing when both ends coincide. A cap disc of n sides
  // has n + 2 vertices, and a 12-segment ellipse has three a segment, 36. So width 19.9 gives 4 +
  // 32 = 36 vertices and width 20 gives 4 + 72 = 76.
  const Case cases[] = {
      {"width 19.9: 14-sided discs", 30, 19.9f, 4 + 2 * 16},
      {"width 20: 12-segment ellipses", 30, 20.0f, 4 + 2 * 36},
      {"from a point to itself: caps only", 0, 19.9f, 2 * 16},
      {"thin line: 8-sided discs", 30, 4.0f, 4 + 2 * 10},
      {"NaN width: ellipse caps", 30, NaN, 4 + 2 * 36},
  };
  for (const Case& c : cases) {
    shapes::clear_shape_list(list());
    draw_capped_line(0, 0, c.x2, 0, c.width, INK);
    EXPECT_EQ(list().vertices.size(), c.vertices) << c.name;
  }
}

TEST(EllipseSegments, GrowWithTheSquareRootOfTheRadius) {
  struct Case {
    float rx, ry;
    std::uint32_t segments;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // The cases fit 3.5 times the square root of the larger radius, rounded up and held between 12
  // and 96: 25 gives 17.5, so 18, and 100 gives 35. A NaN beside a usable radius gives way to it,
  // and a pair with no usable radius gets the minimum.
  const Case cases[] = {{10, 10, 12}, {25, 3, 18}, {2, 100, 35}, {736.8f, 0, 96}, {1e6f, 1, 96},
                        {0, 4, 12},   {NaN, NaN, 12}, {NaN, 25, 18}, {-50, -50, 12}, {inf, 0, 96}};
  for (const Case& c : cases) EXPECT_EQ(ellipse_segments(c.rx, c.ry), c.segments) << c.rx << " " << c.ry;
}

TEST_F(KitTest, EllipsePolygonIsAFanOfItsSegments) {
  fill_ellipse_polygon(5, 5, 0, 4, 0, INK);
  EXPECT_EQ(list().vertices.size(), 36u);
  for (const auto& v : list().vertices) EXPECT_EQ(v.x, 5.0f);  // flat: rx 0

  shapes::clear_shape_list(list());
  fill_ellipse_polygon(0, 0, 10, 2, 1.5707964f, INK);  // turned a quarter
  // Vertex 1 is the first outline point after the fan's centre: (10, 0) before the turn, (0, 10)
  // after it.
  EXPECT_NEAR(list().vertices[1].y, 10.0f, 1e-5);
  EXPECT_NEAR(list().vertices[1].x, 0.0f, 1e-5);
}

TEST(BlobPoints, FollowTheSeed) {
  // With the centre at the origin and both radii 1, the angle and length of a point are exactly
  // its jittered angle and its radius factor, so the checks below can read them back with atan2
  // and hypot.
  const std::vector<Point> a = blob_points(0, 0, 1, 1, 8, 0);
  EXPECT_EQ(a, blob_points(0, 0, 1, 1, 8, 0));
  EXPECT_NE(a, blob_points(0, 0, 1, 1, 8, 1));
  ASSERT_EQ(a.size(), 8u);
  // Point 0: angle 0.1700631, factor 0.8539413.
  EXPECT_FLOAT_EQ(std::atan2(a[0].y, a[0].x), 0.1700631f);
  EXPECT_FLOAT_EQ(std::hypot(a[0].x, a[0].y), 0.8539413f);
  // Point 1: jitter 0.0944681 on top of its even position.
  EXPECT_NEAR(std::atan2(a[1].y, a[1].x), 0.0944681f + 6.2831855f / 8, 1e-6);
  EXPECT_NEAR(std::hypot(a[1].x, a[1].y), 1.0699116f, 1e-6);
  // The radii stretch the outline.
  const std::vector<Point> wide = blob_points(10, 20, 4, 2, 8, 0);
  EXPECT_FLOAT_EQ(wide[0].x, 10 + 4 * a[0].x);
  EXPECT_FLOAT_EQ(wide[0].y, 20 + 2 * a[0].y);
}

TEST(PointGenerators, StartWhereTheirRulesSay) {
  // The points fit half sizes of 10 and 5, with the radius 8 cut down to 5. The first corner then
  // turns about (5, 0), from (10, 0) to (5, 5), and four corners of five points make the 20.
  const std::vector<Point> rounded = rounded_rect_points(10, 5, 8);
  ASSERT_EQ(rounded.size(), 20u);
  EXPECT_EQ(rounded[0], (Point{10, 0}));
  EXPECT_NEAR(rounded[4].x, 5, 1e-6);
  EXPECT_NEAR(rounded[4].y, 5, 1e-6);
  EXPECT_NEAR(rounded[19].x, 10, 1e-6);  // top-right corner ends on the right side
  EXPECT_NEAR(rounded[19].y, 0, 1e-6);
  EXPECT_EQ(rounded_rect_points(4, 6, NaN)[0], (Point{4, 2}));  // NaN radius counts as half the width

  const std::vector<Point> heart = heart_points(0, 32, {100, 100}, 2, 0.5f);
  ASSERT_EQ(heart.size(), 32u);
  EXPECT_EQ(heart[0], (Point{100, 95}));
  // Index 8 of 32 is a quarter of the way round, where the outline is 16 to the right of the
  // centre and 4 above it.
  EXPECT_NEAR(heart[8].x, 116, 1e-4);
  EXPECT_NEAR(heart[8].y, 96, 1e-4);
  EXPECT_TRUE(heart_points(5, 5, {}, 1, 1).empty());

  // Both end indices are included, so 2 to 4 gives three points at quarters of π. The radius 3 is
  // scaled by (2, 1) about (1, 1): at π/2 that is (1, 1 + 3), at π it is (1 - 6, 1).
  const std::vector<Point> arc = arc_points(2, 4, 0, 3.1415927f, 4, {1, 1}, {2, 1}, 3);
  ASSERT_EQ(arc.size(), 3u);
  EXPECT_NEAR(arc[0].x, 1, 1e-5);  // θ = π/2
  EXPECT_NEAR(arc[0].y, 4, 1e-5);
  EXPECT_NEAR(arc[2].x, -5, 1e-5);  // θ = π
  EXPECT_TRUE(arc_points(3, 2, 0, 1, 4, {}, {1, 1}, 1).empty());
  // With an inclusive end at the largest 32-bit value, a counter that steps past it would wrap to
  // 0 and never finish; one point must come back.
  EXPECT_EQ(arc_points(4294967295u, 4294967295u, 0, 1, 1, {}, {1, 1}, 1).size(), 1u);
}

TEST_F(KitTest, HalfDiscIsTheLowerHalfOfAnEllipse) {
  fill_half_disc({10, 10}, 2, 1, 0, 3, 2, INK);
  ASSERT_EQ(list().vertices.size(), 39u);  // 13 triangles
  for (const auto& v : list().vertices) EXPECT_GE(v.y, 10.0f - 1e-5f);
  EXPECT_EQ(list().vertices[0].x, 12.0f);  // fan point origin + scale × (cx, cy)
  // The fan point is at 10 + 2 * 1 = 12, and the radius 3 doubled by the scale puts the first rim
  // point at 18.
  EXPECT_NEAR(list().vertices[1].x, 18.0f, 1e-5);
}

// The tables the pictures turn through every frame hold, bit for bit, what
// their own cos and sin calls gave for the same angles at run time.
TEST(UnitTurns, GiveWhatTheCallsGave) {
  const auto calls = [](float angle) {
    // The volatile read keeps the compiler from working out the cosine and sine itself, so the
    // comparison is with real library calls.
    volatile float held = angle;
    const float theta = held;
    return Point{std::cos(theta), std::sin(theta)};
  };
  const auto log_end = [](std::size_t k) { return 22.5f * static_cast<float>(k) * 0.017453292f; };
  const auto ring = [](std::size_t k) { return 6.2831855f * static_cast<float>(k) / 10 + 0.15f; };
  const auto rim = [](std::size_t k) { return static_cast<float>(k) * 15.0f * 0.017453292f; };
  // Runs from -400 to about 395.7 radians, which covers many whole turns and both signs.
  const auto wide = [](std::size_t k) { return -400.0f + 7.3f * static_cast<float>(k); };
  const auto check = [&](const auto& table, const auto& angle) {
    for (std::size_t k = 0; k < table.size(); ++k) {
      const Point want = calls(angle(k));
      // Comparing the bits also catches a difference between 0 and -0, which a float comparison
      // would pass.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(table[k].x), std::bit_cast<std::uint32_t>(want.x)) << k;
      EXPECT_EQ(std::bit_cast<std::uint32_t>(table[k].y), std::bit_cast<std::uint32_t>(want.y)) << k;
    }
  };
  // The same lambda feeds the table and the check, so both sides start from identical float
  // angles.
  check(unit_turns<16>(log_end), log_end);
  check(unit_turns<10>(ring), ring);
  check(unit_turns<25>(rim), rim);
  check(unit_turns<110>(wide), wide);
}

}  // namespace
}  // namespace dm::client
