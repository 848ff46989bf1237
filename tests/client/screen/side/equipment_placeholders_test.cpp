/*
 * Draws an item's art alone and keeps its vertices, then draws an empty worn slot's box and checks
 * that the box begins with those same vertices. The extra vertices must include a veil in the body
 * colour, so the slot reads as a faded picture.
 */
#include "client/screen/side/equipment_placeholders.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "client/art/items/item_art.hpp"
#include "client/widgets/colour_bounds.hpp"
#include "client/widgets/palette.hpp"
#include "game/content/catalog.hpp"
#include "game/content/registry.hpp"

namespace dm::client {
namespace {

using testing::bounds_in;
namespace items = game::items;

class PlaceholderDrawing : public testing::WidgetTest {};

TEST_F(PlaceholderDrawing, EmptyWornSlotShowsItsPlaceholderUnderAVeil) {
  const game::ItemDef* arrows = game::item_by_key("bronze_arrows");
  ASSERT_EQ(arrows, &items::bronze_arrows);
  // The box at 100, 200 is 56 wide, so its centre is 128, 228. The art sits 2 px below that.
  draw_item_art(item_art_of(*arrows), 100 + 28, 200 + 28 + 2, 56);
  // Copied, because both draws go through the one shared shape list.
  const std::vector<shapes::ShapeVertex> picture(shapes::shape_list().vertices.begin(),
                                                 shapes::shape_list().vertices.end());
  ASSERT_FALSE(picture.empty());
  fresh();
  const shapes::Colour body = palette::PANEL_BODY;
  draw_skill_icon_box(7, {100, 200, 56, 56}, body);
  const auto& drawn = shapes::shape_list().vertices;
  ASSERT_GT(drawn.size(), picture.size());
  for (std::size_t i = 0; i < picture.size(); ++i) {
    EXPECT_EQ(drawn[i].x, picture[i].x);
    EXPECT_EQ(drawn[i].y, picture[i].y);
    EXPECT_EQ(drawn[i].r, picture[i].r);
  }
  // The veil is inset 1 px on each side, 56 - 2 = 54, so it leaves the box's border uncovered.
  EXPECT_EQ(bounds_in(palette::with_alpha(body, 0.8f)), (shapes::Rect{101, 201, 54, 54}));
}

}  // namespace
}  // namespace dm::client
