/*
 * Checks where the heads-up row sits over the world view and which points of it the pointer meets.
 * The tests build a session with playing(), lay it out against WORLD, then read centres and hits
 * from that one layout, so places drawn and places hit cannot drift apart unnoticed. A changed
 * session shows nothing new until it is laid out again.
 */
#include "client/screen/world/heads_up.hpp"

#include <gtest/gtest.h>

#include "client/screen/world/world_fixture.hpp"
#include "client/screen/world/xp_marks.hpp"

namespace dm::client {
namespace {

using shapes::Point;

// The expected x values hang on the right edge at 1280: the ring is 58.5 in from it and the switch
// 29.
const shapes::Rect WORLD{0, 32, 1280, 528};

// The player's world, held back by the first quest or past it.
SessionState playing(bool past_first_quest) {
  SessionState s = testing_world::fixture();
  if (past_first_quest) s.quest_book.emplace();  // no quests: nothing holds the screen back
  return s;
}

TEST(HeadsUpLayout, TheRowSitsLowerOnceTheFirstQuestLetsTheSwitchShow) {
  struct Case {
    const char* what;
    bool past_first_quest;
    Point ring, duel_timer;
    std::optional<Point> corner_switch;
  };
  // Ring and timer move down together by 39, 76.5 to 115.5 and 133 to 172, so the timer stays 56.5
  // below the ring.
  for (const Case& c : {Case{"held back", false, {1221.5f, 76.5f}, {1221.5f, 133}, std::nullopt},
                        Case{"past the first quest", true, {1221.5f, 115.5f}, {1221.5f, 172}, Point{1251, 61}}}) {
    SCOPED_TRACE(c.what);
    const HeadsUpLayout hud = lay_out_heads_up(playing(c.past_first_quest), WORLD);
    EXPECT_TRUE(hud.own_state);
    EXPECT_EQ(hud.own_state_centre, c.ring);
    EXPECT_EQ(hud.duel_timer_centre, c.duel_timer);
    EXPECT_EQ(hud.corner_switch, c.corner_switch);
    EXPECT_EQ(corner_switch_centre(playing(c.past_first_quest), WORLD), c.corner_switch);
    // Marks 55 apart from 61 left of the ring, level with it.
    EXPECT_EQ(xp_mark_centre(hud, 0), (Point{1160.5f, c.ring.y}));
    // Slot 2 is 1221.5 - 61 - 2 * 55 = 1050.5.
    EXPECT_EQ(xp_mark_centre(hud, 2), (Point{1050.5f, c.ring.y}));
  }
}

TEST(HeadsUpLayout, RingAndSwitchReachTheirEdges) {
  HeadsUpLayout hud = lay_out_heads_up(playing(true), WORLD);
  const Point ring = hud.own_state_centre;
  const Point corner = *hud.corner_switch;
  struct Case {
    const char* what;
    Point p;
    bool ring, corner;
  };
  // The reaches tested are 29.5 and 17, while the two centres lie about 62 apart, so no point
  // meets both.
  for (const Case& c : {Case{"the ring's centre", ring, true, false},
                        Case{"29.5 off the ring", {ring.x, ring.y + 29.5f}, true, false},
                        Case{"just past the ring", {ring.x - 29.6f, ring.y}, false, false},
                        Case{"the switch's centre", corner, false, true},
                        Case{"17 off the switch", {corner.x - 17, corner.y}, false, true},
                        Case{"just past the switch", {corner.x, corner.y + 17.01f}, false, false}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(on_own_state_ring(hud, c.p), c.ring);
    EXPECT_EQ(on_corner_switch(hud.corner_switch, c.p), c.corner);
  }
  // The centre stays in the layout after the reset, so the hit test has to ask for the state as
  // well.
  hud.own_state.reset();
  EXPECT_FALSE(on_own_state_ring(hud, ring)) << "no ring without the player's state";
  EXPECT_FALSE(on_corner_switch(std::nullopt, corner));
}

// The session's own gains give the marks the layout draws, and the pointer
// meets them where they are drawn.
TEST(HeadsUpLayout, TheMarksHitAreTheSessionsMarks) {
  SessionState s = playing(false);
  s.nominal_tick_interval = 0.6;
  s.display_tick = 1000.0;
  s.world_update_marks.xp_stacks = {testing_world::xp_gain(1000)};
  const HeadsUpLayout hud = lay_out_heads_up(s, WORLD);
  // The one mark stands in slot 1, so its index in the list is not its slot.
  ASSERT_EQ(hud.xp_marks.size(), 1u);
  const Point c = xp_mark_centre(hud, 1);
  EXPECT_EQ(hit_xp_marks(hud, c.x, c.y), 4);
  EXPECT_EQ(hit_xp_marks(hud, c.x + 17.5f, c.y), 4);
  EXPECT_EQ(hit_xp_marks(hud, xp_mark_centre(hud, 0).x, c.y), NO_XP_MARK) << "no gain in slot 0";
  s.world_update_marks.xp_stacks.clear();
  EXPECT_EQ(hit_xp_marks(lay_out_heads_up(s, WORLD), c.x, c.y), NO_XP_MARK);
}

}  // namespace
}  // namespace dm::client
