/*
 * Three presses on one laid-out sheet show that a press beside the frame passes through, one on
 * the content is swallowed without closing, and one on the close button clears sheet_open.
 */
#include "client/screen/landlord/landlord_press.hpp"

#include <gtest/gtest.h>

#include "client/screen/panel_space.hpp"
#include "client/screen/press_outcome.hpp"

namespace dm::client {
namespace {

using testing_screen::consumed;
using testing_screen::middle_of;

TEST(ClickLandlordSheet, OnlyItsCloseButtonCloses) {
  SessionState s = new_session_state();
  s.sheet_open = true;
  s.sheet_sketches = new_map_sketches();
  const std::optional<LandlordSheetLayout> sheet =
      lay_out_landlord_sheet(testing_screen::unmoved_panel_space(1280, 720), s);
  ASSERT_TRUE(sheet);
  const LandlordSheetLayout& l = *sheet;
  EXPECT_FALSE(consumed(click_landlord_sheet(s, l, l.frame.rect.x - 3, l.frame.rect.y)));
  EXPECT_TRUE(consumed(click_landlord_sheet(s, l, middle_of(l.content).x, middle_of(l.content).y)));
  // Checked before the close button is pressed, since that press changes the same flag.
  EXPECT_TRUE(s.sheet_open);
  EXPECT_TRUE(consumed(click_landlord_sheet(s, l, middle_of(l.frame.close).x, middle_of(l.frame.close).y)));
  EXPECT_FALSE(s.sheet_open);
}

}  // namespace
}  // namespace dm::client
