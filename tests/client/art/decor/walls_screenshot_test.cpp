// The walls, signs, archery, mine and street pieces through the real
// renderer, headless: a flat area lands in its colour, and the picture is
// written where a person can look at it (DUNMARSH_SCREENSHOT_DIR).
#include <gtest/gtest.h>

#include <array>

#include "../../../gpu/gpu_support.hpp"
#include "client/art/decor/draw_decor.hpp"
#include "game/content/catalog.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/prims.hpp"
#include "shapes/textures.hpp"

namespace dm::client::walls_screenshot_test {
namespace {

namespace d = game::decor;

constexpr float T = 40;

struct Piece {
  const game::DecorDef* def;
  std::uint8_t rotation;
  float x, y;  // tiles
};

void draw_pieces() {
  shapes::fill_rect(0, 0, 960, 540, {0.36f, 0.52f, 0.29f, 1});
  const Piece pieces[] = {
      // The walls along the top, then the hung pieces under them.
      {&d::rampart, 0, 0.5f, 2}, {&d::rampart, 0, 1.5f, 2}, {&d::gate_tower, 0, 2.5f, 1}, {&d::gate_arch, 0, 4.5f, 3},
      {&d::gate_tower, 0, 8.5f, 1}, {&d::round_tower, 0, 11, 1.5f}, {&d::gate_tower, 1, 15, 2}, {&d::rampart, 1, 18.5f, 2},
      {&d::gate_arch, 2, 19.5f, 3},
      {&d::banner, 0, 0.5f, 7}, {&d::tavern_sign, 0, 1.5f, 7}, {&d::forge_sign, 2, 4.5f, 7}, {&d::lantern, 0, 5.5f, 7},
      {&d::tapestry, 0, 6.5f, 7}, {&d::vault_door, 0, 8, 7}, {&d::tool_rack, 0, 9.5f, 7}, {&d::bottle_shelf, 0, 11, 7},
      // The archery range.
      {&d::archery_target, 0, 0.5f, 8.5f}, {&d::hay_bales, 0, 1.5f, 8.5f}, {&d::bow_stand, 0, 2.5f, 8.5f},
      {&d::arrow_barrel, 0, 3.5f, 8.5f}, {&d::feather_crate, 0, 4.5f, 8.5f}, {&d::hide_frame, 0, 5.5f, 8.5f},
      {&d::chopping_block, 0, 6.5f, 8.5f}, {&d::rope_post, 0, 7.5f, 8.5f}, {&d::rope_post, 1, 8.5f, 8.5f},
      {&d::arrow_sign, 0, 9.5f, 8.5f}, {&d::quivers, 0, 10.5f, 10},
      // The mine and the street.
      {&d::mine_prop, 0, 12.5f, 8.5f}, {&d::mine_cart, 0, 13.5f, 8.5f}, {&d::mine_cart, 1, 16, 8.5f},
      {&d::rubble, 0, 17.5f, 8.5f}, {&d::worm_hole, 0, 18.5f, 8.5f},
      {&d::laundry_line, 0, 0.5f, 11.5f}, {&d::notice_board, 0, 4, 11.5f}, {&d::wagon, 0, 5.5f, 10.5f},
      {&d::garden, 0, 9.5f, 11},
  };
  for (const Piece& p : pieces) draw_decor({p.def, {10, 20}, p.rotation}, p.x * T, p.y * T, T, 0.4f);
}

TEST(WallsDecorScreenshot, RampartFaceKeepsItsColour) {
  auto frame = gpu::testing::render_shapes(960, 540, [&] {
    draw_pieces();
  });
  ASSERT_TRUE(frame);
  gpu::CapturedFrame& shot = *frame;
  // The walk of the first rampart, left of its highlight and clear of its merlons.
  const auto at = (std::size_t{static_cast<std::uint32_t>(1.7f * T)} * shot.width +
                   static_cast<std::uint32_t>(0.5f * T + 0.03f * T)) * 4;
  const auto want = shapes::to_rgba8({0.616f, 0.584f, 0.533f, 1});
  EXPECT_EQ((std::array{shot.pixels[at], shot.pixels[at + 1], shot.pixels[at + 2], shot.pixels[at + 3]}), want);
  gpu::testing::save_if_asked(shot, "walls_decor.png");
}

}  // namespace
}  // namespace dm::client::walls_screenshot_test
