/*
 * Checks how the UI scale follows from the screen size and how the per-thread frame slots are
 * created, set and read. Tests that touch the slots run in a new thread, so values left on the
 * main thread cannot show through; the join lets their checks finish before the test ends.
 */
#include "shapes/frame.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace dm::shapes {
namespace {

TEST(UiScale, StepsOfAnEighthNeverBelowHalf) {
  struct Case {
    float width, height, scale;
  };
  // The smaller of width / 1280 and height / 720 is cut down to an eighth: 1366 x 768 gives 1.067,
  // or 8.53 eighths, so 8 and scale 1.0.
  const Case cases[] = {
      {1280, 720, 1.0f},  {1920, 1080, 1.5f}, {2560, 1440, 2.0f}, {3840, 2160, 3.0f},
      {1366, 768, 1.0f},  {1600, 900, 1.25f}, {1024, 768, 0.75f}, {800, 600, 0.625f},
      {640, 360, 0.5f},   {320, 200, 0.5f},   {0, 0, 0.5f},
  };
  for (const Case& c : cases) EXPECT_EQ(ui_scale(c.width, c.height), c.scale) << c.width << " x " << c.height;
}

TEST(FrameContext, FreshThreadSeesTheDesignSize) {
  std::thread([] {
    const FrameView view = current_view();
    EXPECT_EQ(view.width, 1280.0f);
    EXPECT_EQ(view.height, 720.0f);
    EXPECT_EQ(view.scale, 1.0f);
    EXPECT_EQ(access_frame_clock().time, 0.0);
  }).join();
}

TEST(FrameContext, InitialValueOnlyMakesTheSlot) {
  std::thread([] {
    EXPECT_EQ(access_screen_size(ScreenSize{800, 600}).width, 800.0f);
    // An existing slot is not rewritten by an initial value, only by the setter.
    EXPECT_EQ(access_screen_size(ScreenSize{1600, 900}).width, 800.0f);
    set_screen_size(1600, 900);
    EXPECT_EQ(current_view().scale, 1.25f);  // derived while FromScreen
    // An explicit view replaces the screen's size as well as its scale; the logical width is 1000
    // / 2 = 500.
    set_view_scale(Explicit{1000, 500, 2.0f});
    const FrameView view = current_view();
    EXPECT_EQ(view.width, 1000.0f);
    EXPECT_EQ(view.logical_width(), 500.0f);
    set_frame_clock(2.5, {3, 4});
    EXPECT_EQ(access_frame_clock().time, 2.5);
    EXPECT_EQ(access_frame_clock().pointer, (Point{3, 4}));
  }).join();
}

}  // namespace
}  // namespace dm::shapes
