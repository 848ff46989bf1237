/*
 * Creates, grows and releases Vulkan buffers and images, each paired with its own memory
 * allocation. The handle structs have no destructors, so their holder must call the matching
 * release function once the GPU has finished with them. Creation fills a struct step by step and,
 * on a failure, passes the half-made struct to that same release function, which skips null
 * handles. Frame data goes through write_growable_buffer, which reserves room, replacing the
 * buffer if needed, and then copies into the mapped memory.
 */
#include "gpu/buffers.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include "gpu/vk_text.hpp"

namespace dm::gpu {
namespace {

// Memory of the given type for `needs`; on failure `memory` stays null.
VkResult allocate_memory(const DeviceContext& device, const VkMemoryRequirements& needs, std::uint32_t type,
                         VkDeviceMemory& memory) {
  memory = VK_NULL_HANDLE;
  // More than the type's whole heap can never be had, and asking is not allowed.
  if (needs.size > device.memory.memoryHeaps[device.memory.memoryTypes[type].heapIndex].size) {
    return VK_ERROR_OUT_OF_DEVICE_MEMORY;
  }
  VkMemoryAllocateInfo alloc{};
  alloc.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
  alloc.allocationSize = needs.size;
  alloc.memoryTypeIndex = type;
  const VkResult r = vkAllocateMemory(device.device, &alloc, nullptr, &memory);
  // The release functions free any handle that is not null, so a failed allocation must not leave
  // a stray value behind.
  if (r != VK_SUCCESS) memory = VK_NULL_HANDLE;
  return r;
}

}  // namespace

std::uint64_t grown_size(std::uint64_t count) {
  // A count of 0 also lands here, so a buffer is never created with size zero, which Vulkan
  // forbids. 65,536 stays as it is, while 65,537 goes on to become 131,072.
  if (count <= MIN_BUFFER_SIZE) return MIN_BUFFER_SIZE;
  return std::bit_ceil(count);
}

std::expected<MappedBuffer, DeviceFailure> create_mapped_buffer(const DeviceContext& device, std::uint64_t size,
                                                                VkBufferUsageFlags usage) {
  MappedBuffer out;
  out.size = size;
  VkBufferCreateInfo info{};
  info.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
  info.size = size;
  info.usage = usage;
  info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
  if (VkResult r = vkCreateBuffer(device.device, &info, nullptr, &out.buffer); r != VK_SUCCESS) {
    return std::unexpected(DeviceFailure{DeviceFailure::Kind::Vulkan, vk_text(r)});
  }
  VkMemoryRequirements needs;
  vkGetBufferMemoryRequirements(device.device, out.buffer, &needs);
  // Coherent memory lets the CPU write through the mapping without flushing; with any other type,
  // each write would need an explicit flush before the GPU could see it.
  auto type = device.memory_type(needs.memoryTypeBits,
                                 VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
  if (!type) {
    release_mapped_buffer(device, out);
    return std::unexpected(type.error());
  }
  // The allocation takes needs.size, which may be larger than the size asked for; out.size keeps
  // the requested figure. From here each step runs only if the one before it succeeded, so one
  // check handles them all.
  VkResult r = allocate_memory(device, needs, *type, out.memory);
  if (r == VK_SUCCESS) r = vkBindBufferMemory(device.device, out.buffer, out.memory, 0);
  void* mapped = nullptr;
  if (r == VK_SUCCESS) r = vkMapMemory(device.device, out.memory, 0, VK_WHOLE_SIZE, 0, &mapped);
  if (r != VK_SUCCESS) {
    release_mapped_buffer(device, out);
    return std::unexpected(DeviceFailure{DeviceFailure::Kind::Vulkan, vk_text(r)});
  }
  // Set only after every step has succeeded, so the release on the failure path does not try to
  // unmap memory that was never mapped.
  out.mapped = static_cast<std::byte*>(mapped);
  return out;
}

// The buffer goes before the memory it is bound to. Resetting the struct makes a second release
// harmless and sets the size back to 0.
void release_mapped_buffer(const DeviceContext& device, MappedBuffer& buffer) {
  if (buffer.mapped) vkUnmapMemory(device.device, buffer.memory);
  if (buffer.buffer) vkDestroyBuffer(device.device, buffer.buffer, nullptr);
  if (buffer.memory) vkFreeMemory(device.device, buffer.memory, nullptr);
  buffer = MappedBuffer{};
}

std::expected<bool, DeviceFailure> reserve_growable_buffer(GrowableBuffer& buffer, const DeviceContext& device,
                                                           std::uint64_t size) {
  // The handle is tested too because a new GrowableBuffer has size 0: reserving 0 bytes would
  // otherwise pass as fitting and leave no buffer at all.
  if (size <= buffer.buffer.size && buffer.buffer.buffer) return false;
  // The replacement is made before the old buffer is released, so a failure leaves the old one
  // usable. Its contents are not carried over, and both exist for a moment.
  auto fresh = create_mapped_buffer(device, grown_size(size), buffer.usage);
  if (!fresh) return std::unexpected(fresh.error());
  release_mapped_buffer(device, buffer.buffer);
  buffer.buffer = *fresh;
  return true;
}

std::expected<bool, DeviceFailure> write_growable_buffer(GrowableBuffer& buffer, const DeviceContext& device,
                                                         std::span<const std::byte> bytes) {
  auto replaced = reserve_growable_buffer(buffer, device, bytes.size());
  if (!replaced) return replaced;
  // An empty span may have a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (!bytes.empty()) std::memcpy(buffer.buffer.mapped, bytes.data(), bytes.size());
  return replaced;
}

}  // namespace dm::gpu

namespace dm::gpu {

bool image_fits(const DeviceContext& device, std::uint32_t width, std::uint32_t height, VkFormat format,
                std::uint32_t samples, VkImageUsageFlags usage) {
  VkImageFormatProperties limits{};
  if (vkGetPhysicalDeviceImageFormatProperties(device.adapter, format, VK_IMAGE_TYPE_2D, VK_IMAGE_TILING_OPTIMAL,
                                               usage, 0, &limits) != VK_SUCCESS) {
    // The query also fails when the format cannot be used with this usage and tiling at all, so
    // that case counts as not fitting.
    return false;
  }
  const std::uint32_t side = device.max_texture_side();
  if (width > std::min(limits.maxExtent.width, side) || height > std::min(limits.maxExtent.height, side)) return false;
  // Vulkan's sample flags equal the counts they stand for, so a plain count such as 4 can be
  // tested against the mask, and cast to the flag when the image is created.
  if ((limits.sampleCounts & samples) == 0) return false;
  // Every image made here holds four bytes a texel (8-bit RGBA or BGRA).
  const std::uint64_t bytes = std::uint64_t{width} * height * 4 * samples;
  // The product is taken in 64 bits because 32768 x 32768 at one sample is already 4,294,967,296
  // bytes, one more than 32 bits can hold.
  if (bytes > limits.maxResourceSize) return false;
  std::uint64_t largest_heap = 0;
  for (std::uint32_t i = 0; i < device.memory.memoryHeapCount; ++i) {
    largest_heap = std::max(largest_heap, device.memory.memoryHeaps[i].size);
  }
  // This is an estimate from the texel count; allocate_memory checks the driver's real requirement
  // against the heap of the type chosen.
  return bytes <= largest_heap;
}

std::expected<DeviceImage, DeviceFailure> create_device_image(const DeviceContext& device, std::uint32_t width,
                                                              std::uint32_t height, VkFormat format,
                                                              std::uint32_t samples, VkImageUsageFlags usage) {
  if (!image_fits(device, width, height, format, samples, usage)) {
    return std::unexpected(DeviceFailure{DeviceFailure::Kind::Vulkan, vk_text(VK_ERROR_OUT_OF_DEVICE_MEMORY)});
  }
  DeviceImage out;
  VkImageCreateInfo info{};
  info.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO;
  info.imageType = VK_IMAGE_TYPE_2D;
  info.format = format;
  info.extent = {width, height, 1};
  info.mipLevels = 1;
  info.arrayLayers = 1;
  info.samples = static_cast<VkSampleCountFlagBits>(samples);
  info.tiling = VK_IMAGE_TILING_OPTIMAL;
  info.usage = usage;
  info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
  // The image starts with no defined contents, so it needs a layout change, as by image_barrier,
  // before its first use.
  info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
  if (VkResult r = vkCreateImage(device.device, &info, nullptr, &out.image); r != VK_SUCCESS) {
    return std::unexpected(DeviceFailure{DeviceFailure::Kind::Vulkan, vk_text(r)});
  }
  VkMemoryRequirements needs;
  vkGetImageMemoryRequirements(device.device, out.image, &needs);
  auto type = device.memory_type(needs.memoryTypeBits, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
  // Device-local memory is preferred, not required: asking again with no property flags accepts
  // any type the image allows.
  if (!type) type = device.memory_type(needs.memoryTypeBits, 0);
  if (!type) {
    release_device_image(device, out);
    return std::unexpected(type.error());
  }
  VkResult r = allocate_memory(device, needs, *type, out.memory);
  if (r == VK_SUCCESS) r = vkBindImageMemory(device.device, out.image, out.memory, 0);
  if (r == VK_SUCCESS) {
    // A view may only be made once the image has memory bound, so this comes last.
    VkImageViewCreateInfo view{};
    view.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
    view.image = out.image;
    view.viewType = VK_IMAGE_VIEW_TYPE_2D;
    view.format = format;
    view.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    r = vkCreateImageView(device.device, &view, nullptr, &out.view);
  }
  if (r != VK_SUCCESS) {
    release_device_image(device, out);
    return std::unexpected(DeviceFailure{DeviceFailure::Kind::Vulkan, vk_text(r)});
  }
  return out;
}

// Taken down in reverse order of creation: the view refers to the image, and the image to its
// memory.
void release_device_image(const DeviceContext& device, DeviceImage& image) {
  if (image.view) vkDestroyImageView(device.device, image.view, nullptr);
  if (image.image) vkDestroyImage(device.device, image.image, nullptr);
  if (image.memory) vkFreeMemory(device.device, image.memory, nullptr);
  image = DeviceImage{};
}

// The masks are fixed and broad, so callers give only the two layouts, at the price of waiting for
// more than a given use may need. Passing VK_IMAGE_LAYOUT_UNDEFINED as `from` allows the old
// contents to be discarded.
void image_barrier(VkCommandBuffer commands, VkImage image, VkImageLayout from, VkImageLayout to) {
  VkImageMemoryBarrier barrier{};
  barrier.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
  // Only writes are listed, since earlier reads need no more than the stage wait.
  barrier.srcAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT | VK_ACCESS_TRANSFER_WRITE_BIT;
  barrier.dstAccessMask = VK_ACCESS_COLOR_ATTACHMENT_READ_BIT | VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT |
                          VK_ACCESS_SHADER_READ_BIT | VK_ACCESS_TRANSFER_READ_BIT | VK_ACCESS_TRANSFER_WRITE_BIT;
  barrier.oldLayout = from;
  barrier.newLayout = to;
  // Both families are ignored because the image stays with the same queue family.
  barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
  barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
  barrier.image = image;
  barrier.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
  const VkPipelineStageFlags stages = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT |
                                      VK_PIPELINE_STAGE_TRANSFER_BIT | VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT;
  vkCmdPipelineBarrier(commands, stages | VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, stages, 0, 0, nullptr, 0, nullptr, 1,
                       &barrier);
}

}  // namespace dm::gpu
