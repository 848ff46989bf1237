/*
 * Renders for capture go to an off-screen colour texture whose pixels are then copied to a
 * host-readable buffer and turned into tightly packed RGBA8. create_capture_target makes both
 * resources, record_capture_copy adds the copy to the frame's command buffer, and read_back waits
 * for that submission before touching the bytes. The buffer's rows are wider than the image's, so
 * padded_row has to be the same value in the allocation, the copy and the unpacking. Between
 * read-backs the buffer memory stays unmapped, and read_back maps it afresh each time.
 */
#include "gpu/capture.hpp"

#include <cstring>
#include <limits>

#include "gpu/vk_text.hpp"

namespace dm::gpu {

// A width divisible by 64 is already a multiple of 256 bytes and gets no padding: 64 gives 256.
// Otherwise the byte count is rounded down and one block is added: 100 pixels are 400 bytes, 400 /
// 256 * 256 is 256, and the result is 512.
std::uint32_t padded_row(std::uint32_t width) {
  const std::uint32_t bytes = width * 4;
  if (width % 64 == 0) return bytes;
  return bytes / 256 * 256 + 256;
}

std::expected<CaptureTarget, DeviceFailure> create_capture_target(const DeviceContext& device, std::uint32_t width,
                                                                  std::uint32_t height, VkFormat format) {
  CaptureTarget out;
  out.width = width;
  out.height = height;
  out.format = format;
  out.padded_row = padded_row(width);
  auto texture = create_device_image(device, width, height, format, 1,
                                     VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT);
  if (!texture) return std::unexpected(texture.error());
  out.texture = *texture;
  // Widened to 64 bits before multiplying, so a large frame's size does not wrap at 32 bits.
  auto buffer = create_mapped_buffer(device, std::uint64_t{out.padded_row} * height, VK_BUFFER_USAGE_TRANSFER_DST_BIT);
  if (!buffer) {
    // The texture already exists at this point and the caller gets no target to release, so it has
    // to go here.
    release_device_image(device, out.texture);
    return std::unexpected(buffer.error());
  }
  out.buffer = *buffer;
  // Mapped only while a read-back reads it.
  vkUnmapMemory(device.device, out.buffer.memory);
  out.buffer.mapped = nullptr;
  return out;
}

void release_capture_target(const DeviceContext& device, CaptureTarget& target) {
  release_device_image(device, target.texture);
  release_mapped_buffer(device, target.buffer);
  target = CaptureTarget{};
}

// Must be recorded outside a rendering scope. It leaves the texture in the transfer-source layout,
// so a later pass has to move it back or discard its contents.
void record_capture_copy(VkCommandBuffer commands, const CaptureTarget& target) {
  VkImageMemoryBarrier to_source{};
  to_source.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
  to_source.srcAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
  to_source.dstAccessMask = VK_ACCESS_TRANSFER_READ_BIT;
  to_source.oldLayout = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
  to_source.newLayout = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;
  to_source.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
  to_source.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
  to_source.image = target.texture.image;
  to_source.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
  vkCmdPipelineBarrier(commands, VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 0,
                       nullptr, 0, nullptr, 1, &to_source);
  VkBufferImageCopy region{};
  region.bufferOffset = 0;
  // A 100-pixel row padded to 512 bytes is 128 texels long. Dividing by 4 holds for formats of
  // four bytes a texel.
  region.bufferRowLength = target.padded_row / 4;  // counted in texels
  region.bufferImageHeight = target.height;
  region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
  region.imageExtent = {target.width, target.height, 1};
  vkCmdCopyImageToBuffer(commands, target.texture.image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, target.buffer.buffer, 1,
                         &region);
  // Makes the copied bytes available to the CPU. The fence wait alone does not make device writes
  // visible to host reads.
  VkBufferMemoryBarrier to_host{};
  to_host.sType = VK_STRUCTURE_TYPE_BUFFER_MEMORY_BARRIER;
  to_host.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
  to_host.dstAccessMask = VK_ACCESS_HOST_READ_BIT;
  to_host.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
  to_host.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
  to_host.buffer = target.buffer.buffer;
  to_host.size = VK_WHOLE_SIZE;
  vkCmdPipelineBarrier(commands, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_HOST_BIT, 0, 0, nullptr, 1, &to_host,
                       0, nullptr);
}

// Copies the first width * 4 bytes of each padded row. If the mapping ends before a row does,
// copying stops there and the result holds fewer than height rows.
std::vector<std::uint8_t> unpad_rows(std::span<const std::uint8_t> mapped, std::uint32_t width, std::uint32_t height,
                                     std::uint32_t padded_row) {
  std::vector<std::uint8_t> out;
  const std::size_t row = std::size_t{width} * 4;
  out.reserve(row * height);
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::size_t start = std::size_t{y} * padded_row;
    if (start + row > mapped.size()) break;
    out.insert(out.end(), mapped.begin() + start, mapped.begin() + start + row);
  }
  return out;
}

// Works in place on whole pixels, so one to three stray bytes at the end stay untouched. Red and
// blue trade places for the two BGRA formats only: bytes 10, 20, 30, 0 become 30, 20, 10, 255.
void order_channels(std::span<std::uint8_t> pixels, VkFormat format) {
  const bool bgra = format == VK_FORMAT_B8G8R8A8_UNORM || format == VK_FORMAT_B8G8R8A8_SRGB;
  for (std::size_t i = 0; i + 4 <= pixels.size(); i += 4) {
    if (bgra) std::swap(pixels[i], pixels[i + 2]);
    pixels[i + 3] = 255;
  }
}

std::expected<CapturedFrame, GpuError> read_back(const DeviceContext& device, CaptureTarget& target, VkFence fence) {
  auto failed = [](std::string text) { return std::unexpected(GpuError{GpuError::Kind::ReadbackFailed, std::move(text)}); };
  // Mapping comes after this wait, so the copy has finished before the bytes are read. The timeout
  // is the largest possible, so a fence that is never submitted blocks here.
  if (VkResult r = vkWaitForFences(device.device, 1, &fence, VK_TRUE, std::numeric_limits<std::uint64_t>::max());
      r != VK_SUCCESS) {
    return failed(vk_text(r));
  }
  void* bytes = nullptr;
  if (VkResult r = vkMapMemory(device.device, target.buffer.memory, 0, VK_WHOLE_SIZE, 0, &bytes); r != VK_SUCCESS) {
    return failed(vk_text(r));
  }
  // Every way out of here leaves the buffer unmapped for the next capture.
  struct Unmap {
    const DeviceContext& device;
    MappedBuffer& buffer;
    ~Unmap() {
      vkUnmapMemory(device.device, buffer.memory);
      buffer.mapped = nullptr;
    }
  } unmap{device, target.buffer};
  if (!bytes) return failed("the buffer was never mapped");
  target.buffer.mapped = static_cast<std::byte*>(bytes);
  // Memory that is not host-coherent can leave stale data in the CPU's caches; invalidating the
  // range makes the device's writes show.
  VkMappedMemoryRange range{};
  range.sType = VK_STRUCTURE_TYPE_MAPPED_MEMORY_RANGE;
  range.memory = target.buffer.memory;
  range.size = VK_WHOLE_SIZE;
  if (VkResult r = vkInvalidateMappedMemoryRanges(device.device, 1, &range); r != VK_SUCCESS) {
    return failed(vk_text(r));
  }
  const std::span<const std::uint8_t> mapped(static_cast<const std::uint8_t*>(bytes), target.buffer.size);
  CapturedFrame frame;
  // The rows are copied out of the mapping here, so the frame stays valid after the guard unmaps
  // the memory on return.
  frame.pixels = unpad_rows(mapped, target.width, target.height, target.padded_row);
  order_channels(frame.pixels, target.format);
  frame.width = target.width;
  frame.height = target.height;
  return frame;
}

}  // namespace dm::gpu
