/*
 * Presses on the grave window go straight to click_grave, and both the outcome it returns and the
 * session it may change are checked. Each test opens a grave, lays the window out from that same
 * session and takes its press points from the layout, so no screen position is written out.
 */
#include "client/screen/grave/grave_press.hpp"

#include <gtest/gtest.h>

#include "client/screen/panel_space.hpp"
#include "client/screen/press_outcome.hpp"
#include "client/session/motion/motion_fixture.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using testing_screen::consumed;
using testing_screen::middle_of;

TEST(ClickGrave, CloseAndOutside) {
  SessionState s = testing_motion::playing();
  s.open_grave = 4;
  const std::optional<GraveLayout> grave = lay_out_grave(testing_screen::unmoved_panel_space(1280, 720), s);
  ASSERT_TRUE(grave);
  const PanelFrame& f = grave->frame;
  // Five pixels left of the frame the press is not consumed, and it does not close the grave
  // either.
  EXPECT_FALSE(consumed(click_grave(s, *grave, f.rect.x - 5, f.rect.y)));
  EXPECT_TRUE(s.open_grave);
  // An empty grave lists no pile, so a press on the first cell does nothing.
  const shapes::Rect cell = grave_cell(*grave, 0);
  const ClickOutcome on_cell = click_grave(s, *grave, cell.x + 5, cell.y + 5);
  EXPECT_TRUE(consumed(on_cell));
  EXPECT_FALSE(std::holds_alternative<click_outcome::Choose>(on_cell));
  EXPECT_TRUE(s.item_actions.to_send.empty());
  EXPECT_TRUE(consumed(click_grave(s, *grave, middle_of(f.close).x, middle_of(f.close).y)));
  EXPECT_FALSE(s.open_grave);
}

TEST(ClickGrave, APileIsLeftToTheFrameToTakeAsTheMenusTakeDoes) {
  SessionState s = testing_motion::playing();
  s.open_grave = 4;
  InventoryView view;
  view.grave = {{&game::items::knife, 1}, {&game::items::logs, 3}};
  s.inventory_view.view = view;
  const std::optional<GraveLayout> grave = lay_out_grave(testing_screen::unmoved_panel_space(1280, 720), s);
  ASSERT_TRUE(grave);
  const ClickOutcome press = click_grave(s, *grave, middle_of(grave_cell(*grave, 1)).x, middle_of(grave_cell(*grave, 1)).y);
  const auto* chosen = std::get_if<click_outcome::Choose>(&press);
  ASSERT_TRUE(chosen);
  const auto* take = std::get_if<menu_option::Take>(&chosen->option);
  ASSERT_TRUE(take);
  EXPECT_EQ(take->item, &game::items::logs);
  // Index 1 is the pile's place in view.grave, the same number as the cell pressed.
  EXPECT_EQ(take->index, 1u);
  // The take is only handed back as a choice: the click itself queues nothing in to_send.
  EXPECT_TRUE(s.item_actions.to_send.empty());
}

}  // namespace
}  // namespace dm::client
