/*
 * Checks how the screen is divided into bars, panels and buttons for a given size. One ordinary
 * size pins the exact rectangles, and further sizes, including one that is not a number, pin what
 * happens at the limits.
 */
#include "client/widgets/screen_regions.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace dm::client {
namespace {

using base::Rect;

TEST(ScreenRegions, FullScreenPlacesEveryRegion) {
  const ScreenRegions r = screen_regions(1280, 720, SideTab::Quests);
  EXPECT_EQ(r.top_bar, (Rect{0, 0, 1280, 32}));
  // The heights add up to the screen: 32 + 528 + 160 = 720. The side column takes 280 of the width
  // and leaves 1000.
  EXPECT_EQ(r.world_view, (Rect{0, 32, 1000, 528}));
  EXPECT_EQ(r.chat_panel, (Rect{0, 560, 1000, 160}));
  EXPECT_EQ(r.side_tab_strip, (Rect{1000, 32, 280, 50}));
  EXPECT_EQ(r.side_tabs[0], (Rect{1012, 38, 44, 38}));
  // Tabs are 50 apart, so the fifth starts at 1012 + 4 * 50 = 1212.
  EXPECT_EQ(r.side_tabs[4], (Rect{1212, 38, 44, 38}));
  EXPECT_EQ(r.side_panel, (Rect{1000, 82, 280, 638}));
  EXPECT_EQ(r.clock, (Rect{12, 0, 44, 32}));
  EXPECT_EQ(r.run_button, (Rect{64, 4, 80, 24}));
  EXPECT_EQ(r.stop_button, (Rect{152, 4, 80, 24}));
  EXPECT_EQ(r.chat_scope, (Rect{4, 690, 72, 26}));
  EXPECT_EQ(r.chat_line, (Rect{80, 690, 916, 26}));
  EXPECT_EQ(r.side_tab, SideTab::Quests);
}

// Screens too small for the fixed sizes shrink regions to nothing, never
// below it.
TEST(ScreenRegions, SmallScreensGiveNoNegativeSizes) {
  struct Case {
    float w, h;
  };
  // These include heights below the bar's 32 and widths below the side column's 280.
  for (const Case c : {Case{0, 0}, Case{100, 20}, Case{250, 40}, Case{640, 60}, Case{300, 200}}) {
    SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h);
    const ScreenRegions r = screen_regions(c.w, c.h, SideTab::Inventory);
    for (const Rect& rect : {r.top_bar, r.world_view, r.chat_panel, r.side_tab_strip, r.side_tabs[2], r.side_panel,
                             r.clock, r.run_button, r.chat_scope, r.chat_line}) {
      EXPECT_GE(rect.w, 0);
      EXPECT_GE(rect.h, 0);
    }
    EXPECT_LE(r.top_bar.h + r.world_view.h + r.chat_panel.h, c.h);
  }
}

TEST(ScreenRegions, NaNHeightKeepsTheFirstOperand) {
  const ScreenRegions r = screen_regions(1280, std::nanf(""), SideTab::Inventory);
  // Comparisons with NaN are false, so which operand a minimum returns depends on their order;
  // here the NaN height must come through.
  EXPECT_TRUE(std::isnan(r.top_bar.h));
  EXPECT_EQ(r.side_tab_strip.x, 1000);
}

}  // namespace
}  // namespace dm::client
