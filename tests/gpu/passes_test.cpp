/*
 * Draws small scenes on the headless Vulkan renderer and checks the colours that come back. The
 * fixture scene goes the whole way, from shape list through readback and a PNG on disk to libpng's
 * decoding, so a wrong probe may come from any of those steps. The second test stops at the
 * captured pixels. Both look pixels up with rgba_pixel_at, which takes tightly packed rows of four
 * bytes a pixel.
 */
#include "gpu/passes.hpp"

#include <png.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "gpu/png.hpp"
#include "gpu_support.hpp"
#include "scene.hpp"

namespace dm::gpu {
namespace {

using testing::Rgba;

constexpr Rgba BACKGROUND{27, 30, 35, 255};
constexpr Rgba FILL{200, 100, 50, 255};

// The caller keeps x and y inside the image. The row is widened before the multiplication; at
// width 200 the pixel (5, 5) starts at byte (5 * 200 + 5) * 4 = 4020.
Rgba rgba_pixel_at(const std::vector<std::uint8_t>& rgba, std::uint32_t width, std::uint32_t x, std::uint32_t y) {
  const std::size_t i = (std::size_t{y} * width + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

// If libpng refuses the header, the result is empty and width and height keep the caller's values.
// The caller starts them at zero, so its size checks stop the test before a pixel is looked up.
std::vector<std::uint8_t> decode_png(const std::filesystem::path& path, std::uint32_t& width, std::uint32_t& height) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<std::uint8_t> out;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
    ADD_FAILURE() << "libpng refuses the file: " << image.message;
    return out;
  }
  // The format has to be set between the two reads: libpng converts to it, and PNG_IMAGE_SIZE
  // computes the buffer size from it.
  image.format = PNG_FORMAT_RGBA;
  width = image.width;
  height = image.height;
  out.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) ADD_FAILURE() << image.message;
  return out;
}

// Screen content first, then an offscreen target that pauses the screen
// pass, then the screen resumed to draw the target back.
TEST(RenderFrame, FixtureSceneHasExactColoursInFlatAreas) {
  constexpr std::uint32_t W = 200, H = 120;
  auto renderer = testing::headless_renderer(W, H);
  ASSERT_TRUE(renderer);
  EXPECT_EQ(testing::vk(*renderer).sample_count, 4u);

  std::vector<shapes::TextureRequest> requests;
  // 2 x 2 texels, sampled nearest: red, green / blue, white.
  requests.emplace_back(shapes::CreateTexture{{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255},
                                              5, 2, 2, 1});
  // The target is 32 x 32, filled edge to edge below and then stretched over 50 x 30 screen
  // pixels, so a probe well inside sees one flat colour.
  requests.emplace_back(shapes::CreateTarget{9, 32});

  shapes::ShapeList list;
  testing::set_target(list, 0, 0, W, H);
  testing::clear(list, BACKGROUND);
  testing::add_quad(list, 10, 10, 60, 50, FILL);
  // Straight alpha over the fill.
  testing::add_quad(list, 40, 30, 60, 50, {255, 255, 255, 128});
  testing::add_quad(list, 70, 10, 110, 50, {255, 255, 255, 255}, 5);
  // Clipped to rows 30..50.
  testing::add_quad(list, 120, 10, 150, 90, {0, 200, 0, 255});
  testing::clip_last(list, 120, 30, 30, 20);
  testing::add_triangle(list, {160, 10}, {195, 80}, {160, 80}, FILL);

  testing::set_target(list, 1, 9, 32, 32);
  testing::clear(list, {0, 0, 0, 0});
  testing::add_quad(list, 0, 0, 32, 32, {255, 0, 0, 128}, 0, shapes::BlendMode::IntoTarget);
  testing::set_target(list, 0, 0, W, H);
  testing::add_quad(list, 10, 60, 60, 90, {255, 255, 255, 255}, 9, shapes::BlendMode::Premultiplied);

  auto frame = render_frame(*renderer, list, std::move(requests), true);
  ASSERT_TRUE(frame) << gpu::text(frame.error());
  ASSERT_TRUE(frame->has_value());
  ASSERT_EQ(renderer->planned().plan.size(), 3u);
  EXPECT_EQ(renderer->planned().plan[2].clear, 0u);  // the screen resumed, keeping what it held

  // The process id keeps test processes running at the same time from writing over each other's
  // picture.
  const auto path = std::filesystem::temp_directory_path() / ("dm_fixture_" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(save_screenshot(path.string(), **frame));
  std::uint32_t width = 0, height = 0;
  const auto png = decode_png(path, width, height);
  ASSERT_EQ(width, W);
  ASSERT_EQ(height, H);
  if (!std::getenv("DM_KEEP_PNG")) std::filesystem::remove(path);

  struct Probe {
    const char* what;
    std::uint32_t x, y;
    Rgba expected;
  };
  // The blended colours follow from alpha 128 / 255, about 0.502. White over the fill gives red
  // 200 + 55 * 0.502 = 227.6, so 228. The target holds red already multiplied by its alpha, 128,
  // and drawn back over the background gives 128 + 27 * 0.498 = 141.4, so 141. The texture quad is
  // 40 pixels wide for 2 texels, so its probes sit in the middle of 20-pixel squares.
  const Probe probes[] = {
      {"background", 5, 5, BACKGROUND},
      {"background far corner", 198, 118, BACKGROUND},
      {"filled rectangle", 20, 20, FILL},
      {"straight alpha over the fill", 50, 40, {228, 178, 153, 255}},
      {"red texel", 80, 20, {255, 0, 0, 255}},
      {"green texel", 100, 20, {0, 255, 0, 255}},
      {"blue texel", 80, 40, {0, 0, 255, 255}},
      {"white texel", 100, 40, {255, 255, 255, 255}},
      {"inside the clip", 135, 40, {0, 200, 0, 255}},
      {"above the clip", 135, 20, BACKGROUND},
      {"below the clip", 135, 70, BACKGROUND},
      {"triangle", 165, 70, FILL},
      {"offscreen target drawn back", 35, 75, {141, 15, 17, 255}},
  };
  for (const Probe& p : probes) {
    EXPECT_EQ(rgba_pixel_at(png, W, p.x, p.y), p.expected) << p.what << " at " << p.x << ", " << p.y;
  }

  // The slanted edge is antialiased: some pixel on it is a mix.
  bool mixed = false;
  // The edge runs from (160, 10) to (195, 80) and crosses the middle of row 45 near x = 177.75.
  // The scan covers the triangle's whole width, so it does not depend on which pixel the edge
  // falls in.
  for (std::uint32_t x = 160; x < 196; ++x) {
    const Rgba c = rgba_pixel_at(png, W, x, 45);
    if (c != FILL && c != BACKGROUND) mixed = true;
  }
  EXPECT_TRUE(mixed);
}

TEST(RenderFrame, EmptyTransparentFrameReadsBackOpaque) {
  auto renderer = testing::headless_renderer(100, 3);
  ASSERT_TRUE(renderer);
  shapes::ShapeList list;
  testing::set_target(list, 0, 0, 100, 3);
  testing::clear(list, {0, 0, 0, 0});
  auto frame = render_frame(*renderer, list, {}, true);
  ASSERT_TRUE(frame && frame->has_value());
  const CapturedFrame& f = **frame;
  ASSERT_EQ(f.pixels.size(), 100u * 3 * 4);
  for (std::size_t i = 0; i < f.pixels.size(); i += 4) {
    // The clear has alpha 0, yet the readback must give 255. Byte 404, for example, is pixel 101,
    // which is column 1 of row 1.
    ASSERT_EQ(rgba_pixel_at(f.pixels, 100, (i / 4) % 100, (i / 4) / 100), (Rgba{0, 0, 0, 255})) << "pixel " << i / 4;
  }
}

}  // namespace
}  // namespace dm::gpu
