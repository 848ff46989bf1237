/*
 * Draws planned frames through Vulkan, either into a window's swapchain or into a capture image
 * that can be read back. create_renderer builds the long-lived objects in a VulkanBackend, which
 * the other functions here share. For a frame, begin_frame first waits on the frame fence; after
 * that the textures, kept meshes and mapped buffers may be rewritten. render then fills the
 * buffers, makes missing pipelines, picks a target, lets record_passes turn the plan into
 * commands, and submits them. There is a single command buffer and a single fence, so a frame must
 * not be prepared while the previous one is still running.
 */
#include "gpu/passes.hpp"

#include <cstdint>
// The SPIR-V word arrays need <cstdint> first.
#include "gpu/shapes_frag.spv.h"
#include "gpu/shapes_vert.spv.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "gpu/blend.hpp"
#include "gpu/vk_text.hpp"
#include "shapes/references.hpp"

namespace dm::gpu {
namespace {

using shapes::BlendMode;

// First size in bytes of the uniform buffer. At a stride of 256 it holds 256 matrices; render
// replaces the buffer when a plan needs more.
constexpr std::uint64_t UNIFORM_START = 65536;

GpuError device_error(std::string_view what, VkResult r) {
  return GpuError{GpuError::Kind::DeviceRefused, fmt::format("{}: {}", what, vk_text(r))};
}

// Settles on 4 samples or 1, with nothing in between. Four is taken only when the format can be a
// colour attachment and both the format's own image limits and the device's framebuffer limits
// include it; a failed query falls back to 1.
std::uint32_t choose_sample_count(const DeviceContext& device, VkFormat format) {
  VkImageFormatProperties props{};
  const VkResult r = vkGetPhysicalDeviceImageFormatProperties(
      device.adapter, format, VK_IMAGE_TYPE_2D, VK_IMAGE_TILING_OPTIMAL, VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT, 0, &props);
  VkFormatProperties features{};
  vkGetPhysicalDeviceFormatProperties(device.adapter, format, &features);
  const bool attach = (features.optimalTilingFeatures & VK_FORMAT_FEATURE_COLOR_ATTACHMENT_BIT) != 0;
  const bool four = r == VK_SUCCESS && (props.sampleCounts & VK_SAMPLE_COUNT_4_BIT) &&
                    (device.properties.limits.framebufferColorSampleCounts & VK_SAMPLE_COUNT_4_BIT);
  // Resolving needs the single-sample target to take colour output too.
  return attach && four ? 4 : 1;
}

VkBlendFactor vk_factor(BlendFactor factor) {
  switch (factor) {
    case BlendFactor::One: return VK_BLEND_FACTOR_ONE;
    case BlendFactor::SourceAlpha: return VK_BLEND_FACTOR_SRC_ALPHA;
    case BlendFactor::OneMinusSourceAlpha: return VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
  }
  // Reached only for a value outside the enumerators; the switch has no default.
  return VK_BLEND_FACTOR_ONE;
}

// Blending is enabled for all modes, so a mode differs from another only in the four factors given
// by blend_factors. Both equations add: result = source * source factor + destination *
// destination factor.
VkPipelineColorBlendAttachmentState blend_state(BlendMode mode) {
  const BlendFactors factors = blend_factors(mode);
  VkPipelineColorBlendAttachmentState s{};
  s.blendEnable = VK_TRUE;
  s.colorBlendOp = VK_BLEND_OP_ADD;
  s.alphaBlendOp = VK_BLEND_OP_ADD;
  s.srcColorBlendFactor = vk_factor(factors.colour_source);
  s.srcAlphaBlendFactor = vk_factor(factors.alpha_source);
  s.dstColorBlendFactor = vk_factor(factors.colour_destination);
  s.dstAlphaBlendFactor = vk_factor(factors.alpha_destination);
  s.colorWriteMask =
      VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT | VK_COLOR_COMPONENT_B_BIT | VK_COLOR_COMPONENT_A_BIT;
  return s;
}

[[nodiscard]] std::expected<VkShaderModule, VkResult> shader_module(VkDevice device, const std::uint32_t* words,
                                                                    std::size_t bytes) {
  VkShaderModuleCreateInfo info{};
  info.sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO;
  // Vulkan counts the code size in bytes although the code pointer is to 32-bit words.
  info.codeSize = bytes;
  info.pCode = words;
  VkShaderModule module = VK_NULL_HANDLE;
  if (VkResult r = vkCreateShaderModule(device, &info, nullptr, &module); r != VK_SUCCESS) return std::unexpected(r);
  return module;
}

// Points the matrix descriptor at the current uniform buffer. It names the buffer by handle, so it
// must be written again whenever that buffer is replaced, and only while no submitted commands
// still use the set.
void write_matrix_set(const VulkanBackend& r) {
  // The window is one 64-byte matrix at offset 0. The descriptor is dynamic, so the offset given
  // at bind time slides this window along the buffer and a single set serves all matrices.
  VkDescriptorBufferInfo info{r.uniforms.buffer.buffer, 0, 64};
  VkWriteDescriptorSet write{};
  write.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
  write.dstSet = r.uniforms.bind_group;
  write.dstBinding = 0;
  write.descriptorCount = 1;
  write.descriptorType = VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC;
  write.pBufferInfo = &info;
  vkUpdateDescriptorSets(r.device->device, 1, &write, 0, nullptr);
}

TextureContext texture_context(const VulkanBackend& r) {
  return TextureContext{*r.device, r.texture_layout, r.command_pool};
}

// Makes writes of one pass visible to the next, which may sample them.
void pass_barrier(VkCommandBuffer cb) {
  VkMemoryBarrier barrier{};
  barrier.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER;
  barrier.srcAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
  // Colour reads and writes are included besides sampling, because the next pass may load, blend
  // over or resolve into the same images.
  barrier.dstAccessMask =
      VK_ACCESS_SHADER_READ_BIT | VK_ACCESS_COLOR_ATTACHMENT_READ_BIT | VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
  vkCmdPipelineBarrier(cb, VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT,
                       VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT | VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT, 0, 1,
                       &barrier, 0, nullptr, 0, nullptr);
}

// Kept blocks as host-visible buffers, written once through their mapping.
class VulkanKeptStorage final : public KeptStorage {
 public:
  explicit VulkanKeptStorage(VulkanBackend& r) : r_(r) {}
  // Creates both buffers of a block or neither; the table is touched only after both exist. Counts
  // are widened to 64 bits before the multiplication so that a large block can't wrap, and a count
  // of zero still asks for 4 bytes because Vulkan refuses buffers of size zero.
  bool make_block(std::uint32_t block, std::uint32_t vertices, std::uint32_t indices) override {
    const DeviceContext& d = *r_.device;
    auto v = create_mapped_buffer(d, std::max<std::uint64_t>(std::uint64_t{vertices} * sizeof(shapes::ShapeVertex), 4),
                                  VK_BUFFER_USAGE_VERTEX_BUFFER_BIT);
    if (!v) return false;
    auto i = create_mapped_buffer(d, std::max<std::uint64_t>(std::uint64_t{indices} * sizeof(std::uint32_t), 4),
                                  VK_BUFFER_USAGE_INDEX_BUFFER_BIT);
    if (!i) {
      // The vertex buffer isn't in the table yet, so nothing else would release it.
      release_mapped_buffer(d, *v);
      return false;
    }
    // The block number is the index into the table. Making block 5 in a table of 3 grows it to 6
    // and leaves 3 and 4 as default entries.
    if (block >= r_.kept_blocks.size()) r_.kept_blocks.resize(block + 1);
    r_.kept_blocks[block] = KeptBuffers{*v, *i};
    return true;
  }
  // Offsets are counted in elements, not bytes, and are scaled here. Nothing is checked: the block
  // must have been made, and both ranges must lie within the counts given to make_block.
  void write_mesh(std::uint32_t block, std::uint32_t first_vertex, std::span<const shapes::ShapeVertex> vertices,
                  std::uint32_t first_index, std::span<const std::uint32_t> indices) override {
    const KeptBuffers& b = r_.kept_blocks[block];
    std::memcpy(b.vertices.mapped + std::size_t{first_vertex} * sizeof(shapes::ShapeVertex), vertices.data(),
                vertices.size_bytes());
    std::memcpy(b.indices.mapped + std::size_t{first_index} * sizeof(std::uint32_t), indices.data(),
                indices.size_bytes());
  }
  // The entry stays in the table after its buffers are released, so the numbers of the other
  // blocks don't shift. The GPU must be finished with the block by then.
  void free_block(std::uint32_t block) override {
    KeptBuffers& b = r_.kept_blocks[block];
    release_mapped_buffer(*r_.device, b.vertices);
    release_mapped_buffer(*r_.device, b.indices);
  }

 private:
  VulkanBackend& r_;
};

// The frame's screen images: where screen passes draw and resolve.
struct ScreenTarget {
  VkImage image = VK_NULL_HANDLE;
  VkImageView view = VK_NULL_HANDLE;
  // Bounds for the render areas of screen passes. For a window this is the swapchain's extent,
  // which can differ from the size the frame was planned for.
  std::uint32_t width = 0, height = 0;
};

// Records the planned passes in order, each as its own dynamic rendering scope. It creates
// nothing: pipelines, textures and buffers must be ready, and a pass or draw whose target,
// pipeline or texture isn't found is skipped. The screen image is left in the colour attachment
// layout for the caller to move on.
void record_passes(VulkanBackend& r, const shapes::ShapeList& list, const PlanResult& planned,
                   const ScreenTarget& screen, VkCommandBuffer cb) {
  const bool msaa = r.sample_count != 1 && r.multisample;
  // Coming from the undefined layout discards the old pixels, so a screen pass that loads instead
  // of clearing can count only on what this frame has drawn.
  image_barrier(cb, screen.image, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL);
  if (msaa) {
    image_barrier(cb, r.multisample->image.image, VK_IMAGE_LAYOUT_UNDEFINED,
                  VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL);
  }
  bool first_pass = true;
  for (const PassPlan& pass : planned.plan) {
    VkRenderingAttachmentInfo attachment{};
    attachment.sType = VK_STRUCTURE_TYPE_RENDERING_ATTACHMENT_INFO;
    attachment.loadOp = pass.clear == 1 ? VK_ATTACHMENT_LOAD_OP_CLEAR : VK_ATTACHMENT_LOAD_OP_LOAD;
    // Stored always: a screen pass may be resumed after an offscreen one.
    attachment.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
    attachment.clearValue.color = {{pass.colour[0], pass.colour[1], pass.colour[2], pass.colour[3]}};
    // The planned size is an upper limit; each branch below cuts it to the real attachments, since
    // a render area must not reach outside them.
    std::uint32_t area_w = pass.width, area_h = pass.height;
    if (pass.target_kind == 1) {
      const auto found = r.textures.table.find(pass.target_id);
      if (found == r.textures.table.end() || !found->second.is_target) continue;
      attachment.imageView = found->second.view;
      // The general layout permits both attachment and sampling, so a target can be drawn to and
      // then sampled by a later pass with just a memory barrier and no layout change.
      attachment.imageLayout = VK_IMAGE_LAYOUT_GENERAL;
      area_w = std::min(area_w, found->second.width);
      area_h = std::min(area_h, found->second.height);
    } else if (msaa) {
      attachment.imageView = r.multisample->image.view;
      attachment.imageLayout = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
      // Each screen pass resolves as it ends. The multisampled image is stored too, so a resumed
      // pass loads its samples from there and the later resolve overwrites the earlier one.
      attachment.resolveMode = VK_RESOLVE_MODE_AVERAGE_BIT;
      attachment.resolveImageView = screen.view;
      attachment.resolveImageLayout = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
      area_w = std::min({area_w, screen.width, r.multisample->width});
      area_h = std::min({area_h, screen.height, r.multisample->height});
    } else {
      attachment.imageView = screen.view;
      attachment.imageLayout = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
      area_w = std::min(area_w, screen.width);
      area_h = std::min(area_h, screen.height);
    }
    // Vulkan requires a non-empty render area. The pass is dropped before first_pass changes, so
    // the next one isn't given a barrier it doesn't need.
    if (area_w == 0 || area_h == 0) continue;
    // Recorded before the rendering scope opens, because an ordinary pipeline barrier like this
    // one doesn't belong inside it.
    if (!first_pass) pass_barrier(cb);
    first_pass = false;

    VkRenderingInfo rendering{};
    rendering.sType = VK_STRUCTURE_TYPE_RENDERING_INFO;
    rendering.renderArea = {{0, 0}, {area_w, area_h}};
    rendering.layerCount = 1;
    rendering.colorAttachmentCount = 1;
    rendering.pColorAttachments = &attachment;
    vkCmdBeginRendering(cb, &rendering);

    // A pass without commands still begins and ends its rendering, so its clear and its resolve
    // take effect.
    if (pass.first < pass.end) {
      // The projection puts the top of the target at clip y = +1, where
      // Vulkan has its bottom: a viewport of negative height turns it over.
      const VkViewport viewport{0, static_cast<float>(pass.height), static_cast<float>(pass.width),
                                -static_cast<float>(pass.height), 0, 1};
      // With a pass height of 600 the viewport starts at y = 600 and has height -600: clip y +1
      // lands on row 0 and clip y -1 on row 600. It uses the planned size, not the clamped area,
      // so a smaller target crops the picture and doesn't squeeze it.
      vkCmdSetViewport(cb, 0, 1, &viewport);
      // The frame's own buffers, or a kept block's.
      std::optional<std::uint32_t> bound_block;
      // Binds vertex and index buffer together, and only on a change of block. FRAME_BUFFERS is
      // the marker for the frame's own pair and must be tested before the number is used as an
      // index.
      auto bind_block = [&](std::uint32_t block) {
        if (bound_block == block) return;
        const bool own = block == FRAME_BUFFERS;
        const VkBuffer v = own ? r.vertices.buffer.buffer : r.kept_blocks[block].vertices.buffer;
        const VkBuffer i = own ? r.indices.buffer.buffer : r.kept_blocks[block].indices.buffer;
        const VkDeviceSize zero = 0;
        vkCmdBindVertexBuffers(cb, 0, 1, &v, &zero);
        vkCmdBindIndexBuffer(cb, i, 0, VK_INDEX_TYPE_UINT32);
        bound_block = block;
      };
      // What is bound so far in this pass. All start empty, so the first draw of a pass binds
      // everything; afterwards only differences are recorded.
      std::optional<BlendMode> bound_blend;
      std::optional<shapes::TextureId> bound_texture;
      std::optional<std::uint32_t> bound_slot;
      std::optional<Scissor> bound_scissor;
      for_each_planned_draw(list, planned, pass, area_w, area_h, [&](const PlannedDraw& draw) {
        const shapes::DrawCommand& command = frame_commands(list, planned)[draw.command];
        const shapes::DrawBatch& batch = command.batch;
        // Format and sample count are fixed within a pass, so a change of blend mode is the only
        // thing that calls for another pipeline.
        if (bound_blend != batch.blend) {
          const auto found = r.pipelines.find(PipelineKey{pass.format, pass.sample_count, batch.blend});
          // Leaves this draw out and carries on with the next. A null entry means pipeline_for
          // tried and failed; bound_blend keeps its old value, since nothing was bound.
          if (found == r.pipelines.end() || !found->second) return;
          vkCmdBindPipeline(cb, VK_PIPELINE_BIND_POINT_GRAPHICS, found->second);
          bound_blend = batch.blend;
        }
        if (bound_texture != batch.texture) {
          const auto found = r.textures.table.find(batch.texture);
          if (found == r.textures.table.end()) return;
          vkCmdBindDescriptorSets(cb, VK_PIPELINE_BIND_POINT_GRAPHICS, r.pipeline_layout, 1, 1,
                                  &found->second.bind_group, 0, nullptr);
          bound_texture = batch.texture;
        }
        // The slot is passed as the dynamic offset, so it is in bytes and must be a multiple of
        // the device's uniform alignment, which matrix_stride provides for. With a stride of 256
        // the third matrix is at 512. Binding set 0 again leaves the texture in set 1 in place, as
        // both use the same layout.
        if (bound_slot != draw.slot) {
          vkCmdBindDescriptorSets(cb, VK_PIPELINE_BIND_POINT_GRAPHICS, r.pipeline_layout, 0, 1, &r.uniforms.bind_group,
                                  1, &draw.slot);
          bound_slot = draw.slot;
        }
        if (bound_scissor != draw.scissor) {
          const VkRect2D rect{{static_cast<std::int32_t>(draw.scissor.x), static_cast<std::int32_t>(draw.scissor.y)},
                              {draw.scissor.width, draw.scissor.height}};
          vkCmdSetScissor(cb, 0, 1, &rect);
          bound_scissor = draw.scissor;
        }
        // Here the batch's range counts references, not indices. The cache turns it into index
        // ranges, which may lie in different blocks, so the block is checked for each of them.
        if (command.is_references()) {
          r.kept.for_each_draw(batch.first, batch.end, [&](const KeptDraw& kept) {
            bind_block(kept.block);
            // The vertex offset is 0, so a kept mesh's indices must already count from the start
            // of its block.
            vkCmdDrawIndexed(cb, kept.index_count, 1, kept.first_index, 0, 0);
          });
          return;
        }
        bind_block(FRAME_BUFFERS);
        vkCmdDrawIndexed(cb, batch.end - batch.first, 1, batch.first, 0, 0);
      });
    }
    vkCmdEndRendering(cb);
  }
}

}  // namespace

// Rounds the 64 bytes of a matrix up to a multiple of the alignment. Alignments of 16 and 64 give
// 64, 256 gives 64 + 256 - 64 = 256, and 48 gives 64 + 48 - 16 = 96. Zero is treated as 1, which
// avoids a division by zero.
std::uint64_t matrix_stride(std::uint64_t alignment) {
  if (alignment == 0) alignment = 1;
  return 64 % alignment == 0 ? 64 : 64 + alignment - 64 % alignment;
}

// Also runs on a half-built backend when create_renderer gives up early, which is why the raw
// handles are tested one by one before they are destroyed.
VulkanBackend::~VulkanBackend() {
  if (!device || !device->device) return;
  const DeviceContext& d = *device;
  // Objects must not be destroyed while submitted work still uses them, so this has to come before
  // all the releases below.
  vkDeviceWaitIdle(d.device);
  // Dropped by hand while the device is known to be alive, and not left to the order of member
  // destruction.
  surface.reset();
  if (capture) release_capture_target(d, *capture);
  if (multisample) release_device_image(d, multisample->image);
  release_texture_store(textures, d);
  for (VkSampler s : textures.samplers) {
    if (s) vkDestroySampler(d.device, s, nullptr);
  }
  for (auto& [key, pipeline] : pipelines) {
    if (pipeline) vkDestroyPipeline(d.device, pipeline, nullptr);
  }
  VulkanKeptStorage storage(*this);
  kept.release_all(storage);
  release_mapped_buffer(d, vertices.buffer);
  release_mapped_buffer(d, indices.buffer);
  release_mapped_buffer(d, uniforms.buffer);
  // Destroying the pool also frees the matrix set allocated from it; likewise the command buffer
  // goes with the command pool below.
  if (matrix_pool) vkDestroyDescriptorPool(d.device, matrix_pool, nullptr);
  if (pipeline_layout) vkDestroyPipelineLayout(d.device, pipeline_layout, nullptr);
  if (matrix_layout) vkDestroyDescriptorSetLayout(d.device, matrix_layout, nullptr);
  if (texture_layout) vkDestroyDescriptorSetLayout(d.device, texture_layout, nullptr);
  if (vertex_shader) vkDestroyShaderModule(d.device, vertex_shader, nullptr);
  if (fragment_shader) vkDestroyShaderModule(d.device, fragment_shader, nullptr);
  if (frame_done) vkDestroyFence(d.device, frame_done, nullptr);
  if (command_pool) vkDestroyCommandPool(d.device, command_pool, nullptr);
}

// Builds the backend step by step and wraps it in a Renderer. On a failure the early return drops
// `out`, and the destructor releases what was made up to then. The order matters: layouts precede
// the pipeline layout, and the texture layout and command pool precede the first texture.
std::expected<std::unique_ptr<Renderer>, GpuError> create_renderer(SharedDevice device,
                                                                   std::unique_ptr<WindowSurface> surface,
                                                                   VkFormat format, std::uint32_t width,
                                                                   std::uint32_t height) {
  auto out = std::make_unique<VulkanBackend>();
  VulkanBackend& r = *out;
  r.device = std::move(device);
  r.surface = std::move(surface);
  r.format = format;
  const DeviceContext& d = *r.device;
  VkDevice vk = d.device;

  r.sample_count = choose_sample_count(d, format);

  // sizeof gives the size in bytes only because the name is a real array; through a pointer it
  // would give the pointer's size. The modules are kept, since pipelines are built later on
  // demand.
  auto vert = shader_module(vk, spv_shapes_vert, sizeof spv_shapes_vert);
  if (!vert) return std::unexpected(device_error("the shader", vert.error()));
  r.vertex_shader = *vert;
  auto frag = shader_module(vk, spv_shapes_frag, sizeof spv_shapes_frag);
  if (!frag) return std::unexpected(device_error("the shader", frag.error()));
  r.fragment_shader = *frag;

  {
    // Set 0: the matrix, read by the vertex stage, with its offset chosen at bind time.
    VkDescriptorSetLayoutBinding binding{};
    binding.binding = 0;
    binding.descriptorType = VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC;
    binding.descriptorCount = 1;
    binding.stageFlags = VK_SHADER_STAGE_VERTEX_BIT;
    VkDescriptorSetLayoutCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO;
    info.bindingCount = 1;
    info.pBindings = &binding;
    if (VkResult e = vkCreateDescriptorSetLayout(vk, &info, nullptr, &r.matrix_layout); e != VK_SUCCESS) {
      return std::unexpected(device_error("the matrix layout", e));
    }
  }
  {
    // Set 1: the image and its sampler as two separate bindings for the fragment stage, so one
    // image can be paired with either sampler.
    std::array<VkDescriptorSetLayoutBinding, 2> bindings{};
    bindings[0].binding = 0;
    bindings[0].descriptorType = VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE;
    bindings[0].descriptorCount = 1;
    bindings[0].stageFlags = VK_SHADER_STAGE_FRAGMENT_BIT;
    bindings[1].binding = 1;
    bindings[1].descriptorType = VK_DESCRIPTOR_TYPE_SAMPLER;
    bindings[1].descriptorCount = 1;
    bindings[1].stageFlags = VK_SHADER_STAGE_FRAGMENT_BIT;
    VkDescriptorSetLayoutCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO;
    info.bindingCount = bindings.size();
    info.pBindings = bindings.data();
    if (VkResult e = vkCreateDescriptorSetLayout(vk, &info, nullptr, &r.texture_layout); e != VK_SUCCESS) {
      return std::unexpected(device_error("the texture layout", e));
    }
  }
  {
    // The position in this array is the set number. record_passes binds the matrix as set 0 and
    // the texture as set 1, so the two places must agree.
    const std::array<VkDescriptorSetLayout, 2> layouts{r.matrix_layout, r.texture_layout};
    VkPipelineLayoutCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO;
    info.setLayoutCount = layouts.size();
    info.pSetLayouts = layouts.data();
    if (VkResult e = vkCreatePipelineLayout(vk, &info, nullptr, &r.pipeline_layout); e != VK_SUCCESS) {
      return std::unexpected(device_error("the pipeline layout", e));
    }
  }
  // Sampler 0 filters linearly and sampler 1 takes the nearest texel; both clamp at the edges.
  for (int i = 0; i < 2; ++i) {
    VkSamplerCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO;
    info.magFilter = info.minFilter = i == 0 ? VK_FILTER_LINEAR : VK_FILTER_NEAREST;
    info.mipmapMode = VK_SAMPLER_MIPMAP_MODE_NEAREST;
    info.addressModeU = info.addressModeV = info.addressModeW = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    info.minLod = 0.0f;
    info.maxLod = 32.0f;
    info.maxAnisotropy = 1.0f;
    if (VkResult e = vkCreateSampler(vk, &info, nullptr, &r.textures.samplers[i]); e != VK_SUCCESS) {
      return std::unexpected(device_error("a sampler", e));
    }
  }
  r.textures.max_side = d.max_texture_side();
  r.textures.format = format;

  {
    VkCommandPoolCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
    // render resets its command buffer on its own, which Vulkan allows only for pools made with
    // this flag.
    info.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
    info.queueFamilyIndex = d.queue_family;
    if (VkResult e = vkCreateCommandPool(vk, &info, nullptr, &r.command_pool); e != VK_SUCCESS) {
      return std::unexpected(device_error("the command pool", e));
    }
    VkCommandBufferAllocateInfo alloc{};
    alloc.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
    alloc.commandPool = r.command_pool;
    alloc.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    alloc.commandBufferCount = 1;
    if (VkResult e = vkAllocateCommandBuffers(vk, &alloc, &r.commands); e != VK_SUCCESS) {
      return std::unexpected(device_error("the command buffer", e));
    }
    VkFenceCreateInfo fence{};
    fence.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO;
    // Starts signalled because no frame has been submitted: the first begin_frame would otherwise
    // wait forever.
    fence.flags = VK_FENCE_CREATE_SIGNALED_BIT;
    if (VkResult e = vkCreateFence(vk, &fence, nullptr, &r.frame_done); e != VK_SUCCESS) {
      return std::unexpected(device_error("the frame fence", e));
    }
  }

  // A single white pixel, stored as texture 0. It goes through the ordinary request path, so the
  // table is what tells whether it was made.
  std::vector<shapes::TextureRequest> white;
  white.emplace_back(shapes::CreateTexture{{255, 255, 255, 255}, 0, 1, 1, 1});
  apply_texture_requests(r.textures, texture_context(r), std::move(white));
  if (!r.textures.table.contains(0)) {
    return std::unexpected(GpuError{GpuError::Kind::DeviceRefused, "the white texture could not be made"});
  }

  auto uniform = create_mapped_buffer(d, UNIFORM_START, VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT);
  if (!uniform) return std::unexpected(GpuError{GpuError::Kind::DeviceRefused, text(uniform.error())});
  r.uniforms.buffer = *uniform;
  {
    // Room for exactly one set, which is allocated once and later rewritten in place when the
    // buffer changes.
    VkDescriptorPoolSize size{VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC, 1};
    VkDescriptorPoolCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO;
    info.maxSets = 1;
    info.poolSizeCount = 1;
    info.pPoolSizes = &size;
    if (VkResult e = vkCreateDescriptorPool(vk, &info, nullptr, &r.matrix_pool); e != VK_SUCCESS) {
      return std::unexpected(device_error("the matrix pool", e));
    }
    VkDescriptorSetAllocateInfo alloc{};
    alloc.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO;
    alloc.descriptorPool = r.matrix_pool;
    alloc.descriptorSetCount = 1;
    alloc.pSetLayouts = &r.matrix_layout;
    if (VkResult e = vkAllocateDescriptorSets(vk, &alloc, &r.uniforms.bind_group); e != VK_SUCCESS) {
      return std::unexpected(device_error("the matrix bind group", e));
    }
    write_matrix_set(r);
  }
  r.uniforms.stride = matrix_stride(d.uniform_offset_alignment());

  // The usage is stored with each buffer because the later calls that grow it don't pass one.
  r.vertices.usage = VK_BUFFER_USAGE_VERTEX_BUFFER_BIT;
  r.indices.usage = VK_BUFFER_USAGE_INDEX_BUFFER_BIT;
  for (GrowableBuffer* b : {&r.vertices, &r.indices}) {
    auto made = create_mapped_buffer(d, MIN_BUFFER_SIZE, b->usage);
    if (!made) return std::unexpected(GpuError{GpuError::Kind::DeviceRefused, text(made.error())});
    b->buffer = *made;
  }
  AdapterFacts adapter{d.adapter_name, d.max_texture_side()};
  return std::make_unique<Renderer>(std::move(out), std::move(adapter), width, height);
}

// Gives null when the renderer runs on a different kind of backend, so callers must test the
// result.
VulkanBackend* vulkan_backend(Renderer& renderer) { return dynamic_cast<VulkanBackend*>(&renderer.backend()); }

// Looks up a pipeline or builds it on first use. Failures are cached as null handles too: a key
// that failed isn't tried again every frame, and record_passes skips its draws.
VkPipeline pipeline_for(VulkanBackend& r, const PipelineKey& key) {
  if (const auto found = r.pipelines.find(key); found != r.pipelines.end()) return found->second;

  std::array<VkPipelineShaderStageCreateInfo, 2> stages{};
  stages[0].sType = stages[1].sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
  stages[0].stage = VK_SHADER_STAGE_VERTEX_BIT;
  stages[0].module = r.vertex_shader;
  stages[0].pName = "main";
  stages[1].stage = VK_SHADER_STAGE_FRAGMENT_BIT;
  stages[1].module = r.fragment_shader;
  stages[1].pName = "main";

  const VkVertexInputBindingDescription binding{0, sizeof(shapes::ShapeVertex), VK_VERTEX_INPUT_RATE_VERTEX};
  // Three floats at 0, two floats at 12 and four colour bytes at 20 make 24 bytes. This must match
  // both the memory layout of ShapeVertex and the shader's input locations. The colour format maps
  // bytes 0 to 255 onto 0.0 to 1.0.
  const std::array<VkVertexInputAttributeDescription, 3> attributes{{
      {0, 0, VK_FORMAT_R32G32B32_SFLOAT, 0},
      {1, 0, VK_FORMAT_R32G32_SFLOAT, 12},
      {2, 0, VK_FORMAT_R8G8B8A8_UNORM, 20},
  }};
  VkPipelineVertexInputStateCreateInfo vertex{};
  vertex.sType = VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO;
  vertex.vertexBindingDescriptionCount = 1;
  vertex.pVertexBindingDescriptions = &binding;
  vertex.vertexAttributeDescriptionCount = attributes.size();
  vertex.pVertexAttributeDescriptions = attributes.data();

  VkPipelineInputAssemblyStateCreateInfo assembly{};
  assembly.sType = VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO;
  assembly.topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;

  VkPipelineViewportStateCreateInfo viewport{};
  viewport.sType = VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO;
  // Only the counts are given; the rectangles themselves are dynamic state, set while recording.
  viewport.viewportCount = 1;
  viewport.scissorCount = 1;

  VkPipelineRasterizationStateCreateInfo raster{};
  raster.sType = VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO;
  raster.polygonMode = VK_POLYGON_MODE_FILL;
  // Triangles of either winding are drawn. The negative viewport height in record_passes reverses
  // the winding, so turning culling on would have to allow for that.
  raster.cullMode = VK_CULL_MODE_NONE;
  raster.frontFace = VK_FRONT_FACE_COUNTER_CLOCKWISE;
  raster.lineWidth = 1.0f;

  VkPipelineMultisampleStateCreateInfo multisample{};
  multisample.sType = VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO;
  // The cast works because Vulkan's flag for a sample count has the same value as the count: 1 is
  // 1 and 4 is 4.
  multisample.rasterizationSamples = static_cast<VkSampleCountFlagBits>(key.sample_count);

  const VkPipelineColorBlendAttachmentState attachment = blend_state(key.blend);
  VkPipelineColorBlendStateCreateInfo blend{};
  blend.sType = VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO;
  blend.attachmentCount = 1;
  blend.pAttachments = &attachment;

  // Keeps sizes out of the pipeline, so a resize doesn't need new ones. In return, viewport and
  // scissor must be set before a draw.
  const std::array<VkDynamicState, 2> dynamic_states{VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR};
  VkPipelineDynamicStateCreateInfo dynamic{};
  dynamic.sType = VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO;
  dynamic.dynamicStateCount = dynamic_states.size();
  dynamic.pDynamicStates = dynamic_states.data();

  // Stands in for a render pass object under dynamic rendering. The format here and the sample
  // count above must equal those of the attachment being drawn to.
  VkPipelineRenderingCreateInfo rendering{};
  rendering.sType = VK_STRUCTURE_TYPE_PIPELINE_RENDERING_CREATE_INFO;
  rendering.colorAttachmentCount = 1;
  rendering.pColorAttachmentFormats = &key.format;

  VkGraphicsPipelineCreateInfo info{};
  info.sType = VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO;
  info.pNext = &rendering;
  info.stageCount = stages.size();
  info.pStages = stages.data();
  info.pVertexInputState = &vertex;
  info.pInputAssemblyState = &assembly;
  info.pViewportState = &viewport;
  info.pRasterizationState = &raster;
  info.pMultisampleState = &multisample;
  info.pColorBlendState = &blend;
  info.pDynamicState = &dynamic;
  info.layout = r.pipeline_layout;

  VkPipeline pipeline = VK_NULL_HANDLE;
  if (vkCreateGraphicsPipelines(r.device->device, VK_NULL_HANDLE, 1, &info, nullptr, &pipeline) != VK_SUCCESS) {
    pipeline = VK_NULL_HANDLE;
  }
  r.pipelines.emplace(key, pipeline);
  return pipeline;
}

// Only the window's surface is dealt with here, and only on a real change. The multisample and
// capture images are replaced by render when it finds their size differs.
void VulkanBackend::resize(std::uint32_t width, std::uint32_t height) {
  if (surface && (surface->config.width != width || surface->config.height != height)) {
    surface->config.width = width;
    surface->config.height = height;
    configure_surface(*surface, *device);
  }
}

// Hands the planner the backend's own format, sample count and stride, so that the pipeline keys
// and matrix offsets in the plan fit what render will bind.
PlanFrame VulkanBackend::plan_frame(std::uint32_t width, std::uint32_t height) const {
  return PlanFrame{width, height, format, sample_count, uniforms.stride};
}

// The fence is waited on but not reset. render resets it just before submitting, so a frame
// abandoned halfway leaves it signalled and the next wait returns at once.
std::expected<void, DeviceFailure> VulkanBackend::begin_frame() {
  // One frame in flight: the buffers and textures are rewritten only once
  // the GPU has finished with the last frame.
  const VkResult e =
      vkWaitForFences(device->device, 1, &frame_done, VK_TRUE, std::numeric_limits<std::uint64_t>::max());
  if (e != VK_SUCCESS) return std::unexpected(DeviceFailure{DeviceFailure::Kind::Vulkan, vk_text(e)});
  return {};
}

void VulkanBackend::upload_textures(std::vector<shapes::TextureRequest> requests) {
  apply_texture_requests(textures, texture_context(*this), std::move(requests));
}

// Writes into mapped memory that earlier frames may have drawn from, so it belongs after
// begin_frame.
bool VulkanBackend::keep_meshes(const shapes::ShapeList& list) {
  VulkanKeptStorage storage(*this);
  return kept.keep(list, storage);
}

std::expected<CapturedFrame, GpuError> VulkanBackend::read_back() {
  if (!capture) return std::unexpected(GpuError{GpuError::Kind::ReadbackFailed, "nothing was drawn to read"});
  // Reads whatever the last offscreen render left, even if window frames were drawn since. The
  // qualifier is needed because the member function of the same name hides the free one.
  return gpu::read_back(*device, *capture, frame_done);
}

// Prepares every resource first, then acquires the target, records, submits and, for a window,
// presents. Returns that leave before the submission never touch the fence. The parameter
// `capture` hides the member of that name, so the member is reached through `r`.
std::expected<Drawn, GpuError> VulkanBackend::render(const shapes::ShapeList& list, const PlanResult& planned,
                                                     const PlanFrame& frame, bool capture) {
  VulkanBackend& r = *this;
  const DeviceContext& d = *r.device;
  const std::uint32_t width = frame.width, height = frame.height;
  // No swapchain can be made at the window's size: it waits for a resize.
  if (!capture && r.surface && r.surface->past_limits) return Drawn::Nothing;
  // Tested below for having a value, not for the bool inside; a default one counts as success.
  std::expected<bool, DeviceFailure> grown;
  if (shapes::has_references(list) && !planned.kept) {
    // Referenced meshes are written once, straight into the mapped buffers.
    const shapes::ResolvedCounts counts = shapes::resolved_counts(list);
    grown = reserve_growable_buffer(r.vertices, d, counts.vertices * sizeof(shapes::ShapeVertex));
    if (grown) grown = reserve_growable_buffer(r.indices, d, counts.indices * sizeof(std::uint32_t));
    if (grown) {
      // The mapped pointers are taken only after both reservations, because growing a buffer may
      // replace its mapping.
      shapes::gather_list(list, reinterpret_cast<shapes::ShapeVertex*>(r.vertices.buffer.mapped),
                          reinterpret_cast<std::uint32_t*>(r.indices.buffer.mapped));
    }
  } else {
    // Kept meshes are drawn from their blocks: only the list's own are copied.
    grown = write_growable_buffer(r.vertices, d, std::as_bytes(std::span(list.vertices)));
    if (grown) grown = write_growable_buffer(r.indices, d, std::as_bytes(std::span(list.indices)));
  }
  if (!grown) return not_drawn(capture, text(grown.error()));

  // The results aren't needed here: record_passes only looks pipelines up, so they must be in the
  // table before recording starts.
  for (const PipelineKey& key : planned.keys) pipeline_for(r, key);

  const std::vector<std::uint8_t>& matrices = planned.matrix_bytes;
  if (matrices.size() > r.uniforms.buffer.size) {
    // The new buffer is made before the old one is released, so a failure leaves the backend with
    // a usable buffer. Old contents aren't carried over, as the whole matrix block is copied in
    // below.
    auto bigger = create_mapped_buffer(d, grown_size(matrices.size()), VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT);
    if (!bigger) return not_drawn(capture, text(bigger.error()));
    release_mapped_buffer(d, r.uniforms.buffer);
    r.uniforms.buffer = *bigger;
    write_matrix_set(r);
  }
  if (!matrices.empty()) std::memcpy(r.uniforms.buffer.mapped, matrices.data(), matrices.size());

  if (r.sample_count != 1 && (!r.multisample || r.multisample->width != width || r.multisample->height != height)) {
    if (r.multisample) release_device_image(d, r.multisample->image);
    // Emptied before the new image is attempted. If that fails, no released image is left in the
    // member, and the next frame tries again.
    r.multisample.reset();
    r.target_past_limits = !image_fits(d, width, height, r.format, r.sample_count, VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT);
    auto made = create_device_image(d, width, height, r.format, r.sample_count, VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT);
    if (!made) return not_drawn(capture, text(made.error()));
    r.multisample = MultisampleTarget{*made, width, height};
  }

  ScreenTarget screen;
  std::uint32_t image_index = 0;
  // Without a window each frame goes to the capture image, whether or not a capture was asked for.
  const bool offscreen = capture || !r.surface;
  if (offscreen) {
    if (!r.capture || r.capture->width != width || r.capture->height != height || r.capture->format != r.format) {
      if (r.capture) release_capture_target(d, *r.capture);
      // Cleared first for the same reason as the multisample image: a failed creation must not
      // leave a released target behind.
      r.capture.reset();
      auto made = create_capture_target(d, width, height, r.format);
      if (!made) return std::unexpected(GpuError{GpuError::Kind::ReadbackFailed, text(made.error())});
      r.capture = *made;
    }
    screen = {r.capture->texture.image, r.capture->texture.view, width, height};
  } else {
    WindowSurface& s = *r.surface;
    if (s.config.width == 0 || s.config.height == 0) return Drawn::Nothing;
    // Starting from out-of-date sends a surface without a swapchain into the branch that
    // configures it.
    VkResult status = VK_ERROR_OUT_OF_DATE_KHR;
    // Taken out and cleared in one step, so an injected result affects a single frame. A
    // suboptimal one still acquires for real, since drawing goes on and needs an image; other
    // results replace the acquire call.
    const std::optional<VkResult> injected = std::exchange(s.inject_acquire, std::nullopt);
    if (injected && *injected != VK_SUBOPTIMAL_KHR) {
      status = *injected;
    } else if (s.swapchain) {
      status = vkAcquireNextImageKHR(d.device, s.swapchain, std::numeric_limits<std::uint64_t>::max(), s.acquired,
                                     VK_NULL_HANDLE, &image_index);
      // A suboptimal report still hands over an image to draw into.
      if (injected && status == VK_SUCCESS) status = VK_SUBOPTIMAL_KHR;
    }
    switch (status) {
      case VK_SUCCESS: s.suboptimal_seen = false; break;
      case VK_SUBOPTIMAL_KHR:
        // The first suboptimal report asks for a new configuration after presenting. While
        // suboptimal_seen is set further reports ask for none, so a surface that stays suboptimal
        // isn't rebuilt each frame; a clean acquire arms it again.
        s.reconfigure_after_present = !s.suboptimal_seen;
        s.suboptimal_seen = true;
        break;
      case VK_ERROR_OUT_OF_DATE_KHR:
      case VK_ERROR_SURFACE_LOST_KHR:
        // The flag is set before configure_surface is called with the surface, and this frame is
        // given up.
        if (status == VK_ERROR_SURFACE_LOST_KHR) s.surface_lost = true;
        configure_surface(s, d);
        return Drawn::Nothing;
      default: return Drawn::Nothing;
    }
    if (image_index >= s.images.size()) return Drawn::Nothing;
    screen = {s.images[image_index], s.views[image_index], s.extent.width, s.extent.height};
  }

  VkCommandBuffer cb = r.commands;
  // Allowed only because begin_frame has waited for the previous submission of this same buffer.
  vkResetCommandBuffer(cb, 0);
  VkCommandBufferBeginInfo begin{};
  begin.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
  begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
  vkBeginCommandBuffer(cb, &begin);
  record_passes(r, list, planned, screen, cb);
  if (offscreen) {
    // Copied within the same submission, so once the frame fence signals the copy has finished
    // too.
    record_capture_copy(cb, *r.capture);
  } else {
    image_barrier(cb, screen.image, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR);
  }
  vkEndCommandBuffer(cb);

  VkSubmitInfo submit{};
  submit.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
  submit.commandBufferCount = 1;
  submit.pCommandBuffers = &cb;
  // Only colour output waits for the acquired image; vertex work may start earlier.
  const VkPipelineStageFlags wait_stage = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
  if (!offscreen) {
    submit.waitSemaphoreCount = 1;
    submit.pWaitSemaphores = &r.surface->acquired;
    submit.pWaitDstStageMask = &wait_stage;
    submit.signalSemaphoreCount = 1;
    // One semaphore per swapchain image, not per frame: the fence doesn't tell when presentation
    // has finished waiting on it.
    submit.pSignalSemaphores = &r.surface->presented[image_index];
  }
  // Placed after the last early return. A reset fence without a submission would make the next
  // begin_frame wait forever.
  vkResetFences(d.device, 1, &r.frame_done);
  if (VkResult e = vkQueueSubmit(d.queue, 1, &submit, r.frame_done); e != VK_SUCCESS) {
    // Nothing was submitted: put the fence back so the next frame can start.
    vkDestroyFence(d.device, r.frame_done, nullptr);
    VkFenceCreateInfo fence{};
    fence.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO;
    fence.flags = VK_FENCE_CREATE_SIGNALED_BIT;
    vkCreateFence(d.device, &fence, nullptr, &r.frame_done);
    return not_drawn(capture, vk_text(e));
  }

  if (offscreen) return Drawn::Readable;
  WindowSurface& s = *r.surface;
  VkPresentInfoKHR present{};
  present.sType = VK_STRUCTURE_TYPE_PRESENT_INFO_KHR;
  present.waitSemaphoreCount = 1;
  present.pWaitSemaphores = &s.presented[image_index];
  present.swapchainCount = 1;
  present.pSwapchains = &s.swapchain;
  present.pImageIndices = &image_index;
  const VkResult shown = vkQueuePresentKHR(d.queue, &present);
  // A suboptimal present still shows the image, so it counts.
  if (shown == VK_SUCCESS || shown == VK_SUBOPTIMAL_KHR) ++s.frames_shown;
  if (shown == VK_ERROR_OUT_OF_DATE_KHR) s.reconfigure_after_present = true;
  if (shown == VK_ERROR_SURFACE_LOST_KHR) {
    s.surface_lost = true;
    s.reconfigure_after_present = true;
  }
  // Reconfiguring waits until the acquired image has been handed back by the present. The request
  // is cleared first, so it is acted on once.
  if (s.reconfigure_after_present) {
    s.reconfigure_after_present = false;
    configure_surface(s, d);
  }
  // Also the result of a window frame that was shown: it means there is nothing to read back, not
  // that drawing failed.
  return Drawn::Nothing;
}

}  // namespace dm::gpu
