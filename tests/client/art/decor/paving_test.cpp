// The square's paving: which stones the later fans hide, the pulled grout
// rim at the square's edge, and the per-thread cache replayed at any size.
#include "client/art/decor/square/paving.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "client/art/decor/draw_decor.hpp"
#include "game/content/catalog.hpp"
#include "recorded.hpp"
#include "shapes/drawing_fixture.hpp"

namespace dm::client::paving_test {
namespace {

using testing::record;

// Most of these tests query the paving layout directly, in tiles on a 22 by 22 square centred on
// (11, 11). The last two draw it in pixels and compare the result with the meshes from
// `paving_meshes`, so the layout tests explain a failure that the drawing tests only reveal.
class Paving : public shapes::testing::DrawingTest {};

TEST_F(Paving, TemplateRingsHaveTheirStoneCounts) {
  const auto stones = fan_stone_template();
  ASSERT_EQ(stones.size(), 37u);
  std::array<std::size_t, 4> per_ring{};
  // The keystone has ring -1, which would become a huge index after the cast, so it is skipped.
  // The rings hold 15 + 11 + 7 + 3 = 36 stones, and the keystone makes 37.
  for (const auto& s : stones)
    if (s.ring >= 0) ++per_ring[static_cast<std::size_t>(s.ring)];
  EXPECT_EQ(per_ring, (std::array<std::size_t, 4>{15, 11, 7, 3}));
  EXPECT_EQ(stones.back().ring, -1);
}

TEST_F(Paving, LaterFansHideWhatTheyCoverAndTheEdgeDropsTheRest) {
  const auto stones = lay_paving_stones(22, 22);
  // The 355 fans counted below would have 355 * 37 = 13135 stones if complete, so 5130 of them are
  // covered or dropped.
  EXPECT_EQ(stones.size(), 8005u);
  std::set<std::pair<float, float>> fans;
  for (const auto& s : stones) {
    // Keys compare exactly, so all stones of a fan must carry the identical fan point.
    fans.insert({s.fan.x, s.fan.y});
    EXPECT_LE(std::hypot(s.centre.x - 11, s.centre.y - 11), 11.1f);
  }
  EXPECT_EQ(fans.size(), 355u);
  // Row −20, column 0: only the keystone is left.
  std::vector<const PavingStone*> top;
  for (const auto& s : stones)
    if (std::abs(s.fan.x - 11) < 1e-4f && std::abs(s.fan.y - 0) < 1e-4f) top.push_back(&s);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0]->ring, -1);
}

TEST_F(Paving, GroutRimIsPulledOntoTheSquaresEdge) {
  const shapes::Point c{11, 11};
  // This fan lies 11 tiles from the centre, so a round rim of radius 1.1 would reach 12.1, past
  // the 11.1 limit.
  const auto rim = grout_rim({11, 0}, c);
  bool pulled = false;
  for (const auto& p : rim) {
    const float d = std::hypot(p.x - c.x, p.y - c.y);
    EXPECT_LE(d, 11.1f + 1e-4f);
    pulled = pulled || std::abs(d - 11.1f) < 1e-4f;
  }
  EXPECT_TRUE(pulled);
  // A fan well inside keeps its round rim.
  for (const auto& p : grout_rim({11, 11}, c)) EXPECT_NEAR(std::hypot(p.x - 11, p.y - 11), 1.1f, 1e-5f);
}

TEST_F(Paving, LaterDrawsReplayTheCacheScaledAndMoved) {
  const auto cached = paving_meshes(22, 22);
  ASSERT_FALSE(cached.empty());
  for (const auto& m : cached) EXPECT_LE(m.vertices.size(), 9000u);
  struct Case {
    float x, y, tile;
  };
  for (const Case c : {Case{5, 7, 20}, Case{-3, 2.5f, 48}}) {
    const auto meshes = record([&] { draw_square_paving(22, 22, c.x, c.y, c.tile); });
    ASSERT_EQ(meshes.size(), cached.size());
    // Checks the first vertex of every seventh mesh. With tile 20 and origin (5, 7), a cached (11,
    // 0) must land at (225, 7).
    for (std::size_t i = 0; i < meshes.size(); i += 7) {
      const auto &got = meshes[i].vertices.front(), &from = cached[i].vertices.front();
      EXPECT_NEAR(got.x, from.x * c.tile + c.x, 1e-3f);
      EXPECT_NEAR(got.y, from.y * c.tile + c.y, 1e-3f);
    }
  }
  // Outside a recording the meshes go to the list under one more transform.
  const std::size_t transforms = list().transforms.size();
  draw_square_paving(22, 22, 1, 2, 30);
  EXPECT_EQ(list().transforms.size(), transforms + 1);
  // Compares storage addresses, not contents.
  EXPECT_EQ(paving_meshes(22, 22).data(), cached.data()) << "the paving was rebuilt";
}

TEST_F(Paving, SquareDrawsPavingOnlyFromTenPixels) {
  const auto stone_meshes = [](float tile) {
    const auto meshes = record([&] { draw_decor({&game::decor::town_square, {1, 3}, 0}, 0, 0, tile, 0); });
    return meshes.size();
  };
  const std::size_t paved = paving_meshes(22, 22).size();
  // Everything else in the piece cancels out in the subtraction, provided it pushes equally many
  // meshes at both sizes.
  EXPECT_EQ(stone_meshes(10) - stone_meshes(9.9f), paved);
}

}  // namespace
}  // namespace dm::client::paving_test
