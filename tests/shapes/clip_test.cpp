/*
 * Checks how a clip rectangle in logical units becomes the whole-pixel scissor on the thread's
 * shape list, and how that scissor splits draw batches. set_clip_rect keeps the unscaled area in
 * the clip slot and puts the scaled, rounded and clamped one in list().clip, except while a
 * recording is active. Later fills take the list's clip, so the order of set_clip_rect and
 * fill_rect calls decides the batches.
 */
#include "shapes/clip.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "drawing_fixture.hpp"
#include "shapes/prims.hpp"

namespace dm::shapes {
namespace {

using testing::DrawingTest;
using testing::WHITE;

TEST_F(DrawingTest, ClipAreasBecomeWholePixelScissors) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Rect area;
    float scale;
    ListClip pixels;
  };
  // Both edges are scaled, rounded and clamped, and the size is their difference. In the first row
  // the right edge is (10.1 + 30) * 1.5 = 60.15, so 60, and 60 - 15 gives the width 45.
  const Case cases[] = {
      {{10.1f, 20.3f, 30.0f, 40.0f}, 1.5f, {1, 15, 30, 45, 60}},
      {{-50, 0, 100, 10}, 1.0f, {1, 0, 0, 50, 10}},
      {{30, 40, -20, 10}, 1.0f, {1, 30, 40, 0, 10}},   // negative width: empty at the left edge
      {{2000, 900, 50, 50}, 1.0f, {1, 1280, 720, 0, 0}},  // outside: empty at the window's edge
      {{0.5f, 1.5f, 1.0f, 1.0f}, 1.0f, {1, 1, 2, 1, 1}},  // halves round away from zero
      {{nan, 10, 20, nan}, 1.0f, {1, 0, 10, 0, 0}},
      {{10, 10, 1e30f, 20}, 1.0f, {1, 10, 10, 1270, 20}},
      {{1000, 40, 200, 100}, 1.0f, {1, 1000, 40, 200, 100}},  // left far past the bottom
      {{0.4f, 0.4f, 0.2f, 0.2f}, 1.0f, {1, 0, 0, 1, 1}},       // the sums rounded, not their parts
  };
  for (const Case& c : cases) {
    access_ui_scale() = Explicit{1280, 720, c.scale};
    set_clip_rect({1, c.area});
    const ListClip& got = list().clip;
    EXPECT_EQ(got.tag, c.pixels.tag);
    EXPECT_EQ(got.x, c.pixels.x) << c.area.x;
    EXPECT_EQ(got.y, c.pixels.y) << c.area.x;
    EXPECT_EQ(got.w, c.pixels.w) << c.area.x;
    EXPECT_EQ(got.h, c.pixels.h) << c.area.x;
    using Bits = std::array<std::uint32_t, 4>;
    // Compared as bits because the NaN row would never equal itself as floats.
    EXPECT_EQ(std::bit_cast<Bits>(clip_rect_slot().rect), std::bit_cast<Bits>(c.area));
  }
}

TEST_F(DrawingTest, ClipFollowsTheScreenSizeWithoutExplicitScale) {
  access_screen_size() = ScreenSize{1600, 900};  // scale 1.25
  // 2000 * 1.25 = 2500 passes both edges of the screen, so the clip stops at 1600 by 900.
  set_clip_rect({1, {0, 0, 2000, 2000}});
  EXPECT_EQ(list().clip.w, 1600u);
  EXPECT_EQ(list().clip.h, 900u);
}

TEST_F(DrawingTest, RecordingLeavesTheListClipAlone) {
  recording_slot().emplace();
  set_clip_rect({1, {0, 0, 10, 10}});
  EXPECT_EQ(clip_rect_slot().tag, 1u);
  EXPECT_EQ(list().clip.tag, 0u);
  recording_slot().reset();
}

TEST_F(DrawingTest, UnclippingMergesOnlyWithUnclippedBatches) {
  fill_rect(0, 0, 1, 1, WHITE);
  set_clip_rect({1, {0, 0, 10, 10}});
  fill_rect(0, 0, 1, 1, WHITE);
  set_clip_rect({0, {}});
  fill_rect(0, 0, 1, 1, WHITE);
  set_clip_rect({1, {0, 0, 10, 10}});
  fill_rect(0, 0, 1, 1, WHITE);
  set_clip_rect({1, {0, 0, 10, 10}});
  fill_rect(0, 0, 1, 1, WHITE);
  // Four batches from five fills: the last two share a clip, so the fourth holds two quads of six
  // indices.
  ASSERT_EQ(list().commands.size(), 4u);
  EXPECT_EQ(list().commands[2].tag, TAG_DRAW_BATCH);
  EXPECT_EQ(list().commands[3].batch.end - list().commands[3].batch.first, 12u);
}

}  // namespace
}  // namespace dm::shapes
