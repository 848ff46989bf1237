/*
 * Checks how item cells and chips are drawn by looking at the vertices they leave behind.
 * bounds_in gives the box around the vertices of one colour, alpha included, or nothing when there
 * are none, so a part of a cell is found by its colour. fresh() comes between draws so that a
 * check sees the latest draw alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "client/widgets/colour_bounds.hpp"
#include "client/widgets/item_cell.hpp"
#include "client/widgets/palette.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using shapes::testing::vertices_in;
using testing::bounds_in;

class ItemCells : public testing::WidgetTest {};

const shapes::Colour HIGHLIGHT = palette::with_alpha(palette::GOLD, 0.75f);
const shapes::Colour OTHER_RIM = palette::bytes(212, 140, 255, 0.3f);

TEST_F(ItemCells, OfferGridCellsHoverAndMarks) {
  const OfferGridLayout grid{{100, 200, 188, 92}, {400, 200, 188, 92}, 2};
  OfferGridLayout one_row = grid;
  one_row.rows = 1;
  const std::vector<OfferCell> cells{
      {&game::items::knife, 1, OfferCellMark::Plain},
      {&game::items::knife, 3, OfferCellMark::Plain},
      {&game::items::knife, 2, OfferCellMark::Plain},
  };
  // The other side's hover lands on the other side's grid only.
  draw_offer_grid(grid, 1, "Their offer", cells, 3, 1);
  // Cells are 44 wide with gaps of 4, so the cell at index 1 starts at 400 + 48 = 448.
  EXPECT_EQ(bounds_in(HIGHLIGHT), (shapes::Rect{448, 200, 44, 44}));
  // The hovered cell has the gold rim in place of this one, which leaves 7 of the 8. Integer
  // division drops a remainder, so the next check fails unless the count divides by 7.
  const std::size_t rim_per_cell = vertices_in(OTHER_RIM) / 7;
  EXPECT_EQ(vertices_in(OTHER_RIM), 7 * rim_per_cell);
  EXPECT_EQ(bounds_in(OTHER_RIM), (shapes::Rect{400, 200, 188, 92}));
  fresh();
  draw_offer_grid(grid, 0, "Your offer", cells, 3, 1);
  EXPECT_FALSE(bounds_in(HIGHLIGHT));
  // Eight plain frames with their shadow strips, whatever the list holds.
  EXPECT_EQ(bounds_in(palette::SHADOW_STRIP), (shapes::Rect{107, 201, 174, 50}));

  // A changed cell shows its badge and no hover.
  fresh();
  const std::vector<OfferCell> changed{{&game::items::knife, 1, OfferCellMark::ChangedDimmed}};
  draw_offer_grid(one_row, 1, "Their offer", changed, 3, 0);
  EXPECT_FALSE(bounds_in(HIGHLIGHT));
  EXPECT_EQ(bounds_in(palette::with_alpha(palette::STOP, 0.85f)), (shapes::Rect{400, 200, 44, 44}));
  EXPECT_TRUE(bounds_in({0.03f, 0.04f, 0.055f, 0.58f}));
  EXPECT_GT(vertices_in(palette::bytes(23, 21, 15)), 0u);
}

TEST_F(ItemCells, ChipFrames) {
  // A chip without an item can still be highlighted, but it gets no shadow strip.
  draw_item_chip({0, 0, 56, 56}, nullptr, 0, true);
  EXPECT_EQ(bounds_in(HIGHLIGHT), (shapes::Rect{0, 0, 56, 56}));
  EXPECT_FALSE(bounds_in(palette::SHADOW_STRIP));
  fresh();
  draw_item_chip({0, 0, 56, 56}, &game::items::knife, 5, false);
  EXPECT_EQ(bounds_in(palette::SHADOW_STRIP), (shapes::Rect{6, 1, 44, 2}));
}

}  // namespace
}  // namespace dm::client
