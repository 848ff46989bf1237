#include "client/platform/event_loop.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <string_view>

namespace dm::client {

namespace {

// Whether nothing names a display to open. SDL would then try its drivers
// one by one, and a display library loaded on the way prints an error line
// of its own that reads as the client's; the caller has a better one.
bool no_display_named() {
#if defined(__linux__)
  if (std::getenv("SDL_VIDEODRIVER")) return false;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return false;
  }
  // Without a name the Wayland library looks for its usual socket.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ignored;
  return !(runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "wayland-0", ignored));
#else
  return false;
#endif
}

// The next event, waited for until `until` at the longest.
bool wait_for_event_until(std::chrono::steady_clock::time_point until, SDL_Event& event) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
  if (left.count() <= 0) return SDL_PollEvent(&event) != 0;
  return SDL_WaitEventTimeout(&event, static_cast<int>(std::min<std::int64_t>(left.count(), 1000))) != 0;
}

}  // namespace

bool start_video(std::string& error) {
  // SDL's dummy driver starts without a word, and shows no window to anyone.
  if (no_display_named()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

bool video_shows_windows() {
  const char* chosen = SDL_GetCurrentVideoDriver();
  if (!chosen) return false;
  const std::string_view driver(chosen);
  if (driver != "offscreen" && driver != "dummy") return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (!asked) return false;
  // SDL takes a comma-separated list of names, in any case.
  std::string_view names(asked);
  while (!names.empty()) {
    const std::size_t comma = names.find(',');
    const std::string_view name = names.substr(0, comma);
    const auto same = [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; };
    if (name.size() == driver.size() && std::equal(name.begin(), name.end(), driver.begin(), same)) return true;
    names.remove_prefix(comma == std::string_view::npos ? names.size() : comma + 1);
  }
  return false;
}

void EventLoop::run(const std::function<void(EventLoop&, const LoopEvent&)>& handler) {
  handler(*this, Resumed{});
  while (!exit_) {
    SDL_Event event;
    bool have = false;
    if (!redraw_) {
      have = SDL_WaitEvent(&event) != 0;
    } else if (hold_) {
      have = wait_for_event_until(*hold_, event);
    } else {
      have = SDL_PollEvent(&event) != 0;
    }
    while (have && !exit_) {
      handler(*this, event);
      have = SDL_PollEvent(&event) != 0;
    }
    if (exit_) break;
    if (hold_ && std::chrono::steady_clock::now() >= *hold_) hold_.reset();
    if (redraw_ && !hold_) {
      redraw_ = false;
      handler(*this, RedrawRequested{});
      if (exit_) break;
    }
    // A redraw asked for here keeps the next turn from waiting.
    handler(*this, AboutToWait{});
  }
}

}  // namespace dm::client
