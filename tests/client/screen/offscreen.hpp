#pragma once
// A 1280 x 720 picture through the program's one headless renderer, on the
// frame's background; written to DUNMARSH_SCREENSHOT_DIR when set, for a
// person to look at.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "client/art/glyphs.hpp"
#include "client/widgets/palette.hpp"
#include "gpu/gpu_support.hpp"
#include "gpu/png.hpp"
#include "shapes/frame.hpp"
#include "shapes/prims.hpp"
#include "shapes/textures.hpp"

namespace dm::client::testing_screen {

// One renderer for the program: the glyph atlases are handed over only once.
inline gpu::Renderer* shared_renderer() {
  static const std::unique_ptr<gpu::Renderer> renderer = gpu::testing::headless_renderer(1280, 720);
  return renderer.get();
}

struct Offscreen {
  static constexpr float W = 1280, H = 720;
  gpu::Renderer* renderer = shared_renderer();
  Offscreen() {
    shapes::set_screen_size(1280, 720);
    shapes::set_view_scale(shapes::Explicit{W, H, 1});
    shapes::set_frame_clock(0.25, {});
    update_glyph_atlases(1280, 720);
    shapes::ShapeList& list = shapes::shape_list();
    shapes::clear_shape_list(list);
    shapes::push_set_target(list, 0, 0, {0, 0, W, H});
    shapes::fill_rect(0, 0, W, H, palette::bytes(27, 30, 35));
  }
  gpu::CapturedFrame take(const char* name) {
    auto captured = gpu::render_frame(*renderer, shapes::shape_list(), shapes::take_texture_requests(), true);
    EXPECT_TRUE(captured && captured->has_value());
    gpu::CapturedFrame frame = std::move(**captured);
    if (const char* dir = std::getenv("DUNMARSH_SCREENSHOT_DIR")) {
      ::testing::internal::CaptureStdout();
      EXPECT_TRUE(gpu::save_screenshot((std::filesystem::path(dir) / name).string(), frame));
      ::testing::internal::GetCapturedStdout();
    }
    return frame;
  }
};

inline bool same_pixels(const gpu::CapturedFrame& a, const gpu::CapturedFrame& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

}  // namespace dm::client::testing_screen
