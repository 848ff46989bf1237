#pragma once
// The program's one window, opened through SDL2 with its two icons.
#include <vulkan/vulkan.h>

#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct SDL_Window;

namespace dm::gpu {

struct WindowSettings {
  std::string title;
  std::uint32_t width = 0, height = 0;
  std::optional<std::pair<std::int32_t, std::int32_t>> position;
  bool resizable = true;
  bool perf = false;
};

// The icon pixels the window layer accepted, by size.
struct WindowIcon {
  std::uint32_t size = 0;
  std::vector<std::uint8_t> rgba;
};

// A refusal of the window layer.
struct WindowSystemError {
  enum class Kind : std::uint8_t {
    NotReopened,      // the window could not be opened again for OpenGL
    NoExtensionList,  // the window layer did not list the Vulkan extensions it needs
    NoSurface,        // the window layer made no Vulkan surface
  };
  Kind kind = Kind::NotReopened;
  std::string reason;  // the window layer's text
};

// The window layer's text alone.
[[nodiscard]] inline const std::string& text(const WindowSystemError& error) { return error.reason; }

class Window {
 public:
  Window(SDL_Window* window, WindowSettings settings, std::vector<WindowIcon> icons)
      : window_(window), settings_(std::move(settings)), icons_(std::move(icons)) {}
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  SDL_Window* sdl() const { return window_; }
  bool opened_for_opengl() const;
  // Opens the window again, for an OpenGL context, at its present size with
  // the same title, place and icons, then closes the old one. The error is
  // the window layer's text; the old window then stays.
  [[nodiscard]] std::expected<void, WindowSystemError> reopen_for_opengl();
  // The inner size in physical pixels.
  std::pair<std::uint32_t, std::uint32_t> inner_size() const;
  // The time between two refreshes of the window's display; a sixtieth of a
  // second when the display does not say.
  std::chrono::nanoseconds refresh_period() const;
  // The instance extensions presenting to this window needs.
  [[nodiscard]] std::expected<std::vector<const char*>, WindowSystemError> vulkan_extensions() const;
  [[nodiscard]] std::expected<VkSurfaceKHR, WindowSystemError> create_surface(VkInstance instance) const;

 private:
  SDL_Window* window_ = nullptr;
  WindowSettings settings_;
  std::vector<WindowIcon> icons_;
};

// A window that did not open.
struct WindowError {
  enum class Kind : std::uint8_t {
    NoVideo,    // the window layer's video did not start
    NotOpened,  // neither a Vulkan nor an OpenGL window opened
  };
  Kind kind = Kind::NotOpened;
  std::string reason;  // the window layer's text; both refusals for NotOpened
};

// "cannot open the window: {reason}".
[[nodiscard]] std::string text(const WindowError& error);

// Opens the window with the 32- and 64-pixel icons.
[[nodiscard]] std::expected<std::shared_ptr<Window>, WindowError> open_window(const WindowSettings& settings);

// The icon pixels of both sizes as one _NET_WM_ICON value: width, height,
// then ARGB pixels, for each icon in turn.
std::vector<unsigned long> net_wm_icon_value(const std::vector<std::vector<std::uint8_t>>& rgba_icons,
                                             const std::vector<std::uint32_t>& sizes);

}  // namespace dm::gpu
