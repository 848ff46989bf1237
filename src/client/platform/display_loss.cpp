#include "client/platform/display_loss.hpp"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <wayland-client-core.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace dm::client {

namespace {

DisplayLossReport x_report = nullptr;

// The connection handed over by number, which libwayland takes before any
// name and then removes from the environment: kept from the start.
const std::string handed_wayland_socket = [] {
  const char* number = std::getenv("WAYLAND_SOCKET");
  return std::string(number ? number : "");
}();

int on_x_connection_lost(Display* display) {
  if (x_report) x_report(fmt::format("lost the connection to the X display {}", DisplayString(display)));
  // Other threads may still be at work: nothing is torn down under them.
  std::fflush(nullptr);
  std::quick_exit(1);
}

}  // namespace

void report_lost_x_display(DisplayLossReport report) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string_view(driver) != "x11") return;
  x_report = report;
  XSetIOErrorHandler(on_x_connection_lost);
}

std::optional<std::string> lost_display(SDL_Window* window) {
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!window || !SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_WAYLAND) return std::nullopt;
  if (wl_display_get_error(wm.info.wl.display) == 0) return std::nullopt;
  const char* name = std::getenv("WAYLAND_DISPLAY");
  const std::string display = !handed_wayland_socket.empty() ? handed_wayland_socket
                              : name && *name                ? std::string(name)
                                                             : std::string("wayland-0");
  return fmt::format("lost the connection to the Wayland display {}", display);
}

}  // namespace dm::client
