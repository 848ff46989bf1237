/*
 * Drives handle_wheel() the way a frame would and checks where the offsets end up. A small harness
 * keeps the session, the UI and the screen regions together, and wheel movement accumulates in
 * them from one call to the next. The tests cover the world zoom, the friends list and the log,
 * including calls with no wheel movement that still correct an offset.
 */
#include "client/scroll/screen/wheel_pass.hpp"

#include <gtest/gtest.h>

#include "client/layout/layout_screen.hpp"
#include "client/session/player_name.hpp"

namespace dm::client {
namespace {

// The tab passed in decides the side panel's regions, so a test of the friends list has to open
// its own tab first.
struct Screen {
  SessionState state = new_session_state();
  ScreenUi ui;
  ScreenRegions regions;
  explicit Screen(std::uint8_t tab) : regions(screen_regions(1280, 720, tab)) {}
  // The layout is rebuilt from the present state on each call, so a menu opened or a list
  // shortened between two calls counts at once.
  void wheel(float amount, shapes::Point at) {
    const ScreenLayout layout = layout_screen(state, regions, ui.places, {0, 0, 1280, 720});
    PointerInput p;
    p.x = at.x;
    p.y = at.y;
    p.wheel = amount;
    handle_wheel(state, ui, regions, layout, p);
  }
};

shapes::Point middle(const shapes::Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

TEST(WheelPass, WorldZoomStaysWithinItsRangeAndOnlyOverTheWorld) {
  Screen s(0);
  for (int i = 0; i < 40; ++i) s.wheel(-3, middle(s.regions.world_view));
  EXPECT_LE(s.state.zoom, 47.0f);
  EXPECT_GT(s.state.zoom, 25.0f);
  // Positive movement lowers the zoom value and negative movement raises it; 40 turns are enough
  // to reach either end.
  for (int i = 0; i < 40; ++i) s.wheel(3, middle(s.regions.world_view));
  EXPECT_EQ(s.state.zoom, 12.5f);
  const float kept = s.state.zoom;
  s.wheel(-3, middle(s.regions.side_panel));
  EXPECT_EQ(s.state.zoom, kept);
  s.ui.context_menu.emplace();
  s.ui.context_menu->x = 100;
  s.ui.context_menu->y = 100;
  s.ui.context_menu->width = 200;
  s.ui.context_menu->height = 200;
  s.wheel(-3, {150, 150});  // over the open menu
  EXPECT_EQ(s.state.zoom, kept);
}

TEST(WheelPass, FriendsListStepsByThirtyWithinItsLimitKeepingTheFraction) {
  Screen s(4);
  for (int i = 0; i < 30; ++i)
    s.state.friends.push_back(Friend{FriendState::Online, *player_name("F" + std::to_string(i))});
  const shapes::Point on_list{s.regions.side_panel.x + 20, s.regions.side_panel.y + 200};
  s.wheel(-0.4f, on_list);
  s.wheel(-0.4f, on_list);
  EXPECT_EQ(s.state.friends_scroll, 0.0f);
  s.wheel(-0.4f, on_list);  // 1.2 notches: one step
  EXPECT_EQ(s.state.friends_scroll, 30.0f);
  for (int i = 0; i < 100; ++i) s.wheel(-1, on_list);
  // Thirty friends at 32 each plus 26 make 986, less the visible height of the panel.
  const float limit = s.state.friends_scroll;
  EXPECT_EQ(limit, 26 + 32 * 30 - (s.regions.side_panel.h - 90));
  s.state.friends.resize(2);  // the list shrinks: the offset follows without wheel
  s.wheel(0, on_list);
  EXPECT_EQ(s.state.friends_scroll, 0.0f);
}

TEST(WheelPass, TheLogReturnsToItsNewestLineOffThePanelUnlessAMenuIsOpen) {
  Screen s(0);
  for (int i = 0; i < 60; ++i) push_log_line(s.state.log, LogLine{"line", {}, 0, 0, {}, {}});
  const shapes::Point on_log = middle(s.regions.chat_panel);
  s.wheel(2, on_log);
  EXPECT_EQ(s.state.log.scroll, 2u);
  s.ui.context_menu.emplace();
  // An amount of 0 still runs the pass; the open menu is what holds the offset at 2.
  s.wheel(0, middle(s.regions.world_view));
  EXPECT_EQ(s.state.log.scroll, 2u);
  s.ui.context_menu.reset();
  s.wheel(0, middle(s.regions.world_view));
  EXPECT_EQ(s.state.log.scroll, 0u);
}

}  // namespace
}  // namespace dm::client
