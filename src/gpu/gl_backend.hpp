#pragma once
// The OpenGL back end: a context through EGL (none on screen) or the
// window's own, drawing the same pass plan as the Vulkan side into
// framebuffer objects.
#include <cstdint>
#include <expected>
#include <memory>
#include <vector>

#include "gpu/device.hpp"
#include "gpu/passes.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"

namespace dm::gpu {

class Window;

// The OpenGL attempt of the start: with `window` null, a context without any
// surface; otherwise a GL context on the window.
std::expected<std::unique_ptr<Renderer>, GpuError> start_gl(const std::shared_ptr<Window>& window,
                                                           std::uint32_t width, std::uint32_t height);

// The frame of a renderer whose `gl` is set.
FrameResult gl_render_frame(Renderer& renderer, const shapes::ShapeList& list,
                            std::vector<shapes::TextureRequest> requests, bool capture);

}  // namespace dm::gpu
