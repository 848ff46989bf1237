/*
 * Drives the contour cutter on small closed outlines whose dash positions can be worked out by
 * hand, and checks the pieces it returns. Each outline is cut into dashes of even pitch, and a
 * dash is split wherever it passes between behind and in front, or from one ground ellipse to
 * another. The helpers collect every piece from a cursor and measure polylines. The last test
 * checks the lookup of a point at a given length by itself.
 */
#include "client/art/world/contour.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace dm::client {
namespace {

using shapes::Point;

std::vector<ContourPiece> all_pieces(const std::vector<std::vector<Point>>& outlines,
                                     const std::vector<GroundEllipse>& ellipses, float phase) {
  // The cursor holds a pointer to this function's own copy of the phase, so it must not outlive
  // the call. Pieces are pulled until build_contour returns an empty optional.
  ContourCursor cursor;
  cursor.outlines = outlines;
  cursor.ellipses = ellipses;
  cursor.phase = &phase;
  std::vector<ContourPiece> pieces;
  while (std::optional<ContourPiece> p = build_contour(cursor)) pieces.push_back(std::move(*p));
  return pieces;
}

float length_of(const std::vector<Point>& points) {
  float total = 0;
  // Starting at the second point makes an empty or one-point list measure 0, with no subtraction
  // on the unsigned size.
  for (std::size_t i = 1; i < points.size(); ++i)
    total += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
  return total;
}

// Sits at y 10, well below outlines drawn near y 0 to 1, so their pieces all come out behind it
// and only the dash cutting shows.
const std::vector<GroundEllipse> FAR_BELOW{{0, 10, 1, 1}};

TEST(ContourDashes, ShortOutlinesGiveOneDash) {
  // The way out and back counts, so the lengths are 0.3 and 0.29. Over a pitch of 0.6 the second
  // gives 0.483, which would round to no dash; one is still expected.
  for (const float half : {0.15f, 0.145f}) {
    SCOPED_TRACE(half);
    const std::vector<ContourPiece> pieces = all_pieces({{Point{0, 0}, Point{half, 0}}}, FAR_BELOW, 0.0f);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_FALSE(pieces[0].front);
    // For 0.15 the dash is 0.174 long, so it turns at the far point and comes back. The length is
    // therefore summed along the points, not taken between the ends.
    EXPECT_NEAR(length_of(pieces[0].points), 0.58f * 2 * half, 1e-6f);
  }
}

TEST(ContourDashes, APhaseOfZeroStartsAtTheFirstPointOnce) {
  const std::vector<std::vector<Point>> square{{Point{0, 0}, Point{1, 0}, Point{1, 1}, Point{0, 1}}};
  const std::vector<ContourPiece> pieces = all_pieces(square, FAR_BELOW, 0.0f);
  ASSERT_EQ(pieces.size(), 7u);  // 4 / 0.6 rounds to 7 dashes, each behind
  // Two points mean the corner at length 0 is not added a second time after the dash's own start.
  EXPECT_EQ(pieces[0].points.size(), 2u);
  EXPECT_EQ(pieces[0].points[0], (Point{0, 0}));
  EXPECT_NEAR(pieces[0].points[1].x, 0.58f * 4 / 7, 1e-6f);
  // With a later phase the last dash runs on past the closing point, along
  // the closing side.
  const std::vector<ContourPiece> late = all_pieces(square, FAR_BELOW, 0.9f);
  ASSERT_EQ(late.size(), 7u);
  EXPECT_EQ(late[6].points.size(), 3u);
  EXPECT_NEAR(late[6].points.back().x, 0, 1e-6f);
  // The last dash starts at 6.9 * 4/7 = 3.943 and is 0.331 long, so it ends 0.274 past the
  // perimeter of 4. It keeps the closing side's direction, up to y -0.274, and does not turn into
  // the first side.
  EXPECT_NEAR(late[6].points.back().y, -(6.9f * 4 / 7 + 0.58f * 4 / 7 - 4), 1e-5f);
}

TEST(ContourDashes, CrossingToTheFrontSplitsAtTheMidpoint) {
  const std::vector<GroundEllipse> ellipses{{100, 0, 1, 1}, {-100, 0, 1, 1}, {0.5f, 0.5f, 0.5f, 0.5f}};
  // The closed length 2 gives 3 dashes of pitch 2/3. With phase 0.6 the first runs from y 0.4 to
  // 0.787, from above the third ellipse's centre to below it.
  const std::vector<ContourPiece> pieces = all_pieces({{Point{0.5f, 0}, Point{0.5f, 1}}}, ellipses, 0.6f);
  ASSERT_GE(pieces.size(), 2u);
  EXPECT_FALSE(pieces[0].front);
  EXPECT_TRUE(pieces[1].front);
  EXPECT_EQ(pieces[1].ellipse, 2u);
  ASSERT_EQ(pieces[0].points.size(), 2u);
  EXPECT_EQ(pieces[0].points.back(), pieces[1].points.front());
  // The split is halfway between the two samples, at 0.593, and not at the centre line y 0.5.
  EXPECT_NEAR(pieces[0].points.back().y, (0.4f + (0.4f + 0.58f * 2 / 3)) / 2, 1e-6f);
}

TEST(ContourDashes, FrontPiecesOfDifferentEllipsesStaySeparate) {
  const std::vector<GroundEllipse> ellipses{{0, 0, 1, 1}, {3, 0, 1, 1}};
  // Length 6 gives 10 dashes of pitch 0.6, and the phase of 0.167 starts them at x 0.1, 0.7 and
  // 1.3. The third reaches 1.648, across the halfway line x 1.5 between the centres, so it gives
  // pieces 2 and 3.
  const std::vector<ContourPiece> pieces = all_pieces({{Point{0, 0.5f}, Point{3, 0.5f}}}, ellipses, 1.3f / 0.6f - 2);
  ASSERT_GE(pieces.size(), 4u);
  EXPECT_TRUE(pieces[2].front);
  EXPECT_TRUE(pieces[3].front);
  EXPECT_EQ(pieces[2].ellipse, 0u);
  EXPECT_EQ(pieces[3].ellipse, 1u);
  EXPECT_EQ(pieces[2].points.back(), pieces[3].points.front());
}

TEST(ContourDashes, PiecesOfOneDashNeverJoinWhatCouldBeOne) {
  std::vector<Point> ring;
  for (int i = 0; i < 24; ++i) {
    // A step of 0.2618 radians is a 24th of a turn, so the points go round once without repeating
    // the first.
    const float a = static_cast<float>(i) * 0.2618f;
    ring.push_back({2.0f * std::cos(a), 1.2f * std::sin(a)});
  }
  const std::vector<GroundEllipse> ellipses{{-1, 0, 0.8f, 0.5f}, {0, 0.2f, 0.8f, 0.5f}, {1, -0.1f, 0.8f, 0.5f}};
  for (const float phase : {0.0f, 0.3f, 0.77f}) {
    const std::vector<ContourPiece> pieces = all_pieces({ring}, ellipses, phase);
    ASSERT_FALSE(pieces.empty());
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
      ASSERT_GE(pieces[i].points.size(), 2u);
      // Pieces cut from one dash share their end point exactly, while a gap separates two dashes.
      // Sharing a point is thus the sign of one dash.
      if (!(pieces[i].points.back() == pieces[i + 1].points.front())) continue;  // the next dash
      EXPECT_FALSE(!pieces[i].front && !pieces[i + 1].front) << i;
      if (pieces[i].front && pieces[i + 1].front) {
        EXPECT_NE(pieces[i].ellipse, pieces[i + 1].ellipse) << i;
      }
    }
  }
}

TEST(ContourDashes, OutlinesWithoutAUsableLengthGiveNothing) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
  // In order: no points, zero length, an infinite side, a NaN coordinate, and finite points whose
  // distance overflows a float to infinity.
  const std::vector<std::vector<Point>> outlines{
      {}, {Point{1, 1}, Point{1, 1}}, {Point{0, 0}, Point{inf, 0}}, {Point{0, NaN}, Point{1, 0}},
      {Point{0, 0}, Point{std::numeric_limits<float>::max(), 0}, Point{-std::numeric_limits<float>::max(), 0}}};
  for (const std::vector<Point>& outline : outlines) {
    EXPECT_TRUE(all_pieces({outline}, FAR_BELOW, 0.5f).empty()) << outline.size();
  }
  // The next outline is still cut.
  EXPECT_EQ(all_pieces({{}, {Point{0, 0}, Point{0.15f, 0}}}, FAR_BELOW, 0.0f).size(), 1u);
}

TEST(ContourDashesDeathTest, NoEllipseToCutAgainstStops) {
  // The outline has a usable length of 2, so the empty ellipse list alone causes the exit.
  EXPECT_EXIT(all_pieces({{Point{0, 0}, Point{1, 0}}}, {}, 0.0f), ::testing::ExitedWithCode(1),
              "error: a contour is cut against one ground ellipse at least");
}

TEST(PointAtLength, InterpolatesAndExtrapolates) {
  const std::vector<Point> points{{0, 0}, {2, 0}, {2, 0}, {2, 3}};
  // Running lengths for the points above. The repeated point gives a side of length 0, which must
  // not be divided by when d is 2. Outside 0 to 5 the end sides are extended: -1 gives (-1, 0) and
  // 6 gives (2, 4).
  const std::vector<float> cum{0, 2, 2, 5};
  struct Case {
    float d;
    Point p;
  };
  for (const Case& c : {Case{1, {1, 0}}, Case{2, {2, 0}}, Case{3.5f, {2, 1.5f}}, Case{-1, {-1, 0}}, Case{6, {2, 4}}}) {
    const Point p = point_at_length(cum, points, c.d);
    EXPECT_FLOAT_EQ(p.x, c.p.x) << c.d;
    EXPECT_FLOAT_EQ(p.y, c.p.y) << c.d;
  }
}

}  // namespace
}  // namespace dm::client
