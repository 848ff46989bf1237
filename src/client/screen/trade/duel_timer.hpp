#pragma once
// The round timer at the screen's top right while a duel request waits for
// its start: what it shows, whether the pointer is on it, its tooltip.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/session/session_state.hpp"
#include "client/widgets/tooltip.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// It borrows the opponent's name from the session's duel window.
struct PendingDuel {
  std::string_view name;
  std::uint64_t seconds_left = 0;
  bool at_risk = false;  // both sides stake their items
  friend bool operator==(const PendingDuel&, const PendingDuel&) = default;
};

// Whole seconds until the start tick, rounded up; 0 once it has passed.
std::uint64_t duel_seconds_left(std::uint64_t start_tick, double display_tick, double tick_seconds);

// None unless a duel request waits for its start.
std::optional<PendingDuel> pending_duel_timer(const SessionState& state);

// The same value when the pointer is within 17 of the icon's centre (where
// the heads-up display's layout puts it), edge included.
std::optional<PendingDuel> duel_timer_under(std::optional<PendingDuel> duel, shapes::Point centre, float pointer_x,
                                            float pointer_y);

// The name as far as a tooltip, no wider than the screen, shows it.
std::vector<TooltipLine> duel_timer_tooltip(const PendingDuel& duel);

}  // namespace dm::client
