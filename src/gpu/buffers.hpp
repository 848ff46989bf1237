#pragma once
// GPU buffers that grow in powers of two and are written from the CPU.
#include <vulkan/vulkan.h>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "gpu/device.hpp"

namespace dm::gpu {

inline constexpr std::uint64_t MIN_BUFFER_SIZE = 65536;

// The size a buffer grows to for `count` bytes: the larger of 65,536 and the
// smallest power of two not below the count.
std::uint64_t grown_size(std::uint64_t count);

// A host-visible buffer kept mapped for its whole life.
struct MappedBuffer {
  VkBuffer buffer = VK_NULL_HANDLE;
  VkDeviceMemory memory = VK_NULL_HANDLE;
  std::byte* mapped = nullptr;
  std::uint64_t size = 0;
};

[[nodiscard]] std::expected<MappedBuffer, DeviceFailure> create_mapped_buffer(const DeviceContext& device,
                                                                              std::uint64_t size,
                                                                              VkBufferUsageFlags usage);
void release_mapped_buffer(const DeviceContext& device, MappedBuffer& buffer);

// The frame's vertex or index bytes; its size is the capacity and only grows.
struct GrowableBuffer {
  MappedBuffer buffer;
  VkBufferUsageFlags usage = 0;
};

// Makes room for `size` bytes at offset 0, a new buffer when they do not
// fit, for the caller to write through `mapped`. Returns true when the
// buffer was replaced, as write_growable_buffer.
[[nodiscard]] std::expected<bool, DeviceFailure> reserve_growable_buffer(GrowableBuffer& buffer,
                                                                         const DeviceContext& device,
                                                                         std::uint64_t size);

// Makes room for `bytes` (a new buffer when they do not fit) and writes them
// at offset 0. Returns true when the buffer was replaced. The caller makes
// sure the GPU no longer reads the old contents.
[[nodiscard]] std::expected<bool, DeviceFailure> write_growable_buffer(GrowableBuffer& buffer,
                                                                       const DeviceContext& device,
                                                                       std::span<const std::byte> bytes);

// A 2-D image of one mip level with its memory and default view.
struct DeviceImage {
  VkImage image = VK_NULL_HANDLE;
  VkDeviceMemory memory = VK_NULL_HANDLE;
  VkImageView view = VK_NULL_HANDLE;
};

// Whether the card can make such an image, from its limits alone: the side,
// the sample count, the largest resource and the largest heap. Asking the
// device for one past them is not allowed.
[[nodiscard]] bool image_fits(const DeviceContext& device, std::uint32_t width, std::uint32_t height, VkFormat format,
                              std::uint32_t samples, VkImageUsageFlags usage);

// Past the card's limits (image_fits) the device is not asked: out of memory.
[[nodiscard]] std::expected<DeviceImage, DeviceFailure> create_device_image(const DeviceContext& device,
                                                                            std::uint32_t width, std::uint32_t height,
                                                                            VkFormat format, std::uint32_t samples,
                                                                            VkImageUsageFlags usage);
void release_device_image(const DeviceContext& device, DeviceImage& image);

// A layout change of a whole colour image that waits for every earlier
// colour, transfer and shader access.
void image_barrier(VkCommandBuffer commands, VkImage image, VkImageLayout from, VkImageLayout to);

}  // namespace dm::gpu
