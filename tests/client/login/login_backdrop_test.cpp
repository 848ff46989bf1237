/*
 * Follows one frame of the moving backdrop from the clock to the shape list. The time places a
 * camera on an ellipse round the spawn tile, the screen size and scale give the tile size, and
 * backdrop_view joins the two so that the camera point lands mid-screen. backdrop_contents then
 * lends the built map and its things to the scene, and the last test draws the whole through
 * draw_login_backdrop.
 */
#include "client/login/login_backdrop.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "client/login/backdrop.hpp"
#include "client/gallery/tile_set.hpp"
#include "shapes/clip.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"

namespace dm::client {
namespace {

using game::Tile;

TEST(BackdropCamera, WalksAnEllipseRoundTheSpawnTile) {
  struct Case {
    float t;
    float x, y;
  };
  // The angle grows by 0.04 radians per unit of t, so a quarter turn takes about 39.3 and a full
  // round about 157.
  const float quarter = 3.14159265f / 2 / 0.04f;  // a quarter of the way round
  // The camera swings 6 tiles sideways and 4 up or down about (24, 16): it starts at x = 24 + 6 =
  // 30, and a quarter later is at y = 16 + 4 = 20.
  const Case cases[] = {{0, 30, 16}, {quarter, 24, 20}, {2 * quarter, 18, 16}, {3 * quarter, 24, 12}};
  for (const Case& c : cases) {
    const shapes::Point p = backdrop_camera({24, 16, 0}, c.t);
    EXPECT_NEAR(p.x, c.x, 1e-3f) << c.t;
    EXPECT_NEAR(p.y, c.y, 1e-3f) << c.t;
  }
}

TEST(BackdropTileSize, WholePixelsAboutTwentyFiveTilesAcross) {
  struct Case {
    float w, h, scale;  // logical size
    float tile;
  };
  // Sizes are logical units. With scale 1.5 the longer side is 1920 pixels, 1920 / 25 = 76.8
  // becomes 77 pixels, and dividing by 1.5 again gives about 51.33 units.
  const Case cases[] = {
      {1280, 720, 1, 52},             // ceil(51.2)
      {1280, 720, 1.5f, 77 / 1.5f},   // 76.8 pixels rounded up
      {400, 300, 1, 21},              // never under 21
      {1000, 600, 0.5f, 40},          // 20 pixels; the floor is 10.5 pixels
      {720, 1280, 1, 52},             // the longer side, either way round
  };
  for (const Case& c : cases) {
    const float tile = backdrop_tile_size(c.w, c.h, c.scale);
    EXPECT_FLOAT_EQ(tile, c.tile) << c.w << "x" << c.h << "@" << c.scale;
    // The size in units may be a fraction, but in physical pixels it has to be whole.
    EXPECT_FLOAT_EQ(tile * c.scale, std::round(tile * c.scale));
  }
}

TEST(BackdropView, TheCameraPointSitsInTheMiddleOfTheScreen) {
  const game::Sketch& backdrop = access_backdrop();
  for (const float t : {0.0f, 10.0f, 77.5f}) {
    const SceneView v = backdrop_view(backdrop, 1280, 720, 1, t);
    const shapes::Point camera = backdrop_camera({24, 16, 0}, t);
    EXPECT_EQ(v.viewport, (shapes::Rect{0, 0, 1280, 720}));
    EXPECT_EQ(v.origin_x, 0);
    EXPECT_EQ(v.origin_y, 0);
    EXPECT_NEAR(screen_x(v, camera.x), 640, 1e-3f) << t;
    EXPECT_NEAR(screen_y(v, camera.y), 360, 1e-3f) << t;
    EXPECT_EQ(v.level_width, 48);
    EXPECT_EQ(v.level_height, 32);
  }
}

TEST(BackdropView, TheOriginTileIsTheCamerasSectorCorner) {
  // A camera past the first sector: its tile is counted from the corner of its own.
  std::string text(100, '.');
  // The second row has 30 + 1 + 69 = 100 characters like the others, and with the 70 rows added
  // below the map is 72 high.
  text += '\n' + std::string(30, '.') + '@' + std::string(69, '.');
  for (int row = 0; row < 70; ++row) text += '\n' + std::string(100, '.');
  auto wide = game::parse_sketch(text);
  ASSERT_TRUE(wide.has_value());
  // Replaces the spawn read from '@' at (30, 1). The camera at time 0 is 6 tiles to the right, at
  // x = 68, past the 64 where the next sector starts.
  wide->spawns = {{62, 66, 0}};
  const SceneView v = backdrop_view(*wide, 800, 600, 1, 0);  // camera (68, 66)
  EXPECT_EQ(v.origin_x, 64);
  EXPECT_EQ(v.origin_y, 64);
  EXPECT_NEAR(screen_x(v, 68), 400, 1e-3f);
  EXPECT_NEAR(screen_y(v, 66), 300, 1e-3f);
  EXPECT_EQ(v.level_width, 100);
  EXPECT_EQ(v.level_height, 72);
}

TEST(BackdropContents, TheMapsThingsAtTheFramesTime) {
  const game::Sketch& backdrop = access_backdrop();
  // Kept in a named local because the contents hold its address, as they do that of the map; both
  // must outlive them.
  const GalleryTileSet tiles = gallery_tile_set(backdrop.walls);
  const SceneContents c = backdrop_contents(backdrop, tiles, 3.5f);
  EXPECT_EQ(c.map, &backdrop.map);
  EXPECT_EQ(c.tile_source, &tiles);
  EXPECT_FLOAT_EQ(c.clock, 3.5f);
  EXPECT_EQ(c.decor, backdrop.decor);
  ASSERT_EQ(c.nodes.size(), 2u);
  EXPECT_EQ(c.nodes[1].tile, (Tile{44, 14, 0}));
  EXPECT_EQ(c.nodes[1].depleted, false);
  ASSERT_EQ(c.people.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(c.people[i].kind, game::PersonKind::Dressed);
    EXPECT_EQ(c.people[i].outfit, backdrop.people[i].look);
    // Without this, two null outfits would also have passed the comparison above.
    ASSERT_NE(c.people[i].outfit, nullptr);
  }
  EXPECT_FLOAT_EQ(c.people[0].x, 15);  // the broker, one tile wide
  EXPECT_FLOAT_EQ(c.people[0].y, 13);
  EXPECT_FLOAT_EQ(c.people[1].x, 30);
  EXPECT_FLOAT_EQ(c.people[1].y, 16);
}

TEST(LoginBackdrop, DrawsInsideTheScreenAndPutsTheClipBack) {
  shapes::set_screen_size(1280, 720);
  // The view scale and screen size are global drawing state and must agree with the sizes passed
  // to draw_login_backdrop.
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  shapes::ShapeList& list = shapes::shape_list();
  shapes::clear_shape_list(list);
  shapes::set_clip_rect(shapes::ClipRect{});
  draw_login_backdrop(1280, 720, 1, 12.0f);
  EXPECT_FALSE(list.vertices.empty());
  // Tag 0 is the state set before the call. A clip left behind would also cut whatever is drawn
  // next.
  EXPECT_EQ(shapes::clip_rect_slot().tag, 0u);
}

}  // namespace
}  // namespace dm::client
