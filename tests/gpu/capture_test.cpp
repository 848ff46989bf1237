/*
 * Tests the steps from a mapped read-back buffer to tight RGBA pixels: unpad_rows drops the
 * padding at the end of each row, then order_channels puts red first and makes alpha opaque.
 */
#include "gpu/capture.hpp"

#include <gtest/gtest.h>

namespace dm::gpu {
namespace {

// A pixel takes four bytes: 100 pixels are 400 bytes and round up to 512, while 1280 pixels are
// 5120, already 20 times 256, and gain nothing.
TEST(PaddedRow, RoundsRowsUpTo256Bytes) {
  const std::pair<std::uint32_t, std::uint32_t> cases[] = {{1, 256}, {64, 256}, {100, 512}, {1366, 5632}, {1280, 5120},
                                                           {1000, 4096}};
  for (auto [width, bytes] : cases) EXPECT_EQ(padded_row(width), bytes) << width;
}

TEST(ReadBackBytes, PaddingRemovedAndChannelsOrdered) {
  // Two rows of one pixel each, padded to 256 bytes.
  std::vector<std::uint8_t> mapped(512, 0xEE);
  const std::uint8_t first[] = {10, 20, 30, 40}, second[] = {1, 2, 3, 4};
  std::copy(std::begin(first), std::end(first), mapped.begin());
  std::copy(std::begin(second), std::end(second), mapped.begin() + 256);
  const auto rows = unpad_rows(mapped, 1, 2, 256);
  ASSERT_EQ(rows, (std::vector<std::uint8_t>{10, 20, 30, 40, 1, 2, 3, 4}));

  struct Case {
    VkFormat format;
    std::vector<std::uint8_t> expected;
  };
  const Case cases[] = {
      {VK_FORMAT_B8G8R8A8_UNORM, {30, 20, 10, 255, 3, 2, 1, 255}},
      {VK_FORMAT_B8G8R8A8_SRGB, {30, 20, 10, 255, 3, 2, 1, 255}},
      {VK_FORMAT_R8G8B8A8_UNORM, {10, 20, 30, 255, 1, 2, 3, 255}},
  };
  for (const Case& c : cases) {
    // order_channels works in place, so each format starts from a fresh copy.
    auto pixels = rows;
    order_channels(pixels, c.format);
    EXPECT_EQ(pixels, c.expected) << c.format;
  }
}

}  // namespace
}  // namespace dm::gpu
