#include "client/screen/frame/world_view.hpp"

#include <gtest/gtest.h>

namespace dm::client {
namespace {

TEST(WorldView, ThePlayersTileSitsInTheMiddleAndTilesAreAtLeast21Pixels) {
  const game::MapLevel level{0, 0, 0, 256, 256};
  const SceneView v = frame_scene_view(shapes::Rect{0, 32, 1000, 528}, 25.0f, 1.0f, 70.0f, 10.0f, level);
  EXPECT_EQ(v.tile_size, 40.0f);
  EXPECT_EQ(v.origin_x, 64);
  EXPECT_EQ(v.origin_y, 0);
  EXPECT_EQ(v.offset_x + (70.0f - 64.0f + 0.5f) * v.tile_size, 500.0f);
  const SceneView tiny = frame_scene_view(shapes::Rect{0, 0, 100, 100}, 47.0f, 2.0f, 5.0f, 5.0f, level);
  EXPECT_EQ(tiny.tile_size, 21.0f);
}

TEST(PointerTile, ThePointerOnTheRightEdgeYieldsATileAndOnePixelOutsideNone) {
  // A level of 20 tiles across, shown from tile 0 at 32 px a tile, so the
  // view's right edge (x 640) is the left edge of tile 20, which the level
  // does not hold; a level of 21 tiles does.
  SceneView v;
  v.viewport = shapes::Rect{0, 0, 640, 480};
  v.tile_size = 32.0f;
  v.level_width = 21;
  v.level_height = 15;
  EXPECT_EQ(tile_at_pointer(v, 640.0f, 100.0f), (game::Tile{20, 3, 0}));
  EXPECT_EQ(tile_at_pointer(v, 641.0f, 100.0f), std::nullopt);
  EXPECT_EQ(tile_at_pointer(v, 0.0f, 0.0f), (game::Tile{0, 0, 0}));
  EXPECT_EQ(tile_at_pointer(v, -1.0f, 0.0f), std::nullopt);
  v.level_width = 20;
  EXPECT_EQ(tile_at_pointer(v, 640.0f, 100.0f), std::nullopt) << "past the shown level";
  v.sector_x = 1;  // the level starts at tile 64
  v.level_width = 100;
  EXPECT_EQ(tile_at_pointer(v, 10.0f, 10.0f), std::nullopt);
}

}  // namespace
}  // namespace dm::client
