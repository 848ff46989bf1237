// The foothills' pieces through the real renderer, headless: the assay
// counter's front keeps its wood, and the picture is written where a person
// can look at it (DUNMARSH_SCREENSHOT_DIR).
#include <gtest/gtest.h>

#include "../../../gpu/gpu_support.hpp"
#include "client/art/decor/draw_decor.hpp"
#include "client/art/decor/foothills/foothills_parts.hpp"
#include "game/content/catalog.hpp"
#include "shapes/prims.hpp"

namespace dm::client::foothills_screenshot_test {
namespace {

namespace d = game::decor;

constexpr float T = 40;
constexpr std::uint32_t WIDTH = 1200, HEIGHT = 520;

struct Piece {
  const game::DecorDef* def;
  std::uint8_t rotation;
  float x, y;  // tiles
};

constexpr Piece COUNTER{&d::assay_counter, 0, 10.5f, 1.5f};

TEST(FoothillsScreenshot, AssayCounterFrontKeepsItsWood) {
  auto frame = gpu::testing::render_shapes(WIDTH, HEIGHT, [&] {
    shapes::fill_rect(0, 0, WIDTH, HEIGHT, {0.42f, 0.5f, 0.33f, 1});
    const Piece pieces[] = {
        {&d::headframe, 0, 0.5f, 1.5f}, {&d::spoil_heap, 0, 4, 1.5f}, {&d::ore_cart, 0, 6.5f, 1.5f},
        {&d::rails, 0, 7.5f, 1.5f},     {&d::rails, 1, 8.5f, 1.5f},   {&d::wheelbarrow, 0, 6.5f, 2.7f},
        COUNTER,                        {&d::canvas_tent, 0, 14.5f, 1.5f}, {&d::claim_stake, 0, 17, 1.5f},
        {&d::drystone_hut, 0, 18.5f, 0.5f}, {&d::barred_gallery, 0, 22, 2},
        {&d::boulder, 0, 0.5f, 5.5f},   {&d::big_boulder, 0, 1.5f, 5},  {&d::trail_cairn, 0, 4, 5.5f},
        {&d::salt_lick, 0, 5, 5.5f},    {&d::raptor_crag, 0, 6, 5.5f},  {&d::alpine_flowers, 0, 7, 5.5f},
        {&d::larch, 0, 8, 5.5f},        {&d::sigil_stone, 0, 9, 5.5f},  {&d::scree, 0, 10.5f, 5},
        {&d::scree, 1, 14.5f, 5},       {&d::scree, 2, 17.5f, 5},      {&d::scree, 3, 21, 5},
    };
    for (const Piece& p : pieces) draw_decor({p.def, {34, 34}, p.rotation}, p.x * T, p.y * T, T, 0.6f);
  });
  ASSERT_TRUE(frame);
  gpu::CapturedFrame& shot = *frame;
  // Between the counter's first two plank lines, below its top.
  EXPECT_EQ(gpu::testing::pixel_at(shot, (COUNTER.x + 0.75f) * T, (COUNTER.y + 0.75f) * T),
            gpu::testing::pixel_bytes(foothills_art::WOOD));
  gpu::testing::save_if_asked(shot, "foothills.png");
}

}  // namespace
}  // namespace dm::client::foothills_screenshot_test
