#pragma once
// The OpenGL back end: a context through EGL (none on screen) or the
// window's own, drawing the same pass plan as the Vulkan side into
// framebuffer objects.
#include <cstdint>
#include <expected>
#include <memory>
#include <vector>

#include "gpu/device.hpp"
#include "gpu/renderer.hpp"

namespace dm::gpu {

class Window;

// The OpenGL attempt of the start: with `window` null, a context without any
// surface; otherwise a GL context on the window.
[[nodiscard]] std::expected<std::unique_ptr<Renderer>, GpuError> start_gl(const std::shared_ptr<Window>& window,
                                                                          std::uint32_t width, std::uint32_t height);

}  // namespace dm::gpu
