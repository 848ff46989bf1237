/*
 * A grave window laid out by hand pins down which part each point hits and what tooltip it gets,
 * first without a grave, then without a view, then with two piles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/screen/grave/grave.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

namespace items = game::items;

std::vector<std::string> line_texts(const std::vector<TooltipLine>& lines) {
  std::vector<std::string> out;
  for (const TooltipLine& l : lines) out.push_back(l.text);
  return out;
}

TEST(GraveWindow, HitTestAndTooltip) {
  // The 10 is the count of cells laid out. Cells start 16 right of and 54 below the frame's corner
  // at 100, 100, so cell 0 is at 116, 154.
  const GraveLayout layout{{{0, 0, 1280, 720}, {100, 100, 450, 300}, {506, 108, 28, 28}, {100, 100, 450, 44}},
                           {400, 350, 120, 36}, 10};
  using Tag = GraveHit::Tag;
  EXPECT_EQ(hit_grave(layout, 99, 200), (GraveHit{Tag::Outside}));
  EXPECT_EQ(hit_grave(layout, 506, 108), (GraveHit{Tag::Close}));
  // 386 is 350 + 36, so the bottom edge still counts as the button.
  EXPECT_EQ(hit_grave(layout, 400, 386), (GraveHit{Tag::TakeAll}));
  EXPECT_EQ(hit_grave(layout, 116, 154), (GraveHit{Tag::Item, 0}));
  EXPECT_EQ(hit_grave(layout, 166, 160), (GraveHit{Tag::Inside}));  // the 4 px gap
  // Cells are 48 wide and 52 apart, 8 to a row: cell 9 is the second of the second row, at 116 +
  // 52 and 154 + 52, and its far corner still hits.
  EXPECT_EQ(hit_grave(layout, 168 + 48, 206 + 48), (GraveHit{Tag::Item, 9}));
  EXPECT_EQ(hit_grave(layout, 220, 206), (GraveHit{Tag::Inside}));  // cell 10 is not laid out

  SessionState state = new_session_state();
  EXPECT_FALSE(grave_items(state));
  EXPECT_TRUE(grave_tooltip_lines(layout, state, 120, 160).empty());
  state.open_grave = 3;
  ASSERT_TRUE(grave_items(state));
  EXPECT_TRUE(grave_items(state)->empty());  // no inventory view
  InventoryView view;
  view.grave = {{&items::knife, 1}, {&items::sinew, 4}};
  state.inventory_view.view = view;
  EXPECT_EQ(line_texts(grave_tooltip_lines(layout, state, 170, 160)), (std::vector<std::string>{"Sinew \u00d7 4"}));
  EXPECT_TRUE(grave_tooltip_lines(layout, state, 220, 160).empty());  // cell 2: past the piles
  EXPECT_EQ(line_texts(grave_tooltip_lines(layout, state, 410, 360)), (std::vector<std::string>{"Take all"}));
}

}  // namespace
}  // namespace dm::client
