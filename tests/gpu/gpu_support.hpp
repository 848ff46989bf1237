#pragma once
// Shared by the GPU tests: Mesa's software Vulkan driver, loaded so that it
// stays mapped (its leak records then name it), and no shader cache on disk.
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "gpu/device.hpp"
#include "gpu/passes.hpp"

namespace dm::gpu::testing {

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
    ADD_FAILURE() << "no headless renderer: " << renderer.error().text();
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

}  // namespace dm::gpu::testing
