// The bank's counters and their panels, and where the gold heap's coins lie.
#include "client/art/decor/bank/riches.hpp"

#include <gtest/gtest.h>

#include "client/art/decor/draw_decor.hpp"
#include "game/content/catalog.hpp"
#include "recorded.hpp"
#include "shapes/drawing_fixture.hpp"

namespace dm::client::bank_test {
namespace {

using testing::record;

class BankDecor : public shapes::testing::DrawingTest {};

const shapes::Colour RECESS{0.180f, 0.102f, 0.055f, 1};
const shapes::Colour BOSS{0.949f, 0.788f, 0.298f, 0.85f};

// 2.5 makes three panels, where rounding half to even would make two. 0.4 and 0 round to none, but
// a counter keeps at least one panel.
TEST_F(BankDecor, PanelsFollowTheCounterLengthRoundedHalfAway) {
  struct Case {
    float length;
    std::size_t panels;
  };
  for (const Case c : {Case{2.5f, 3}, Case{2.49f, 2}, Case{0.64f, 1}, Case{0.4f, 1}, Case{0, 1}, Case{3, 3}}) {
    const auto meshes = record([&] { draw_counter_body(0, 0, 48, {0, 0.18f, c.length, 0.82f}, false); });
    // A panel has one recess, so the recesses count the panels.
    EXPECT_EQ(testing::meshes_in(meshes, RECESS).size(), c.panels) << c.length;
    EXPECT_TRUE(testing::meshes_in(meshes, BOSS).empty());
  }
}

// Rotations 0 and 2 show the booth's long side with three panels, 1 and 3 its end with one.
TEST_F(BankDecor, BoothBossesStandMidPanel) {
  const float tile = 48;
  struct Case {
    std::uint8_t rotation;
    std::vector<float> boss_x;  // tiles
  };
  for (const Case& c : {Case{0, {0.5f, 1.5f, 2.5f}}, Case{2, {0.5f, 1.5f, 2.5f}}, Case{1, {0.5f}}, Case{3, {0.5f}}}) {
    const auto meshes = record([&] { draw_decor({&game::decor::bank_booth, {4, 4}, c.rotation}, 0, 0, tile, 0); });
    const auto bosses = testing::meshes_in(meshes, BOSS);
    ASSERT_EQ(bosses.size(), c.boss_x.size()) << int{c.rotation};
    for (std::size_t i = 0; i < bosses.size(); ++i) {
      // A boss's first vertex is its centre, so the last one of the long side is expected at 2.5 *
      // 48 = 120.
      EXPECT_NEAR(bosses[i]->vertices[0].x, c.boss_x[i] * tile, 1e-3f) << int{c.rotation};
    }
  }
}

TEST_F(BankDecor, GoldHeapCoinsComeFromTheTile) {
  const float tile = 100;
  const shapes::Colour dark{0.910f, 0.722f, 0.188f, 1}, gold{0.949f, 0.788f, 0.298f, 1};
  // Draws the heap as if it stood on the given tile, but always at the origin, so that a
  // difference can only come from the tile. Dividing by the tile size turns pixels into fractions
  // of a tile.
  const auto coins_at = [&](game::Tile at) {
    const auto meshes = record([&] { draw_decor({&game::decor::gold_heap, at, 0}, 0, 0, tile, 0.5f); });
    std::vector<std::pair<shapes::Point, bool>> coins;  // centre, darker
    for (const auto& m : meshes) {
      // Coins are told by their two colours alone, so the count of 14 below also fails if
      // something else is filled in either.
      if (testing::in_colour(m, dark) || testing::in_colour(m, gold)) {
        coins.push_back({{m.vertices[0].x / tile, m.vertices[0].y / tile}, testing::in_colour(m, dark)});
      }
    }
    return coins;
  };
  const auto coins = coins_at({10, 20});
  ASSERT_EQ(coins.size(), 14u);
  // The scatter for tile (10, 20), pinned so that a change in how it is derived shows up.
  const shapes::Point first[] = {{0.475f, 0.6095f}, {0.5293f, 0.7424f}, {0.3683f, 0.7495f}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(coins[i].first.x, first[i].x, 1e-4f) << i;
    EXPECT_NEAR(coins[i].first.y, first[i].y, 1e-4f) << i;
  }
  // Coins 0, 3, 6, 9 and 12 are the darker ones.
  for (std::size_t i = 0; i < coins.size(); ++i) EXPECT_EQ(coins[i].second, i % 3 == 0) << i;
  EXPECT_NE(coins_at({10, 21})[0].first, coins[0].first);
}

}  // namespace
}  // namespace dm::client::bank_test
