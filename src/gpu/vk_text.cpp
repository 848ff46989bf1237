/*
 * Turns a Vulkan result code into a short phrase that fits after a colon in an error line. The
 * phrases have no capital or full stop of their own, so callers can place them inside a longer
 * message.
 */
#include "gpu/vk_text.hpp"

#include <fmt/format.h>

namespace dm::gpu {

std::string vk_text(VkResult result) {
  switch (result) {
    case VK_SUCCESS: return "success";
    case VK_NOT_READY: return "not ready";
    case VK_TIMEOUT: return "timed out";
    case VK_INCOMPLETE: return "incomplete";
    case VK_ERROR_OUT_OF_HOST_MEMORY: return "out of host memory";
    case VK_ERROR_OUT_OF_DEVICE_MEMORY: return "out of device memory";
    case VK_ERROR_INITIALIZATION_FAILED: return "initialisation failed";
    case VK_ERROR_DEVICE_LOST: return "the device was lost";
    case VK_ERROR_MEMORY_MAP_FAILED: return "memory could not be mapped";
    case VK_ERROR_LAYER_NOT_PRESENT: return "a layer is not present";
    case VK_ERROR_EXTENSION_NOT_PRESENT: return "an extension is not present";
    case VK_ERROR_FEATURE_NOT_PRESENT: return "a feature is not present";
    case VK_ERROR_INCOMPATIBLE_DRIVER: return "no compatible Vulkan driver";
    case VK_ERROR_TOO_MANY_OBJECTS: return "too many objects";
    case VK_ERROR_FORMAT_NOT_SUPPORTED: return "format not supported";
    case VK_ERROR_SURFACE_LOST_KHR: return "the surface was lost";
    case VK_ERROR_NATIVE_WINDOW_IN_USE_KHR: return "the window is already in use";
    case VK_SUBOPTIMAL_KHR: return "suboptimal";
    case VK_ERROR_OUT_OF_DATE_KHR: return "out of date";
    // A code without a phrase keeps its number, so it can still be looked up: a result of -1000
    // would read "Vulkan error -1000".
    default: return fmt::format("Vulkan error {}", static_cast<int>(result));
  }
}

}  // namespace dm::gpu
