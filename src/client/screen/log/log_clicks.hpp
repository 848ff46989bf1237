#pragma once
// A left press on a log line naming a player, turned into a screen command.
#include <optional>

#include "client/session/session_state.hpp"
#include "client/widgets/screen_command_kind.hpp"
#include "client/widgets/screen_regions.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// A log line with a player under the pointer; an earlier command passes.
[[nodiscard]] std::optional<ScreenCommand> log_line_command(std::optional<ScreenCommand> earlier,
                                                            const SessionState& state, const ScreenRegions& regions,
                                                            shapes::Point pointer);

}  // namespace dm::client
