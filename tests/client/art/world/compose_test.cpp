// The world scene's composition: its background and level masks, culling,
// the scattered stones, the recorded decor, and one frame through the
// renderer into a picture for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "client/art/art_pictures.hpp"
#include "client/art/decor/draw_decor.hpp"
#include "client/art/items/recorded.hpp"
#include "client/art/pictures.hpp"
#include "client/art/world/art_cache.hpp"
#include "client/art/world/recorded_decor.hpp"
#include "client/art/world/sample_scene.hpp"
#include "client/art/world/scene.hpp"
#include "client/art/world/stones.hpp"
#include "game/content/catalog.hpp"
#include "game/content/tables.hpp"
#include "gpu/png.hpp"
#include "shapes/clip.hpp"
#include "shapes/drawing_fixture.hpp"
#include "shapes/frame.hpp"
#include "shapes/recording.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

using game::GroundKind;
using game::Tile;
using shapes::ShapeMesh;
using testing_recorded::record;

class WorldScene : public shapes::testing::DrawingTest {};

std::array<std::uint8_t, 4> colour_of(const ShapeMesh& m) {
  const shapes::ShapeVertex& v = m.vertices.at(0);
  return {v.r, v.g, v.b, v.a};
}
shapes::Rect rect_of(const ShapeMesh& m) {
  return {m.vertices[0].x, m.vertices[0].y, m.vertices[2].x - m.vertices[0].x, m.vertices[2].y - m.vertices[0].y};
}

TEST_F(WorldScene, ThePaletteChangesTheBackgroundAndTheEdgeMasksTogether) {
  // A 3 x 2 level at (100, 50) in a 480 x 240 view: masks on all four sides.
  const game::AreaList map = game::single_area_map(3, 2, std::vector<GroundKind>(6, GroundKind::Grass));
  SceneContents contents;
  contents.map = &map;
  const SceneView v = testing::sample_view(3, 2, 48, {0, 0, 480, 240});
  SceneView view = v;
  view.offset_x = 100;
  view.offset_y = 50;
  for (const std::uint8_t alt : {0, 1}) {
    SCOPED_TRACE(int{alt});
    contents.alt_palette = alt;
    const auto meshes = record([&] { compose_world_scene(contents, view); });
    ASSERT_GE(meshes.size(), 5u);
    const auto background = shapes::to_rgba8(scene_background(alt));
    EXPECT_EQ(colour_of(meshes.front()), background);
    EXPECT_EQ(rect_of(meshes.front()), (shapes::Rect{0, 0, 480, 240}));
    const shapes::Rect masks[] = {{0, 0, 480, 50}, {0, 146, 480, 94}, {0, 0, 100, 240}, {244, 0, 236, 240}};
    for (std::size_t i = 0; i < 4; ++i) {
      const ShapeMesh& m = meshes[meshes.size() - 4 + i];
      EXPECT_EQ(colour_of(m), background) << i;
      EXPECT_EQ(rect_of(m), masks[i]) << i;
    }
  }
  EXPECT_NE(shapes::to_rgba8(scene_background(0)), shapes::to_rgba8(scene_background(1)));
}

// In caves the masks beyond the level meet the unloaded tiles beside them,
// which the terrain paints from the same bytes.
TEST_F(WorldScene, TheCaveBackgroundIsExactBytes) {
  EXPECT_EQ(shapes::to_rgba8(scene_background(1)), (std::array<std::uint8_t, 4>{23, 21, 19, 255}));
}

TEST_F(WorldScene, AnEmptyLevelDrawsTheBackgroundAndItsMasksOnly) {
  SceneContents contents;
  const SceneView view = testing::sample_view(0, 0, 48, {0, 0, 480, 240});
  const auto meshes = record([&] { compose_world_scene(contents, view); });
  ASSERT_FALSE(meshes.empty());
  for (const ShapeMesh& m : meshes) EXPECT_EQ(colour_of(m), shapes::to_rgba8(scene_background(0)));
}

TEST_F(WorldScene, DrawingPutsTheCallersClipBack) {
  const shapes::ClipRect before{1, {5, 6, 70, 80}};
  shapes::set_clip_rect(before);
  SceneContents contents;
  record([&] { draw_world_scene(contents, testing::sample_view(4, 4, 48, {10, 20, 300, 200})); });
  EXPECT_EQ(shapes::clip_rect_slot().tag, before.tag);
  EXPECT_EQ(shapes::clip_rect_slot().rect, before.rect);
}

TEST_F(WorldScene, CullingKeepsTallThingsStandingBelowTheView) {
  const VisibleTileCorners corners{{10, 10, 0}, {20, 15, 0}};
  struct Case {
    const char* name;
    bool kept;
    bool expected;
  };
  const game::PlacedDecor barrel{&game::decor::barrel, {15, 21, 0}, 0};
  const game::PlacedDecor lower{&game::decor::barrel, {15, 22, 0}, 0};
  const game::PlacedDecor left{&game::decor::barrel, {8, 12, 0}, 0};  // one tile wide: 8 + 1 < 10
  const Case cases[] = {
      {"decor six rows below", decor_in_view(barrel, corners), true},
      {"decor seven rows below", decor_in_view(lower, corners), false},
      {"decor left of the view", decor_in_view(left, corners), false},
      {"decor on another level", decor_in_view({&game::decor::barrel, {12, 12, 9}, 0}, corners), true},
      {"a wall six rows below", wall_in_view({nullptr, {21, 21, 0}, 0}, corners), true},
      {"a wall two columns right", wall_in_view({nullptr, {22, 12, 0}, 0}, corners), false},
      {"a node on the last tile", tile_in_view({20, 15, 0}, corners), true},
      {"a node one row below", tile_in_view({20, 16, 0}, corners), false},
      // The bench is two tiles wide; turned, two tall.
      {"a bench reaching in from the left", station_in_view({&game::stations::archery_bench, {9, 12, 0}, 0}, corners), true},
      {"a bench just beside", station_in_view({&game::stations::archery_bench, {8, 12, 0}, 0}, corners), false},
      {"a turned bench reaching down", station_in_view({&game::stations::archery_bench, {12, 9, 0}, 1}, corners), true},
      {"a turned bench above", station_in_view({&game::stations::archery_bench, {12, 8, 0}, 1}, corners), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.kept, c.expected) << c.name;
}

TEST_F(WorldScene, StonesOnRockAndBushesOnBushyGroundOnly) {
  const game::AreaList map = game::single_area_map(
      3, 1, std::vector<GroundKind>{GroundKind::Rock, GroundKind::Bushes, GroundKind::Grass});
  const SceneView v = testing::sample_view(3, 1, 48, {0, 0, 144, 48});
  const std::vector<Tile> tiles{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 5, 0}, {0, 0, 4}};
  const std::vector<ScatterStone> stones = scatter_stones(map, v, tiles);
  const std::vector<Bush> bushes = scatter_bushes(map, v, tiles);
  ASSERT_EQ(stones.size(), 3u);
  ASSERT_EQ(bushes.size(), 3u);
  for (std::uint32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(stones[k].tile, (Tile{0, 0, 0}));
    EXPECT_EQ(stones[k].index, k);
    EXPECT_EQ(stones[k].seed, k);
    EXPECT_NEAR(stones[k].x, 24, 0.3f * 48);
    EXPECT_GE(stones[k].size, 0.17f * 48);
    EXPECT_LT(stones[k].size, 0.28f * 48);
    EXPECT_EQ(bushes[k].seed, 7 + k);
    EXPECT_NEAR(bushes[k].x, 72, 0.225f * 48);
  }
}

// The first decor with drawing that moves between the two recording times,
// and the first that keeps still; both drawn by a real drawer.
struct Pieces {
  const game::DecorDef* moving = nullptr;
  const game::DecorDef* still = nullptr;
};
Pieces find_pieces() {
  Pieces p;
  for (const game::DecorDef* def : game::decor_defs()) {
    const game::PlacedDecor placed{def, {3, 3, 0}, 0};
    const auto a = record([&] { draw_decor(placed, 0, 0, 48, ART_RECORD_TIMES[0]); });
    const auto b = record([&] { draw_decor(placed, 0, 0, 48, ART_RECORD_TIMES[1]); });
    if (a.empty()) continue;
    if (!shapes::meshes_equal(a, b)) {
      if (!p.moving) p.moving = def;
    } else if (!p.still) {
      p.still = def;
    }
  }
  return p;
}

TEST_F(WorldScene, RecordedDecorReplaysStillPiecesAndDrawsMovingOnesLive) {
  const Pieces pieces = find_pieces();
  ASSERT_NE(pieces.moving, nullptr);
  ASSERT_NE(pieces.still, nullptr);
  SceneView v = testing::sample_view(10, 10, 48, {0, 0, 480, 480});
  const std::uint64_t key = 424242;
  for (const game::DecorDef* def : {pieces.moving, pieces.still}) {
    SCOPED_TRACE(def->key);
    const game::PlacedDecor placed{def, {3, 3, 0}, 1};
    for (const float clock : {1.0f, 2.5f}) {
      v.offset_x = 7.5f * clock;  // a scroll within the tile keeps the recording
      const auto cached = record([&] { draw_decor_cached(placed, v, key, clock); });
      const float x = tile_left(v, 3), y = tile_top(v, 3);
      const auto live =
          record([&] { draw_decor(placed, x, y, 48, def == pieces.moving ? clock : ART_RECORD_TIMES[0]); });
      ASSERT_EQ(cached.empty(), live.empty());
      if (def == pieces.moving) {
        EXPECT_TRUE(shapes::meshes_equal(cached, live));
      } else {
        // Replayed merged at the new offset: the same triangles, fewer meshes.
        std::size_t cached_indices = 0, live_indices = 0;
        for (const ShapeMesh& m : cached) cached_indices += m.indices.size();
        for (const ShapeMesh& m : live) live_indices += m.indices.size();
        EXPECT_EQ(cached_indices, live_indices);
        EXPECT_LE(cached.size(), live.size());
      }
    }
  }
  // Another rotation is another piece.
  const std::size_t entries = art_cache_size();
  record([&] { draw_decor_cached({pieces.still, {3, 3, 0}, 2}, v, key, 3.0f); });
  EXPECT_EQ(art_cache_size(), entries + 1);
}

using Pixel = std::array<std::uint8_t, 4>;

// The bounds of a mesh's vertices.
shapes::Rect bounds_of(const ShapeMesh& m) {
  float x0 = m.vertices.at(0).x, y0 = m.vertices[0].y, x1 = x0, y1 = y0;
  for (const shapes::ShapeVertex& v : m.vertices) {
    x0 = std::min(x0, v.x);
    y0 = std::min(y0, v.y);
    x1 = std::max(x1, v.x);
    y1 = std::max(y1, v.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}
bool inside(const shapes::Rect& r, const shapes::Rect& box) {
  return r.x >= box.x && r.y >= box.y && r.x + r.w <= box.x + box.w && r.y + r.h <= box.y + box.h;
}
shapes::Rect grown(shapes::Rect r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

// A grass level of 8 x 8 tiles of 48 units, its origin at the view's corner.
struct GrassScene {
  game::AreaList map = game::single_area_map(8, 8, std::vector<GroundKind>(64, GroundKind::Grass));
  SceneView view = testing::sample_view(8, 8, 48, {0, 0, 384, 384});
  SceneContents contents;
  GrassScene() { contents.map = &map; }
};

TEST_F(WorldScene, ItemsSharingATileScatterByTheirSeeds) {
  // Offsets in tile widths, worked out apart from the code; the first item
  // on a tile keeps the fixed place.
  struct Case {
    SceneGroundItem item;
    shapes::Point offset;
  };
  const Case cases[] = {
      {{nullptr, 1, 7, {3, 4, 0}}, {0.14f, 0.18f}},
      {{nullptr, 1, 8, {3, 4, 0}}, {-0.0215443f, 0.1918548f}},
      {{nullptr, 1, 9, {3, 4, 0}}, {-0.1997749f, -0.1469323f}},
      {{nullptr, 1, 1000, {5, 4, 0}}, {0.14f, 0.18f}},
      {{nullptr, 1, 0xffffffffu, {5, 4, 0}}, {0.1565402f, -0.0558201f}},
  };
  GrassScene scene;
  for (const Case& c : cases) scene.contents.ground_items.push_back(c.item);
  const auto meshes = record([&] { compose_world_scene(scene.contents, scene.view); });
  // Each item's shadow is an ellipse 0.52 tiles wide, 0.04 tiles right of and
  // 0.15 tiles below the item.
  const auto shadow = testing_recorded::bytes_of({0.0f, 0.0f, 0.0f, 0.28f});
  std::vector<shapes::Point> centres;
  for (const ShapeMesh& m : meshes) {
    const shapes::Rect r = bounds_of(m);
    if (colour_of(m) == shadow && std::fabs(r.w - 0.52f * 48) < 0.5f) centres.push_back({r.x + r.w / 2, r.y + r.h / 2});
  }
  ASSERT_EQ(centres.size(), std::size(cases));
  for (std::size_t i = 0; i < centres.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.item.seed);
    EXPECT_NEAR(centres[i].x, (c.item.tile.x + 0.5f + c.offset.x + 0.04f) * 48, 0.01f);
    EXPECT_NEAR(centres[i].y, (c.item.tile.y + 0.5f + c.offset.y + 0.15f) * 48, 0.01f);
  }
}

TEST_F(WorldScene, FlatPassagesTrapdoorHingesBareAndStairWallsOutlinedOverTheirStrips) {
  GrassScene scene;
  scene.contents.passages = {{&game::passages::trapdoor, {2, 2, 0}, 0, false},
                             {&game::passages::staircase, {5, 2, 0}, 0, false}};
  const auto meshes = record([&] { compose_world_scene(scene.contents, scene.view); });
  const auto iron = testing_recorded::bytes_of(rgb(71, 78, 87)), ink = testing_recorded::bytes_of(rgb(23, 21, 15));
  const float o = 1.4f;  // the outline width at 48 units a tile

  // The open trapdoor's hinges, centred on (120, 120): iron quads that no
  // outline goes round.
  const std::array<shapes::Rect, 2> hinges{{{108.0f, 115.2f, 4.8f, 3.36f}, {127.2f, 115.2f, 4.8f, 3.36f}}};
  std::size_t hinge_quads = 0;
  for (const ShapeMesh& m : meshes) {
    for (const shapes::Rect& hinge : hinges) {
      if (!inside(bounds_of(m), grown(hinge, o))) continue;
      EXPECT_NE(colour_of(m), ink) << "an outline round the hinge at " << hinge.x;
      hinge_quads += colour_of(m) == iron;
    }
  }
  EXPECT_EQ(hinge_quads, hinges.size());

  // The staircase's side walls, centred on (264, 120): each wall is stone,
  // then its lit strip, then its outline over both.
  const auto stone = testing_recorded::bytes_of(rgb(138, 130, 116)),
             strip = testing_recorded::bytes_of(rgb(170, 162, 147, 0.8f));
  const std::array<shapes::Rect, 2> walls{{{241.92f, 97.92f, 6.24f, 44.16f}, {279.84f, 97.92f, 6.24f, 44.16f}}};
  std::vector<Pixel> drawn;
  for (const ShapeMesh& m : meshes) {
    const Pixel c = colour_of(m);
    if (c != stone && c != strip && c != ink) continue;
    for (const shapes::Rect& wall : walls)
      if (inside(bounds_of(m), grown(wall, o))) drawn.push_back(c);
  }
  EXPECT_EQ(drawn, (std::vector<Pixel>{stone, strip, ink, stone, strip, ink}));
}


TEST_F(WorldScene, APictureOfASampleSceneThroughTheRenderer) {
  constexpr std::uint32_t W = 1280, H = 720;
  auto frame = gpu::testing::render_shapes(W, H, [&] {
    shapes::push_clear(shapes::shape_list(), {0, 0, 0, 1});
    // 28 x 16 tiles at 44 pixels, the last column and row cut by the view's
    // right edge so the level's end shows against the background.
    const game::AreaList map = testing::sample_map(28, 16);
    SceneContents contents;
    contents.map = &map;
    contents.terrain_cache_key = 99;
    contents.clock = 3.5f;
    contents.decor = testing::sample_decor(60, 28, 16);
    SceneView view = testing::sample_view(28, 16, 44, {0, 0, W, H});
    view.offset_x = 10;
    view.offset_y = -6;
    draw_world_scene(contents, view);
  });
  ASSERT_TRUE(frame);
  EXPECT_EQ(gpu::testing::pixel_at(*frame, 4, 300), (Pixel{10, 12, 17, 255}));  // left of the level
  EXPECT_TRUE(testing_art::save_art_picture(*frame, "world-scene"));
}

}  // namespace
}  // namespace dm::client
