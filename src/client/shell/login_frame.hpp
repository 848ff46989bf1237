#pragma once
// The login screen's frame with its network side: the update check's
// progress and ending, the players-online poll, the form, the session it
// starts and the pending one's progress, then the drawing.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "client/login/login_draw.hpp"
#include "client/shell/app.hpp"

namespace dm::client {

// Why a session whose view puts the player outside the level shown ends, as
// the detail of a malformed message.
inline constexpr std::string_view PLAYER_OUTSIDE_LEVEL = "the view puts the player outside the level";
// The start of the end of a session whose world around the player did not
// come within the screen's limit; the limit in seconds follows.
inline constexpr std::string_view WORLD_NEVER_CAME = "Disconnected: the world around the player did not arrive in ";
// The same for a session whose server logged it in but sent no welcome.
inline constexpr std::string_view WELCOME_NEVER_CAME = "Disconnected: no welcome from the server in ";

// Where a running check puts the screen; Ready without one.
LoginDisplay update_display(const std::optional<UpdateRun>& update);

// One frame of the `Login` mode. Never waits: every channel is polled.
NextMode run_login_frame(App& app, LoginScreen& screen, std::span<const std::uint32_t> keys,
                         const PointerState& pointer);

}  // namespace dm::client
