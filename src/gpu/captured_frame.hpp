#pragma once
// A frame read back from the renderer: RGBA8 pixels, rows from the top.
#include <cstdint>
#include <vector>

namespace dm::gpu {

struct CapturedFrame {
  std::vector<std::uint8_t> pixels;  // 4 bytes a pixel (r, g, b, a), each row exactly 4 x width bytes
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

}  // namespace dm::gpu
