#pragma once
// The login screen's frame with its network side: the update check's
// progress and ending, the players-online poll, then the form and drawing.
#include <cstdint>
#include <optional>
#include <span>

#include "client/login/login_draw.hpp"
#include "client/shell/app.hpp"

namespace dm::client {

// Where a running check puts the screen; Ready without one.
LoginDisplay update_display(const std::optional<UpdateRun>& update);

// One frame of the `Login` mode. Never waits: every channel is polled.
NextMode run_login_frame(App& app, LoginScreen& screen, std::span<const std::uint32_t> keys,
                         const PointerState& pointer);

}  // namespace dm::client
