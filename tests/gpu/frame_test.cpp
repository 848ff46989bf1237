/*
 * Draws small frames through render_frame, reads them back and looks at both the pixels and the
 * Vulkan objects left behind. The tests care about what lives on between frames: buffers that
 * grow, pipelines kept by key, the capture and multisample images, and offscreen targets. Most go
 * through capture, which turns a failed or empty result into a test failure, and then compare
 * sizes or handles after a second frame on the same renderer.
 */
#include "gpu/passes.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "gpu_support.hpp"
#include "scene.hpp"

namespace dm::gpu {
namespace {

using testing::Rgba;

// Captured rows are tight, four bytes a pixel, so (39, 23) in a frame 40 wide starts at (23 * 40 +
// 39) * 4 = 3836. The point must lie inside the frame, as nothing here checks it.
Rgba pixel_at(const CapturedFrame& f, std::uint32_t x, std::uint32_t y) {
  const std::size_t i = (std::size_t{y} * f.width + x) * 4;
  return {f.pixels[i], f.pixels[i + 1], f.pixels[i + 2], f.pixels[i + 3]};
}

CapturedFrame capture(Renderer& r, const shapes::ShapeList& list, std::vector<shapes::TextureRequest> requests = {}) {
  auto frame = render_frame(r, list, std::move(requests), true);
  if (!frame) {
    // ADD_FAILURE rather than ASSERT, because the ASSERT macros need a function that returns void.
    ADD_FAILURE() << gpu::text(frame.error());
    return {};
  }
  if (!frame->has_value()) {
    ADD_FAILURE() << "a capture gave nothing";
    return {};
  }
  return std::move(**frame);
}

TEST(RenderFrame, VertexBufferGrowsInPowersOfTwoAndKeepsItsSize) {
  auto r = testing::headless_renderer(16, 16);
  ASSERT_TRUE(r);
  shapes::ShapeList big;
  // 2,920 vertices of 24 bytes: 70,080 bytes.
  for (int i = 0; i < 730; ++i) testing::add_quad(big, 0, 0, 16, 16, {10, 20, 30, 255});
  const CapturedFrame f = capture(*r, big);
  // 70,080 bytes do not fit in 65,536, so the buffer takes the next power of two. The small frame
  // below must not shrink it again.
  EXPECT_EQ(testing::vk(*r).vertices.buffer.size, 131072u);
  EXPECT_EQ(pixel_at(f, 8, 8), (Rgba{10, 20, 30, 255}));
  shapes::ShapeList small;
  testing::add_quad(small, 0, 0, 16, 16, {1, 2, 3, 255});
  capture(*r, small);
  EXPECT_EQ(testing::vk(*r).vertices.buffer.size, 131072u);
}

TEST(RenderFrame, ManyMatrixSlotsRemakeTheUniformBufferAndStillDrawRight) {
  auto r = testing::headless_renderer(16, 16);
  ASSERT_TRUE(r);
  shapes::ShapeList list;
  list.transforms.push_back(shapes::Matrix4::translation(8, 0, 0));
  const VkDescriptorSet before = testing::vk(*r).uniforms.bind_group;
  (void)before;
  // Alternating transforms write one slot each; the last batch covers the
  // right half in a colour of its own.
  for (int i = 0; i < 5000; ++i) {
    const bool last = i == 4999;
    // Even quads use transform 0 and stay at x 0 to 8; odd ones use the translation pushed above
    // and land at 8 to 16. Quad 4999 is odd, so its colour ends up on the right half.
    testing::add_quad(list, 0, 0, 8, 16, last ? Rgba{200, 100, 50, 255} : Rgba{10, 20, 30, 255}, 0, {},
                      static_cast<std::uint32_t>(i % 2));
  }
  const CapturedFrame f = capture(*r, list);
  EXPECT_EQ(r->planned().matrix_bytes.size(), 5000 * testing::vk(*r).uniforms.stride);
  EXPECT_EQ(testing::vk(*r).uniforms.buffer.size, grown_size(5000 * testing::vk(*r).uniforms.stride));
  // A stride is at least 64 bytes, so 5000 slots need 320,000 or more and cannot fit in a buffer
  // of 65,536.
  EXPECT_GT(testing::vk(*r).uniforms.buffer.size, 65536u);
  EXPECT_EQ(pixel_at(f, 4, 8), (Rgba{10, 20, 30, 255}));
  EXPECT_EQ(pixel_at(f, 12, 8), (Rgba{200, 100, 50, 255}));
}

TEST(RenderFrame, PipelinesAreMadeOncePerKey) {
  auto r = testing::headless_renderer(16, 16);
  ASSERT_TRUE(r);
  shapes::ShapeList list;
  testing::add_quad(list, 0, 0, 8, 8, {10, 20, 30, 255});
  testing::add_quad(list, 8, 8, 16, 16, {10, 20, 30, 255}, 0, shapes::BlendMode::Premultiplied);
  capture(*r, list);
  // The two quads differ in blend mode, which gives two pipelines. Drawing the same list again
  // must find both and add none.
  EXPECT_EQ(testing::vk(*r).pipelines.size(), 2u);
  capture(*r, list);
  EXPECT_EQ(testing::vk(*r).pipelines.size(), 2u);
}

TEST(RenderFrame, CaptureTargetReusedUntilTheSizeChanges) {
  auto r = testing::headless_renderer(16, 16);
  ASSERT_TRUE(r);
  shapes::ShapeList list;
  // Larger than the first frame on purpose, so that it still covers the far corner after the
  // resize to 40 x 24.
  testing::add_quad(list, 0, 0, 64, 64, {10, 20, 30, 255});
  capture(*r, list);
  ASSERT_TRUE(testing::vk(*r).capture && testing::vk(*r).multisample);
  const VkImage first = testing::vk(*r).capture->texture.image;
  const VkImage first_msaa = testing::vk(*r).multisample->image.image;
  capture(*r, list);
  EXPECT_EQ(testing::vk(*r).capture->texture.image, first);
  EXPECT_EQ(testing::vk(*r).multisample->image.image, first_msaa);

  ASSERT_TRUE(resize_renderer(*r, 40, 24));
  const CapturedFrame f = capture(*r, list);
  EXPECT_EQ(f.width, 40u);
  EXPECT_EQ(f.height, 24u);
  EXPECT_EQ(f.pixels.size(), 40u * 24 * 4);
  // A row of 40 pixels is 160 bytes, padded to 256 in the read-back buffer, while the pixels
  // handed out above carry no padding.
  EXPECT_EQ(testing::vk(*r).capture->padded_row, 256u);
  EXPECT_EQ(testing::vk(*r).multisample->width, 40u);
  EXPECT_EQ(pixel_at(f, 39, 23), (Rgba{10, 20, 30, 255}));

  const std::uint32_t max = r->max_texture_side();
  const auto refused = resize_renderer(*r, max + 1, 24);
  ASSERT_FALSE(refused);
  EXPECT_NE(gpu::text(refused.error()).find("larger than"), std::string::npos);
  EXPECT_EQ(refused.error().kind, ResizeError::Kind::LargerThanCard);
  EXPECT_EQ(gpu::text(refused.error()),
            fmt::format("the window of {} x 24 pixels is larger than the graphics card's largest texture side of {}",
                        max + 1, max));
  // A refused resize leaves the earlier width in place.
  EXPECT_EQ(r->width(), 40u);
}

TEST(RenderFrame, ZeroSizedFrameStillAppliesItsRequests) {
  auto r = testing::headless_renderer(16, 16);
  ASSERT_TRUE(r);
  ASSERT_TRUE(resize_renderer(*r, 0, 16));
  std::vector<shapes::TextureRequest> requests;
  requests.emplace_back(shapes::CreateTarget{3, 8});
  shapes::ShapeList list;
  testing::add_quad(list, 0, 0, 8, 8, {10, 20, 30, 255});
  auto frame = render_frame(*r, list, std::move(requests), true);
  // A frame with no area is a success without a capture, so the outer result holds a value and the
  // optional inside is empty. The target must exist all the same, or later frames that draw into
  // it would find nothing.
  ASSERT_TRUE(frame);
  EXPECT_FALSE(frame->has_value());
  EXPECT_TRUE(testing::vk(*r).textures.table.contains(3));
}

// A target drawn into in one frame keeps its pixels for the next one.
TEST(RenderFrame, TargetKeepsItsContentsAcrossFrames) {
  auto r = testing::headless_renderer(16, 16);
  ASSERT_TRUE(r);
  std::vector<shapes::TextureRequest> requests;
  requests.emplace_back(shapes::CreateTarget{9, 16});
  shapes::ShapeList fill;
  testing::set_target(fill, 1, 9, 16, 16);
  testing::clear(fill, {0, 0, 0, 0});
  testing::add_quad(fill, 0, 0, 16, 16, {0, 0, 255, 255}, 0, shapes::BlendMode::IntoTarget);
  capture(*r, fill, std::move(requests));

  shapes::ShapeList show;
  testing::add_quad(show, 0, 0, 16, 16, {255, 255, 255, 255}, 9, shapes::BlendMode::Premultiplied);
  // This frame makes no requests and never draws into target 9, so the blue can only come from the
  // frame before. The white quad leaves the sampled colour unchanged.
  EXPECT_EQ(pixel_at(capture(*r, show), 8, 8), (Rgba{0, 0, 255, 255}));
}

}  // namespace
}  // namespace dm::gpu
