#pragma once
// Shared by the GPU tests: Mesa's software Vulkan driver, loaded so that it
// stays mapped (its leak records then name it), and no shader cache on disk.
#include <dlfcn.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "gpu/device.hpp"
#include "gpu/passes.hpp"
#include "gpu/png.hpp"
#include "gpu/renderer.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"

namespace dm::gpu::testing {

// One row of a table of drawings a test goes through.
struct DrawingCase {
  const char* name;
  std::function<void()> draw;
};

inline constexpr const char* LAVAPIPE_ICD = "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json";

inline void use_lavapipe() {
  if (std::filesystem::exists(LAVAPIPE_ICD)) {
    setenv("VK_DRIVER_FILES", LAVAPIPE_ICD, 1);
    setenv("VK_ICD_FILENAMES", LAVAPIPE_ICD, 1);
  }
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  static void* keep = dlopen("libvulkan_lvp.so", RTLD_NOW | RTLD_NODELETE);
  (void)keep;
}

// Mesa's GL driver, kept mapped for the same reason.
inline void use_llvmpipe() {
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  static void* keep_egl = dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
  static void* keep_dri = dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
  (void)keep_egl;
  (void)keep_dri;
}

inline std::unique_ptr<Renderer> headless_renderer(std::uint32_t width, std::uint32_t height,
                                                   const char* backend = "vulkan") {
  use_lavapipe();
  use_llvmpipe();
  setenv("DUNMARSH_GPU_BACKEND", backend, 1);
  auto renderer = start_gpu_headless(width, height);
  unsetenv("DUNMARSH_GPU_BACKEND");
  if (!renderer) {
    ADD_FAILURE() << "no headless renderer: " << gpu::text(renderer.error());
    return nullptr;
  }
  return std::move(*renderer);
}

// The Vulkan back end of a renderer the test made on Vulkan.
inline VulkanBackend& vk(Renderer& renderer) {
  VulkanBackend* backend = vulkan_backend(renderer);
  if (!backend) throw std::logic_error("the renderer does not draw through Vulkan");
  return *backend;
}

using Pixel = std::array<std::uint8_t, 4>;

inline Pixel pixel_at(const CapturedFrame& frame, float x, float y) {
  const std::size_t at = (std::size_t{static_cast<std::uint32_t>(y)} * frame.width + static_cast<std::uint32_t>(x)) * 4;
  return {frame.pixels[at], frame.pixels[at + 1], frame.pixels[at + 2], frame.pixels[at + 3]};
}

inline Pixel pixel_bytes(const shapes::Colour& c) {
  const auto rgba = shapes::to_rgba8(c);
  return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// What `draw` pushes, rendered on `renderer` at width x height with one
// logical pixel a pixel and read back; none after a failure the test
// records. A renderer kept between pictures keeps the textures it was sent,
// the glyph atlases among them, which later frames no longer send.
template <class Draw>
std::optional<CapturedFrame> render_shapes_on(Renderer& renderer, std::uint32_t width, std::uint32_t height,
                                              Draw&& draw) {
  shapes::set_screen_size(width, height);
  shapes::set_view_scale(shapes::Explicit{static_cast<float>(width), static_cast<float>(height), 1});
  shapes::ShapeList& list = shapes::shape_list();
  shapes::clear_shape_list(list);
  shapes::push_set_target(list, 0, 0, {0, 0, static_cast<float>(width), static_cast<float>(height)});
  draw();
  auto frame = render_frame(renderer, list, shapes::take_texture_requests(), true);
  shapes::clear_shape_list(list);
  if (!frame || !frame->has_value()) {
    ADD_FAILURE() << "the frame was not captured";
    return std::nullopt;
  }
  return std::move(**frame);
}

// As render_shapes_on, on a renderer of its own.
template <class Draw>
std::optional<CapturedFrame> render_shapes(std::uint32_t width, std::uint32_t height, Draw&& draw) {
  auto renderer = headless_renderer(width, height);
  if (!renderer) return std::nullopt;
  return render_shapes_on(*renderer, width, height, std::forward<Draw>(draw));
}

// Writes the picture where a person can look at it, when asked to
// (DUNMARSH_SCREENSHOT_DIR).
inline void save_if_asked(CapturedFrame& frame, const std::string& name) {
  const char* dir = std::getenv("DUNMARSH_SCREENSHOT_DIR");
  if (dir == nullptr) return;
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(save_screenshot((std::filesystem::path(dir) / name).string(), frame));
  ::testing::internal::GetCapturedStdout();
}

}  // namespace dm::gpu::testing
