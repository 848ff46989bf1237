// The study's pieces through the real renderer, headless: the writing
// desk's lit strip keeps its colour, and the picture is written where a
// person can look at it (DUNMARSH_SCREENSHOT_DIR).
#include <gtest/gtest.h>

#include "../../../gpu/gpu_support.hpp"
#include "client/art/decor/draw_decor.hpp"
#include "client/art/decor/study/study_parts.hpp"
#include "game/content/catalog.hpp"
#include "shapes/prims.hpp"

namespace dm::client::study_screenshot_test {
namespace {

namespace d = game::decor;

constexpr float T = 48;
constexpr std::uint32_t WIDTH = 1200, HEIGHT = 400;

struct Piece {
  const game::DecorDef* def;
  std::uint8_t rotation;
  float x, y;  // tiles
};

constexpr Piece DESK{&d::writing_desk, 0, 3.5f, 2};

TEST(StudyScreenshot, WritingDeskStripKeepsItsColour) {
  auto frame = gpu::testing::render_shapes(WIDTH, HEIGHT, [&] {
    shapes::fill_rect(0, 0, WIDTH, HEIGHT, {0.45f, 0.38f, 0.3f, 1});
    const Piece pieces[] = {
        {&d::lectern, 0, 0.5f, 2},       {&d::bookshelf, 0, 1.5f, 2},     DESK,
        {&d::book_piles, 0, 6, 2},       {&d::alchemist_bed, 0, 7, 1},    {&d::robe_pegs, 0, 8.5f, 2},
        {&d::orrery, 0, 9.5f, 2},        {&d::star_chart, 0, 10.5f, 2},   {&d::specimen_case, 0, 11.5f, 2},
        {&d::shard_crate, 0, 12.5f, 2},  {&d::rune_circle, 0, 13.5f, 4},  {&d::training_dummy, 0, 17, 2},
        {&d::tea_stove, 0, 18.5f, 2},    {&d::crow_perch, 0, 20, 2},      {&d::bookshelf, 1, 21.5f, 1},
    };
    for (const Piece& p : pieces) draw_decor({p.def, {66, 14}, p.rotation}, p.x * T, p.y * T, T, 0.6f);
  });
  ASSERT_TRUE(frame);
  gpu::CapturedFrame& shot = *frame;
  // The desk's strip right of its book, left of the ink pot's quill.
  EXPECT_EQ(gpu::testing::pixel_at(shot, (DESK.x + 1.2f) * T, (DESK.y + 0.16f) * T),
            gpu::testing::pixel_bytes(study_art::TIMBER_LIT));
  gpu::testing::save_if_asked(shot, "study.png");
}

}  // namespace
}  // namespace dm::client::study_screenshot_test
