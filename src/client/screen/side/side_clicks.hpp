#pragma once
// Left presses on the skills and friends tabs, turned into screen commands.
#include <optional>

#include "client/session/session_state.hpp"
#include "client/widgets/screen_command_kind.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The skills tab's and the friends tab's commands at a point in the panel.
[[nodiscard]] std::optional<ScreenCommand> skills_command(const SessionState& state, const shapes::Rect& p,
                                                          shapes::Point at);
[[nodiscard]] std::optional<ScreenCommand> friends_command(const SessionState& state, const shapes::Rect& p,
                                                           shapes::Point at);

}  // namespace dm::client
