#pragma once
// The duel's countdown banner, which the status line and the world overlays
// share.
#include <optional>
#include <string>

#include "client/session/session_state.hpp"

namespace dm::client {

struct DuelBanner {
  std::string text;  // "1" to "5", or "Duel!"
  float alpha = 1.0f;
  friend bool operator==(const DuelBanner&, const DuelBanner&) = default;
};

// The countdown digit before a started duel, then "Duel!" for 2.5 ticks.
[[nodiscard]] std::optional<DuelBanner> duel_banner(const SessionState& state);

}  // namespace dm::client
