#pragma once
// Pictures of the art through the real renderer, headless, read back a pixel
// at a time and written where a person can look at them.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "gpu/gpu_support.hpp"
#include "gpu/png.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/prims.hpp"
#include "shapes/textures.hpp"

namespace dm::client::testing_art {

// DUNMARSH_SCREENSHOT_DIR when set, else art/ in the build folder: the
// source tree may be read-only, and a package build must leave it as it was.
// DM_ART_PICTURE_DIR is relative to the checkout, where the tests run.
inline std::filesystem::path picture_dir() {
  if (const char* dir = std::getenv("DUNMARSH_SCREENSHOT_DIR")) return dir;
  const char* root = std::getenv("DUNMARSH_SOURCE_DIR");
  return std::filesystem::path(root ? root : ".") / DM_ART_PICTURE_DIR;
}

// Writes `frame` as `name`.png in the picture folder. It is written under a
// name of this process first and then renamed, so that two builds' test runs
// writing the same picture never leave half of one.
[[nodiscard]] inline bool save_art_picture(gpu::CapturedFrame& frame, const std::string& name) {
  const std::filesystem::path dir = picture_dir();
  std::filesystem::create_directories(dir);
  const auto temp = dir / (name + "." + std::to_string(::getpid()) + ".png");
  ::testing::internal::CaptureStdout();
  const bool saved = gpu::save_screenshot(temp.string(), frame).has_value();
  ::testing::internal::GetCapturedStdout();
  if (saved) std::filesystem::rename(temp, dir / (name + ".png"));
  return saved;
}

// The grass the figure sheets stand on.
inline const shapes::Colour SHEET_GRASS{0.47f, 0.56f, 0.33f, 1};

// A figure sheet: `draw` on a `background` of width x height, one logical
// unit a pixel. No target is pushed first: the screen target a fading figure
// puts back is the frame, at this screen size. The screen size and scale go
// back to the defaults after. None after a failure the test records.
template <class Draw>
std::optional<gpu::CapturedFrame> render_sheet(std::uint32_t width, std::uint32_t height,
                                               const shapes::Colour& background, Draw&& draw) {
  auto renderer = gpu::testing::headless_renderer(width, height);
  if (!renderer) return std::nullopt;
  const auto w = static_cast<float>(width), h = static_cast<float>(height);
  shapes::set_screen_size(width, height);
  shapes::set_view_scale(shapes::Explicit{w, h, 1});
  shapes::clear_shape_list(shapes::shape_list());
  shapes::fill_rect(0, 0, w, h, background);
  draw();
  shapes::ShapeList frame_list = shapes::take_shape_list();
  auto frame = gpu::render_frame(*renderer, frame_list, shapes::take_texture_requests(), true);
  shapes::recycle_shape_list(std::move(frame_list));
  shapes::set_screen_size(1280, 720);
  shapes::set_view_scale(shapes::FromScreen{});
  if (!frame || !frame->has_value()) {
    ADD_FAILURE() << "the frame was not captured";
    return std::nullopt;
  }
  return std::move(**frame);
}

// Red, green and blue at a pixel: the sheets' checks leave alpha out.
inline std::array<std::uint8_t, 3> rgb_at(const gpu::CapturedFrame& frame, std::uint32_t x, std::uint32_t y) {
  const std::size_t at = (std::size_t{y} * frame.width + x) * 4;
  return {frame.pixels[at], frame.pixels[at + 1], frame.pixels[at + 2]};
}

}  // namespace dm::client::testing_art
