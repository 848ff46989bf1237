// The hung pieces: what the bottle shelf always holds, and the lantern's
// glow staying faint whatever the time.
#include "client/art/decor/signs.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "client/art/decor/draw_decor.hpp"
#include "game/content/catalog.hpp"
#include "recorded.hpp"
#include "shapes/drawing_fixture.hpp"
#include "shapes/frame.hpp"

namespace dm::client::signs_test {
namespace {

using testing::bounds;
using testing::meshes_in;
using testing::record;

// Both tests draw a piece through `draw_decor` into a recording and pick out its parts by vertex
// colour, so they depend on the exact colours the drawers use. Each sweeps the inputs that could
// vary the picture: the tile for the shelf, the tile and time for the lantern.
class SignsDecor : public shapes::testing::DrawingTest {};

constexpr float X = 30, Y = 200, T = 48;

TEST_F(SignsDecor, BottleShelfSlotsTwoAndFiveAlwaysHoldJars) {
  const shapes::Colour jar{0.580f, 0.278f, 0.180f, 1};
  for (const game::Tile at : {game::Tile{0, 0}, {1, 7}, {513, 2}, {65535, 65535}}) {
    const auto meshes = record([&] { draw_decor({&game::decor::bottle_shelf, at, 0}, X, Y, T, 0.3f); });
    const auto jars = meshes_in(meshes, jar);
    ASSERT_EQ(jars.size(), 2u) << at.x;
    // The shelf is split into seven slots counted from zero, so slot 2 is centred at 2.5 / 7 of
    // the tile: 30 + 17.14 = 47.14 pixels. Slot 5 gives 67.71.
    EXPECT_NEAR(bounds(*jars[0]).centre_x(), X + 2.5f / 7 * T, 1e-3f);
    EXPECT_NEAR(bounds(*jars[1]).centre_x(), X + 5.5f / 7 * T, 1e-3f);
  }
}

TEST_F(SignsDecor, LanternGlowAlphaStaysFaint) {
  // The pane can share the glow's colour, but never its translucency.
  const auto glow = shapes::to_rgba8({1, 0.702f, 0.278f, 1});
  // Going through `to_rgba8` gives the limits the same rounding as the recorded vertices.
  const auto faintest = shapes::to_rgba8({1, 0.702f, 0.278f, 0.1f})[3];
  const auto brightest = shapes::to_rgba8({1, 0.702f, 0.278f, 0.15f})[3];
  int seen = 0;
  for (const std::uint16_t tx : {0, 3, 40000})
    for (int step = -50; step <= 400; ++step) {
      // Times run from -1.855 to 14.84, so negative times are covered too.
      const float time = static_cast<float>(step) * 0.0371f;
      const auto meshes = record([&] { draw_decor({&game::decor::lantern, {tx, 5}, 0}, X, Y, T, time); });
      for (const auto& m : meshes) {
        const auto& v = m.vertices.front();
        if (v.r != glow[0] || v.g != glow[1] || v.b != glow[2] || v.a == 255) continue;
        ++seen;
        EXPECT_GE(v.a, faintest) << time;
        EXPECT_LE(v.a, brightest) << time;
      }
    }
  // Without this, a lantern whose glow matched no mesh would pass unchecked.
  EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace dm::client::signs_test
