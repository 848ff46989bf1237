// The six town houses, upright and turned, through the real renderer,
// headless: a window's glass keeps its colour, and the picture is written
// where a person can look at it (DUNMARSH_SCREENSHOT_DIR).
#include <gtest/gtest.h>

#include <array>

#include "../../../gpu/gpu_support.hpp"
#include "client/art/decor/draw_decor.hpp"
#include "game/content/catalog.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/prims.hpp"
#include "shapes/textures.hpp"

namespace dm::client::houses_screenshot_test {
namespace {

namespace d = game::decor;

constexpr float T = 32;
constexpr std::uint32_t WIDTH = 1280, HEIGHT = 720;

struct Piece {
  const game::DecorDef* def;
  std::uint8_t rotation;
  float x, y;  // tiles
};

constexpr Piece STONE{&d::house_stone_6x4, 0, 1, 3.5f};

void draw_houses() {
  shapes::fill_rect(0, 0, WIDTH, HEIGHT, {0.36f, 0.52f, 0.29f, 1});
  const Piece pieces[] = {
      STONE,
      {&d::house_timber_6x4, 0, 8.5f, 3.5f},
      {&d::house_tiles_7x5, 0, 16, 3.5f},
      {&d::house_shingle_6x6, 0, 24.5f, 3.5f},
      {&d::house_thatch_5x6, 0, 32, 3.5f},
      {&d::house_thatch_7x5, 0, 1, 13},
      {&d::house_stone_6x4, 1, 10, 13},
      {&d::house_timber_6x4, 1, 16, 13},
      {&d::house_thatch_5x6, 1, 22, 13},
      {&d::house_tiles_7x5, 1, 30, 13},
  };
  for (const Piece& p : pieces) draw_decor({p.def, {25, 3}, p.rotation}, p.x * T, p.y * T, T, 0.8f);
}

TEST(HousesScreenshot, UnlitWindowGlassKeepsItsColour) {
  auto frame = gpu::testing::render_shapes(WIDTH, HEIGHT, [&] {
    draw_houses();
  });
  ASSERT_TRUE(frame);
  gpu::CapturedFrame& shot = *frame;
  // Column 1's glass of the stone house, left of the mullion, above the transom.
  const float g = (STONE.y + 4.1f) * T;
  const auto px = static_cast<std::uint32_t>((STONE.x + 1.42f) * T), py = static_cast<std::uint32_t>(g - 0.64f * T);
  const std::size_t at = (std::size_t{py} * shot.width + px) * 4;
  const auto glass = shapes::to_rgba8({0.169f, 0.149f, 0.133f, 1});
  EXPECT_EQ((std::array{shot.pixels[at], shot.pixels[at + 1], shot.pixels[at + 2]}),
            (std::array{glass[0], glass[1], glass[2]}));
  gpu::testing::save_if_asked(shot, "town_houses.png");
}

// The paved square, whose disc leaves the corners of its footprint bare.
TEST(HousesScreenshot, PavedSquareLeavesItsCornersBare) {
  constexpr std::uint32_t SIDE = 600;
  constexpr float S = 26;
  const shapes::Colour grass{0.36f, 0.52f, 0.29f, 1};
  auto frame = gpu::testing::render_shapes(SIDE, SIDE, [&] {
    shapes::fill_rect(0, 0, SIDE, SIDE, grass);
    draw_decor({&d::town_square, {1, 3}, 0}, 14, 14, S, 0.8f);
  });
  ASSERT_TRUE(frame);
  gpu::CapturedFrame& shot = *frame;
  const std::size_t at = (std::size_t{30} * shot.width + 30) * 4;
  const auto bare = shapes::to_rgba8(grass);
  EXPECT_EQ((std::array{shot.pixels[at], shot.pixels[at + 1], shot.pixels[at + 2]}),
            (std::array{bare[0], bare[1], bare[2]}));
  gpu::testing::save_if_asked(shot, "town_square.png");
}

// The square's furniture at full size, the bench in all four turns.
TEST(HousesScreenshot, SquareFurnitureSeatKeepsItsColour) {
  constexpr std::uint32_t W = 960, H = 480;
  constexpr float S = 48;
  constexpr Piece BENCH{&d::bench, 0, 5.5f, 1.5f};
  auto frame = gpu::testing::render_shapes(W, H, [&] {
    shapes::fill_rect(0, 0, W, H, {0.56f, 0.54f, 0.5f, 1});
    const Piece pieces[] = {
        {&d::fountain, 0, 0.5f, 1}, BENCH, {&d::bench, 2, 5.5f, 3.5f}, {&d::bench, 1, 8.5f, 1.5f},
        {&d::bench, 3, 9.5f, 1.5f}, {&d::brazier, 0, 11.5f, 1.5f}, {&d::torch_post, 0, 13, 1.5f},
        {&d::signpost, 0, 15, 1.5f}, {&d::planter, 0, 11.5f, 3.5f}, {&d::tree_tub, 0, 13, 3.5f},
        {&d::town_tree, 0, 15, 4},
    };
    for (const Piece& p : pieces) draw_decor({p.def, {100, 200}, p.rotation}, p.x * S, p.y * S, S, 0.8f);
  });
  ASSERT_TRUE(frame);
  gpu::CapturedFrame& shot = *frame;
  // Between the seat's back edge and its first seam, clear of the backrest.
  EXPECT_EQ(gpu::testing::pixel_at(shot, (BENCH.x + 1) * S, (BENCH.y + 0.29f) * S),
            gpu::testing::pixel_bytes({0.725f, 0.529f, 0.298f, 1}));
  gpu::testing::save_if_asked(shot, "square_furniture.png");
}

}  // namespace
}  // namespace dm::client::houses_screenshot_test
