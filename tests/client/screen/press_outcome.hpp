#pragma once
// What the panel press tests read of a press's outcome, and where they
// press.
#include <optional>
#include <variant>

#include "client/widgets/panel_passes.hpp"
#include "shapes/list.hpp"

namespace dm::client::testing_screen {

inline shapes::Point middle_of(const shapes::Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// Whether the panel took the press.
inline bool consumed(const ClickOutcome& o) { return !std::holds_alternative<click_outcome::NotConsumed>(o); }

// The request a press sends at once, if any.
inline std::optional<protocol::ClientMessage> request_of(const ClickOutcome& o) {
  const auto* done = std::get_if<click_outcome::Done>(&o);
  return done ? done->request : std::nullopt;
}

}  // namespace dm::client::testing_screen
