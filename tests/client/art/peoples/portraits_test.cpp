// All the special figures through the real renderer, headless, written as
// one picture for a person to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../../../gpu/gpu_support.hpp"
#include "client/art/peoples/dormeur.hpp"
#include "client/art/peoples/gardien/gardien.hpp"
#include "client/art/peoples/goat.hpp"
#include "client/art/peoples/judge.hpp"
#include "client/art/peoples/mine_talkers.hpp"
#include "gpu/png.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/prims.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

constexpr std::uint32_t WIDTH = 720, HEIGHT = 260;
constexpr float CELL = 100;
const shapes::Colour BACKDROP = rgb(226, 222, 210);

// Each portrait centred in its cell of the size S, drawn as the portrait
// entry places it.
void draw_portraits() {
  shapes::fill_rect(0, 0, WIDTH, HEIGHT, BACKDROP);
  const float top = 65, bottom = 195, s = 0.9f * CELL;
  for (std::uint8_t v = 0; v < 4; ++v) {
    draw_dormeur(v, 50 + CELL * v, top + 0.46f * s, v == 1 ? 0.4f : v == 3 ? -0.4f : 0.0f, 0.4f * s);
  }
  draw_sleeping_judge(450, top, 0.32f * s, 0);
  draw_rock_goat(560, top + 0.3f * s, 1, 1.4f * s * 0.5f, std::nullopt);
  draw_gardien(660, top + 0.46f * s, 0.3f * s);
  for (std::uint8_t v = 0; v < 4; ++v) draw_mine_talker(MineTalkerVariant{v}, 50 + CELL * v, bottom, 0.8f * s, 0);
  draw_mine_talker(MineTalkerVariant::CarvedWall, 560, bottom, 0.8f * s / 2, 0);
}

using Pixel = std::array<std::uint8_t, 4>;

Pixel pixel_at(const gpu::CapturedFrame& frame, std::uint32_t x, std::uint32_t y) {
  const std::size_t at = (std::size_t{y} * frame.width + x) * 4;
  return {frame.pixels[at], frame.pixels[at + 1], frame.pixels[at + 2], frame.pixels[at + 3]};
}

TEST(SpecialFigurePortraits, EveryFigureInksItsCell) {
  auto renderer = gpu::testing::headless_renderer(WIDTH, HEIGHT);
  ASSERT_NE(renderer, nullptr);
  shapes::set_screen_size(WIDTH, HEIGHT);
  shapes::set_view_scale(shapes::Explicit{WIDTH, HEIGHT, 1});
  shapes::ShapeList& list = shapes::shape_list();
  shapes::clear_shape_list(list);
  shapes::push_set_target(list, 0, 0, {0, 0, WIDTH, HEIGHT});
  draw_portraits();
  auto captured = gpu::render_frame(*renderer, list, shapes::take_texture_requests(), true);
  ASSERT_TRUE(captured && captured->has_value());
  gpu::CapturedFrame frame = std::move(**captured);
  shapes::clear_shape_list(list);

  EXPECT_EQ(pixel_at(frame, 2, 2), (Pixel{226, 222, 210, 255}));
  // Every figure leaves ink, the outline colour of all the art, in its cell.
  const float cells[][2] = {{50, 65},  {150, 65}, {250, 65},  {350, 65},  {450, 65},  {560, 65},
                            {660, 65}, {50, 195}, {150, 195}, {250, 195}, {350, 195}, {560, 195}};
  for (const auto& c : cells) {
    std::size_t inked = 0;
    for (std::uint32_t y = static_cast<std::uint32_t>(c[1] - 60);
         y < static_cast<std::uint32_t>(c[1] + 60) && y < HEIGHT; ++y) {
      for (std::uint32_t x = static_cast<std::uint32_t>(c[0] - 45); x < static_cast<std::uint32_t>(c[0] + 45); ++x) {
        inked += pixel_at(frame, x, y) == Pixel{23, 21, 15, 255};
      }
    }
    EXPECT_GT(inked, 20u) << c[0] << ", " << c[1];
  }

  const char* root = std::getenv("DUNMARSH_SOURCE_DIR");
  const std::filesystem::path dir = std::filesystem::path(root ? root : ".") / "build" / "art";
  std::filesystem::create_directories(dir);
  const auto temp = dir / ("special-figures." + std::to_string(::getpid()) + ".png");
  testing::internal::CaptureStdout();
  ASSERT_TRUE(gpu::save_screenshot(temp.string(), frame));
  testing::internal::GetCapturedStdout();
  std::filesystem::rename(temp, dir / "special-figures.png");
}

}  // namespace
}  // namespace dm::client
