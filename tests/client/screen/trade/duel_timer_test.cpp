/*
 * Tests the countdown to a duel's start. The seconds left come from a start tick, the current tick
 * and the length of a tick, and the tooltip words them as text. A session yields a PendingDuel
 * through pending_duel_timer, and the tooltip and the pointer test then work from that value
 * alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "client/screen/trade/duel_timer.hpp"

namespace dm::client {
namespace {

TEST(DuelTimer, SecondsLeftAndTheirText) {
  struct Case {
    std::uint64_t start;
    double now, tick;
    std::uint64_t seconds;
    const char* text;
  };
  // A part of a second counts as a whole one: 0.01 tick of 0.6 s is 0.006 s and reads 1. A start
  // already passed reads 0 instead of wrapping round.
  const Case cases[] = {
      {165, 100, 1.0, 65, "1:05 left"},   {109, 100, 1.0, 9, "0:09 left"}, {1100, 100, 0.6, 600, "10:00 left"},
      {100, 150, 0.6, 0, "0:00 left"},    {100, 99.99, 0.6, 1, "0:01 left"},
      {~0ULL, 0, 1e30, ~0ULL, nullptr},  // saturates
  };
  for (const Case& c : cases) {
    const std::uint64_t s = duel_seconds_left(c.start, c.now, c.tick);
    EXPECT_EQ(s, c.seconds) << c.start;
    if (c.text) {
      EXPECT_EQ(duel_timer_tooltip({"Bo", s, 0})[1].text, c.text);
    }
  }
  EXPECT_EQ(duel_seconds_left(100, std::nan(""), 0.6), 0u);
  EXPECT_EQ(duel_seconds_left(100, 0, std::nan("")), 0u);
}

TEST(DuelTimer, OnlyWhileWaitingAndRiskNeedsBothSides) {
  SessionState state = new_session_state();
  EXPECT_FALSE(pending_duel_timer(state));
  state.duel_window.emplace();
  state.duel_window->name = "Bo";
  state.duel_window->start_tick = 10;
  // Risk on one side only leaves the last field of PendingDuel at 0 and the tooltip at two lines.
  state.duel_window->risk_mine = true;
  EXPECT_FALSE(pending_duel_timer(state));
  state.duel_window->timer = true;
  state.display_tick = 5;
  const auto pending = pending_duel_timer(state);
  ASSERT_TRUE(pending);
  EXPECT_EQ(*pending, (PendingDuel{"Bo", 3, 0}));  // 5 ticks of 0.6 s
  EXPECT_EQ(duel_timer_tooltip(*pending).size(), 2u);
  state.duel_window->risk_theirs = true;
  const auto lines = duel_timer_tooltip(*pending_duel_timer(state));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "Duel with Bo");
  EXPECT_EQ(lines[2].text, "Items at risk");
}

TEST(DuelTimer, PointerWithinSeventeen) {
  const PendingDuel duel{"Bo", 5, 0};
  const shapes::Point c{1221.5f, 172};
  // A distance of exactly 17 still counts as under the pointer.
  EXPECT_TRUE(duel_timer_under(duel, c, c.x + 17, c.y));
  EXPECT_TRUE(duel_timer_under(duel, c, c.x, c.y - 17));
  EXPECT_FALSE(duel_timer_under(duel, c, c.x + 17.01f, c.y));
  EXPECT_FALSE(duel_timer_under(std::nullopt, c, c.x, c.y));
}

}  // namespace
}  // namespace dm::client
