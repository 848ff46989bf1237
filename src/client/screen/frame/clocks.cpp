/*
 * Keeps the time values of a frame. advance_motion_clock sets now and display_tick, and
 * advance_fight_pause measures its waits with both, so within a frame the motion clock has to run
 * first for the pause to see the new time. The window countdowns depend only on the frame time
 * passed in, and the wall clock functions touch no session state.
 */
#include "client/screen/frame/clocks.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fmt/format.h>
#include <utility>
#include <vector>

#include "client/session/updates/link_update.hpp"

namespace dm::client {
namespace {

// In ticks; the pace change below is a share of the normal pace, and the two waits after it are in
// seconds.
constexpr double JUMP_ERROR = 1.5;
constexpr double MAX_PACE_CHANGE = 0.12;
constexpr double HELD_APPLY_AFTER = 0.3;
constexpr double HOLD_END_AFTER = 0.6;

}  // namespace

void advance_motion_clock(SessionState& state, double dt) {
  state.now += dt;
  // Before the first tick there is nothing to follow, so only now moves.
  if (state.tick_seen == 0) return;
  const double tick = static_cast<double>(state.last_tick);
  const double interval = state.smoothed_tick_interval;
  const double display = state.display_tick;
  // With last tick 100, an interval of 0.6 s and 0.3 s gone since that tick, the target is 100 -
  // 1.08 + 0.5 = 99.42.
  const double target = tick - 1.0 - 0.08 + (state.now - state.last_tick_time) / interval;
  const double advance = dt / interval;
  const double error = target - (display + advance);
  double next = target;
  if (!(std::abs(error) > JUMP_ERROR)) {
    // A NaN error takes the pace unchanged here and is cut to the tick below.
    const double change = std::clamp(2.0 * error, -MAX_PACE_CHANGE, MAX_PACE_CHANGE);
    // An error of 0.03 ticks runs the display 6 % faster; one of 0.5 would ask for 100 % and is
    // cut to 12 %.
    next = display + advance * (1.0 + change);
  }
  state.display_tick = next < tick ? next : tick;
}

void advance_fight_pause(SessionState& state) {
  HeldUpdates& held = state.held_updates;
  if (held.hold == HeldUpdates::Hold::NotHolding) return;
  if (held.hold == HeldUpdates::Hold::HoldingUntil && held.release_tick > state.display_tick) {
    // Restarting the wait each frame makes it count from the moment the display tick reaches the
    // release tick.
    held.hold_time = state.now;
    return;
  }
  const double waited = state.now - held.hold_time;
  if (waited >= HELD_APPLY_AFTER && held.updates) {
    // The list is moved out first because applying an update gets the whole state, held updates
    // included, and must not disturb the list being walked.
    std::vector<protocol::ServerEvent> updates = std::move(*held.updates);
    held.updates.reset();
    for (protocol::ServerEvent& update : updates) apply_link_update(state, std::move(update));
    return;
  }
  // Both waits count from the same hold_time, so an end at 0.6 s comes 0.3 s after the updates
  // were applied.
  if (waited >= HOLD_END_AFTER && !held.updates) {
    drop_held_updates(held);
    held.hold = HeldUpdates::Hold::NotHolding;
  }
}

void advance_window_countdowns(SessionState& state, float dt) {
  if (state.trade_window)
    state.trade_window->change_countdown = std::max(state.trade_window->change_countdown - dt, 0.0f);
  if (state.duel_window)
    state.duel_window->accept_countdown = std::max(state.duel_window->accept_countdown - dt, 0.0f);
}

std::uint64_t wall_clock_seconds(std::chrono::system_clock::time_point time) {
  const auto since = time.time_since_epoch();
  // A negative count would turn into a huge unsigned number.
  if (since < std::chrono::system_clock::duration::zero()) return 0;
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(since).count());
}

std::string clock_text(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm parts{};
  if (localtime_r(&seconds, &parts) == nullptr && gmtime_r(&seconds, &parts) == nullptr) return "00:00";
  return fmt::format("{:02}:{:02}", parts.tm_hour, parts.tm_min);
}

}  // namespace dm::client
