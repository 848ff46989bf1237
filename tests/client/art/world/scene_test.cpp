/*
 * Checks the arithmetic that ties level tiles to screen pixels: which tiles a view needs drawn,
 * and where a tile lands on the screen. Each test builds a SceneView through one helper, sets what
 * differs and compares the result with numbers worked out by hand. The view puts the origin tile's
 * top-left corner at the offset.
 */
#include "client/art/world/scene.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace dm::client {
namespace {

SceneView view_of(float offset_x, float tile, std::uint16_t origin_x, std::uint16_t sector_x, std::uint16_t width) {
  SceneView v;
  v.viewport = {0, 0, 480, 240};
  v.offset_x = offset_x;
  v.origin_x = origin_x;
  v.origin_y = 20;
  v.tile_size = tile;
  v.level = 3;
  v.sector_x = sector_x;
  v.level_width = width;
  v.level_height = 100;
  return v;
}

TEST(VisibleTileRange, ColumnsWithAMarginClampedToTheLevel) {
  constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    SceneView view;
    std::uint32_t first, end;
    std::uint16_t level_first;
  };
  // A 480 pixel viewport holds 10 tiles of 48, so origin 10 shows columns 10 to 19; one column of
  // margin on each side gives 9 up to, but not including, 21. An offset of -24 shows columns 10.5
  // to 20.5, which rounds outward to 9 and 22. Sectors are 64 tiles wide: sector 2 starts at 128.
  const Case cases[] = {
      {"inside the level", view_of(0, 48, 10, 0, 100), 9, 21, 0},
      {"the margin stops at the level's first column", view_of(0, 48, 0, 0, 100), 0, 11, 0},
      {"and at its last", view_of(0, 48, 95, 0, 100), 94, 100, 0},
      {"half a tile scrolled", view_of(-24, 48, 10, 0, 100), 9, 22, 0},
      {"a level of width 0 is empty", view_of(0, 48, 10, 0, 0), 0, 0, 0},
      {"scrolled wholly left of the level", view_of(10000, 48, 130, 2, 64), 128, 128, 128},
      {"sector 1023", view_of(0, 48, 65472, 1023, 64), 65472, 65483, 65472},
      {"sector 1024 holds at 65535", view_of(0, 48, 65535, 1024, 64), 65535, 65546, 65535},
      {"a zero tile size spans the level", view_of(0, 0, 10, 0, 100), 0, 100, 0},
      {"a NaN tile size is empty", view_of(0, NaN, 10, 0, 100), 0, 0, 0},
      {"an infinite tile size keeps the margin", view_of(0, inf, 10, 0, 100), 9, 11, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const VisibleTiles r = visible_tile_range(c.view);
    EXPECT_EQ(r.first_col, c.first);
    EXPECT_EQ(r.end_col, c.end);
    EXPECT_EQ(r.level_first_col, c.level_first);
    EXPECT_EQ(r.level, 3);
  }
}

TEST(VisibleTileRange, RowsFollowTheSameRule) {
  SceneView v = view_of(0, 48, 10, 0, 100);
  v.offset_y = 0;
  v.sector_y = 1;  // rows 64 .. 163
  // The viewport is 240 high, 5 tiles, so rows 70 to 74 show and the margin makes it 69 up to 76.
  v.origin_y = 70;
  const VisibleTiles r = visible_tile_range(v);
  EXPECT_EQ(r.first_row, 69u);
  EXPECT_EQ(r.end_row, 76u);
  EXPECT_EQ(r.level_first_row, 64);
}

TEST(SceneMapping, EdgesMeetAndPositionsNameTileCentres) {
  SceneView v = view_of(7.25f, 33.3f, 10, 0, 100);
  v.offset_y = -3.5f;
  // A whole number names a tile's centre, not its edge, so both functions must agree on it. The
  // size 33.3 has no exact float, hence the tolerance.
  for (std::int64_t c : {9, 10, 11, 500}) {
    EXPECT_NEAR(column_centre_x(v, c), screen_x(v, static_cast<float>(c)), 0.01f);
    EXPECT_NEAR(row_centre_y(v, c), screen_y(v, static_cast<float>(c)), 0.01f);
  }
  EXPECT_EQ(tile_left(v, 10), 7.25f);
  EXPECT_EQ(tile_top(v, 20), -3.5f);
}

}  // namespace
}  // namespace dm::client
