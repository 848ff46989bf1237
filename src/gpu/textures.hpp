#pragma once
// The renderer's textures and render targets by id, and the queued texture
// requests carried out against them at the start of a frame.
#include <vulkan/vulkan.h>

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "base/siphash.hpp"
#include "gpu/device.hpp"
#include "gpu/plan.hpp"
#include "gpu/texture_requests.hpp"
#include "shapes/textures.hpp"

namespace dm::gpu {

struct GpuTexture {
  VkImage texture = VK_NULL_HANDLE;
  VkDeviceMemory memory = VK_NULL_HANDLE;
  VkImageView view = VK_NULL_HANDLE;
  VkDescriptorSet bind_group = VK_NULL_HANDLE;
  VkDescriptorPool pool = VK_NULL_HANDLE;  // where bind_group came from
  std::uint32_t width = 0, height = 0;
  bool is_target = false;
  // Render targets stay in the general layout: drawn into, then sampled.
  VkImageLayout layout() const {
    return is_target ? VK_IMAGE_LAYOUT_GENERAL : VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
  }
};

struct TextureStore {
  base::HashMap<shapes::TextureId, GpuTexture> table;
  TextureFactsTable facts;  // mirrors table for the pass plan and the request checks
  std::array<VkSampler, 2> samplers{};                   // 0 linear, 1 nearest
  std::uint32_t max_side = 0;
  VkFormat format = VK_FORMAT_R8G8B8A8_UNORM;  // of render targets
  std::vector<VkDescriptorPool> pools;
};

// What carrying out requests needs of the renderer.
struct TextureContext {
  const DeviceContext& device;
  VkDescriptorSetLayout texture_layout;
  VkCommandPool command_pool;
};

// Carries out the requests in order; refusals go to standard error as
// "gpu: ..." lines. Blocks until the uploads are done, so the frame that
// asked finds its textures.
void apply_texture_requests(TextureStore& store, const TextureContext& context,
                            std::vector<shapes::TextureRequest> requests);

// A texture without its contents: the caller records the first layout change.
[[nodiscard]] std::expected<GpuTexture, DeviceFailure> create_gpu_texture(TextureStore& store,
                                                                          const TextureContext& context,
                                                                          std::uint32_t width, std::uint32_t height,
                                                                          VkFormat format, VkImageUsageFlags use,
                                                                          std::uint8_t sampler);

void release_gpu_texture(TextureStore& store, const DeviceContext& device, GpuTexture& texture);
void release_texture_store(TextureStore& store, const DeviceContext& device);

}  // namespace dm::gpu
