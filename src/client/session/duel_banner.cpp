/*
 * Turns the distance between the display tick and the duel's start tick into a banner text and its
 * opacity.
 */
#include "client/session/duel_banner.hpp"

#include <algorithm>
#include <cmath>

namespace dm::client {

namespace {

// The largest float below 1: "Duel!" ends once this much of its span passed.
constexpr float BELOW_ONE = 0.99999994f;
constexpr double DUEL_SHOWN_TICKS = 2.5;

}  // namespace

std::optional<DuelBanner> duel_banner(const SessionState& state) {
  if (!state.duel_window || !state.duel_window->timer) return std::nullopt;
  const double start = static_cast<double>(state.duel_window->start_tick);
  const double s = (start - state.display_tick) * state.nominal_tick_interval;
  if (!std::isfinite(s)) return std::nullopt;
  if (s > 0) {
    // At s = 2.1 the digit is 3 and f is 0.9, so alpha is 0.1 / 0.18, about 0.56. Above 5 the
    // digit stays "5" and f stays 0, so it does not fade yet.
    const double d = std::clamp(std::ceil(s), 1.0, 5.0);
    const double f = 1.0 - std::clamp(s - d + 1.0, 0.0, 1.0);
    const double alpha = f > 0.82 ? std::clamp((1.0 - f) / 0.18, 0.0, 1.0) : 1.0;
    return DuelBanner{std::string(1, static_cast<char>('0' + static_cast<int>(d))), static_cast<float>(alpha)};
  }
  const double e = (state.display_tick - start) / DUEL_SHOWN_TICKS;
  if (!(e < BELOW_ONE)) return std::nullopt;
  // The last quarter of the span fades out: e = 0.9 gives an alpha of 0.4.
  const double alpha = e > 0.75 ? std::clamp((1.0 - e) * 4.0, 0.0, 1.0) : 1.0;
  return DuelBanner{"Duel!", static_cast<float>(alpha)};
}

}  // namespace dm::client
