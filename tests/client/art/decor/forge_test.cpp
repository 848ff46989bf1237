// The forge's seeded heaps: what their look follows, and the coal's lumps.
#include "client/art/decor/forge.hpp"

#include <gtest/gtest.h>

#include "client/art/decor/draw_decor.hpp"
#include "game/content/catalog.hpp"
#include "recorded.hpp"
#include "shapes/drawing_fixture.hpp"

namespace dm::client::forge_test {
namespace {

using testing::record;

// Draws forge pieces through draw_decor and reads the recorded meshes to see what each look
// depends on: the tile, the rotation or the time. Parts are found by their exact colours, written
// out as literals, so a changed colour makes a search come back empty and the test fail. Where the
// order of drawing matters, as with the coal lumps, the meshes are read in the order recorded.
class ForgeDecor : public shapes::testing::DrawingTest {};

std::vector<shapes::ShapeMesh> drawn(const game::DecorDef& def, game::Tile at, std::uint8_t rotation = 0) {
  return record([&] { draw_decor({&def, at, rotation}, 30, 40, 48, 1.25f); });
}

TEST_F(ForgeDecor, OreHeapsVaryWithTheTileColumnOnly) {
  for (const game::DecorDef* def : {&game::decor::copper_heap, &game::decor::iron_heap}) {
    // Only the row differs between these two tiles, so the pictures must match; the next line
    // changes the column instead.
    EXPECT_TRUE(shapes::meshes_equal(drawn(*def, {3, 5}), drawn(*def, {3, 9}))) << def->key;
    EXPECT_FALSE(shapes::meshes_equal(drawn(*def, {3, 5}), drawn(*def, {4, 5}))) << def->key;
  }
  EXPECT_FALSE(shapes::meshes_equal(drawn(game::decor::copper_heap, {3, 5}), drawn(game::decor::iron_heap, {3, 5})));
}

TEST_F(ForgeDecor, IngotCratesShiftWithinATwentiethOfATile) {
  const shapes::Colour wood{0.612f, 0.416f, 0.220f, 1};
  std::vector<float> lefts;
  for (const game::Tile at : {game::Tile{0, 0}, {1, 0}, {0, 1}, {77, 300}, {65535, 65535}}) {
    const auto meshes = drawn(game::decor::ingot_crate, at);
    const auto body = testing::meshes_in(meshes, wood);
    ASSERT_FALSE(body.empty());
    // Takes off the origin and tile size used by drawn, leaving tiles. The allowed range is 0.12
    // to 0.22.
    const float left = (testing::bounds(*body.front()).left - 30) / 48;
    EXPECT_NEAR(left, 0.17f, 0.05f);
    lefts.push_back(left);
  }
  // Sorting brings equal values together, so finding no equal neighbours proves that all five
  // offsets differ.
  std::sort(lefts.begin(), lefts.end());
  EXPECT_EQ(std::adjacent_find(lefts.begin(), lefts.end()), lefts.end());
}

TEST_F(ForgeDecor, EveryThirdCoalLumpIsDarker) {
  const shapes::Colour dark{0.071f, 0.067f, 0.075f, 1}, lump{0.231f, 0.220f, 0.227f, 1};
  struct Case {
    std::uint8_t rotation;
    std::size_t lumps;
  };
  for (const Case c : {Case{0, 18}, Case{2, 18}, Case{1, 26}, Case{3, 26}}) {
    const auto meshes = drawn(game::decor::coal_heap, {6, 2}, c.rotation);
    // Meshes in other colours are skipped, so an index into this list is the lump's number in
    // drawing order.
    std::vector<bool> darker;
    for (const auto& m : meshes) {
      if (testing::in_colour(m, dark)) darker.push_back(true);
      if (testing::in_colour(m, lump)) darker.push_back(false);
    }
    ASSERT_EQ(darker.size(), c.lumps) << int{c.rotation};
    // Lumps 0, 3, 6 and so on are dark: 6 of 18, or 9 of 26.
    for (std::size_t i = 0; i < darker.size(); ++i) EXPECT_EQ(darker[i], i % 3 == 0) << i;
  }
}

TEST_F(ForgeDecor, GrindstoneLightStaysOnTheLeftWhenTurned) {
  const shapes::Colour lit{0.580f, 0.553f, 0.518f, 1};
  for (const std::uint8_t rotation : {0, 2}) {
    const auto meshes = drawn(game::decor::grindstone, {1, 1}, rotation);
    const auto faces = testing::meshes_in(meshes, lit);
    ASSERT_EQ(faces.size(), 1u);
    // The first vertex stays at x = 53.04 in both rotations; a mirrored light would move it.
    EXPECT_NEAR(faces[0]->vertices[0].x, 30 + 0.48f * 48, 1e-3f) << int{rotation};
  }
}

TEST_F(ForgeDecor, TroughGlintsCycleThroughNegativeTimesToo) {
  // At 0.4 t = -0.5 the first glint is half way through its cycle, at its brightest.
  struct Case {
    float time;
    std::uint8_t alpha;
  };
  // The cycle position is the fraction above the floor: -0.5 gives 0.5, the same as time 1.25, and
  // -1 gives 0, the same as time 0.
  for (const Case c : {Case{-1.25f, 89}, Case{1.25f, 89}, Case{0, 0}, Case{-2.5f, 0}}) {
    const auto meshes = record([&] { draw_decor({&game::decor::quench_trough, {0, 0}, 0}, 0, 0, 48, c.time); });
    std::vector<std::uint8_t> glints;
    for (const auto& m : meshes) {
      const auto& v = m.vertices[0];
      // Alpha is left out of the match because it varies, and a glint at alpha 0 is still drawn
      // and counted.
      if (v.r == 227 && v.g == 240 && v.b == 247) glints.push_back(v.a);
    }
    ASSERT_EQ(glints.size(), 3u) << c.time;
    EXPECT_EQ(glints[0], c.alpha) << c.time;
  }
}

}  // namespace
}  // namespace dm::client::forge_test
