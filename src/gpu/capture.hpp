#pragma once
// Frames rendered into a texture of our own and read back to the CPU.
#include <vulkan/vulkan.h>

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "gpu/buffers.hpp"
#include "gpu/captured_frame.hpp"
#include "gpu/device.hpp"

namespace dm::gpu {

// Bytes per read-back row: width x 4 rounded up to a multiple of 256.
std::uint32_t padded_row(std::uint32_t width);

struct CaptureTarget {
  DeviceImage texture;  // the frame's colour (or resolve) target
  MappedBuffer buffer;  // padded_row x height bytes
  std::uint32_t width = 0, height = 0;
  std::uint32_t padded_row = 0;
  VkFormat format = VK_FORMAT_UNDEFINED;
};

[[nodiscard]] std::expected<CaptureTarget, DeviceFailure> create_capture_target(const DeviceContext& device,
                                                                                std::uint32_t width,
                                                                                std::uint32_t height, VkFormat format);
void release_capture_target(const DeviceContext& device, CaptureTarget& target);

// After every pass: the texture, in the colour-attachment layout, is copied
// into the buffer.
void record_capture_copy(VkCommandBuffer commands, const CaptureTarget& target);

// Rows without their padding, channels in red, green, blue order with every
// alpha 255.
std::vector<std::uint8_t> unpad_rows(std::span<const std::uint8_t> mapped, std::uint32_t width, std::uint32_t height,
                                     std::uint32_t padded_row);
void order_channels(std::span<std::uint8_t> pixels, VkFormat format);

// Waits for `fence` (the frame's submission), then reads the buffer.
[[nodiscard]] std::expected<CapturedFrame, GpuError> read_back(const DeviceContext& device, CaptureTarget& target,
                                                               VkFence fence);

}  // namespace dm::gpu
