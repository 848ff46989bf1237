// The market, bank, forge and tavern pieces through the real renderer,
// headless: flat areas land in their colours, and the picture is written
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

namespace dm::client::town_screenshot_test {
namespace {

namespace d = game::decor;
using gpu::testing::Pixel;
using gpu::testing::pixel_at;

constexpr float T = 40;

struct Piece {
  const game::DecorDef* def;
  std::uint8_t rotation;
  float x, y;  // tiles
};

constexpr Piece RUG{&d::rug, 0, 13.5f, 6.5f};
constexpr Piece TABLE{&d::tavern_table, 0, 14, 11.5f};

void draw_pieces() {
  shapes::fill_rect(0, 0, 960, 540, {0.36f, 0.52f, 0.29f, 1});
  const Piece pieces[] = {
      // The market row, and the stalls and desk turned.
      {&d::market_stall_red, 0, 0.5f, 1.5f}, {&d::market_stall_blue, 0, 4, 1.5f},
      {&d::market_stall_green, 0, 7.5f, 1.5f}, {&d::market_stall_ochre, 0, 11, 1.5f},
      {&d::broker_desk, 0, 14.5f, 1.5f}, {&d::hand_cart, 0, 18, 1.5f}, {&d::bunting_pole, 0, 20.5f, 1.5f},
      {&d::barrel, 0, 21.5f, 1.5f}, {&d::crate, 0, 22.5f, 1.5f}, {&d::sacks, 0, 21.5f, 2.8f},
      {&d::market_stall_red, 1, 0.5f, 4.5f}, {&d::market_stall_blue, 2, 3, 4.5f},
      {&d::market_stall_green, 3, 6.5f, 4.5f}, {&d::broker_desk, 1, 9, 4.5f}, {&d::hand_cart, 2, 10.5f, 4.5f},
      {&d::hand_cart, 1, 12.5f, 4.5f},
      // The bank.
      {&d::bank_booth, 0, 0.5f, 9}, {&d::bank_counter, 0, 4, 9}, {&d::gold_heap, 0, 5.5f, 9},
      {&d::strongbox, 0, 6.5f, 9}, {&d::candelabra, 0, 7.5f, 9}, {&d::bank_standard, 0, 8.5f, 9},
      {&d::stone_steps, 0, 9.5f, 9}, {&d::bank_booth, 1, 17, 7}, RUG,
      // The forge and the tavern.
      {&d::copper_heap, 0, 0.5f, 12}, {&d::iron_heap, 0, 1.5f, 12}, {&d::bellows, 0, 2.5f, 12},
      {&d::coal_heap, 0, 3.5f, 12}, {&d::quench_trough, 0, 6, 12}, {&d::grindstone, 0, 8.5f, 12},
      {&d::weapon_stand, 0, 9.5f, 12}, {&d::ingot_crate, 0, 12, 12}, TABLE, {&d::tavern_bar, 1, 17, 12},
      {&d::tavern_bar, 0, 22, 9}, {&d::coal_heap, 1, 19, 8.5f}, {&d::weapon_stand, 1, 20.5f, 8},
  };
  for (const Piece& p : pieces) draw_decor({p.def, {7, 3}, p.rotation}, p.x * T, p.y * T, T, 0.4f);
}

TEST(TownDecorScreenshot, FlatAreasKeepTheirColours) {
  auto frame = gpu::testing::render_shapes(960, 540, [&] {
    draw_pieces();
  });
  ASSERT_TRUE(frame);
  gpu::CapturedFrame& shot = *frame;
  // The rug's ground inside its borders, above the first lozenge.
  EXPECT_EQ(pixel_at(shot, (RUG.x + 0.5f) * T, (RUG.y + 0.5f) * T), gpu::testing::pixel_bytes({0.525f, 0.157f, 0.227f, 1}));
  // The table top between its back edge and first seam, clear of mugs and plate.
  EXPECT_EQ(pixel_at(shot, (TABLE.x + 1) * T, (TABLE.y + 0.33f) * T), gpu::testing::pixel_bytes({0.725f, 0.529f, 0.298f, 1}));
  gpu::testing::save_if_asked(shot, "town_decor.png");
}

}  // namespace
}  // namespace dm::client::town_screenshot_test
