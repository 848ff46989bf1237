#include "gpu/window.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <SDL_vulkan.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>

#include <fmt/format.h>

#include "icon/icon.hpp"

namespace dm::gpu {
namespace {

constexpr std::uint32_t WINDOW_ICON = 32;
constexpr std::uint32_t TASKBAR_ICON = 64;

// An SDL surface over a copy of the pixels; none (with a warning) when SDL
// refuses them.
SDL_Surface* icon_surface(std::vector<std::uint8_t>& pixels, std::uint32_t size) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), static_cast<int>(size),
                                                            static_cast<int>(size), 32, static_cast<int>(size * 4),
                                                            SDL_PIXELFORMAT_RGBA32);
  if (!surface) fmt::print(stderr, "warning: no window icon: {}\n", SDL_GetError());
  return surface;
}

// SDL keeps one icon; the window system takes both sizes in one property.
void set_both_icons(SDL_Window* window, const std::vector<std::vector<std::uint8_t>>& icons,
                    const std::vector<std::uint32_t>& sizes) {
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return;
  const std::vector<unsigned long> value = net_wm_icon_value(icons, sizes);
  if (value.empty()) return;
  Display* display = wm.info.x11.display;
  const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
  XChangeProperty(display, wm.info.x11.window, property, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(value.data()), static_cast<int>(value.size()));
  XFlush(display);
}

}  // namespace

Window::~Window() {
  if (window_) SDL_DestroyWindow(window_);
}

std::pair<std::uint32_t, std::uint32_t> Window::inner_size() const {
  int w = 0, h = 0;
  SDL_Vulkan_GetDrawableSize(window_, &w, &h);
  return {static_cast<std::uint32_t>(std::max(w, 0)), static_cast<std::uint32_t>(std::max(h, 0))};
}

std::expected<std::vector<const char*>, std::string> Window::vulkan_extensions() const {
  unsigned count = 0;
  if (!SDL_Vulkan_GetInstanceExtensions(window_, &count, nullptr)) return std::unexpected(std::string(SDL_GetError()));
  std::vector<const char*> names(count);
  if (!SDL_Vulkan_GetInstanceExtensions(window_, &count, names.data())) {
    return std::unexpected(std::string(SDL_GetError()));
  }
  names.resize(count);
  return names;
}

std::expected<VkSurfaceKHR, std::string> Window::create_surface(VkInstance instance) const {
  VkSurfaceKHR surface = VK_NULL_HANDLE;
  if (!SDL_Vulkan_CreateSurface(window_, instance, &surface)) return std::unexpected(std::string(SDL_GetError()));
  return surface;
}

std::vector<unsigned long> net_wm_icon_value(const std::vector<std::vector<std::uint8_t>>& rgba_icons,
                                             const std::vector<std::uint32_t>& sizes) {
  std::vector<unsigned long> out;
  for (std::size_t i = 0; i < rgba_icons.size() && i < sizes.size(); ++i) {
    const auto& px = rgba_icons[i];
    const std::size_t n = std::size_t{sizes[i]} * sizes[i];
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

std::expected<std::shared_ptr<Window>, int> open_window(const WindowSettings& settings) {
  std::vector<std::vector<std::uint8_t>> icons{icon::rasterise_icon(WINDOW_ICON), icon::rasterise_icon(TASKBAR_ICON)};
  const std::vector<std::uint32_t> sizes{WINDOW_ICON, TASKBAR_ICON};

  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    fmt::print(stderr, "error: cannot open the window: {}\n", SDL_GetError());
    return std::unexpected(1);
  }
  Uint32 flags = SDL_WINDOW_VULKAN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  const int x = settings.position ? settings.position->first : static_cast<int>(SDL_WINDOWPOS_UNDEFINED);
  const int y = settings.position ? settings.position->second : static_cast<int>(SDL_WINDOWPOS_UNDEFINED);
  SDL_Window* sdl = SDL_CreateWindow(settings.title.c_str(), x, y, static_cast<int>(settings.width),
                                     static_cast<int>(settings.height), flags);
  if (!sdl) {
    // Without a working Vulkan no Vulkan window opens at all; an OpenGL
    // window lets the start fall back to OpenGL.
    const std::string refused = SDL_GetError();
    SDL_Vulkan_UnloadLibrary();
    sdl = SDL_CreateWindow(settings.title.c_str(), x, y, static_cast<int>(settings.width),
                           static_cast<int>(settings.height), (flags & ~SDL_WINDOW_VULKAN) | SDL_WINDOW_OPENGL);
    if (!sdl) {
      fmt::print(stderr, "error: cannot open the window: {}\n", refused);
      return std::unexpected(1);
    }
  }
  auto window = std::make_shared<Window>(sdl);

  // SDL shows one icon: the larger, for the taskbar; the window system then
  // gets both sizes.
  std::vector<std::vector<std::uint8_t>> accepted;
  std::vector<std::uint32_t> accepted_sizes;
  for (std::size_t i = 0; i < icons.size(); ++i) {
    SDL_Surface* surface = icon_surface(icons[i], sizes[i]);
    if (!surface) continue;
    if (sizes[i] == TASKBAR_ICON) SDL_SetWindowIcon(sdl, surface);
    SDL_FreeSurface(surface);
    accepted.push_back(icons[i]);
    accepted_sizes.push_back(sizes[i]);
  }
  set_both_icons(sdl, accepted, accepted_sizes);
  return window;
}

}  // namespace dm::gpu
