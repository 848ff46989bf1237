// The creature kit: frames and curve shapes, shaded ellipsoids, spines.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/angles.hpp"
#include "client/art/monsters/ellipsoids.hpp"
#include "client/art/monsters/kit.hpp"
#include "client/art/monsters/spines.hpp"
#include "creature_fixture.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;
using testing_creatures::record;

// Feeds small, hand-computable shapes to the geometry helpers and either compares the returned
// points directly or captures the drawing through record and inspects the meshes. Captured meshes
// are read in drawing order, so an index stands for a layer and the colour of a first vertex tells
// which part it is. Screen y grows downwards, so a height above the ground shows up as a
// subtraction from the view's y. Most inputs are chosen so that the expected numbers can be worked
// out by hand from a frame's origin and size.
constexpr Colour FILL{0.5f, 0.25f, 0.75f, 1.0f};

TEST(CreatureKit, AFacingFrameMirrorsXOnlyAndTheUnitsNeverFallBelowOne) {
  const FacingFrame right{10, 20, 1, 50};
  const FacingFrame left{10, 20, -1, 50};
  // With size 50 the offset (0.2, -0.4) is (10, -20) pixels: x is 10 + 10 facing right and 10 - 10
  // facing left, while y is 20 - 20 both ways.
  EXPECT_EQ(frame_point(right, 0.2f, -0.4f), (Point{20, 0}));
  EXPECT_EQ(frame_point(left, 0.2f, -0.4f), (Point{0, 0}));
  EXPECT_EQ(frame_point(StoneFrame{10, 20, 50}, 0.2f, -0.4f), (Point{20, 0}));
  EXPECT_EQ(wallow_line_unit(49), 1);
  EXPECT_EQ(wallow_line_unit(100), 2);
  EXPECT_EQ(stone_line_unit(45), 1);
  // A straight proportion through 2.2 at size 100 would give 0.99 at size 45, so the 1 expected
  // above is the lower limit at work.
  EXPECT_FLOAT_EQ(stone_line_unit(100), 2.2f);
}

TEST(CreatureKit, CurveShapesShareSegmentEndsAndDropAClosingPoint) {
  const FacingFrame frame{100, 100, 1, 10};
  struct Case {
    const char* name;
    // Six floats per segment: start, control and end point, in frame units. A following segment
    // writes its start again even though it equals the end before it.
    std::vector<float> table;
    std::size_t count;
    std::size_t points;
  };
  // An open segment gives 9 points, 8 steps plus the start, and a second one adds only 8 because
  // the joint is shared: 17. A last point that lands on the first is dropped, giving 16. At size
  // 10 an end at 0.04 is 0.4 pixels from the start and goes, while 0.05 is 0.5 pixels and stays,
  // so the limit itself counts as apart.
  const Case cases[] = {
      {"one open segment", {0, 0, 1, -1, 2, 0}, 1, 9},
      {"one segment back to its start", {0, 0, 1, -1, 0.04f, 0}, 1, 8},
      {"ends 0.5 apart are kept", {0, 0, 1, -1, 0.05f, 0}, 1, 9},
      {"two segments closing", {0, 0, 1, -1, 2, 0, 2, 0, 1, 1, 0, 0}, 2, 16},
      {"two segments open", {0, 0, 1, -1, 2, 0, 2, 0, 1, 1, 0, 1}, 2, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Point> points = curve_shape_points(frame, c.table, c.count);
    ASSERT_EQ(points.size(), c.points);
    EXPECT_EQ(points.front(), (Point{100, 100}));
    if (c.count == 2) {
      EXPECT_EQ(points[8], (Point{120, 100}));  // the shared end, once
    }
  }
  // Mirrored, every point mirrors about the frame's x.
  const std::vector<float> table{0, 0, 1, -1, 2, 0};
  const auto right = curve_shape_points(frame, table, 1);
  const auto left = curve_shape_points(FacingFrame{100, 100, -1, 10}, table, 1);
  // Both lists keep the same point order, so index i names the same curve point on either side and
  // the offsets from x = 100 differ only in sign.
  for (std::size_t i = 0; i < right.size(); ++i) EXPECT_FLOAT_EQ(left[i].x - 100, 100 - right[i].x);
}

TEST(CreatureKit, ACurveShapeIsOutlinedFirstThenFilled) {
  const std::vector<float> table{0, 0, 1, -1, 2, 0, 2, 0, 1, 1, 0, 0};
  // The table closes on its own start, so the two segments enclose an area that can be filled.
  // Later meshes paint over earlier ones, which is why the order of stroke and fill matters.
  const auto meshes = record([&] { fill_curve_shape({0, 0, 1, 30}, table, 2, FILL); });
  ASSERT_GE(meshes.size(), 2u);
  EXPECT_TRUE(testing_creatures::same_rgba(meshes[0].vertices[0], creature_outline_colour));
  EXPECT_TRUE(testing_creatures::same_rgba(meshes.back().vertices[0], FILL));
  // A curve with all three points in one place draws a zero-length stroke.
  const auto dot = record([] { stroke_frame_curve({5, 5, 1, 10}, 1, 1, 1, 1, 1, 1, 2, FILL); });
  for (const auto& m : dot) EXPECT_TRUE(testing_creatures::all_finite(m.vertices));
}

TEST(CreatureKit, JoinedSidesRunDownOneAndBackUpTheOther) {
  const std::vector<Point> a{{0, 0}, {1, 0}, {2, 0}};
  const std::vector<Point> b{{0, 1}, {1, 1}};
  // The second side is appended in reverse, (1, 1) before (0, 1), so the result is one loop that
  // does not cross itself. The sides may differ in length.
  EXPECT_EQ(join_outline_sides(a, b), (std::vector<Point>{{0, 0}, {1, 0}, {2, 0}, {1, 1}, {0, 1}}));
  EXPECT_EQ(join_outline_sides(a, {}), a);
  EXPECT_TRUE(join_outline_sides({}, {}).empty());
}

TEST(CreatureKit, TheTotalOrderPutsMinusZeroFirst) {
  // Plain < treats the two zeros as equal, so only an ordering that looks at the sign can tell
  // them apart. Both directions are checked, since a strict order must not hold both ways.
  EXPECT_TRUE(float_total_less(-0.0f, 0.0f));
  EXPECT_FALSE(float_total_less(0.0f, -0.0f));
  EXPECT_TRUE(float_total_less(-2.0f, -1.0f));
  EXPECT_TRUE(float_total_less(1.0f, 2.0f));
  EXPECT_TRUE(float_total_less(-INFINITY, -1e30f));
}

TEST(ConvexHull, KeepsCornersAndDropsCollinearAndRepeatedPoints) {
  struct Case {
    const char* name;
    std::vector<Point> in;
    std::vector<Point> hull;
  };
  // The comparison is exact, so it also fixes the starting corner and the winding: from (0, 0)
  // along the top edge of the screen and round. In the square, (1, 1) is inside, (1, 0) lies on an
  // edge and (2, 0) occurs twice; all three extras go. Two points come back in the order given,
  // not sorted.
  const Case cases[] = {
      {"three collinear", {{0, 0}, {2, 2}, {1, 1}}, {{0, 0}, {2, 2}}},
      {"a square with its middle and a repeat",
       {{1, 1}, {0, 0}, {2, 0}, {2, 2}, {0, 2}, {2, 0}, {1, 0}},
       {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
      {"two points unchanged", {{3, 1}, {0, 0}}, {{3, 1}, {0, 0}}},
  };
  for (const Case& c : cases) EXPECT_EQ(convex_hull(c.in), c.hull) << c.name;
}

Ellipsoid ball(float rx, float ry, float rz) {
  Ellipsoid e;
  // With a vertical radius of 1 this rests the ellipsoid on the ground: its bottom is at height 0
  // and its top at height 2.
  e.centre_z = 1;
  e.radius_x = rx;
  e.radius_y = ry;
  e.radius_z = rz;
  return e;
}

TEST(ShadedEllipsoid, SamplesRunFromTheTopPoleRingByRing) {
  const EllipsoidView view{100, 100, 1, 0, 10};
  const auto whole = ellipsoid_samples(ball(1, 1, 1), view, 0, 10, 18);
  // The top pole is stored once, then each ring adds one sample per segment: 1 + 10 * 18 = 181.
  // The last ring has shrunk onto the bottom pole, so any of its samples, back() included, sits on
  // the ground.
  ASSERT_EQ(whole.size(), 1u + 10 * 18);
  EXPECT_FLOAT_EQ(whole[0].y, 100 - 20);  // the pole at height 2
  EXPECT_NEAR(whole[0].up, 1, 1e-6f);
  EXPECT_NEAR(whole.back().y, 100, 1e-4f);  // the bottom pole on the ground
  // Passing 1 instead of 0 stops the rings at the equator, where the normal is level and its
  // upward part is zero.
  const auto half = ellipsoid_samples(ball(1, 1, 1), view, 1, 6, 18);
  ASSERT_EQ(half.size(), 1u + 6 * 18);
  for (std::size_t i = half.size() - 18; i < half.size(); ++i) EXPECT_NEAR(half[i].up, 0, 1e-6f);  // the equator

  // A flat ellipsoid's poles have no normal, so they never count as seen.
  const auto flat = ellipsoid_samples(ball(1, 1, 0), view, 0, 4, 8);
  EXPECT_EQ((std::array{flat[0].right, flat[0].depth, flat[0].up}), (std::array{0.0f, 0.0f, 0.0f}));
}

TEST(ShadedEllipsoid, PitchAndRollTurnAboutThePivot) {
  Ellipsoid e = ball(1, 1, 1);
  // Turning about the centre leaves the ball's outline where it was, so only the samples, not the
  // overall shape, show that the turn happened.
  e.pivot_z = 1;  // the centre
  e.pitch = base::HALF_PI;
  const EllipsoidView view{0, 0, 1, 0, 1};
  // The top pole turns towards the viewer about x: y grows, so it lands lower on screen.
  const auto turned = ellipsoid_samples(e, view, 0, 1, 4);
  // The pole ends at the pivot's height, 1, with a depth of -1. Depth is foreshortened by 0.55 and
  // height is subtracted, giving -0.55 - 1 = -1.55, against -2 for the upright pole.
  EXPECT_NEAR(turned[0].y, 0.55f * -1 - 1, 1e-5f);
  EXPECT_NEAR(turned[0].depth, -1, 1e-5f);
  // Cleared so that the roll is measured alone; the pole then moves one radius sideways.
  e.pitch = 0;
  e.roll = base::HALF_PI;
  const auto rolled = ellipsoid_samples(e, view, 0, 1, 4);
  EXPECT_NEAR(rolled[0].x, 1, 1e-5f);
  EXPECT_NEAR(rolled[0].right, 1, 1e-5f);
}

TEST(ShadedEllipsoid, DrawsBaseShadowLightSpotAndOutlineInThatOrder) {
  const EllipsoidColours colours{Colour{0, 0, 0, 1}, Colour{0.5f, 0.5f, 0.5f, 1}, Colour{0.8f, 0.8f, 0.8f, 1},
                                 Colour{1, 1, 1, 1}};
  const EllipsoidView view{200, 200, 1, 0, 40};
  const auto meshes = record([&] { draw_shaded_ellipsoid(view, ball(1, 0.8f, 0.7f), colours, 0); });
  // The 0.3 grey is not one of the four colours passed in: it lies between the black of colours[0]
  // and the base's 0.5, so it has to be spelled out here.
  const std::string letters = testing_creatures::colour_letters(meshes, {{colours[1], 'B'},
                                                                         {{0.3f, 0.3f, 0.3f, 1}, 'D'},
                                                                         {colours[2], 'L'},
                                                                         {colours[3], 'S'},
                                                                         {creature_outline_colour, 'o'}});
  // The outline comes last here, the reverse of a filled curve shape, where the stroke goes down
  // first.
  EXPECT_EQ(letters, "BDLSo");
  // Turned a half turn, the light stays fixed in view space: the lit patch
  // (a fan from its middle) sits left of and above the middle of the base.
  for (const float c : {1.0f, -1.0f}) {
    Ellipsoid e = ball(1, 0.6f, 0.7f);
    e.centre_x = 0.3f;  // off the turning axis, so the half turn moves it
    const auto drawn = record([&] { draw_shaded_ellipsoid({200, 200, c, 0, 40}, e, colours, 0); });
    // Asserted rather than expected because the indices below rely on it: 0 is the base and 2 the
    // lit patch.
    ASSERT_EQ(drawn.size(), 5u) << c;
    EXPECT_LT(drawn[2].vertices[0].x, drawn[0].vertices[0].x) << c;
    EXPECT_LT(drawn[2].vertices[0].y, drawn[0].vertices[0].y) << c;
    // The offset 0.3 at size 40 is 12 pixels, so the base's middle is at 212 facing one way and
    // 188 after the half turn.
    EXPECT_NEAR(drawn[0].vertices[0].x, 200 + c * 12, 1e-3f) << c;
  }
}

TEST(ShadedEllipsoid, ADegenerateOneOnALineIsOnlyOutlined) {
  // Every sample lies on one screen line: the hull keeps its two ends and
  // nothing is filled; no normal exists, so no patch or spot either.
  const EllipsoidColours colours{Colour{0, 0, 0, 1}, Colour{0.5f, 0.5f, 0.5f, 1}, Colour{0.8f, 0.8f, 0.8f, 1},
                                 Colour{1, 1, 1, 1}};
  const auto meshes = record([&] { draw_shaded_ellipsoid({50, 50, 1, 0, 20}, ball(1, 0, 0), colours, 0); });
  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_TRUE(testing_creatures::same_rgba(meshes[0].vertices[0], creature_outline_colour));
  EXPECT_TRUE(testing_creatures::all_finite(meshes[0].vertices));
}

TEST(SpineBand, UsesTheFirstNinePointsAndLooksOneBeyond) {
  std::vector<Point> spine;
  std::vector<float> widths;
  for (int i = 0; i < 12; ++i) {
    // Nine points run level to (80, 0), then the spine climbs through (90, 10). The bend begins
    // just past the part that is filled, so only a look at the tenth point can tilt the ninth's
    // offset.
    spine.push_back({10.0f * i, i < 9 ? 0.0f : 10.0f * (i - 8)});
    widths.push_back(4);
  }
  const auto meshes = record([&] {
    const SpineBand band = fill_spine_band(spine, widths, FILL);
    ASSERT_EQ(band.left.size(), 9u);
    ASSERT_EQ(band.right.size(), 9u);
    EXPECT_EQ(band.left[4], (Point{40, 2}));
    EXPECT_EQ(band.right[4], (Point{40, -2}));
    // The ninth point's direction runs from the eighth to the tenth: (20, 10).
    const Point n = unit_or_zero({-10, 20});
    // The offset is half the width along the normal, which puts this corner near (79.11, 1.79).
    // Without the look ahead it would be (80, 2).
    EXPECT_NEAR(band.left[8].x, 80 + 2 * n.x, 1e-4f);
    EXPECT_NEAR(band.left[8].y, 2 * n.y, 1e-4f);
  });
  ASSERT_EQ(meshes.size(), 1u);
  // Nine pairs of side points make eight quads, each of two triangles.
  EXPECT_EQ(meshes[0].indices.size(), 8u * 6);

  // One point: two one-point sides, nothing filled. Coinciding points: no offset.
  const auto lone = record([&] {
    const SpineBand band = fill_spine_band(std::vector<Point>{{3, 4}}, std::vector<float>{2}, FILL);
    EXPECT_EQ(band.left, (std::vector<Point>{{3, 4}}));
  });
  EXPECT_TRUE(lone.empty());
  const SpineBand flat = fill_spine_band(std::vector<Point>{{1, 1}, {1, 1}}, std::vector<float>{5, 5}, FILL);
  // Two points in one place have no direction, so the normal is zero and both sides collapse onto
  // the spine whatever the width.
  EXPECT_EQ(flat.left, flat.right);
}

TEST(SpineBand, SharpTurnsAreFoundOnlyWhereTheSpineFoldsBack) {
  const auto turns = [](std::vector<Point> spine) {
    std::vector<std::size_t> out;
    SharpTurnWalk walk = sharp_turns_of(spine);
    while (const auto i = next_sharp_turn(walk)) out.push_back(*i);
    return out;
  };
  EXPECT_TRUE(turns({{0, 0}, {1, 0}, {2, 0}, {3, 0}}).empty());
  EXPECT_TRUE(turns({{0, 0}, {1, 0}, {1, 1}, {0, 1}}).empty());  // quarter turns only
  // At index 2 the spine arrives along (1, 0) and leaves along (-1, 0.1), almost straight back.
  // The quarter turns above are at right angles and do not count.
  EXPECT_EQ(turns({{0, 0}, {1, 0}, {2, 0}, {1, 0.1f}, {0, 0.2f}}), (std::vector<std::size_t>{2}));
  EXPECT_TRUE(turns({}).empty());
  EXPECT_TRUE(turns({{5, 5}}).empty());
}

TEST(SpineBand, ASpanEndsSquareOrOvershootsAlongTheSpine) {
  const std::vector<Point> points{{0, 0}, {10, 0}, {20, 0}};
  const std::vector<Point> normals{{0, 1}, {0, 1}, {0, 1}};
  const std::vector<float> widths{4, 4, 4};
  const SpineWithWidths spine{points, normals, widths};
  const auto ends = [&](float extension) {
    const auto meshes = record([&] { fill_band_span(spine, 0, 2, 2, extension, FILL); });
    float lo = INFINITY, hi = -INFINITY, top = 0;
    // ASSERT macros cannot be used in a lambda that returns a value; at(0) throws instead if
    // nothing was drawn, and the test fails.
    for (const auto& v : meshes.at(0).vertices) {
      lo = std::min(lo, v.x);
      hi = std::max(hi, v.x);
      top = std::max(top, v.y);
    }
    return std::array{lo, hi, top};
  };
  EXPECT_EQ(ends(0), (std::array{0.0f, 20.0f, 3.0f}));  // half of width 4 + extra 2
  EXPECT_EQ(ends(5), (std::array{-5.0f, 25.0f, 3.0f}));
  // An empty span, a reversed one and one whose last index, 3, is past the three points each draw
  // nothing.
  for (const auto& [first, last] : {std::pair{2u, 2u}, std::pair{2u, 1u}, std::pair{0u, 3u}}) {
    EXPECT_TRUE(record([&] { fill_band_span(spine, first, last, 0, 0, FILL); }).empty()) << first << last;
  }
}

TEST(RotatedEllipse, AQuarterTurnSwapsTheAxes) {
  const auto extent = [](float angle) {
    const auto meshes = record([&] { draw_rotated_ellipse(0, 0, 10, 4, angle, FILL, 1); });
    float w = 0, h = 0;
    for (const auto& v : meshes.at(0).vertices) {
      w = std::max(w, std::fabs(v.x));
      h = std::max(h, std::fabs(v.y));
    }
    // Rounded because the float quarter turn is not exact, and its cosine leaves a tiny remainder.
    return std::array{std::round(w), std::round(h)};
  };
  EXPECT_EQ(extent(0), (std::array{10.0f, 4.0f}));
  EXPECT_EQ(extent(base::HALF_PI), (std::array{4.0f, 10.0f}));
}

}  // namespace
}  // namespace dm::client
