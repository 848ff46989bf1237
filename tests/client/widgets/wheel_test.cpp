/*
 * Checks the arithmetic behind scrolling and zooming, with no drawing involved. Wheel movement
 * comes in fractions, so the caller keeps a remainder that is passed back in with the offset on
 * each call. The other tests cover the range of the world's tile size, the map's zoom around the
 * pointer, and the greatest offset of several lists.
 */
#include "client/widgets/wheel.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace dm::client {
namespace {

TEST(WholeSteps, RemainderCarriesAndTurningBackDropsIt) {
  float remainder = 0, offset = 0;
  for (int frame = 0; frame < 2; ++frame) scroll_whole_steps(0.4f, remainder, offset, 1000, 54);
  EXPECT_EQ(offset, 0);
  // The sum is now 1.2: one whole step of 54 is taken and 0.2 is kept for later.
  scroll_whole_steps(0.4f, remainder, offset, 1000, 54);
  EXPECT_EQ(offset, 54);
  EXPECT_NEAR(remainder, 0.2f, 1e-5);

  remainder = 0;
  offset = 108;
  scroll_whole_steps(0.6f, remainder, offset, 1000, 54);
  // Turning back drops the stored 0.6 first. If it were added instead, the remainder would end at
  // 0 and the new direction would feel late.
  scroll_whole_steps(-0.6f, remainder, offset, 1000, 54);
  EXPECT_EQ(offset, 108);
  EXPECT_FLOAT_EQ(remainder, -0.6f);
}

TEST(WholeSteps, OffsetsStayWithinTheLimit) {
  struct Case {
    float d, offset, limit, expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Case> cases = {
      {3, 100, 120, 120},   // steps stop at the limit
      {-5, 100, 120, 0},    // and at the top
      {0, 300, 120, 120},   // a shrunk list pulls the offset in without a wheel
      {0, 50, -10, 0},      // a negative limit counts as 0
      {0, nan, 120, 120},   // an offset that is no number goes to the limit
      {nan, 30, 120, 30},   // a wheel that is no number moves nothing
  };
  for (const Case& c : cases) {
    float remainder = 0, offset = c.offset;
    scroll_whole_steps(c.d, remainder, offset, c.limit, 40);
    EXPECT_EQ(offset, c.expected) << c.d << " " << c.offset << " " << c.limit;
    // A NaN left in the remainder would spoil every later call, so it must not get in even when
    // the wheel value is NaN.
    EXPECT_TRUE(std::isfinite(remainder));
  }
}

TEST(WholeSteps, LogLinesAreClampedToTheWrappedCount) {
  float remainder = 0;
  std::uint64_t offset = 2;
  scroll_log_lines(3, remainder, offset, 4);
  EXPECT_EQ(offset, 4u);
  scroll_log_lines(-10, remainder, offset, 4);
  EXPECT_EQ(offset, 0u);
  offset = 9;  // the log shrank
  // The offset is brought down to 4 before the step is taken, so the result is 3; otherwise it
  // would be 8 held to 4.
  scroll_log_lines(-1, remainder, offset, 4);
  EXPECT_EQ(offset, 3u);
  // 1e30 fits no integer type, so the number of steps has to be limited before it is converted.
  scroll_log_lines(1e30f, remainder, offset, 4);
  EXPECT_EQ(offset, 4u);
}

TEST(WorldZoom, TileSizeStaysInItsRange) {
  struct Case {
    float tile, wheel;
    std::optional<float> scale;
    float w, h;
  };
  // Views of almost no size, a missing scale and a NaN scale must all still give a tile size from
  // 12.5 to 47.
  const std::vector<Case> cases = {
      {25, 1, 1.0f, 1280, 720},  {25, -40, 1.0f, 1280, 720}, {25, 40, 1.0f, 1280, 720},
      {47, -3, 1.0f, 40, 30},    {12.5f, 5, 2.0f, 3, 2},      {30, -1, std::nullopt, 0, 0},
      {30, -2, 0.5f, 200, 150},  {30, 1, std::numeric_limits<float>::quiet_NaN(), 800, 600},
  };
  for (const Case& c : cases) {
    const float t = world_zoom(c.tile, c.wheel, c.scale, c.w, c.h);
    EXPECT_GE(t, 12.5f) << c.w << "x" << c.h << " wheel " << c.wheel;
    EXPECT_LE(t, 47.0f) << c.w << "x" << c.h << " wheel " << c.wheel;
  }
  // A 1280-wide view at scale 1 allows tiles of 1280 / 21; a wheel step in
  // shrinks them by a tenth.
  EXPECT_NEAR(world_zoom(25, -1, 1.0f, 1280, 720), 25 / 0.9f, 1e-3);
  EXPECT_NEAR(world_zoom(25, 1, 1.0f, 1280, 720), 25 * 0.9f, 1e-3);
  // 1280 / 21 is about 61, so the fixed maximum of 47 is the limit that applies here.
  EXPECT_EQ(world_zoom(47, -5, 1.0f, 1280, 720), 47.0f);
}

TEST(MapZoom, PointUnderThePointerStaysPut) {
  const shapes::Rect area{100, 100, 400, 300};
  const MapView view{500, 400, 4};
  // One step multiplies the scale by 1.2. The pointer is 100 right of the area's centre, over tile
  // 500 + 100 / 4 = 525, so the view's x has to move to 525 - 100 / 4.8, about 504.2.
  const MapView zoomed = zoom_map_view(view, area, 400, 200, 1, std::nullopt);
  EXPECT_FLOAT_EQ(zoomed.scale, 4.8f);
  const auto tile_under = [&](const MapView& v) {
    return std::pair{v.x + (400 - 300) / v.scale, v.y + (200 - 250) / v.scale};
  };
  EXPECT_NEAR(tile_under(zoomed).first, tile_under(view).first, 1e-3);
  EXPECT_NEAR(tile_under(zoomed).second, tile_under(view).second, 1e-3);
  EXPECT_EQ(zoom_map_view(view, area, 300, 250, 30, std::nullopt).scale, 14.0f);
  // The bounds apply even without a wheel step. The centre may lie up to 24 outside them: x goes
  // from 0 to 100 - 24, and y from 900 to 200 + 24.
  const MapView clamped = zoom_map_view({0, 900, 2}, area, 300, 250, 0, MapBounds{100, 200, 100, 200});
  EXPECT_EQ(clamped.x, 76.0f);
  EXPECT_EQ(clamped.y, 224.0f);
}

TEST(ScrollLimits, MakeListSkillSheetAndFriends) {
  EXPECT_EQ(make_list_scroll_limit(false, 20, 3, 400), 0);
  // 7 rows: 7 * 64 + 6 * 8 = 496 against 400 - 86 - 12 visible.
  EXPECT_EQ(make_list_scroll_limit(true, 20, 3, 400), 496 - 302);
  // Two entries fill one row of 64, which fits in the visible 302, so the limit is 0 and not
  // negative.
  EXPECT_EQ(make_list_scroll_limit(true, 2, 3, 400), 0);

  SkillSheet sheet;
  sheet.tabs.resize(1);
  for (std::uint8_t level : {1, 5, 10, 20, 30, 40, 50, 60}) sheet.tabs[0].rows.push_back({"", "", {}, level});
  sheet.level_into_view = true;
  // Level 25 reaches the rows for 1, 5, 10 and 20. The scroll of 144 is the height of the three
  // rows before the last one reached. The request is cleared once met, so later calls leave the
  // player's own scrolling alone.
  fit_skill_sheet_scroll(sheet, 200, 25);  // four rows reached need 214 px
  EXPECT_EQ(sheet.scroll, 4 * 48 - 48);
  EXPECT_FALSE(sheet.level_into_view);
  sheet.level_into_view = true;
  fit_skill_sheet_scroll(sheet, 200, 60);  // all eight: held at the limit
  EXPECT_EQ(sheet.scroll, 8 * 48 + 22 - 200);
  sheet.scroll = 1000;
  // The request is no longer set, so level 3 doesn't move the list; the offset is only held to the
  // limit of 206.
  fit_skill_sheet_scroll(sheet, 200, 3);
  EXPECT_EQ(sheet.scroll, 8 * 48 + 22 - 200);
  sheet.level_into_view = true;
  // One row reached fits in the view, so the sheet goes back to the top.
  fit_skill_sheet_scroll(sheet, 200, 3);
  EXPECT_EQ(sheet.scroll, 0);

  const std::vector<Friend> friends = {{FriendState::Online, *player_name("A")},
                                       {FriendState::Pending, *player_name("B")},
                                       {FriendState::Pending, *player_name("C")}};
  // Two groups: 26 + 32 and 26 + 64, in a list 300 - 90 high.
  EXPECT_EQ(friends_scroll_limit(friends, 300), 0);
  // The groups take 58 + 90 = 148, and 200 - 90 leaves 110 visible, so 38 remain to scroll.
  EXPECT_EQ(friends_scroll_limit(friends, 200), 148 - 110);
}

}  // namespace
}  // namespace dm::client
