/*
 * Opens the SDL window, gives it its icons and answers the questions a graphics back end asks of
 * it: drawable size, refresh period, Vulkan extensions and surface. Opening tries a Vulkan window
 * first and falls back to an OpenGL one; an open window can also be swapped for an OpenGL one
 * later. Icons are set once for SDL and once more as an X11 property holding every size. The
 * settings and accepted icons stay with the window so that a reopened one can be built alike.
 */
#include "gpu/window.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <SDL_vulkan.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>

#include <fmt/format.h>

#include "icon/icon.hpp"

namespace dm::gpu {
namespace {

constexpr std::uint32_t WINDOW_ICON = 32;
// The one size handed to SDL; set_icons compares against it.
constexpr std::uint32_t TASKBAR_ICON = 64;

// An SDL surface over a copy of the pixels; none (with a warning) when SDL
// refuses them.
SDL_Surface* icon_surface(std::vector<std::uint8_t>& pixels, std::uint32_t size) {
  // The surface borrows the vector's memory, so the pixels must stay in place until it is freed.
  // The row length is in bytes: 128 for the 32-pixel icon, 256 for the 64-pixel one.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), static_cast<int>(size),
                                                            static_cast<int>(size), 32, static_cast<int>(size * 4),
                                                            SDL_PIXELFORMAT_RGBA32);
  if (!surface) std::fputs(fmt::format("warning: no window icon: {}\n", SDL_GetError()).c_str(), stderr);
  return surface;
}

// Gives the window the icons the window layer accepts, and returns those.
// SDL shows one icon: the larger, for the taskbar; the window system then
// gets every size in one property, written after SDL's, which is the same.
std::vector<WindowIcon> set_icons(SDL_Window* window, std::vector<WindowIcon> icons) {
  std::vector<WindowIcon> accepted;
  for (WindowIcon& icon : icons) {
    SDL_Surface* surface = icon_surface(icon.rgba, icon.size);
    if (!surface) continue;
    if (icon.size == TASKBAR_ICON) SDL_SetWindowIcon(window, surface);
    // Freed before the icon is moved on, while the pixels it points to are still there.
    SDL_FreeSurface(surface);
    accepted.push_back(std::move(icon));
  }
  std::vector<std::vector<std::uint8_t>> pixels;
  std::vector<std::uint32_t> sizes;
  for (const WindowIcon& icon : accepted) {
    pixels.push_back(icon.rgba);
    sizes.push_back(icon.size);
  }
  SDL_SysWMinfo wm;
  // SDL reads this version to know the layout of the struct, so it must be filled in before the
  // query.
  SDL_VERSION(&wm.version);
  // On a window system other than X11 there is no such property, and SDL's icon is all the window
  // gets.
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return accepted;
  const std::vector<unsigned long> value = net_wm_icon_value(pixels, sizes);
  if (value.empty()) return accepted;
  Display* display = wm.info.x11.display;
  const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
  // Format 32 means an array of longs, even where a long has 64 bits, and the length counts
  // elements. Both icons together give 2 + 1,024 + 2 + 4,096 = 5,124.
  XChangeProperty(display, wm.info.x11.window, property, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(value.data()), static_cast<int>(value.size()));
  // Xlib buffers requests; this sends the change without waiting for later calls.
  XFlush(display);
  return accepted;
}

// `graphics` is SDL_WINDOW_VULKAN or SDL_WINDOW_OPENGL; width and height are
// in the window layer's units.
SDL_Window* create_sdl_window(const WindowSettings& settings, std::uint32_t width, std::uint32_t height,
                              Uint32 graphics) {
  Uint32 flags = graphics | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  const int x = settings.position ? settings.position->first : static_cast<int>(SDL_WINDOWPOS_UNDEFINED);
  const int y = settings.position ? settings.position->second : static_cast<int>(SDL_WINDOWPOS_UNDEFINED);
  return SDL_CreateWindow(settings.title.c_str(), x, y, static_cast<int>(width), static_cast<int>(height), flags);
}

}  // namespace

Window::~Window() {
  if (window_) SDL_DestroyWindow(window_);
}

// Asks the window itself, so the answer holds after the fallback in open_window and after a
// reopening.
bool Window::opened_for_opengl() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_OPENGL) != 0; }

// Opens the new window before closing the old one, so on failure the old window is still there and
// usable. Anything made from the old window, such as a surface, must be gone before this is
// called.
std::expected<void, WindowSystemError> Window::reopen_for_opengl() {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  // A side of zero is raised to one for the new window.
  SDL_Window* fresh = create_sdl_window(settings_, static_cast<std::uint32_t>(std::max(w, 1)),
                                        static_cast<std::uint32_t>(std::max(h, 1)), SDL_WINDOW_OPENGL);
  if (!fresh) return std::unexpected(WindowSystemError{WindowSystemError::Kind::NotReopened, SDL_GetError()});
  icons_ = set_icons(fresh, icons_);
  // Closing a Vulkan window also lets go of SDL's hold on the Vulkan library.
  SDL_DestroyWindow(window_);
  window_ = fresh;
  return {};
}

// Measured in pixels, which on a high-density display can be more than the window units used to
// open it. Negative values become zero.
std::pair<std::uint32_t, std::uint32_t> Window::inner_size() const {
  int w = 0, h = 0;
  SDL_Vulkan_GetDrawableSize(window_, &w, &h);
  return {static_cast<std::uint32_t>(std::max(w, 0)), static_cast<std::uint32_t>(std::max(h, 0))};
}

std::chrono::nanoseconds Window::refresh_period() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  // Falls back to 60 when the display or its mode is unknown or reports a rate of zero, which also
  // keeps the division below from dividing by zero. At 60 the period is 16,666,666 ns, at 144 it
  // is 6,944,444 ns.
  const int hertz = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                        ? mode.refresh_rate
                        : 60;
  return std::chrono::nanoseconds(1'000'000'000 / hertz);
}

// Asks twice: first for the count alone, then for the names into a vector of that size. The vector
// holds pointers to SDL's strings, not copies.
std::expected<std::vector<const char*>, WindowSystemError> Window::vulkan_extensions() const {
  unsigned count = 0;
  if (!SDL_Vulkan_GetInstanceExtensions(window_, &count, nullptr))
    return std::unexpected(WindowSystemError{WindowSystemError::Kind::NoExtensionList, SDL_GetError()});
  std::vector<const char*> names(count);
  if (!SDL_Vulkan_GetInstanceExtensions(window_, &count, names.data())) {
    return std::unexpected(WindowSystemError{WindowSystemError::Kind::NoExtensionList, SDL_GetError()});
  }
  names.resize(count);
  return names;
}

// The caller owns the surface and must destroy it before the instance and the window.
std::expected<VkSurfaceKHR, WindowSystemError> Window::create_surface(VkInstance instance) const {
  VkSurfaceKHR surface = VK_NULL_HANDLE;
  if (!SDL_Vulkan_CreateSurface(window_, instance, &surface)) {
    return std::unexpected(WindowSystemError{WindowSystemError::Kind::NoSurface, SDL_GetError()});
  }
  return surface;
}

// Each icon becomes its width, its height and then one value a pixel, row by row. A pixel with
// bytes 10 20 30 FF in hex, red first, becomes FF102030.
std::vector<unsigned long> net_wm_icon_value(const std::vector<std::vector<std::uint8_t>>& rgba_icons,
                                             const std::vector<std::uint32_t>& sizes) {
  std::vector<unsigned long> out;
  for (std::size_t i = 0; i < rgba_icons.size() && i < sizes.size(); ++i) {
    const auto& px = rgba_icons[i];
    const std::size_t n = std::size_t{sizes[i]} * sizes[i];
    // An icon whose bytes do not match its size is left out whole, as a wrong count would shift
    // every icon after it.
    if (px.size() != n * 4) continue;
    out.push_back(sizes[i]);
    out.push_back(sizes[i]);
    for (std::size_t p = 0; p < n; ++p) {
      // 32-bit ARGB, each held in a long as the property format asks.
      out.push_back((static_cast<unsigned long>(px[p * 4 + 3]) << 24) |
                    (static_cast<unsigned long>(px[p * 4 + 0]) << 16) |
                    (static_cast<unsigned long>(px[p * 4 + 1]) << 8) | static_cast<unsigned long>(px[p * 4 + 2]));
    }
  }
  return out;
}

std::string text(const WindowError& error) { return fmt::format("cannot open the window: {}", error.reason); }

// Starts SDL's video part if nobody has, opens the window and sets its icons. The returned object
// takes over the SDL window and destroys it at the end.
std::expected<std::shared_ptr<Window>, WindowError> open_window(const WindowSettings& settings) {
  std::vector<WindowIcon> icons{{WINDOW_ICON, icon::rasterise_icon(WINDOW_ICON)},
                                {TASKBAR_ICON, icon::rasterise_icon(TASKBAR_ICON)}};

  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return std::unexpected(WindowError{WindowError::Kind::NoVideo, SDL_GetError()});
  }
  SDL_Window* sdl = create_sdl_window(settings, settings.width, settings.height, SDL_WINDOW_VULKAN);
  if (!sdl) {
    // Without a working Vulkan no Vulkan window opens at all; an OpenGL
    // window lets the start fall back to OpenGL.
    const std::string refused = SDL_GetError();
    // Lets go of the Vulkan library before the OpenGL attempt. The first error is copied above
    // because later SDL calls may overwrite it, and a double failure reports both.
    SDL_Vulkan_UnloadLibrary();
    sdl = create_sdl_window(settings, settings.width, settings.height, SDL_WINDOW_OPENGL);
    if (!sdl) {
      return std::unexpected(
          WindowError{WindowError::Kind::NotOpened, fmt::format("Vulkan: {}; OpenGL: {}", refused, SDL_GetError())});
    }
  }
  std::vector<WindowIcon> accepted = set_icons(sdl, std::move(icons));
  return std::make_shared<Window>(sdl, settings, std::move(accepted));
}

}  // namespace dm::gpu
