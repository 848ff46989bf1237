#pragma once
// A display connection that breaks under the running window: the X server
// or the Wayland compositor gone. Either ends the run with its reason, never
// as the player's close.
#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>

namespace dm::client {

using DisplayLossReport = void (*)(std::string_view reason);

// With SDL's video on X: a lost connection is reported through `report` and
// the process ends with code 1 at once. Xlib ends it the same way after a
// line of its own; it cannot go on without its connection.
void report_lost_x_display(DisplayLossReport report);

// The reason, when the window's display connection is broken. SDL ends a
// broken Wayland connection with a quit, the same as the player's. The
// display named is the one given: the number in WAYLAND_SOCKET when the
// connection was handed over, else WAYLAND_DISPLAY's name.
[[nodiscard]] std::optional<std::string> lost_display(SDL_Window* window);

}  // namespace dm::client
