// The tavern bar's mugs along its length, and the table under any turn.
#include "client/art/decor/tavern.hpp"

#include <gtest/gtest.h>

#include "client/art/decor/draw_decor.hpp"
#include "game/content/catalog.hpp"
#include "recorded.hpp"
#include "shapes/drawing_fixture.hpp"

namespace dm::client::tavern_test {
namespace {

using testing::record;

class TavernDecor : public shapes::testing::DrawingTest {};

const shapes::Colour FOAM{0.957f, 0.925f, 0.847f, 1};

// The mug count follows the footprint passed in, since the cases all place the same def. Even
// turns run the bar down y and odd turns along x, with mugs on tiles 0, 2 and 4: a length of 5
// gives three mugs, 1 gives one and 0 gives none.
TEST_F(TavernDecor, BarCarriesAMugOnEveryOtherTile) {
  const float tile = 48;
  struct Case {
    std::uint8_t rotation;
    DecorFootprint footprint;
    std::vector<float> slots;
  };
  const Case cases[] = {
      {0, {1, 4}, {0, 2}}, {2, {1, 4}, {0, 2}}, {1, {4, 1}, {0, 2}},        {3, {4, 1}, {0, 2}},
      {0, {1, 3}, {0, 2}}, {1, {5, 1}, {0, 2, 4}}, {0, {1, 1}, {0}},         {0, {1, 0}, {}},
  };
  for (const Case& c : cases) {
    const game::PlacedDecor placed{&game::decor::tavern_bar, {2, 2}, c.rotation};
    const auto meshes = record([&] { draw_tavern_decor(1, placed, 0, 0, tile, 0, c.footprint); });
    const auto foam = testing::meshes_in(meshes, FOAM);
    // A wrong count ends the test here, because the loop below indexes c.slots by the foam found.
    ASSERT_EQ(foam.size(), c.slots.size()) << int{c.rotation} << " " << c.footprint.w << "x" << c.footprint.h;
    for (std::size_t i = 0; i < foam.size(); ++i) {
      // The foam's centre is the mug's top.
      const shapes::ShapeVertex& top = foam[i]->vertices[0];
      // With 48-pixel tiles, slot 2 along x puts the mug's top at 2.5 * 48 = 120, while down y it
      // lands at 2.07 * 48 = 99.36.
      if (c.rotation % 2 == 1) {
        EXPECT_NEAR(top.x, (c.slots[i] + 0.5f) * tile, 1e-3f);
      } else {
        EXPECT_NEAR(top.y, (c.slots[i] + 0.05f - 0.5f + 0.52f) * tile, 1e-3f);
      }
    }
  }
}

TEST_F(TavernDecor, EveryKindButTheBarIsTheTable) {
  const game::PlacedDecor table{&game::decor::tavern_table, {5, 6}, 0};
  const auto upright = record([&] { draw_tavern_decor(0, table, 7, 9, 48, 0, {2, 2}); });
  ASSERT_FALSE(upright.empty());
  // These kinds also get another time and an empty footprint, so equality shows that the table
  // uses neither.
  for (const DecorKind kind : {DecorKind{2}, DecorKind{200}}) {
    const auto other = record([&] { draw_tavern_decor(kind, table, 7, 9, 48, 3.5f, {0, 0}); });
    EXPECT_TRUE(shapes::meshes_equal(upright, other)) << int{kind};
  }
  EXPECT_EQ(testing::meshes_in(upright, FOAM).size(), 2u);
}

}  // namespace
}  // namespace dm::client::tavern_test
