// The worked-stone pieces and the badger and cairn pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "client/art/monsters/trials/badger_pieces.hpp"
#include "client/art/monsters/trials/cairn_pieces.hpp"
#include "client/art/monsters/trials/stone.hpp"
#include "creature_fixture.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;
using testing_creatures::record;
using testing_creatures::same_rgba;

// Checks the small stone and fur pieces on their own, without drawing a whole creature. Some
// return points that are compared directly; others draw, and their recorded meshes are measured.
// The frames use a size of 100, so a table value of 0.01 is one pixel. A and B are two clearly
// different colours, so a mesh shows which of the pair it was given.
constexpr Colour A{0.5f, 0.25f, 0.75f, 1.0f};
constexpr Colour B{0.125f, 0.875f, 0.25f, 1.0f};

TEST(StonePieces, ChipJitterRepeatsEveryFiveCellsAndColourBFallsOnEveryThirdDiagonal) {
  constexpr std::size_t N = 10;
  const auto meshes = record([] { fill_chip_grid(StoneFrame{200, 200, 100}, 0, 0, 0.3501f, 0.3501f, A, B); });
  ASSERT_EQ(meshes.size(), N * N);
  // Chips are recorded row by row, so cell (c, r) is mesh r * N + c.
  const auto size_at = [&](std::size_t c, std::size_t r) {
    const auto& v = meshes[r * N + c].vertices;
    return v[1].x - v[0].x;  // from the left corner to the top one
  };
  for (std::size_t r = 0; r < N; ++r) {
    for (std::size_t c = 0; c < N; ++c) {
      const auto& mesh = meshes[r * N + c];
      ASSERT_EQ(mesh.vertices.size(), 3u);
      EXPECT_TRUE(same_rgba(mesh.vertices[0], (c + r) % 3 == 0 ? B : A)) << c << "," << r;
      // For example, cell (7, 3) must match cell (2, 3).
      EXPECT_FLOAT_EQ(size_at(c, r), size_at(c % 5, r % 5)) << c << "," << r;
    }
  }
  // Without this, chips all of one size would satisfy the repeat check above.
  EXPECT_NE(size_at(0, 0), size_at(1, 0));
}

TEST(StonePieces, ATinyChipRectangleStillGetsOneChip) {
  const auto meshes = record([] { fill_chip_grid(StoneFrame{0, 0, 100}, 0, 0, 0.01f, 0.01f, A, B); });
  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_TRUE(same_rgba(meshes[0].vertices[0], B));
}

TEST(CairnPieces, TheHandStoneSinksAndSpreadsWithTheSlumpAndTheSlumpIsLimited) {
  struct Case {
    float fall;
    Point hand;
  };
  // Falls of -2 and 5 give the same hands as 0 and 1. Over the full slump the hand moves 0.3
  // outwards and 0.22 down, y being negative above the frame's origin.
  for (const Case& c : {Case{0, {-0.6f, -0.28f}}, Case{1, {-0.9f, -0.06f}}, Case{-2, {-0.6f, -0.28f}},
                        Case{5, {-0.9f, -0.06f}}}) {
    CreatureMotion motion;
    motion.fall = c.fall;
    const auto joints = cairn_arm_joints(motion, 0);
    EXPECT_FLOAT_EQ(joints[3].x, c.hand.x) << c.fall;
    EXPECT_FLOAT_EQ(joints[3].y, c.hand.y) << c.fall;
    // Joints 3 and 7 are the two hands, mirrored in x at equal height.
    EXPECT_FLOAT_EQ(joints[7].x, -c.hand.x) << c.fall;
    EXPECT_FLOAT_EQ(joints[7].y, c.hand.y) << c.fall;
  }
}

TEST(CairnPieces, AStoneOutlineDependsOnlyOnItsIndexAndRadii) {
  const auto outline = [](float x, float y, std::uint32_t index) {
    auto meshes = record([&] { draw_cairn_stone(StoneFrame{0, 0, 100}, x, y, 0.2f, 0.15f, index, 0); });
    // the fill follows the outline stroke; move it back to the origin
    std::vector<Point> points;
    for (const auto& v : meshes.at(0).vertices) points.push_back({v.x - 100 * x, v.y - 100 * y});
    return points;
  };
  const auto here = outline(0, 0, 3), there = outline(1.5f, -2, 3), other = outline(0, 0, 4);
  ASSERT_EQ(here.size(), there.size());
  for (std::size_t i = 0; i < here.size(); ++i) {
    // Subtracting the offset of 150 and -200 pixels costs some float precision, hence a tolerance
    // instead of equality.
    EXPECT_NEAR(here[i].x, there[i].x, 1e-3f);
    EXPECT_NEAR(here[i].y, there[i].y, 1e-3f);
  }
  EXPECT_NE(here, other);
}

TEST(BadgerPieces, JaggedEdgeKeepsItsEndsAndMovesOddPointsBackAgainstTheFacing) {
  for (const float facing : {1.0f, -1.0f}) {
    const BadgerFrame badger{0, 0, FacingFrame{50, 60, facing, 100}};
    // The control point is half way between the ends, so equal steps along the curve are equal
    // steps in x.
    const auto points = jagged_curve_points(badger, 0, 0, 0.5f, 0, 1, 0, 0);
    ASSERT_EQ(points.size(), 15u);
    EXPECT_EQ(points.front(), frame_point(badger.frame, 0, 0));
    EXPECT_EQ(points.back(), frame_point(badger.frame, 1, 0));
    const float straight = 50 + facing * 100 * (1.0f / 14.0f);
    // Facing right this is 57.143 - 1.2 = 55.943, and facing left 42.857 + 1.2 = 44.057.
    EXPECT_NEAR(points[1].x, straight - 1.2f * facing, 1e-3f);
    EXPECT_FLOAT_EQ(points[1].y, 60);
  }
}

}  // namespace
}  // namespace dm::client
