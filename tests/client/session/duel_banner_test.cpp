/*
 * Checks the text and opacity of the duel banner against the distance between the display tick and
 * the start tick: a countdown, a short "Duel!", then nothing.
 */
#include "client/session/duel_banner.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace dm::client {
namespace {

SessionState duel_at(std::uint64_t start_tick, double display_tick) {
  SessionState state = new_session_state();
  state.duel_window.emplace();
  state.duel_window->timer = true;
  state.duel_window->start_tick = start_tick;
  state.display_tick = display_tick;
  return state;
}

TEST(DuelBanner, CountdownThenDuel) {
  struct Case {
    double seconds_left;  // before the start; negative: ticks after it, in seconds of 0.6 a tick
    std::optional<std::string> text;
    float alpha;
  };
  // Seconds are rounded up and capped at 5. At 4.05 s the 5 has been up for 0.95 s and fades over
  // its last 0.18 s, giving 0.05 / 0.18, about 0.28.
  const std::vector<Case> cases = {
      {4.5, "5", 1.0f},
      {4.05, "5", (1 - 0.95f) / 0.18f},
      {1.0, "1", 1.0f},
      {400.0, "5", 1.0f},  // far off still shows 5
      {0.0, "Duel!", 1.0f},
      {-2 * 0.6, "Duel!", 0.8f},
      {-2.5 * 0.6, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    // 4.5 s before the start is 7.5 ticks, so the display tick is 992.5.
    const SessionState state = duel_at(1000, 1000 - c.seconds_left / NOMINAL_TICK);
    const auto banner = duel_banner(state);
    ASSERT_EQ(banner.has_value(), c.text.has_value()) << c.seconds_left;
    if (!banner) continue;
    EXPECT_EQ(banner->text, *c.text) << c.seconds_left;
    EXPECT_NEAR(banner->alpha, c.alpha, 1e-3) << c.seconds_left;
  }
  SessionState waiting = duel_at(1000, 999);
  // Without the timer even a start one tick away shows no banner.
  waiting.duel_window->timer = false;
  EXPECT_FALSE(duel_banner(waiting).has_value());
  EXPECT_FALSE(duel_banner(new_session_state()).has_value());
}

}  // namespace
}  // namespace dm::client
