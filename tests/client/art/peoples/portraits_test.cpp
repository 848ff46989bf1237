// All the special figures through the real renderer, headless, written as
// one picture for a person to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "client/art/art_pictures.hpp"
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

using gpu::testing::pixel_at;

TEST(SpecialFigurePortraits, EveryFigureInksItsCell) {
  auto captured = gpu::testing::render_shapes(WIDTH, HEIGHT, draw_portraits);
  ASSERT_TRUE(captured);
  gpu::CapturedFrame& frame = *captured;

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

  ASSERT_TRUE(testing_art::save_art_picture(frame, "special-figures"));
}

}  // namespace
}  // namespace dm::client
