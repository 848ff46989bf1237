// The login screen through the real renderer, headless, at the design size.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "gpu/gpu_support.hpp"
#include "client/art/glyphs.hpp"
#include "client/art/text.hpp"
#include "client/login/login_draw.hpp"
#include "gpu/png.hpp"
#include "login_fixture.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

using Pixel = std::array<std::uint8_t, 4>;

Pixel pixel_at(const gpu::CapturedFrame& frame, std::uint32_t x, std::uint32_t y) {
  const std::size_t at = (std::size_t{y} * frame.width + x) * 4;
  return {frame.pixels[at], frame.pixels[at + 1], frame.pixels[at + 2], frame.pixels[at + 3]};
}

bool any_pixel_in(const gpu::CapturedFrame& frame, const shapes::Rect& box, Pixel colour) {
  for (auto y = static_cast<std::uint32_t>(box.y); y < static_cast<std::uint32_t>(box.y + box.h); ++y)
    for (auto x = static_cast<std::uint32_t>(box.x); x < static_cast<std::uint32_t>(box.x + box.w); ++x)
      if (pixel_at(frame, x, y) == colour) return true;
  return false;
}

gpu::CapturedFrame render_login(gpu::Renderer& renderer, const LoginDisplay& display, const LoginInputs& inputs) {
  shapes::ShapeList& list = draw_login_at_design_size(display, inputs);
  auto frame = gpu::render_frame(renderer, list, shapes::take_texture_requests(), true);
  if (!frame || !frame->has_value()) {
    ADD_FAILURE() << "no frame captured";
    return {};
  }
  return std::move(**frame);
}

void panel_title_and_progress() {
  auto renderer = gpu::testing::headless_renderer(1280, 720);
  ASSERT_NE(renderer, nullptr);
  LoginInputs inputs = new_login_inputs("Ann");
  const LoginDisplay downloading{LoginDisplay::State::Downloading, 0, 20261201202706, 40, 100};
  for (const LoginDisplay& display : {LoginDisplay{}, downloading}) {
    SCOPED_TRACE(static_cast<int>(display.state));
    gpu::CapturedFrame frame = render_login(*renderer, display, inputs);
    ASSERT_EQ(frame.width, 1280u);
    ASSERT_EQ(frame.height, 720u);
    EXPECT_EQ(pixel_at(frame, 440, 240), (Pixel{27, 30, 35, 255}));  // the panel's body
    const shapes::Rect title = measure_text_line(430 + 16, 160 + 56, 388, 40, true);
    EXPECT_TRUE(any_pixel_in(frame, title, {242, 201, 76, 255}));
    // Beside the panel the town shows through the darkening: brighter than
    // the bare background (about 9, 11, 15), never brighter than a darkened white.
    for (const auto [x, y] : {std::array<std::uint32_t, 2>{100, 100}, {1200, 100}, {640, 714}}) {
      const Pixel p = pixel_at(frame, x, y);
      const std::uint8_t brightest = std::max({p[0], p[1], p[2]});
      EXPECT_GT(brightest, 24) << x << "," << y;
      EXPECT_LE(brightest, 0.42f * 255 + 0.58f * 14.1f + 1) << x << "," << y;
    }
    // The bar's filled part at 40 percent: gold inside, the bar's body past it.
    const bool bar = display.state == LoginDisplay::State::Downloading;
    EXPECT_EQ(pixel_at(frame, 460 + 60, 428 + 3) == (Pixel{242, 201, 76, 255}), bar);
    if (bar) {
      EXPECT_EQ(pixel_at(frame, 460 + 200, 428 + 3), (Pixel{18, 20, 24, 255}));
    }
    // Written where a person can look at it.
    if (const char* dir = std::getenv("DUNMARSH_SCREENSHOT_DIR")) {
      const auto path = std::filesystem::path(dir) / (bar ? "login_updating.png" : "login.png");
      testing::internal::CaptureStdout();
      EXPECT_TRUE(gpu::save_screenshot(path.string(), frame));
      testing::internal::GetCapturedStdout();
    }
  }
}

// The glyph atlases are sent to the renderer once per thread; a thread of its
// own gives this new renderer the whole set, whatever ran before it.
TEST(LoginScreenshot, PanelTitleAndProgressAt1280By720) { std::thread(panel_title_and_progress).join(); }

}  // namespace
}  // namespace dm::client
