#pragma once
// The Vulkan back end of the renderer: its GPU objects, and the frame drawn
// from the shared pass plan to the window or into a capture.
#include <vulkan/vulkan.h>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "gpu/backend.hpp"
#include "gpu/buffers.hpp"
#include "gpu/capture.hpp"
#include "gpu/device.hpp"
#include "gpu/kept_meshes.hpp"
#include "gpu/plan.hpp"
#include "gpu/renderer.hpp"
#include "gpu/textures.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"

namespace dm::gpu {

struct UniformMatrices {
  MappedBuffer buffer;  // uniform use, 65,536 bytes at first
  VkDescriptorSet bind_group = VK_NULL_HANDLE;
  std::uint64_t stride = 64;
};

struct MultisampleTarget {
  DeviceImage image;  // "screen": sample_count samples
  std::uint32_t width = 0, height = 0;
};

struct PipelineKeyHash {
  std::size_t operator()(const PipelineKey& key) const {
    return (std::size_t{static_cast<std::uint32_t>(key.format)} << 16) ^ (key.sample_count << 4) ^
           static_cast<std::size_t>(key.blend);
  }
};

// One block of kept meshes.
struct KeptBuffers {
  MappedBuffer vertices;
  MappedBuffer indices;
};

// The Vulkan back end: every GPU object its frames need.
struct VulkanBackend final : RenderBackend {
  VulkanBackend() = default;
  ~VulkanBackend() override;

  std::string_view label() const override { return "Vulkan"; }
  [[nodiscard]] std::expected<void, DeviceFailure> begin_frame() override;
  void upload_textures(std::vector<shapes::TextureRequest> requests) override;
  const TextureFactsTable& texture_facts() const override { return textures.facts; }
  [[nodiscard]] bool keep_meshes(const shapes::ShapeList& list) override;
  PlanFrame plan_frame(std::uint32_t width, std::uint32_t height) const override;
  [[nodiscard]] std::expected<Drawn, GpuError> render(const shapes::ShapeList& list, const PlanResult& planned,
                                                      const PlanFrame& frame, bool capture) override;
  [[nodiscard]] std::expected<CapturedFrame, GpuError> read_back() override;
  void resize(std::uint32_t width, std::uint32_t height) override;
  bool window_past_limits() const override { return surface && (surface->past_limits || target_past_limits); }

  UniformMatrices uniforms;
  std::unique_ptr<WindowSurface> surface;
  std::optional<CaptureTarget> capture;
  std::optional<MultisampleTarget> multisample;
  TextureStore textures;
  SharedDevice device;
  VkShaderModule vertex_shader = VK_NULL_HANDLE, fragment_shader = VK_NULL_HANDLE;
  VkDescriptorSetLayout matrix_layout = VK_NULL_HANDLE;
  VkDescriptorSetLayout texture_layout = VK_NULL_HANDLE;
  VkPipelineLayout pipeline_layout = VK_NULL_HANDLE;
  std::unordered_map<PipelineKey, VkPipeline, PipelineKeyHash> pipelines;
  GrowableBuffer vertices;
  GrowableBuffer indices;
  KeptMeshes kept;
  std::vector<KeptBuffers> kept_blocks;  // by block id
  VkFormat format = VK_FORMAT_R8G8B8A8_UNORM;
  std::uint32_t sample_count = 1;
  // The multisampled target of the last frame's size is past the card's limits.
  bool target_past_limits = false;

  VkDescriptorPool matrix_pool = VK_NULL_HANDLE;
  VkCommandPool command_pool = VK_NULL_HANDLE;
  VkCommandBuffer commands = VK_NULL_HANDLE;
  VkFence frame_done = VK_NULL_HANDLE;  // signalled when no frame is in flight
};

// Builds the Vulkan renderer; `surface` is absent for the headless run.
[[nodiscard]] std::expected<std::unique_ptr<Renderer>, GpuError> create_renderer(SharedDevice device,
                                                                                 std::unique_ptr<WindowSurface> surface,
                                                                                 VkFormat format, std::uint32_t width,
                                                                                 std::uint32_t height);

// The Vulkan back end of `renderer`; null when it draws through another.
VulkanBackend* vulkan_backend(Renderer& renderer);

// The cached pipeline of `key`, made on first use; null when it cannot be made.
VkPipeline pipeline_for(VulkanBackend& backend, const PipelineKey& key);

// The 64-byte matrix slot rounded up to the offset alignment (0 counts as 1).
std::uint64_t matrix_stride(std::uint64_t alignment);

}  // namespace dm::gpu
