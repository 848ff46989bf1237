#pragma once
// Durations between monotonic instants as the frames report them.
#include <chrono>

namespace dm::client {

using Clock = std::chrono::steady_clock;

// Whole seconds plus nanoseconds / 1e9; 0 when the clock went backwards.
inline double seconds_between(Clock::time_point from, Clock::time_point to) {
  if (to < from) return 0;
  const auto d = std::chrono::duration_cast<std::chrono::nanoseconds>(to - from);
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(d);
  return static_cast<double>(whole.count()) + static_cast<double>((d - whole).count()) / 1e9;
}

inline float seconds_between_f32(Clock::time_point from, Clock::time_point to) {
  if (to < from) return 0;
  const auto d = std::chrono::duration_cast<std::chrono::nanoseconds>(to - from);
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(d);
  return static_cast<float>(whole.count()) + static_cast<float>((d - whole).count()) / 1e9f;
}

inline std::chrono::nanoseconds nanos_between(Clock::time_point from, Clock::time_point to) {
  if (to < from) return std::chrono::nanoseconds::zero();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(to - from);
}

// The device's largest texture side, held to what the glyph packer may use.
inline std::uint32_t clamp_texture_side(std::uint32_t side) { return side < 256 ? 256 : side > 4096 ? 4096 : side; }

}  // namespace dm::client
