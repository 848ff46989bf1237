// The town walls: the merlon rows and slit of a turned gate tower, where the
// portcullis teeth stand, and a gate arch with no width.
#include "client/art/decor/walls.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "client/art/decor/draw_decor.hpp"
#include "game/content/catalog.hpp"
#include "recorded.hpp"
#include "shapes/drawing_fixture.hpp"

namespace dm::client::walls_test {
namespace {

using testing::bounds;
using testing::meshes_in;
using testing::record;

class WallsDecor : public shapes::testing::DrawingTest {};

constexpr float X = 30, Y = 200, T = 48;
// This is TOP's colour at half alpha, so alpha alone tells the merlon strips from the solid walk.
constexpr shapes::Colour LIT_STRIP{0.616f, 0.584f, 0.533f, 0.5f};
constexpr shapes::Colour TIP{0.451f, 0.486f, 0.529f, 1};
constexpr shapes::Colour SLIT{0.082f, 0.090f, 0.106f, 1};
constexpr shapes::Colour FACE{0.478f, 0.451f, 0.408f, 1};
constexpr shapes::Colour TOP{0.616f, 0.584f, 0.533f, 1};

std::vector<shapes::ShapeMesh> drawn(const game::DecorDef &def,
                                     std::uint8_t rotation) {
  return record([&] { draw_decor({&def, {9, 4}, rotation}, X, Y, T, 0.5f); });
}

TEST_F(WallsDecor, TurnedGateTowerHasItsMerlonRowsAndACentredSlit) {
  for (const std::uint8_t rotation : {1, 3}) {
    SCOPED_TRACE(int{rotation});
    const auto meshes = drawn(game::decor::gate_tower, rotation);
    // The turned tower is 3 tiles wide and 2 deep, with its top raised 1.55 tiles above the
    // corner: top is 200 - 74.4 = 125.6 and front is 221.6.
    const float top = Y - 1.55f * T, front = top + 2 * T;
    int back = 0, fore = 0, left = 0, right = 0;
    // Each merlon has one lit strip down its left side.
    for (const auto *m : meshes_in(meshes, LIT_STRIP)) {
      const testing::Bounds b = bounds(*m);
      // The sides are tested before the rows, so a corner strip that starts on a side's x counts
      // for that side and not for the back or front row. On the right the strips start 0.15 tiles
      // inside the edge, at 30 + 144 - 7.2 = 166.8.
      if (std::abs(b.left - X) < 1e-3f) {
        ++left;
      } else if (std::abs(b.left - (X + 3 * T - 0.15f * T)) < 1e-3f) {
        ++right;
      } else if (std::abs(b.top - (top - 0.07f * T)) < 1e-3f) {
        ++back;
      } else if (std::abs(b.top - (front - 0.22f * T)) < 1e-3f) {
        ++fore;
      } else {
        // A strip in none of the four places is a failure of its own, as the four counts would not
        // reveal it.
        ADD_FAILURE() << "a strip at " << b.left << ", " << b.top;
      }
    }
    EXPECT_EQ(back, 6);
    EXPECT_EQ(fore, 6);
    EXPECT_EQ(left, 4);
    EXPECT_EQ(right, 4);
    const auto slit = meshes_in(meshes, SLIT);
    ASSERT_EQ(slit.size(), 1u);
    EXPECT_NEAR(bounds(*slit[0]).centre_x(), X + 1.5f * T, 1e-3f);
  }
}

TEST_F(WallsDecor, PortcullisTeethStandAtElevenEvenSteps) {
  for (const std::uint8_t rotation : {0, 2}) {
    const auto meshes = drawn(game::decor::gate_arch, rotation);
    const auto tips = meshes_in(meshes, TIP);
    ASSERT_EQ(tips.size(), 11u) << int{rotation};
    // Eleven steps over 4 tiles are 192 / 11 = 17.45 pixels each, with a tooth in the middle of
    // each step: the first at 38.73 and the last at 213.27, equally far from the two ends.
    for (std::size_t i = 0; i < tips.size(); ++i)
      EXPECT_NEAR(bounds(*tips[i]).centre_x(),
                  X + (static_cast<float>(i) + 0.5f) * 4 * T / 11, 1e-3f)
          << i;
  }
}

TEST_F(WallsDecor, GateArchWithoutWidthDrawsOnlyItsWalk) {
  // A copy of gate_arch whose shape has no rows, which leaves the arch without any width.
  static const game::DecorDef empty = [] {
    game::DecorDef d = game::decor::gate_arch;
    d.shape = game::Shape::of_rows({});
    return d;
  }();
  for (const float tile : {8.0f, 48.0f}) {
    const auto meshes = record([&] {
      draw_walls_decor(3, {&empty, {2, 2}, 0}, X, Y, tile, 0);
    });
    // A division by the zero width would surface here as an infinite or NaN vertex.
    for (const auto &m : meshes)
      for (const auto &v : m.vertices)
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << tile;
    EXPECT_TRUE(meshes_in(meshes, TIP).empty());
    EXPECT_TRUE(meshes_in(meshes, FACE).empty());
    EXPECT_EQ(meshes_in(meshes, TOP).size(), 1u);
  }
}

} // namespace
}  // namespace dm::client::walls_test
