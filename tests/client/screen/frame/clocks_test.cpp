/*
 * Checks the time-driven parts of a frame: the eased display tick, the pause that holds back
 * updates, the window countdowns and the wall clock text. The tests set session time by hand and
 * never sleep, so the results come from arithmetic. A case either hands a frame time to the
 * advance function, which moves now itself, or, for the pause, writes now and the display tick
 * before each call.
 */
#include "client/screen/frame/clocks.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "client/screen/frame/inbox.hpp"
#include "client/screen/frame/frame_fixture.hpp"

namespace dm::client {
namespace {

using namespace testing_frame;

// now_before is the time before the frame under test. A caller subtracts the frame time from the
// moment it wants, so 10.3 - 0.016 followed by a 0.016 advance lands 0.3 s after the tick at 10.0.
SessionState ticking(double display, std::uint64_t last, double last_time, double now_before) {
  SessionState s = new_session_state();
  s.tick_seen = 1;
  s.display_tick = display;
  s.last_tick = last;
  s.last_tick_time = last_time;
  s.now = now_before;
  return s;
}

TEST(MotionClock, EasesTowardsItsTargetOrJumpsAndIsCutAtTheLastTick) {
  // 0.3 s after the tick, one 16 ms frame moves the display by about 0.03 of a tick.
  SessionState s = ticking(100.0, 101, 10.0, 10.3 - 0.016);
  advance_motion_clock(s, 0.016);
  EXPECT_NEAR(s.display_tick, 100.02987, 1e-5);

  // 3 s after the tick the same short frame goes the whole way, and stops exactly on the last
  // tick.
  SessionState far = ticking(100.0, 101, 10.0, 13.0 - 0.016);
  advance_motion_clock(far, 0.016);
  EXPECT_EQ(far.display_tick, 101.0);
}

TEST(MotionClock, TheDisplayTickNeverPassesTheLastTickWhateverTheFrameTime) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const double dt : {0.0, 0.001, 0.016, 0.3, 0.6, 1.0, 5.0, 1e9, -0.5, inf, nan}) {
    for (const double display : {90.0, 100.5, 101.0}) {
      SessionState s = ticking(display, 101, 10.0, 10.2);
      for (int frame = 0; frame < 50; ++frame) {
        advance_motion_clock(s, dt);
        // A NaN display tick fails here too, since NaN compares false with 101.0. The infinite and
        // NaN frame times therefore also check that nothing spreads into the tick.
        ASSERT_LE(s.display_tick, 101.0) << "dt " << dt << " from " << display << " frame " << frame;
      }
    }
  }
}

TEST(MotionClock, WithoutATickOnlyTheClockMoves) {
  SessionState s = new_session_state();
  s.display_tick = 7.0;
  advance_motion_clock(s, 0.5);
  EXPECT_EQ(s.now, 0.5);
  EXPECT_EQ(s.display_tick, 7.0);
}

// Runs frames of `dt` with a display tick fixed by the caller; returns the
// frame times at which the held chat line was applied and the hold ended.
struct PauseRun {
  // -1 means it has not happened; run_pause stops at the first frame that sets ended.
  double applied = -1.0;
  double ended = -1.0;
};
PauseRun run_pause(SessionState& s, double display_reaches_release_at, double release) {
  PauseRun run;
  // At most 200 frames of 0.01 s, so a hold that never ends returns after 2 s with ended still
  // negative.
  for (int frame = 1; frame <= 200 && run.ended < 0; ++frame) {
    // Multiplied from the frame number, not summed, so rounding does not build up over the run.
    s.now = frame * 0.01;
    s.display_tick = s.now < display_reaches_release_at ? release - 1.0 : release;
    advance_fight_pause(s);
    if (run.applied < 0 && !s.log.lines.empty() && s.log.lines.back().text == "Ada: held") run.applied = s.now;
    if (s.held_updates.hold == HeldUpdates::Hold::NotHolding) run.ended = s.now;
  }
  return run;
}

TEST(FightPause, HeldUpdatesWaitForTheReleaseTickThenThreeTenthsOfASecond) {
  SessionState s = played_session();
  s.held_updates.hold = HeldUpdates::Hold::HoldingUntil;
  s.held_updates.release_tick = 105.0;
  s.held_updates.updates.emplace();
  s.held_updates.updates->push_back(chat("held"));
  s.held_updates.hold_time = 0.0;
  // The display tick is below the release tick until 0.5 s; the last frame
  // below it is at 0.49.
  const PauseRun run = run_pause(s, 0.5, 105.0);
  // The wait counts from the last frame below the release tick: 0.49 + 0.3 = 0.79. The hold then
  // lasts 0.3 s more, to 1.09.
  EXPECT_NEAR(run.applied, 0.79, 1e-9);
  EXPECT_NEAR(run.ended, 1.09, 1e-9);
}

TEST(FightPause, AHoldWithoutAReleaseTickAppliesItsUpdatesAfterThreeTenths) {
  SessionState s = played_session();
  s.held_updates.hold = HeldUpdates::Hold::Holding;
  s.held_updates.updates.emplace();
  s.held_updates.updates->push_back(chat("held"));
  s.held_updates.hold_time = 0.05;
  // Zero for both keeps the display at the release value from the first frame, so the wait runs
  // from hold_time: 0.05 + 0.3 = 0.35, then 0.65.
  const PauseRun run = run_pause(s, 0.0, 0.0);
  EXPECT_NEAR(run.applied, 0.35, 1e-9);
  EXPECT_NEAR(run.ended, 0.65, 1e-9);
}

TEST(WindowCountdowns, AreLoweredByTheFrameTimeAndHeldAtZero) {
  SessionState s = new_session_state();
  s.trade_window.emplace().change_countdown = 0.5f;
  s.duel_window.emplace().accept_countdown = 0.01f;
  advance_window_countdowns(s, 0.2f);
  EXPECT_FLOAT_EQ(s.trade_window->change_countdown, 0.3f);
  // 0.01 - 0.2 would be negative; the countdown stops at exactly zero.
  EXPECT_EQ(s.duel_window->accept_countdown, 0.0f);
}

TEST(WallClock, CountsSecondsSince1970AndNothingBefore) {
  using namespace std::chrono;
  EXPECT_EQ(wall_clock_seconds(system_clock::time_point{}), 0u);
  EXPECT_EQ(wall_clock_seconds(system_clock::time_point{seconds{1'700'000'000} + milliseconds{999}}),
            1'700'000'000u);
  // Five seconds before the epoch must give 0, not wrap round to a huge unsigned number.
  EXPECT_EQ(wall_clock_seconds(system_clock::time_point{} - seconds{5}), 0u);
}

TEST(ClockText, HoursAndMinutesZeroPadded) {
  using namespace std::chrono;
  const char* old = std::getenv("TZ");
  // Copied, because the setenv below may invalidate the pointer getenv returned.
  const std::string kept = old ? old : "";
  setenv("TZ", "UTC", 1);
  tzset();
  // The time is 03:07:59; the seconds are dropped, not rounded up to 03:08.
  EXPECT_EQ(clock_text(system_clock::time_point{seconds{3 * 3600 + 7 * 60 + 59}}), "03:07");
  EXPECT_EQ(clock_text(system_clock::time_point{seconds{23 * 3600 + 59 * 60}}), "23:59");
  // The zone belongs to the whole process, so it is put back for later tests. A variable that was
  // not set is removed again, not left empty.
  if (old) setenv("TZ", kept.c_str(), 1); else unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace dm::client
