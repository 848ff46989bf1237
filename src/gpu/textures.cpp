/*
 * Makes, fills, replaces and frees the Vulkan images behind texture ids. A batch of requests
 * passes through the shared checks into a device object, which records every upload into one
 * command buffer and updates the id table as it goes. Finishing the batch submits that buffer,
 * waits for the queue and only then releases the images that were replaced or freed. Each texture
 * also owns a descriptor set, taken from a growing list of pools in the store and returned to its
 * pool on release.
 */
#include "gpu/textures.hpp"

#include <cstdio>
#include <cstring>
#include <span>

#include <fmt/format.h>

#include "gpu/buffers.hpp"
#include "gpu/texture_requests.hpp"
#include "gpu/vk_text.hpp"

namespace dm::gpu {
namespace {

// A set holds one image and one sampler, so a pool with this many of each runs out of both just as
// it runs out of sets.
constexpr std::uint32_t SETS_PER_POOL = 256;

[[nodiscard]] std::expected<VkDescriptorPool, DeviceFailure> new_pool(const DeviceContext& device) {
  const std::array<VkDescriptorPoolSize, 2> sizes{{{VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE, SETS_PER_POOL},
                                                   {VK_DESCRIPTOR_TYPE_SAMPLER, SETS_PER_POOL}}};
  VkDescriptorPoolCreateInfo info{};
  info.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO;
  // Without this flag single sets could not be given back, which release_gpu_texture does for each
  // texture.
  info.flags = VK_DESCRIPTOR_POOL_CREATE_FREE_DESCRIPTOR_SET_BIT;
  info.maxSets = SETS_PER_POOL;
  info.poolSizeCount = sizes.size();
  info.pPoolSizes = sizes.data();
  VkDescriptorPool pool = VK_NULL_HANDLE;
  if (VkResult r = vkCreateDescriptorPool(device.device, &info, nullptr, &pool); r != VK_SUCCESS) {
    return std::unexpected(DeviceFailure{DeviceFailure::Kind::Vulkan, vk_text(r)});
  }
  return pool;
}

// A set from the newest pool, starting another pool when it is full.
[[nodiscard]] std::expected<std::pair<VkDescriptorSet, VkDescriptorPool>, DeviceFailure> allocate_set(
    TextureStore& store, const TextureContext& context) {
  // The first round may find no pool or a full one and adds a fresh pool; the second allocates
  // from that. Texture 257, with no frees before it, takes this path: the first pool has given out
  // its 256 sets.
  for (int round = 0; round < 2; ++round) {
    if (!store.pools.empty()) {
      VkDescriptorSetAllocateInfo info{};
      info.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO;
      info.descriptorPool = store.pools.back();
      info.descriptorSetCount = 1;
      info.pSetLayouts = &context.texture_layout;
      VkDescriptorSet set = VK_NULL_HANDLE;
      const VkResult r = vkAllocateDescriptorSets(context.device.device, &info, &set);
      if (r == VK_SUCCESS) return std::pair{set, store.pools.back()};
      // Only a full or fragmented pool is cured by starting another, so other errors, such as lost
      // device memory, end the attempt here.
      if (r != VK_ERROR_OUT_OF_POOL_MEMORY && r != VK_ERROR_FRAGMENTED_POOL)
        return std::unexpected(DeviceFailure{DeviceFailure::Kind::Vulkan, vk_text(r)});
    }
    auto pool = new_pool(context.device);
    if (!pool) return std::unexpected(pool.error());
    store.pools.push_back(*pool);
  }
  return std::unexpected(DeviceFailure{DeviceFailure::Kind::NoDescriptorSet, {}});
}

// One command buffer for a whole batch of requests, submitted once.
class Uploads {
 public:
  // Keeps a reference, so the context must outlive this object.
  explicit Uploads(const TextureContext& context) : context_(context) {}
  Uploads(const Uploads&) = delete;
  Uploads& operator=(const Uploads&) = delete;
  // Nothing is submitted here. The copies read from the staging buffers, so finish must have
  // waited for the queue before this runs.
  ~Uploads() {
    for (auto& b : staging_) release_mapped_buffer(context_.device, b);
    if (commands_) vkFreeCommandBuffers(context_.device.device, context_.command_pool, 1, &commands_);
  }

  // The open command buffer, begun on first use; null when it cannot be made.
  VkCommandBuffer commands() {
    // A failed allocation is remembered, so the remaining requests of the batch fail at once
    // instead of trying again.
    if (commands_ || failed_) return commands_;
    VkCommandBufferAllocateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
    info.commandPool = context_.command_pool;
    info.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    info.commandBufferCount = 1;
    if (vkAllocateCommandBuffers(context_.device.device, &info, &commands_) != VK_SUCCESS) {
      commands_ = VK_NULL_HANDLE;
      failed_ = true;
      return commands_;
    }
    VkCommandBufferBeginInfo begin{};
    begin.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
    // The buffer is recorded once, submitted once and then freed.
    begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
    vkBeginCommandBuffer(commands_, &begin);
    return commands_;
  }

  // Records the copy of `pixels` over the whole image, which is in `layout`
  // (undefined for a new one) and is left in its own layout.
  bool write(const GpuTexture& texture, const std::vector<std::uint8_t>& pixels, VkImageLayout layout) {
    // A wrong byte count makes the fill fail before any command is recorded, so the image keeps
    // its contents and layout.
    return upload(texture, layout, [&](std::span<std::uint8_t> staging) {
      if (pixels.size() != staging.size()) return false;
      std::memcpy(staging.data(), pixels.data(), pixels.size());
      return true;
    });
  }

  // Records the upload of a new image's coverage, expanded to RGBA8 straight
  // into the staging memory.
  bool write_coverage(const GpuTexture& texture, const shapes::CoverageTexels& texels) {
    // The undefined starting layout discards whatever the image held, so this suits new images
    // only.
    return upload(texture, VK_IMAGE_LAYOUT_UNDEFINED, [&](std::span<std::uint8_t> staging) {
      return shapes::expand_coverage(texels, texture.width, texture.height, staging);
    });
  }

  // Fills a new image with zero bytes.
  bool zero(const GpuTexture& texture) {
    VkCommandBuffer cb = commands();
    if (!cb) return false;
    // Clearing needs the image in a transfer layout, and the image must have been created with
    // transfer-destination use.
    image_barrier(cb, texture.texture, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL);
    const VkClearColorValue zero{};
    const VkImageSubresourceRange range{VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    vkCmdClearColorImage(cb, texture.texture, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, &zero, 1, &range);
    image_barrier(cb, texture.texture, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, texture.layout());
    return true;
  }

  // Textures replaced or freed are released once the uploads are done, since
  // earlier uploads of this batch may still name them.
  void retire(GpuTexture texture) { retired_.push_back(texture); }

  // Must be called once, after the last request of the batch. Submission comes first, then the
  // wait, then the release of retired textures, because recorded commands may still name them.
  void finish(TextureStore& store) {
    // Null when the batch recorded no upload, for example when it held only frees; there is then
    // nothing to submit.
    if (commands_) {
      vkEndCommandBuffer(commands_);
      VkSubmitInfo submit{};
      submit.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
      submit.commandBufferCount = 1;
      submit.pCommandBuffers = &commands_;
      VkResult r = vkQueueSubmit(context_.device.queue, 1, &submit, VK_NULL_HANDLE);
      // Waiting for the whole queue takes the place of a fence: once it returns, the copies have
      // run and the staging memory is no longer read.
      if (r == VK_SUCCESS) r = vkQueueWaitIdle(context_.device.queue);
      if (r != VK_SUCCESS) std::fputs(fmt::format("gpu: texture uploads failed: {}\n", vk_text(r)).c_str(), stderr);
    }
    for (auto& t : retired_) release_gpu_texture(store, context_.device, t);
    retired_.clear();
  }

 private:
  // A staging buffer of the whole image filled by `fill`, copied over the
  // image, which goes from `layout` to its own.
  template <class Fill>
  bool upload(const GpuTexture& texture, VkImageLayout layout, Fill fill) {
    // Every step that can fail comes before the first recorded command. A false result therefore
    // means the command buffer does not mention the image, and the caller may destroy it
    // immediately.
    VkCommandBuffer cb = commands();
    if (!cb) return false;
    // Four bytes a texel, counted in 64 bits: a 512 x 512 image takes 1,048,576 bytes.
    const std::uint64_t size = std::uint64_t{texture.width} * texture.height * 4;
    auto staging = create_mapped_buffer(context_.device, size, VK_BUFFER_USAGE_TRANSFER_SRC_BIT);
    if (!staging) return false;
    // Stored before the fill, so the destructor frees the buffer even when the fill fails.
    staging_.push_back(*staging);
    const std::span bytes(reinterpret_cast<std::uint8_t*>(staging->mapped), static_cast<std::size_t>(size));
    if (!fill(bytes)) return false;
    // The old contents may be thrown away by this change, as the copy below covers the whole
    // image.
    image_barrier(cb, texture.texture, layout, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL);
    VkBufferImageCopy region{};
    // Counted in texels, not bytes: the rows lie in the buffer without padding.
    region.bufferRowLength = texture.width;
    region.bufferImageHeight = texture.height;
    region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    region.imageExtent = {texture.width, texture.height, 1};
    vkCmdCopyBufferToImage(cb, staging->buffer, texture.texture, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);
    // Ends in the layout that the texture's descriptor set names, ready for sampling.
    image_barrier(cb, texture.texture, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, texture.layout());
    return true;
  }

  const TextureContext& context_;
  VkCommandBuffer commands_ = VK_NULL_HANDLE;
  // Set when the command buffer could not be allocated; it stays set for the whole batch.
  bool failed_ = false;
  // Kept until destruction, since the copies run only at submission.
  std::vector<MappedBuffer> staging_;
  // Already out of the table, but their images live until finish.
  std::vector<GpuTexture> retired_;
};

// The Vulkan device work of the requests, all uploads in one submission.
class VulkanTextures final : public TextureDevice {
 public:
  VulkanTextures(TextureStore& store, const TextureContext& context) : store_(store), context_(context), uploads_(context) {}

  // Makes the image, records its contents and enters it in the table. The contents come from the
  // pixels if there are some, else from the coverage boxes, else they are zeros. A failure at
  // either step leaves an older texture under the same id untouched.
  [[nodiscard]] std::expected<TextureFacts, DeviceFailure> create_texture(
      const shapes::CreateTexture& request) override {
    auto texture = create_gpu_texture(store_, context_, request.width, request.height, VK_FORMAT_R8G8B8A8_UNORM,
                                      VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT,
                                      request.sampler == 1 ? 1 : 0);
    if (!texture) return std::unexpected(texture.error());
    bool written = false;
    if (!request.pixels.empty()) {
      written = uploads_.write(*texture, request.pixels, VK_IMAGE_LAYOUT_UNDEFINED);
    } else if (!request.coverage.boxes.empty()) {
      written = uploads_.write_coverage(*texture, request.coverage);
    } else {
      written = uploads_.zero(*texture);
    }
    if (!written) {
      // Released directly rather than retired, because a failed upload has recorded nothing that
      // names this image.
      release_gpu_texture(store_, context_.device, *texture);
      return std::unexpected(DeviceFailure{DeviceFailure::Kind::NoPixelRoom, {}});
    }
    return insert(request.id, *texture);
  }

  // Targets use the store's format, not the fixed RGBA8 of ordinary textures, and start out
  // cleared to zero.
  [[nodiscard]] std::expected<TextureFacts, DeviceFailure> create_target(const shapes::CreateTarget& request) override {
    auto texture = create_gpu_texture(
        store_, context_, request.size, request.size, store_.format,
        VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT, 0);
    if (!texture) return std::unexpected(texture.error());
    // Must be set before the clear: it makes layout() answer the general layout, where the clear
    // then leaves the image and which the descriptor set already names.
    texture->is_target = true;
    if (!uploads_.zero(*texture)) {
      release_gpu_texture(store_, context_.device, *texture);
      return std::unexpected(DeviceFailure{DeviceFailure::Kind::NoCommandBuffer, {}});
    }
    return insert(request.id, *texture);
  }

  // The image has been in use, so the copy starts from its current layout rather than an undefined
  // one.
  bool update_texture(const shapes::UpdateTexture& request) override {
    const auto found = store_.table.find(request.id);
    return found != store_.table.end() && uploads_.write(found->second, request.pixels, found->second.layout());
  }

  void free_texture(shapes::TextureId id) override {
    if (const auto found = store_.table.find(id); found != store_.table.end()) {
      // The id is free for reuse at once, while the image itself waits for finish.
      uploads_.retire(found->second);
      store_.table.erase(found);
    }
  }

  void finish() { uploads_.finish(store_); }

 private:
  // Puts the texture under the id. One already there is retired, not released, as earlier uploads
  // of the batch may write to it. The returned facts go into the table that the request checks and
  // the pass plan read.
  TextureFacts insert(shapes::TextureId id, const GpuTexture& texture) {
    if (auto old = store_.table.find(id); old != store_.table.end()) {
      uploads_.retire(old->second);
      old->second = texture;
    } else {
      store_.table.emplace(id, texture);
    }
    return TextureFacts{texture.width, texture.height, texture.is_target};
  }

  TextureStore& store_;
  const TextureContext& context_;
  Uploads uploads_;
};

}  // namespace

// Builds the image, then takes a descriptor set and points it at the image's view and one of the
// two samplers. The caller owns the result and hands it to release_gpu_texture.
std::expected<GpuTexture, DeviceFailure> create_gpu_texture(TextureStore& store, const TextureContext& context,
                                                            std::uint32_t width, std::uint32_t height, VkFormat format,
                                                            VkImageUsageFlags use, std::uint8_t sampler) {
  auto image = create_device_image(context.device, width, height, format, 1, use);
  if (!image) return std::unexpected(image.error());
  GpuTexture out;
  out.texture = image->image;
  out.memory = image->memory;
  out.view = image->view;
  out.width = width;
  out.height = height;
  // Worked out from the use flags so that layout() gives the right answer for the descriptor
  // written below.
  out.is_target = (use & VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT) != 0;
  auto set = allocate_set(store, context);
  if (!set) {
    // The image is not yet in any table, so it has to be given back here or it would leak.
    release_device_image(context.device, *image);
    return std::unexpected(set.error());
  }
  out.bind_group = set->first;
  out.pool = set->second;
  // Names the layout the image will have when it is sampled; at this point it is still undefined.
  const VkDescriptorImageInfo image_info{VK_NULL_HANDLE, out.view, out.layout()};
  // Any value other than 1 picks the linear sampler, which keeps the index inside the two entries.
  const VkDescriptorImageInfo sampler_info{store.samplers[sampler == 1 ? 1 : 0], VK_NULL_HANDLE,
                                           VK_IMAGE_LAYOUT_UNDEFINED};
  std::array<VkWriteDescriptorSet, 2> writes{};
  for (auto& w : writes) {
    w.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
    w.dstSet = out.bind_group;
    w.descriptorCount = 1;
  }
  // Bindings 0 for the image and 1 for the sampler must agree with the context's texture layout.
  writes[0].dstBinding = 0;
  writes[0].descriptorType = VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE;
  writes[0].pImageInfo = &image_info;
  writes[1].dstBinding = 1;
  writes[1].descriptorType = VK_DESCRIPTOR_TYPE_SAMPLER;
  writes[1].pImageInfo = &sampler_info;
  vkUpdateDescriptorSets(context.device.device, writes.size(), writes.data(), 0, nullptr);
  // The mark is left to the caller: create_target sets it again on its own result.
  out.is_target = false;
  return out;
}

void release_gpu_texture(TextureStore&, const DeviceContext& device, GpuTexture& texture) {
  if (texture.bind_group) vkFreeDescriptorSets(device.device, texture.pool, 1, &texture.bind_group);
  DeviceImage image{texture.texture, texture.memory, texture.view};
  release_device_image(device, image);
  // Clears the handles, so the caller's copy no longer names destroyed objects.
  texture = GpuTexture{};
}

void release_texture_store(TextureStore& store, const DeviceContext& device) {
  // Textures go before the pools, because releasing one frees its set into the pool it came from.
  // The samplers are not touched here.
  for (auto& [id, texture] : store.table) release_gpu_texture(store, device, texture);
  store.table.clear();
  store.facts.clear();
  for (VkDescriptorPool pool : store.pools) vkDestroyDescriptorPool(device.device, pool, nullptr);
  store.pools.clear();
}

// The requests run in order against a device object that lives for this batch alone.
void apply_texture_requests(TextureStore& store, const TextureContext& context,
                            std::vector<shapes::TextureRequest> requests) {
  if (requests.empty()) return;
  VulkanTextures device(store, context);
  carry_out_texture_requests(std::move(requests), store.max_side, store.facts, device);
  // Has to come before the device object goes out of scope, as its destructor frees the recorded
  // commands without submitting them.
  device.finish();
}

}  // namespace dm::gpu
