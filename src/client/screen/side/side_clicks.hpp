#pragma once
// Left presses on the skills and friends tabs and on the log's lines, turned
// into screen commands; a press on a worn slot of the equipment view.
#include <cstdint>
#include <optional>

#include "client/screen/frame/screen_ui.hpp"
#include "client/widgets/screen_regions.hpp"
#include "client/session/session_state.hpp"
#include "client/screen/frame/screen_command.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The skills tab's and the friends tab's commands at a point in the panel.
[[nodiscard]] std::optional<ScreenCommand> skills_command(const SessionState& state, const shapes::Rect& p,
                                                          shapes::Point at);
[[nodiscard]] std::optional<ScreenCommand> friends_command(const SessionState& state, const shapes::Rect& p,
                                                           shapes::Point at);

// A log line with a player under the pointer; an earlier command passes.
[[nodiscard]] std::optional<ScreenCommand> log_line_command(std::optional<ScreenCommand> earlier,
                                                            const SessionState& state, const ScreenRegions& regions,
                                                            shapes::Point pointer);

// The press on worn slot `slot`: pressed, on its item; none (state None)
// for an empty slot.
[[nodiscard]] ItemPress press_worn_slot(const SessionState& state, shapes::Point pointer, std::uint8_t slot);

}  // namespace dm::client
