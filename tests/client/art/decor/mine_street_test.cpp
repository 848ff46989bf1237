// The mine and street pieces: the cart the only turning mine piece, the
// street ignoring rotation, and the notice board's outline floor.
#include <gtest/gtest.h>

#include <cmath>

#include "client/art/decor/draw_decor.hpp"
#include "game/content/catalog.hpp"
#include "recorded.hpp"
#include "shapes/drawing_fixture.hpp"
#include "shapes/frame.hpp"

namespace dm::client::mine_street_test {
namespace {

using testing::bounds;
using testing::meshes_in;
using testing::record;

class MineStreetDecor : public shapes::testing::DrawingTest {};

// The corner is away from the origin on both axes, with two different values, so a piece that
// forgets its offset or swaps x and y lands in the wrong place.
constexpr float X = 30, Y = 200;

// The tile {10, 20} is fixed, so recordings can differ only by definition, rotation, tile size and
// time.
std::vector<shapes::ShapeMesh> drawn(const game::DecorDef& def, std::uint8_t rotation, float tile = 48,
                                     float time = 0.7f) {
  return record([&] { draw_decor({&def, {10, 20}, rotation}, X, Y, tile, time); });
}

// Opposite turns mirror the hub about one tile: 1.38 becomes 2 − 1.38 = 0.62, along x for
// rotations 0 and 2 and along y for 1 and 3. Upright, the hub is at 30 + 1.38 × 48 = 96.24 px.
TEST_F(MineStreetDecor, MineCartWheelTurnsWithTheCart) {
  const shapes::Colour wheel{0.522f, 0.553f, 0.592f, 1};
  constexpr float T = 48;
  struct Case {
    std::uint8_t rotation;
    float hub_x, hub_y;  // tiles from the corner
  };
  for (const Case c : {Case{0, 1.38f, 0.05f}, Case{1, 0, 1.38f}, Case{2, 0.62f, 0.05f}, Case{3, 0, 0.62f}}) {
    const auto meshes = drawn(game::decor::mine_cart, c.rotation);
    const auto rims = meshes_in(meshes, wheel);
    ASSERT_EQ(rims.size(), 1u) << int{c.rotation};
    EXPECT_NEAR(bounds(*rims[0]).centre_x(), X + c.hub_x * T, 0.01f) << int{c.rotation};
    EXPECT_NEAR(bounds(*rims[0]).centre_y(), Y + c.hub_y * T, 0.01f) << int{c.rotation};
  }
}

TEST_F(MineStreetDecor, OnlyTheCartTurns) {
  for (const game::DecorDef* def : {&game::decor::mine_prop, &game::decor::rubble, &game::decor::worm_hole,
                                    &game::decor::laundry_line, &game::decor::notice_board, &game::decor::wagon,
                                    &game::decor::garden}) {
    const auto upright = drawn(*def, 0);
    // Two empty recordings would compare as equal, so a piece that draws nothing has to fail here.
    ASSERT_FALSE(upright.empty()) << def->key;
    for (std::uint8_t rotation = 1; rotation < 4; ++rotation)
      EXPECT_TRUE(shapes::meshes_equal(upright, drawn(*def, rotation))) << def->key << " " << int{rotation};
  }
  // The counterpart to the loop: it shows that the comparison does notice a turn.
  EXPECT_FALSE(shapes::meshes_equal(drawn(game::decor::mine_cart, 0), drawn(game::decor::mine_cart, 1)));
}

// At 96 px the outline is 0.028 × 96 = 2.688 px wide. The same share of 16 px is only 0.448 px, so
// the floor of 1.8 px applies.
TEST_F(MineStreetDecor, NoticeOutlinesHaveAFloor) {
  const shapes::Colour paper{0.937f, 0.902f, 0.800f, 1};
  struct Case {
    float tile, outline;
  };
  for (const Case c : {Case{16, 1.8f}, Case{96, 2.688f}}) {
    const auto meshes = drawn(game::decor::notice_board, 0, c.tile);
    int notes = 0;
    // Starts at 1 because each step looks at the mesh before it. A paper mesh that follows another
    // paper mesh belongs to a note already counted and is skipped.
    for (std::size_t i = 1; i < meshes.size(); ++i) {
      // Each note's outline is drawn just before its paper.
      if (!testing::in_colour(meshes[i], paper) || testing::in_colour(meshes[i - 1], paper)) continue;
      ++notes;
      EXPECT_NEAR(testing::stroke_width(meshes[i - 1]), c.outline, 1e-3f) << c.tile;
    }
    // Also guards the loop, which would pass unseen if no mesh matched.
    EXPECT_EQ(notes, 4) << c.tile;
  }
}

}  // namespace
}  // namespace dm::client::mine_street_test
