// The Dormeur, harbour and farm pieces through the real renderer, headless:
// flat areas land in their colours, and the picture is written where a
// person can look at it (DUNMARSH_SCREENSHOT_DIR).
#include <gtest/gtest.h>

#include <array>

#include "../../../gpu/gpu_support.hpp"
#include "client/art/decor/draw_decor.hpp"
#include "client/art/pictures.hpp"
#include "game/content/catalog.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/prims.hpp"
#include "shapes/textures.hpp"

namespace dm::client::outlying_screenshot_test {
namespace {

namespace d = game::decor;
using gpu::testing::Pixel;
using gpu::testing::pixel_at;

constexpr float T = 24;
constexpr int WIDTH = 1280, HEIGHT = 720;

struct Piece {
  const game::DecorDef* def;
  std::uint8_t rotation;
  float x, y;  // tiles
};

constexpr Piece WAREHOUSE{&d::warehouse, 0, 1, 20};
constexpr Piece BARN{&d::barn, 0, 22, 21};

void draw_pieces() {
  shapes::fill_rect(0, 0, WIDTH, 11 * T, {0.36f, 0.52f, 0.29f, 1});
  shapes::fill_rect(0, 11 * T, 19 * T, HEIGHT - 11 * T, {0.62f, 0.58f, 0.5f, 1});   // the quay
  shapes::fill_rect(0, 0, 19 * T, 11 * T, {0.16f, 0.36f, 0.5f, 1});                  // the water
  shapes::fill_rect(19 * T, 11 * T, WIDTH - 19 * T, HEIGHT - 11 * T, {0.42f, 0.56f, 0.3f, 1});
  const Piece pieces[] = {
      // Boats afloat, one turned each way.
      {&d::rowboat, 0, 1, 1}, {&d::fishing_boat, 0, 5, 1}, {&d::cog, 0, 10, 1},
      {&d::sea_ship, 2, 1, 5}, {&d::rowboat, 1, 11, 4.5f}, {&d::fishing_boat, 3, 13, 4.5f},
      {&d::cog, 1, 16, 2},
      // The quay.
      {&d::hull_frame, 0, 1, 13}, {&d::crane, 0, 9, 14}, {&d::bollard, 0, 13, 12}, {&d::net_rack, 0, 14, 13},
      {&d::lobster_pots, 0, 12, 16}, {&d::fish_crates, 0, 13, 16}, {&d::rope_coil, 0, 14, 16},
      {&d::anchor, 0, 15, 16}, {&d::harbour_fire, 0, 16, 13}, {&d::otter, 0, 16, 16}, WAREHOUSE,
      {&d::fish_crates, 0, 10, 26}, {&d::otter, 0, 12, 26},
      // The Dormeur quarter.
      {&d::dormeur_house_ochre, 0, 20, 1.5f}, {&d::dormeur_house_rose, 0, 30, 1.5f},
      {&d::dormeur_house_stone, 0, 40, 1.5f}, {&d::dormeur_cottage, 0, 20, 9}, {&d::sleep_nest, 0, 28, 12},
      {&d::force_crystal, 0, 32, 12},
      // The farm.
      BARN, {&d::coop, 0, 31, 17}, {&d::haystack, 0, 35, 17}, {&d::well, 0, 38, 17}, {&d::trough, 0, 41, 18},
      {&d::windmill, 0, 45, 15}, {&d::scarecrow, 0, 31, 21}, {&d::beehives, 0, 32, 21},
      {&d::fruit_tree, 0, 33, 21}, {&d::woodpile, 0, 34, 21}, {&d::crop_wheat, 0, 37, 22},
      {&d::crop_cabbage, 0, 41, 22}, {&d::crop_pumpkin, 0, 45, 22}, {&d::barn, 1, 50, 10},
  };
  for (const Piece& p : pieces) draw_decor({p.def, {0, 0}, p.rotation}, p.x * T, p.y * T, T, 1.2f);
}

TEST(OutlyingDecorScreenshot, FlatAreasKeepTheirColours) {
  auto frame = gpu::testing::render_shapes(WIDTH, HEIGHT, [&] {
    draw_pieces();
  });
  ASSERT_TRUE(frame);
  gpu::CapturedFrame& shot = *frame;
  // The warehouse's plinth left of its door, clear of seams and casks.
  EXPECT_EQ(pixel_at(shot, (WAREHOUSE.x + 0.6f) * T, (WAREHOUSE.y + 6 - 1.0f) * T), gpu::testing::pixel_bytes(rgb(132, 126, 116)));
  // The barn's gable wall right of the lit part, between two seams.
  const float seam = (8 - 0.9f) / 24;
  EXPECT_EQ(pixel_at(shot, (BARN.x + 0.45f + 19.5f * seam) * T, (BARN.y + 6 - 2.6f) * T), gpu::testing::pixel_bytes(rgb(138, 51, 38)));
  gpu::testing::save_if_asked(shot, "outlying_decor.png");
}

}  // namespace
}  // namespace dm::client::outlying_screenshot_test
