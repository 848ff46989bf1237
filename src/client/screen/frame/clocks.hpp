#pragma once
// The clocks of one game frame: the display tick that every animation
// samples, the fight pause that holds updates back until the drawn world has
// caught up, the windows' countdowns, and the wall clock with its text.
#include <chrono>
#include <cstdint>
#include <string>

#include "client/session/session_state.hpp"

namespace dm::client {

// Moves `now` on by the frame time and the display tick towards 1.08 ticks
// behind the next tick due, by at most 12 % faster or slower than its pace,
// jumping when more than 1.5 ticks off; it never passes the last tick.
void advance_motion_clock(SessionState& state, double dt);

// Applies the held updates 0.3 s after the display tick reached the release
// tick (or after the hold began, without one), and ends the hold 0.3 s later.
void advance_fight_pause(SessionState& state);

// The trade window's change countdown and the duel window's accept
// countdown, each lowered by the frame time and held at 0.
void advance_window_countdowns(SessionState& state, float dt);

// Whole seconds since 1970 (UTC); 0 for a time before.
[[nodiscard]] std::uint64_t wall_clock_seconds(std::chrono::system_clock::time_point time);

// "HH:MM" of the local time in the system's zone, in UTC when the zone
// cannot be had.
[[nodiscard]] std::string clock_text(std::chrono::system_clock::time_point time);

}  // namespace dm::client
