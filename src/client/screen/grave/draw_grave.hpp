#pragma once
// The grave window, drawn from its block of the layout and the session.
#include <cstdint>
#include <optional>
#include <string>

#include "client/screen/grave/grave.hpp"
#include "client/session/session_state.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The grave's time left as minutes and two-digit seconds; 0:00 without a
// known expiry.
std::string grave_time_text(const SessionState& state);
// `menu_pile`: the pile the open context menu's Take row is about, lit as
// if hovered.
void draw_grave_window(const SessionState& state, const GraveLayout& grave, shapes::Point pointer,
                       std::optional<std::uint64_t> menu_pile = std::nullopt);

}  // namespace dm::client
