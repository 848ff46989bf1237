// The curio shop and wallow pieces through the real renderer, headless:
// flat areas land in their colours, and the picture is written where a
// person can look at it (DUNMARSH_SCREENSHOT_DIR).
#include <gtest/gtest.h>

#include <array>

#include "../../../gpu/gpu_support.hpp"
#include "client/art/decor/curio/curio_parts.hpp"
#include "client/art/decor/draw_decor.hpp"
#include "client/art/decor/wallow/wallow_parts.hpp"
#include "game/content/catalog.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/prims.hpp"
#include "shapes/textures.hpp"

namespace dm::client::curio_wallow_screenshot_test {
namespace {

namespace d = game::decor;
using gpu::testing::Pixel;
using gpu::testing::pixel_at;

constexpr float T = 48;
constexpr int WIDTH = 1280, HEIGHT = 720;

struct Piece {
  const game::DecorDef* def;
  std::uint8_t rotation;
  game::Tile tile;
  float x, y;  // tiles
};

constexpr Piece CLOCK{&d::tall_clock, 0, {0, 0}, 7, 3};
constexpr Piece WALLOW{&d::wallow, 0, {0, 0}, 2, 9};

void draw_pieces() {
  shapes::fill_rect(0, 0, WIDTH, 6 * T, {0.46f, 0.4f, 0.33f, 1});          // the shop's wall
  shapes::fill_rect(0, 6 * T, WIDTH, HEIGHT - 6 * T, {0.36f, 0.5f, 0.27f, 1});  // the meadow
  const Piece pieces[] = {
      {&d::curio_shelf, 0, {0, 0}, 1, 3}, {&d::curio_shelf, 0, {2, 0}, 4, 3}, CLOCK,
      {&d::curio_table, 0, {0, 0}, 9, 4}, {&d::rug_basket, 0, {0, 0}, 12, 4}, {&d::junk_heap, 0, {0, 0}, 14, 2},
      {&d::sheeted_chair, 0, {0, 0}, 17, 3}, {&d::antique_sign, 0, {0, 0}, 19, 3}, {&d::pictures, 0, {0, 0}, 21, 3},
      {&d::curio_table, 1, {0, 0}, 23, 2},
      WALLOW, {&d::thistle_clump, 0, {0, 0}, 5, 10}, {&d::dung_balls, 0, {0, 0}, 7, 10},
      {&d::mossy_stones, 0, {0, 0}, 9, 10}, {&d::mossy_stones, 1, {0, 0}, 12, 9}, {&d::inkcap_ring, 0, {3, 5}, 14, 9},
      {&d::empty_log, 0, {0, 0}, 17, 10}, {&d::empty_log, 1, {0, 0}, 20, 9}, {&d::empty_log, 2, {0, 0}, 22, 10},
  };
  for (const Piece& p : pieces) draw_decor({p.def, p.tile, p.rotation}, p.x * T, p.y * T, T, 1.2f);
}

TEST(CurioWallowScreenshot, FlatAreasKeepTheirColours) {
  auto frame = gpu::testing::render_shapes(WIDTH, HEIGHT, [&] {
    draw_pieces();
  });
  ASSERT_TRUE(frame);
  gpu::CapturedFrame& shot = *frame;
  // The clock's pendulum window left of the swinging rod and bob.
  EXPECT_EQ(pixel_at(shot, (CLOCK.x + 0.5f - 0.09f) * T, (CLOCK.y + 1 - 0.5f) * T), gpu::testing::pixel_bytes(curio_art::CLOCK_SHADOW));
  // The wallow's puddle left of the ridges.
  EXPECT_EQ(pixel_at(shot, (WALLOW.x + 0.55f) * T, (WALLOW.y + 1.07f) * T), gpu::testing::pixel_bytes(wallow_art::MUD_DARK));
  gpu::testing::save_if_asked(shot, "curio_wallow_decor.png");
}

}  // namespace
}  // namespace dm::client::curio_wallow_screenshot_test
