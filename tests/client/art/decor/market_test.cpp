// The market's outline joining, the stall's views, its line widths and
// the sacks' frills.
#include "client/art/decor/market.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "client/art/decor/draw_decor.hpp"
#include "client/art/decor/outline.hpp"
#include "client/art/pictures.hpp"
#include "game/content/catalog.hpp"
#include "recorded.hpp"
#include "shapes/drawing_fixture.hpp"

namespace dm::client::market_test {
namespace {

using shapes::Point;
using testing::record;

class MarketDecor : public shapes::testing::DrawingTest {};

// The cases put the joining tolerance between 0.0009, which counts as a repeat, and 0.0016, which
// does not. A repeat is dropped both where two runs meet and where the outline's end comes back to
// its start, and empty runs between others leave no trace.
TEST(JoinOutlineRuns, DropsPointsThatRepeatTheLastOrTheFirst) {
  const std::vector<Point> along{{0, 0}, {1, 0}}, up{{1, 0.0005f}, {1, 1}}, back{{0, 0}, {1, 0}, {0, 0.0009f}};
  const std::vector<Point> single{{2, 3}}, twice{{0, 0}, {0, 0}}, none, last{{0, 2}};
  // The steps are 0.0008 each. The second point is dropped; the third lies 0.0016 from the first
  // and stays. Measured against its dropped neighbour it would go as well, and a slow curve could
  // vanish point by point.
  const std::vector<Point> creep{{0, 0}, {0.0008f, 0}, {0.0016f, 0}};
  struct Case {
    std::vector<Point> joined, expected;
  };
  const Case cases[] = {
      {join_outline_runs({along, up}), {{0, 0}, {1, 0}, {1, 1}}},
      {join_outline_runs({back}), {{0, 0}, {1, 0}}},
      {join_outline_runs({single}), {{2, 3}}},
      {join_outline_runs({none, twice, none, last}), {{0, 0}, {0, 2}}},
      // Each point is measured against the last one kept, not the last one seen.
      {join_outline_runs({creep}), {{0, 0}, {0.0016f, 0}}},
      {join_outline_runs({none}), {}},
  };
  // Points are compared exactly, so those that are kept must come through unchanged rather than
  // averaged with the ones dropped.
  for (const Case& c : cases) EXPECT_EQ(c.joined, c.expected);
}

// Rebuilds the rear view from its parts and compares the two recordings, so goods or front posts
// that slip into the view from behind make a kind fail.
TEST_F(MarketDecor, StallFromBehindIsCounterAwningAndTallPosts) {
  const StallPlacement at{10, 20, 48, 2};
  for (std::uint8_t kind = 0; kind < 4; ++kind) {
    const StallPalette& palette = stall_palette(kind);
    const auto stall = record([&] { draw_market_stall(palette, kind, 2, 10, 20, 48); });
    const auto parts = record([&] {
      draw_stall_counter(at, palette);
      draw_stall_awning(at, palette);
      // The two back posts stand 0.12 tiles in from either side of a stall 3 tiles wide.
      const float back[] = {0.12f, 2.88f};
      draw_stall_posts(at, back, 0.1f, 1.32f);
    });
    EXPECT_TRUE(shapes::meshes_equal(stall, parts)) << int{kind};
    // From the front the two front posts stand as well.
    const shapes::Colour post{0.404f, 0.275f, 0.188f, 1};
    const auto front = record([&] { draw_market_stall(palette, kind, 0, 10, 20, 48); });
    EXPECT_EQ(testing::meshes_in(stall, post).size(), 2u);
    EXPECT_EQ(testing::meshes_in(front, post).size(), 4u);
  }
}

TEST_F(MarketDecor, OutlinesKeepTheirFloorsAtSmallTiles) {
  const auto ink_widths = [](float tile) {
    std::vector<float> widths;
    const auto meshes = record([&] {
      for (std::uint8_t rotation = 0; rotation < 4; ++rotation) {
        draw_market_stall(stall_palette(1), 1, rotation, 0, 0, tile);
        draw_decor({&game::decor::broker_desk, {0, 0}, rotation}, 0, 0, tile, 0);
      }
    });
    for (const auto* mesh : testing::meshes_in(meshes, INK)) widths.push_back(testing::stroke_width(*mesh));
    return widths;
  };
  const auto small = ink_widths(24);
  // An empty list would let the loop below pass without checking a single stroke.
  ASSERT_FALSE(small.empty());
  for (const float w : small) EXPECT_TRUE(std::abs(w - 0.6f) < 1e-3f || std::abs(w - 0.8f) < 1e-3f) << w;
  const auto large = ink_widths(96);
  EXPECT_NEAR(*std::max_element(large.begin(), large.end()), 2.8f, 1e-3f);
  for (const float w : large) EXPECT_GE(w, 2.0f - 1e-3f);
}

// The side depends on whether tx is odd, and ty stays fixed at 7. The value 65535 is the largest a
// 16-bit tile coordinate can hold, and is odd.
TEST_F(MarketDecor, SacksFrillTheRightSackOnEvenTilesAndTheLeftOnOdd) {
  const shapes::Colour frill{0.71f, 0.612f, 0.451f, 1};
  struct Case {
    std::uint16_t tx;
    bool right;
  };
  for (const Case c : {Case{4, true}, Case{5, false}, Case{0, true}, Case{65535, false}}) {
    const float x = 100, tile = 48;
    const auto meshes = record([&] { draw_decor({&game::decor::sacks, {c.tx, 7}, 0}, x, 0, tile, 0); });
    const auto frills = testing::meshes_in(meshes, frill);
    ASSERT_FALSE(frills.empty()) << c.tx;
    // Both sides of the comparison are booleans, so a single frill on the wrong sack fails: with x
    // 100 and a 48 px tile the dividing line is at 124 px.
    for (const auto* mesh : frills) {
      // The sacks stand either side of x + 0.5 tile.
      EXPECT_EQ(testing::bounds(*mesh).centre_x() > x + 0.5f * tile, c.right) << c.tx;
    }
  }
}

TEST_F(MarketDecor, GoodsSharingAScreenRowAreDrawnInPlaceOrder) {
  // Seen from the front the even places stand on one row behind the odd
  // ones; apples of places 2, 5 and 8 are green.
  const shapes::Colour green_rim{0.125f, 0.275f, 0.165f, 1}, red_rim{0.478f, 0.118f, 0.094f, 1};
  // Drawn at the origin, seen from the front, so a rim's x depends on its place alone.
  const auto meshes = record([&] { draw_stall_goods({0, 0, 48, 0}, 0); });
  // Keeps position and colour in one number, in draw order. The sign can carry the colour because
  // the leftmost place is already at 0.492 × 48 = 23.6 px, clear of zero.
  std::vector<float> rims;  // x of each rim, + for green
  for (const auto& m : meshes) {
    if (testing::in_colour(m, green_rim)) rims.push_back(testing::bounds(m).centre_x());
    if (testing::in_colour(m, red_rim)) rims.push_back(-testing::bounds(m).centre_x());
  }
  ASSERT_EQ(rims.size(), 9u);
  // Places k = 0, 2, 4, 6, 8 then 1, 3, 5, 7, at lx = 0.492 + 0.252 k tiles.
  const unsigned order[] = {0, 2, 4, 6, 8, 1, 3, 5, 7};
  for (std::size_t i = 0; i < 9; ++i) {
    const unsigned k = order[i];
    // Place 0 is red and gives −23.616; place 2 is green and gives 0.996 × 48 = 47.808.
    const float x = (0.492f + 0.252f * static_cast<float>(k)) * 48;
    EXPECT_NEAR(rims[i], k % 3 == 2 ? x : -x, 1e-3f) << i;
  }
}

// The staves appear at exactly 20 px. The 19.99 case shows that the tile size is compared as it is
// and not rounded first.
TEST_F(MarketDecor, BarrelStavesShowFromTwentyPixelTiles) {
  const shapes::Colour stave{0.478f, 0.306f, 0.157f, 0.6f};
  struct Case {
    float tile;
    std::size_t staves;
  };
  for (const Case c : {Case{19, 0}, Case{19.99f, 0}, Case{20, 2}, Case{96, 2}}) {
    const auto meshes = record([&] { draw_decor({&game::decor::barrel, {3, 8}, 0}, 0, 0, c.tile, 0); });
    EXPECT_EQ(testing::meshes_in(meshes, stave).size(), c.staves) << c.tile;
  }
}

// Turning by two mirrors the cart about x + 1 tile: the shaft's end goes from 2.1 to −0.1 tiles
// and the sack from 0.45 to 1.55.
TEST_F(MarketDecor, TurnedHandCartPointsItsShaftLeft) {
  const shapes::Colour shaft{0.541f, 0.353f, 0.188f, 1}, sack{0.604f, 0.506f, 0.353f, 1};
  const float x = 200, tile = 48;
  for (const std::uint8_t rotation : {0, 2}) {
    const auto meshes = record([&] { draw_decor({&game::decor::hand_cart, {1, 1}, rotation}, x, 0, tile, 0); });
    const auto shafts = testing::meshes_in(meshes, shaft);
    ASSERT_EQ(shafts.size(), 3u);  // the shaft and a disc at each end
    const auto body = testing::meshes_in(meshes, sack);
    ASSERT_FALSE(body.empty());
    // Starting from the opposite infinities lets the first mesh set both edges without a special
    // case.
    float sack_left = INFINITY, sack_right = -INFINITY;
    for (const auto* m : body) {
      sack_left = std::min(sack_left, testing::bounds(*m).left);
      sack_right = std::max(sack_right, testing::bounds(*m).right);
    }
    // The sack stands on its bottom middle; its body is as wide as it.
    const float sack_x = (sack_left + sack_right) / 2;
    // The shaft's end is read from the first vertex of the third shaft mesh, one of the two discs,
    // so the order in which shaft and discs are drawn matters here. The sack is only measured by
    // its outline and gets a tolerance of 0.96 px.
    if (rotation == 0) {
      EXPECT_NEAR(shafts[2]->vertices[0].x, x + 2.1f * tile, 1e-3f);
      EXPECT_NEAR(sack_x, x + 0.45f * tile, 0.02f * tile);
    } else {
      EXPECT_NEAR(shafts[2]->vertices[0].x, x - 0.1f * tile, 1e-3f);
      EXPECT_NEAR(sack_x, x + 1.55f * tile, 0.02f * tile);
    }
  }
}

// The pot stands 0.3 tiles in from the desk's edge, the left one from the front and the right one
// from behind: 18.24 px and 125.76 px, which add up to the desk's 3 tiles of 144 px. The drawers
// show from the front only.
TEST_F(MarketDecor, BrokerDeskFromBehindMirrorsItsThingsButNotTheQuill) {
  const shapes::Colour drawer{0.18f, 0.102f, 0.055f, 1}, pot{0.11f, 0.114f, 0.133f, 1}, quill{0.957f, 0.925f, 0.847f, 1};
  const float tile = 48, left = 0.08f * tile, right = 3 * tile - 0.08f * tile;
  struct Case {
    std::uint8_t rotation;
    std::size_t drawers;
    float pot_x;
  };
  for (const Case c : {Case{0, 3, left + 0.3f * tile}, Case{2, 0, right - 0.3f * tile}}) {
    const auto meshes = record([&] { draw_decor({&game::decor::broker_desk, {0, 0}, c.rotation}, 0, 0, tile, 0); });
    EXPECT_EQ(testing::meshes_in(meshes, drawer).size(), c.drawers);
    const auto pots = testing::meshes_in(meshes, pot);
    ASSERT_EQ(pots.size(), 1u);
    EXPECT_NEAR(pots[0]->vertices[0].x, c.pot_x, 1e-3f);
    const auto quills = testing::meshes_in(meshes, quill);
    ASSERT_EQ(quills.size(), 1u);
    const auto& v = quills[0]->vertices;
    // From corner 0 to corner 2 the quill goes 5.76 px right and 12.48 px up in both views; a
    // mirrored quill would give a negative x here.
    EXPECT_NEAR(v[2].x - v[0].x, 0.12f * tile, 1e-3f) << int{c.rotation};
    EXPECT_NEAR(v[2].y - v[0].y, -0.26f * tile, 1e-3f) << int{c.rotation};
  }
}

}  // namespace
}  // namespace dm::client::market_test
