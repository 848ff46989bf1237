#pragma once
// Words for Vulkan's result codes, used in our error texts.
#include <vulkan/vulkan.h>

#include <string>

namespace dm::gpu {

std::string vk_text(VkResult result);

}  // namespace dm::gpu
