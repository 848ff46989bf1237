/*
 * Sends create, update and free requests for GPU textures to a headless renderer and checks what
 * comes of them: the lines on stderr, the entries left in the texture table, and the pixels a draw
 * reads back. Requests take one of two routes: apply gives them straight to the Vulkan back end's
 * textures, while the drawing tests hand them to render_frame beside a shape list, which works on
 * either back end. A batch is carried out in order, so one batch can create an id and then
 * replace, update or free it. Textures outlive the batch, so later steps on the same renderer
 * build on earlier ones.
 */
#include "gpu/textures.hpp"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <tuple>
#include <utility>

#include "gpu/passes.hpp"
#include "gpu_support.hpp"
#include "scene.hpp"

namespace dm::gpu {
namespace {

using testing::Rgba;

// Reaches into the Vulkan back end, so the renderer must be running on it. GoogleTest allows one
// stderr capture at a time: a caller must not have its own open.
std::string apply(Renderer& r, std::vector<shapes::TextureRequest> requests) {
  ::testing::internal::CaptureStderr();
  VulkanBackend& v = testing::vk(r);
  apply_texture_requests(v.textures, TextureContext{*v.device, v.texture_layout, v.command_pool}, std::move(requests));
  return ::testing::internal::GetCapturedStderr();
}

// Counts bytes, not texels: a 2 x 2 RGBA8 texture takes bytes(16), while a 2 x 2 coverage box, at
// one byte a texel, takes bytes(4).
std::vector<std::uint8_t> bytes(std::size_t n, std::uint8_t value = 200) { return std::vector<std::uint8_t>(n, value); }

TEST(TextureRequests, StartsWithTheWhiteTextureOnly) {
  auto r = testing::headless_renderer(8, 8);
  ASSERT_TRUE(r);
  // Id 0 is taken from the start, which is why the tests number their own textures from 1.
  ASSERT_EQ(testing::vk(*r).textures.table.size(), 1u);
  const GpuTexture& white = testing::vk(*r).textures.table.at(0);
  EXPECT_EQ(white.width, 1u);
  EXPECT_EQ(white.height, 1u);
  EXPECT_FALSE(white.is_target);
}

TEST(TextureRequests, SizesAndByteCountsAreCheckedWithARefusalLine) {
  auto r = testing::headless_renderer(8, 8);
  ASSERT_TRUE(r);
  // The limit belongs to the device, so both the cases and their expected lines are built from it
  // instead of a fixed number.
  const std::uint32_t max = r->max_texture_side();
  struct Case {
    shapes::TextureRequest request;
    std::string line;  // empty: accepted
  };
  std::vector<Case> cases;
  // Exactly the largest side is still accepted; the next case goes one past it.
  cases.push_back({shapes::CreateTexture{{}, 7, max, 1, 0}, ""});
  cases.push_back({shapes::CreateTexture{{}, 8, max + 1, 1, 0},
                   fmt::format("gpu: texture 8 of {} x 1 refused (at most {} a side)\n", max + 1, max)});
  cases.push_back({shapes::CreateTexture{{}, 9, 0, 4, 0}, fmt::format("gpu: texture 9 of 0 x 4 refused (at most {} a side)\n", max)});
  // 2 x 2 texels need 2 * 2 * 4 = 16 bytes, so 15 is one short. The refusal has the same wording
  // as one for a bad side.
  cases.push_back({shapes::CreateTexture{bytes(15), 10, 2, 2, 0},
                   fmt::format("gpu: texture 10 of 2 x 2 refused (at most {} a side)\n", max)});
  cases.push_back({shapes::CreateTexture{bytes(16), 11, 2, 2, 0}, ""});
  // Coverage is checked as the pixels are: a box past the edge is refused,
  // as are pixels and coverage together.
  const shapes::CoverageTexels inside{bytes(4), {{2, 0, 2, 2, 0}}};
  // The texture is 4 wide. The box above starts at 2 and ends at 2 + 2 = 4, just on the edge; this
  // one starts at 3 and ends at 5.
  const shapes::CoverageTexels past{bytes(4), {{3, 0, 2, 2, 0}}};
  cases.push_back({shapes::CreateTexture{{}, 15, 4, 2, 0, inside}, ""});
  cases.push_back({shapes::CreateTexture{{}, 16, 4, 2, 0, past},
                   "gpu: texture 16 refused (its coverage does not fit its 4 x 2 texels)\n"});
  // 32 bytes is the right count for 4 x 2 texels, so the refusal comes from giving both kinds of
  // data.
  cases.push_back({shapes::CreateTexture{bytes(32), 17, 4, 2, 0, inside},
                   "gpu: texture 17 refused (its coverage does not fit its 4 x 2 texels)\n"});
  cases.push_back({shapes::CreateTarget{12, 0}, fmt::format("gpu: texture 12 of 0 x 0 refused (at most {} a side)\n", max)});
  cases.push_back({shapes::CreateTarget{13, max + 1},
                   fmt::format("gpu: texture 13 of {} x {} refused (at most {} a side)\n", max + 1, max + 1, max)});
  cases.push_back({shapes::CreateTarget{14, 256}, ""});
  for (Case& c : cases) {
    // The id has to be read here, because the request is moved away two lines down.
    const shapes::TextureId id = std::visit([](const auto& q) { return q.id; }, c.request);
    std::vector<shapes::TextureRequest> one;
    one.push_back(std::move(c.request));
    EXPECT_EQ(apply(*r, std::move(one)), c.line) << "texture " << id;
    // Each case has an id of its own, so an entry under it can only come from that case.
    EXPECT_EQ(testing::vk(*r).textures.table.contains(id), c.line.empty()) << "texture " << id;
  }
  const GpuTexture& target = testing::vk(*r).textures.table.at(14);
  EXPECT_TRUE(target.is_target);
  EXPECT_EQ(target.width, 256u);
  // The facts are held apart from the table and have to agree with it.
  EXPECT_TRUE(testing::vk(*r).textures.facts.at(14).is_target);
}

TEST(TextureRequests, ReplacingFreeingAndUpdating) {
  auto r = testing::headless_renderer(8, 8);
  ASSERT_TRUE(r);
  std::vector<shapes::TextureRequest> requests;
  requests.emplace_back(shapes::CreateTexture{bytes(16), 5, 2, 2, 0});
  // The same id again replaces the 2 x 2 texture without a line.
  requests.emplace_back(shapes::CreateTexture{bytes(36), 5, 3, 3, 0});
  requests.emplace_back(shapes::CreateTexture{bytes(4), 6, 1, 1, 0});
  requests.emplace_back(shapes::FreeTexture{6});
  requests.emplace_back(shapes::FreeTexture{99});
  requests.emplace_back(shapes::CreateTarget{7, 16});
  requests.emplace_back(shapes::UpdateTexture{bytes(4), 7});   // a target: silently ignored
  requests.emplace_back(shapes::UpdateTexture{bytes(4), 42});  // unknown: silently ignored
  // 16 bytes would have fitted the first texture 5, so the expected line also shows that the check
  // uses the replacement's size.
  requests.emplace_back(shapes::UpdateTexture{bytes(16), 5});  // 3 x 3 needs 36
  EXPECT_EQ(apply(*r, std::move(requests)), "gpu: texture 5 updated with the wrong size\n");
  ASSERT_TRUE(testing::vk(*r).textures.table.contains(5));
  EXPECT_EQ(testing::vk(*r).textures.table.at(5).width, 3u);
  EXPECT_EQ(testing::vk(*r).textures.facts.at(5).width, 3u);
  EXPECT_FALSE(testing::vk(*r).textures.table.contains(6));
  EXPECT_FALSE(testing::vk(*r).textures.facts.contains(6));
  EXPECT_TRUE(testing::vk(*r).textures.table.at(7).is_target);
}

// Draws one white quad over the whole 8 x 8 target, so that the texture's own colour comes
// through, and returns the captured pixel at (4, 4). The requests go in with the same frame.
Rgba centre_after_drawing(Renderer& r, shapes::TextureId texture, shapes::BlendMode blend,
                          std::vector<shapes::TextureRequest> requests) {
  shapes::ShapeList list;
  testing::set_target(list, 0, 0, 8, 8);
  testing::clear(list, {27, 30, 35, 255});
  testing::add_quad(list, 0, 0, 8, 8, {255, 255, 255, 255}, texture, blend);
  auto frame = render_frame(r, list, std::move(requests), true);
  // The outer value is missing when rendering failed, the inner one when nothing was captured.
  if (!frame || !frame->has_value()) {
    ADD_FAILURE() << "no frame";
    return {};
  }
  const auto& p = (*frame)->pixels;
  // Row 4, column 4 of an 8-wide image at four bytes a pixel: (4 * 8 + 4) * 4 = 144. A renderer of
  // another width would need another index.
  const std::size_t i = (4 * 8 + 4) * 4;
  return {p[i], p[i + 1], p[i + 2], p[i + 3]};
}

TEST(TextureRequests, PixelsReachTheScreenAndUpdatesReplaceThem) {
  auto r = testing::headless_renderer(8, 8);
  ASSERT_TRUE(r);
  std::vector<shapes::TextureRequest> create;
  create.emplace_back(shapes::CreateTexture{{250, 10, 20, 255}, 3, 1, 1, 0});
  EXPECT_EQ(centre_after_drawing(*r, 3, shapes::BlendMode::StraightAlpha, std::move(create)), (Rgba{250, 10, 20, 255}));
  std::vector<shapes::TextureRequest> update;
  // Texture 3 is still there from the frame before; only its bytes are sent.
  update.emplace_back(shapes::UpdateTexture{{5, 6, 250, 255}, 3});
  EXPECT_EQ(centre_after_drawing(*r, 3, shapes::BlendMode::StraightAlpha, std::move(update)), (Rgba{5, 6, 250, 255}));
  // Without pixels a texture is transparent black: drawn premultiplied it
  // leaves the screen as it was.
  std::vector<shapes::TextureRequest> empty;
  empty.emplace_back(shapes::CreateTexture{{}, 4, 64, 64, 0});
  EXPECT_EQ(centre_after_drawing(*r, 4, shapes::BlendMode::Premultiplied, std::move(empty)), (Rgba{27, 30, 35, 255}));
  // A freed texture's batch is skipped.
  std::vector<shapes::TextureRequest> free;
  // The free arrives with the very frame that draws texture 3, and the clear colour is expected
  // already in that frame.
  free.emplace_back(shapes::FreeTexture{3});
  EXPECT_EQ(centre_after_drawing(*r, 3, shapes::BlendMode::StraightAlpha, std::move(free)), (Rgba{27, 30, 35, 255}));
}

// A texture given as coverage draws exactly as its RGBA8 expansion given
// as pixels, on both back ends, whichever sampler.
TEST(TextureRequests, CoverageDrawsAsItsExpandedPixels) {
  constexpr std::uint32_t W = 24, H = 16;
  shapes::CoverageTexels texels;
  // One byte for each texel of the three boxes, 20 + 21 + 4 = 45 in all. The cast wraps at 256, so
  // i = 7 gives 259 - 256 = 3 and neighbours differ clearly.
  for (std::uint32_t i = 0; i < 5 * 4 + 3 * 7 + 2 * 2; ++i) texels.coverage.push_back(static_cast<std::uint8_t>(i * 37));
  // The last number is where a box's bytes begin: 0, then 20, then 20 + 21 = 41. The second box
  // ends exactly in the texture's bottom right corner.
  texels.boxes = {{1, 1, 5, 4, 0}, {W - 3, H - 7, 3, 7, 20}, {10, 6, 2, 2, 41}};
  std::vector<std::uint8_t> pixels(std::size_t{W} * H * 4);
  ASSERT_TRUE(shapes::expand_coverage(texels, W, H, pixels));
  for (const char* backend : {"vulkan", "gl"}) {
    for (std::uint8_t sampler : {0, 1}) {
      auto r = testing::headless_renderer(W, H, backend);
      ASSERT_TRUE(r) << backend;
      std::vector<shapes::TextureRequest> requests;
      requests.emplace_back(shapes::CreateTexture{{}, 1, W, H, sampler, texels});
      requests.emplace_back(shapes::CreateTexture{pixels, 2, W, H, sampler});
      std::array<CapturedFrame, 2> frames;
      for (shapes::TextureId id : {1u, 2u}) {
        shapes::ShapeList list;
        testing::set_target(list, 0, 0, W, H);
        testing::clear(list, {27, 30, 35, 255});
        testing::add_quad(list, 0, 0, W, H, {200, 150, 100, 255}, id, shapes::BlendMode::StraightAlpha);
        // Both textures come with the first frame.
        auto frame = render_frame(*r, list, std::exchange(requests, {}), true);
        ASSERT_TRUE(frame && frame->has_value()) << backend;
        frames[id - 1] = std::move(**frame);
      }
      EXPECT_TRUE(frames[0].pixels == frames[1].pixels) << backend << " sampler " << int(sampler);
      // The texture was drawn at all: a covered texel shows over the clear colour.
      EXPECT_NE(frames[0].pixels, std::vector<std::uint8_t>(frames[0].pixels.size(), frames[0].pixels[0])) << backend;
    }
  }
}

// The checks and lines are one set of rules for both back ends: a frame's
// requests leave the same lines and the same table on each.
TEST(TextureRequests, BothBackEndsRefuseAndKeepTheSameTable) {
  for (const char* backend : {"vulkan", "gl"}) {
    auto r = testing::headless_renderer(8, 8, backend);
    ASSERT_TRUE(r) << backend;
    const std::uint32_t max = r->max_texture_side();
    std::vector<shapes::TextureRequest> requests;
    requests.emplace_back(shapes::CreateTexture{{}, 1, max + 1, 1, 0});
    requests.emplace_back(shapes::CreateTexture{bytes(15), 2, 2, 2, 0});
    requests.emplace_back(shapes::CreateTexture{bytes(16), 3, 2, 2, 1});
    requests.emplace_back(shapes::CreateTarget{4, 0});
    requests.emplace_back(shapes::CreateTarget{5, 16});
    requests.emplace_back(shapes::UpdateTexture{bytes(4), 5});   // a target: silently ignored
    // Runs while texture 3 is still 2 x 2, as the replacement comes last in the batch.
    requests.emplace_back(shapes::UpdateTexture{bytes(12), 3});  // 2 x 2 needs 16
    requests.emplace_back(shapes::CreateTexture{bytes(4), 6, 1, 1, 0});
    requests.emplace_back(shapes::FreeTexture{6});
    requests.emplace_back(shapes::FreeTexture{99});
    requests.emplace_back(shapes::CreateTexture{bytes(36), 3, 3, 3, 0});  // replaces the 2 x 2
    ::testing::internal::CaptureStderr();
    // The list is empty because only the requests matter; going through render_frame lets the same
    // batch run on both back ends.
    auto frame = render_frame(*r, shapes::ShapeList{}, std::move(requests), true);
    const std::string lines = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(frame) << backend << ": " << gpu::text(frame.error());
    // Lines follow the order of the requests, so the failed update of 3 comes after the refusal of
    // 4.
    EXPECT_EQ(lines, fmt::format("gpu: texture 1 of {} x 1 refused (at most {} a side)\n"
                                 "gpu: texture 2 of 2 x 2 refused (at most {} a side)\n"
                                 "gpu: texture 4 of 0 x 0 refused (at most {} a side)\n"
                                 "gpu: texture 3 updated with the wrong size\n",
                                 max + 1, max, max, max))
        << backend;
    // A sorted map of just size and kind, so the comparison does not hang on the order in which a
    // back end lists its textures.
    std::map<shapes::TextureId, std::tuple<std::uint32_t, std::uint32_t, bool>> table;
    for (const auto& [id, f] : r->backend().texture_facts()) table[id] = {f.width, f.height, f.is_target};
    // What remains is the white texture, the replaced 3 and the target 5: ids 1, 2 and 4 were
    // refused, and 6 was created and freed in the same batch.
    const std::map<shapes::TextureId, std::tuple<std::uint32_t, std::uint32_t, bool>> expected{
        {0, {1, 1, false}}, {3, {3, 3, false}}, {5, {16, 16, true}}};
    EXPECT_EQ(table, expected) << backend;
  }
}

}  // namespace
}  // namespace dm::gpu
