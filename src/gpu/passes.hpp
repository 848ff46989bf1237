#pragma once
// The renderer: every GPU object the frames need, and the frame itself,
// from a shape list to pixels on the window or in a capture.
#include <vulkan/vulkan.h>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "gpu/buffers.hpp"
#include "gpu/capture.hpp"
#include "gpu/device.hpp"
#include "gpu/plan.hpp"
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

// The OpenGL back end's objects; a renderer holding them draws through it.
struct GlBackend;
struct GlBackendDeleter {
  void operator()(GlBackend* backend) const;
};

class Renderer {
 public:
  Renderer() = default;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  ~Renderer();

  UniformMatrices uniforms;
  PlanResult planned;  // the plan, batch slots and staged matrix bytes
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
  std::uint32_t width = 0, height = 0;
  VkFormat format = VK_FORMAT_R8G8B8A8_UNORM;
  std::uint32_t sample_count = 1;

  VkDescriptorPool matrix_pool = VK_NULL_HANDLE;
  VkCommandPool command_pool = VK_NULL_HANDLE;
  VkCommandBuffer commands = VK_NULL_HANDLE;
  VkFence frame_done = VK_NULL_HANDLE;  // signalled when no frame is in flight

  // Set when the frames go through OpenGL; `device` then holds only the
  // adapter's name and largest texture side, and only the plan, the sizes
  // and the texture facts above are used.
  std::unique_ptr<GlBackend, GlBackendDeleter> gl;
};

// Builds the renderer; `surface` is absent for the headless run.
std::expected<std::unique_ptr<Renderer>, GpuError> create_renderer(SharedDevice device,
                                                                   std::unique_ptr<WindowSurface> surface,
                                                                   VkFormat format, std::uint32_t width,
                                                                   std::uint32_t height);

// The cached pipeline of `key`, made on first use; null when it cannot be made.
VkPipeline pipeline_for(Renderer& renderer, const PipelineKey& key);

// The 64-byte matrix slot rounded up to the offset alignment (0 counts as 1).
std::uint64_t matrix_stride(std::uint64_t alignment);

// Nothing (shown or skipped), the captured frame, or a failed read-back.
using FrameResult = std::expected<std::optional<CapturedFrame>, GpuError>;

FrameResult render_frame(Renderer& renderer, const shapes::ShapeList& list,
                         std::vector<shapes::TextureRequest> requests, bool capture);

// The new frame size after a resize; a side above the card's largest texture
// is refused with a text and changes nothing.
std::expected<void, std::string> resize_renderer(Renderer& renderer, std::uint32_t width, std::uint32_t height);

}  // namespace dm::gpu
