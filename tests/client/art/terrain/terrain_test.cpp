// The terrain passes over hand-made levels, the chunk cache's life, and a
// sweep of every ground kind among every neighbour kind: the cached frame
// pushes what the live frame pushes, every vertex finite.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <vector>

#include "client/art/terrain/cache.hpp"
#include "client/art/terrain/passes.hpp"
#include "client/art/terrain/rock_top.hpp"
#include "shapes/drawing_fixture.hpp"
#include "shapes/list_compare.hpp"
#include "shapes/recorded.hpp"
#include "shapes/recording.hpp"
#include "shapes/references.hpp"

namespace dm::client {
namespace {

using game::GroundKind;
using game::Tile;
using shapes::ShapeMesh;

using shapes::testing::record;

class Terrain : public shapes::testing::DrawingTest {};

// The viewport is exactly as large as the level, and the offsets scroll inside it without changing
// its size. Fields not set here keep their defaults; tests that need a sector, an origin or
// another level set them afterwards.
SceneView view_over(std::uint16_t width, std::uint16_t height, float tile, float ox = 0, float oy = 0) {
  SceneView v;
  v.viewport = {0, 0, tile * width, tile * height};
  v.tile_size = tile;
  v.offset_x = ox;
  v.offset_y = oy;
  v.level_width = width;
  v.level_height = height;
  return v;
}

// Row by row, left to right, all on level 0. An index into a ground list is therefore y * width +
// x, the same order the maps here are filled in.
std::vector<Tile> all_tiles(std::uint16_t width, std::uint16_t height) {
  std::vector<Tile> tiles;
  for (std::uint16_t y = 0; y < height; ++y)
    for (std::uint16_t x = 0; x < width; ++x) tiles.push_back({x, y, 0});
  return tiles;
}

TEST_F(Terrain, WaterDiscsDeepenOneTileAtATimeFromTheShore) {
  // Grass at x = 0, water beyond: depth is the distance to that shore.
  std::vector<GroundKind> ground(8, GroundKind::Water);
  ground[0] = GroundKind::Grass;
  const game::AreaList map = game::single_area_map(8, 1, ground);
  const SceneView v = view_over(8, 1, 48);
  const std::vector<Tile> tiles = all_tiles(8, 1);
  const std::vector<TerrainTile> records = collect_terrain_tiles(map, v, tiles);
  const MarkedTiles marked;
  // The context keeps pointers to the map and the marked tiles, so both must be named objects that
  // outlive it, not temporaries.
  const TerrainPassContext ctx{&map, v, &marked, 48, 1, 0, 0};
  struct Case {
    std::uint8_t pass;
    std::set<float> centres;  // the x of each disc's centre
  };
  // Tile centres lie at 48 * x + 24. Pass 3 draws at 72, one tile from the shore, pass 2 at 120,
  // two tiles out, and pass 1 at 168, three tiles out. The water beyond gets no disc from these
  // passes.
  for (const Case& c : {Case{3, {72}}, Case{2, {120}}, Case{1, {168}}}) {
    SCOPED_TRACE(int{c.pass});
    std::set<float> seen;
    // A disc's first vertex is its centre. The set folds repeated centres into one, so the test is
    // about where discs lie, not how many meshes make them.
    for (const ShapeMesh& m : record([&] { draw_terrain_pass(c.pass, ctx, tiles, records); })) seen.insert(m.vertices[0].x);
    EXPECT_EQ(seen, c.centres);
  }
}

TEST_F(Terrain, PassZeroPaintsUnknownGroundInTheBackgroundUnderTheOtherPalette) {
  const game::AreaList map = game::single_area_map(1, 1, std::vector<GroundKind>{GroundKind::Grass});
  const SceneView v = view_over(2, 1, 48);
  const std::vector<Tile> tiles{{0, 0, 0}, {1, 0, 0}};  // the second lies outside the area
  const MarkedTiles marked;
  for (const bool alt : {false, true}) {
    const TerrainPassContext ctx{&map, v, &marked, 48, 1, 0, alt};
    // The list of records is empty: pass zero works from the tiles alone, and still gives one mesh
    // for each of the two.
    const auto meshes = record([&] { draw_terrain_pass(0, ctx, tiles, {}); });
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes[0].vertices[0].b, 128);
    // Grass has blue 128 under either palette. The tile outside the area shares that value under
    // the first palette and falls to the background's 19 under the other, where the whole colour
    // is then compared.
    EXPECT_EQ(meshes[1].vertices[0].b, alt ? 19 : 128);
    if (alt) {
      const shapes::ShapeVertex& v = meshes[1].vertices[0];
      EXPECT_EQ((std::array<std::uint8_t, 4>{v.r, v.g, v.b, v.a}), shapes::to_rgba8(scene_background(true)));
    }
  }
}

// A frame of the cached terrain over a 24 x 8 grass level: chunks 0 to 2.
void cached_frame(std::uint64_t key, const SceneView& v, std::span<const Tile> tiles, float clock,
                  const MarkedTiles& marked = {}, bool alt = false) {
  // Static, so every call hands over the same map and the frames differ only in key, view, tiles,
  // clock, marks and palette.
  static const game::AreaList map =
      game::single_area_map(24, 8, std::vector<GroundKind>(24 * 8, GroundKind::Grass));
  record([&] { draw_terrain(v, tiles, marked, {&map, clock, alt, key}); });
}

// The top row of one chunk, eight tiles wide. It stands for that chunk being in sight while the
// others are not: chunk 1 gives columns 8 to 15.
std::vector<Tile> chunk_row(std::uint16_t chunk) {
  std::vector<Tile> tiles;
  for (std::uint16_t x = 0; x < 8; ++x) tiles.push_back({static_cast<std::uint16_t>(chunk * 8 + x), 0, 0});
  return tiles;
}

TEST_F(Terrain, AChunkOutOfSightLivesTwoSecondsOfSceneClock) {
  const SceneView v = view_over(24, 8, 48);
  struct Case {
    float away;  // the clock when the chunk is looked at again
    bool reused;
  };
  std::uint64_t key = 1000;
  for (const Case& c : {Case{1.9f, true}, Case{1.99f, true}, Case{2.0f, false}, Case{2.5f, false}}) {
    SCOPED_TRACE(c.away);
    // A new key for each case drops what the case before recorded, so chunk 0 is recorded at clock
    // 10 each time.
    cached_frame(++key, v, chunk_row(0), 10);
    EXPECT_TRUE(terrain_chunk_cached({0, 0}));
    // This frame shows chunk 1 only, leaving chunk 0 unseen since clock 10. At 11.99 it is still
    // held; at exactly 12 it is gone, so the limit itself counts as expired.
    cached_frame(key, v, chunk_row(1), 10 + c.away);
    EXPECT_EQ(terrain_chunk_cached({0, 0}), c.reused);
    EXPECT_TRUE(terrain_chunk_cached({1, 0}));
  }
}

// A frame's list that refers to the cached chunks: flattened, it is the list
// a copying frame gets, and it keeps its bytes after the cache is emptied
// and records anew, as the chunks' storage lives while the list holds it.
TEST_F(Terrain, AReferringListIsTheCopiedListAndOutlivesTheCache) {
  const game::AreaList map = game::single_area_map(24, 8, std::vector<GroundKind>(24 * 8, GroundKind::Grass));
  const SceneView v = view_over(24, 8, 48, -5, 3);
  const std::vector<Tile> tiles = all_tiles(24, 8);
  // Draws one frame into the shared list and takes the list away, so each result stands on its
  // own. `refer` decides whether the list may point at the chunks' storage or must copy it.
  const auto frame = [&](std::uint64_t key, bool refer) {
    shapes::ShapeList& list = shapes::shape_list();
    shapes::clear_shape_list(list);
    list.allow_references = refer;
    draw_terrain(v, tiles, {}, {&map, 0.5f, 0, key});
    return shapes::take_shape_list();
  };
  // Fills the cache under this key, so that both frames compared below are replays of the same
  // recordings.
  shapes::recycle_shape_list(frame(3000, false));
  const shapes::ShapeList copied = frame(3000, false);
  const shapes::ShapeList held = frame(3000, true);
  // Without this the comparison could pass on a list that had simply been copied and never pointed
  // at the cache.
  ASSERT_TRUE(shapes::has_references(held));
  shapes::testing::expect_same_list(shapes::flatten(held), copied, "referring");
  shapes::recycle_shape_list(frame(3001, true));  // another key: every chunk dropped and recorded anew
  shapes::testing::expect_same_list(shapes::flatten(held), copied, "held across the emptying");
}

TEST_F(Terrain, AChangedViewValueEmptiesTheCacheInTheSameFrame) {
  const SceneView base = view_over(24, 8, 48);
  struct Case {
    const char* name;
    std::function<void(SceneView&, std::uint64_t&, bool&)> change;
    bool kept;
  };
  const Case cases[] = {
      {"a scroll within the tile", [](SceneView& v, std::uint64_t&, bool&) { v.offset_x = -20; }, true},
      {"zoom", [](SceneView& v, std::uint64_t&, bool&) { v.tile_size = 40; }, false},
      {"origin", [](SceneView& v, std::uint64_t&, bool&) { v.origin_x = 1; }, false},
      {"level", [](SceneView& v, std::uint64_t&, bool&) { v.level = 1; }, false},
      {"palette", [](SceneView&, std::uint64_t&, bool& alt) { alt = true; }, false},
      {"key", [](SceneView&, std::uint64_t& key, bool&) { ++key; }, false},
  };
  std::uint64_t key = 2000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Steps of ten keep the cases apart: the last one adds 1 to its key, and the result must not
    // be a key that another case has used.
    key += 10;
    cached_frame(key, base, chunk_row(0), 0);
    SceneView v = base;
    std::uint64_t k = key;
    bool alt = false;
    c.change(v, k, alt);
    // Shows chunk 1 only, half a second later, well within the two seconds a chunk lives unseen.
    // If chunk 0 is gone, the changed value removed it and not its age.
    cached_frame(k, v, chunk_row(1), 0.5f, {}, alt);
    EXPECT_EQ(terrain_chunk_cached({0, 0}), c.kept);
  }
}

// Every triangle's corners in order, with their colour bytes.
struct Corner {
  float x, y;
  std::uint32_t rgba;
};
// Follows the indices, so two recordings compare equal when they draw the same triangles in the
// same order, however the vertices are shared or split among meshes. `at` throws on an index past
// the vertices instead of reading beyond them.
std::vector<Corner> corners_of(const std::vector<ShapeMesh>& meshes) {
  std::vector<Corner> out;
  for (const ShapeMesh& m : meshes) {
    for (const std::uint16_t i : m.indices) {
      const shapes::ShapeVertex& p = m.vertices.at(i);
      // Each byte is widened before the shift; otherwise a red of 128 or more would be shifted
      // into the sign bit of an int.
      out.push_back({p.x, p.y, std::uint32_t{p.r} << 24 | std::uint32_t{p.g} << 16 | std::uint32_t{p.b} << 8 | p.a});
    }
  }
  return out;
}

// Positions may differ by a hundredth of a pixel, since a replay moves recorded vertices and
// rounds differently from drawing in place. Colours must match exactly. The sizes are checked
// first because the loop indexes both lists together.
void expect_same_shapes(const std::vector<ShapeMesh>& live, const std::vector<ShapeMesh>& cached) {
  const std::vector<Corner> a = corners_of(live), b = corners_of(cached);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    ASSERT_TRUE(std::isfinite(a[i].x) && std::isfinite(a[i].y)) << i;
    ASSERT_NEAR(a[i].x, b[i].x, 0.01f) << i;
    ASSERT_NEAR(a[i].y, b[i].y, 0.01f) << i;
    ASSERT_EQ(a[i].rgba, b[i].rgba) << i;
  }
}

TEST_F(Terrain, EveryKindAmongEveryNeighbourCachedAsDrawnLive) {
  std::uint64_t key = 5000;
  for (const float tile : {12.0f, 16.0f, 20.0f, 24.0f, 48.0f}) {
    // A scroll of a fraction of a pixel moves the replay only.
    const SceneView v = view_over(3, 3, tile, 13.3f, 7.7f);
    const std::vector<Tile> tiles = all_tiles(3, 3);
    for (std::size_t centre = 0; centre < game::GROUND_KIND_COUNT; ++centre) {
      for (std::size_t ring = 0; ring < game::GROUND_KIND_COUNT; ++ring) {
        SCOPED_TRACE(::testing::Message() << game::GROUND_NAMES[centre] << " among " << game::GROUND_NAMES[ring]
                                          << " at " << tile);
        // The ring's upper row is the centre's kind too, so both edge forms show.
        std::vector<GroundKind> ground(9, static_cast<GroundKind>(ring));
        // Index 4 is the middle of the 3 x 3 map and index 1 the tile above it. The centre thus
        // meets its own kind on one side and the ring's kind on the others.
        ground[4] = ground[1] = static_cast<GroundKind>(centre);
        const game::AreaList map = game::single_area_map(3, 3, ground);
        MarkedTiles marked;
        // Every third ring kind also puts a thing on the middle tile, which brings marked ground
        // into the sweep without doubling it.
        if (ring % 3 == 0) marked.insert({1, 1, 0});
        const float clock = 1.25f;
        const auto live = record([&] { draw_terrain(v, tiles, marked, {&map, clock, 0, std::nullopt}); });
        const auto again = record([&] { draw_terrain(v, tiles, marked, {&map, clock, 0, std::nullopt}); });
        // Live drawing must repeat itself exactly, or a difference from the cached frame would say
        // nothing about the cache.
        ASSERT_TRUE(shapes::meshes_equal(live, again));
        // An unused key forces a fresh recording for each pairing. The frame after it keeps the
        // key and the clock, so it can replay.
        const auto cached = record([&] { draw_terrain(v, tiles, marked, {&map, clock, 0, ++key}); });
        expect_same_shapes(live, cached);
        // The replay, not a fresh recording, gives the same again.
        const auto replayed = record([&] { draw_terrain(v, tiles, marked, {&map, clock, 0, key}); });
        expect_same_shapes(live, replayed);
      }
    }
  }
}

TEST_F(Terrain, AThingNewlyOnAChunkRecordsItAgain) {
  const game::AreaList map = game::single_area_map(8, 8, std::vector<GroundKind>(64, GroundKind::Grass));
  const SceneView v = view_over(8, 8, 48);
  const std::vector<Tile> tiles = all_tiles(8, 8);
  const MarkedTiles none;
  MarkedTiles one;
  one.insert({3, 4, 0});
  // Records the chunk bare. The later frames use the same key within two seconds, so neither a new
  // key nor age can be the reason for recording again.
  record([&] { draw_terrain(v, tiles, none, {&map, 0, 0, 7777}); });
  const auto live = record([&] { draw_terrain(v, tiles, one, {&map, 0.1f, 0, std::nullopt}); });
  // Makes sure the thing changes the picture at all. If it did not, a stale recording would match
  // the live frame too.
  ASSERT_FALSE(shapes::meshes_equal(live, record([&] { draw_terrain(v, tiles, none, {&map, 0.1f, 0, std::nullopt}); })));
  const auto cached = record([&] { draw_terrain(v, tiles, one, {&map, 0.1f, 0, 7777}); });
  expect_same_shapes(live, cached);
  // Taken away again, the chunk keeps its recording without the tufts.
  const auto kept = record([&] { draw_terrain(v, tiles, none, {&map, 0.2f, 0, 7777}); });
  // Only a thing that arrives forces a new recording. After it leaves, the replay still equals the
  // frame drawn while it was there.
  expect_same_shapes(cached, kept);
}

TEST_F(Terrain, WithNothingVisibleOnlyTheAnimatedPassesRun) {
  const game::AreaList map = game::single_area_map(8, 8, std::vector<GroundKind>(64, GroundKind::Water));
  const SceneView v = view_over(8, 8, 48);
  const MarkedTiles none;
  EXPECT_TRUE(record([&] { draw_terrain(v, {}, none, {&map, 0, 0, 8888}); }).empty());
  // The key is new to the cache, so chunks left by earlier tests are dropped as well and the size
  // must be zero.
  EXPECT_EQ(terrain_cache_size(), 0u);
}

TEST_F(Terrain, AChunkAtTheLevelsEdgeHoldsOnlyItsTilesInside) {
  SceneView v = view_over(10, 3, 48);
  v.sector_x = 1;  // columns 64 .. 73
  // Chunk 9 starts at column 72 and the level ends at 73, so two columns by three rows remain: six
  // tiles. The second argument becomes the level of each tile.
  const std::vector<Tile> tiles = chunk_tiles({9, 0}, 2, v);  // columns 72 .. 79, rows 0 .. 7
  ASSERT_EQ(tiles.size(), 6u);
  EXPECT_EQ(tiles.front(), (Tile{72, 0, 2}));
  EXPECT_EQ(tiles.back(), (Tile{73, 2, 2}));
  v.sector_x = 1024;  // the level starts at 65535
  // 1024 sectors of 64 columns would be 65536, one more than 16 bits hold. Chunk 8191 covers 65528
  // to 65535 and shares one column with the level, three rows high, so three tiles come back and
  // none wraps round to column 0.
  EXPECT_EQ(chunk_tiles({8191, 0}, 0, v).size(), 3u);
}

TEST_F(Terrain, ABridgeDeckOfAnyShapeHasABoundedPlankCount) {
  // A record far taller than wide asks for a plank every 0.16 of its width:
  // millions of them, unless the count is bounded.
  const game::AreaList map = game::single_area_map(1, 3, std::vector<GroundKind>(3, GroundKind::Bridge));
  const MarkedTiles marked;
  const TerrainPassContext ctx{&map, view_over(1, 3, 48), &marked, 48, 1, 0, 0};
  for (const shapes::Rect rect : {shapes::Rect{0, 0, 1e-6f, 1000}, shapes::Rect{0, 0, 0, 48},
                                  shapes::Rect{0, 0, std::nanf(""), 48}, shapes::Rect{0, 0, 48, 48}}) {
    TerrainTile deck;
    deck.kind = GroundKind::Bridge;
    deck.y = 1;
    deck.rect = rect;
    // The first deck would ask for 1000 / 0.00000016, over six billion planks. The zero and
    // not-a-number widths give no usable spacing at all and must still end. The square deck is the
    // ordinary case. The limit counts recorded meshes, not planks.
    EXPECT_LE(record([&] { draw_terrain_pass(31, ctx, {}, std::span(&deck, 1)); }).size(), 80u) << rect.w;
  }
}

// Rock tops over a map drawn as text: R cave rock, . cave floor.
std::vector<RockTopRow> rock_tops(std::vector<const char*> rows) {
  // The first row sets the width for all, so there must be at least one row and each must be as
  // long as the first.
  const auto h = static_cast<std::uint16_t>(rows.size());
  const auto w = static_cast<std::uint16_t>(std::strlen(rows[0]));
  std::vector<GroundKind> ground;
  for (const char* row : rows)
    for (std::size_t x = 0; x < w; ++x) ground.push_back(row[x] == 'R' ? GroundKind::CaveRock : GroundKind::CaveFloor);
  const game::AreaList map = game::single_area_map(w, h, ground);
  return build_rock_top_rows(map, view_over(w, h, 48), all_tiles(w, h));
}

using Edges = std::array<std::uint8_t, 4>;

TEST_F(Terrain, RockTopsJoinTheirRockNeighbours) {
  struct Case {
    const char* name;
    std::vector<const char*> map;
    Tile tile;
    Edges edges;
    std::uint32_t above;
    bool below;
  };
  const Case cases[] = {
      {"a lone rock", {"...", ".R.", "..."}, {1, 1, 0}, {0, 0, 0, 0}, 0, 0},
      {"deep in a mass", {"RRRRR", "RRRRR", "RRRRR", "RRRRR", "RRRRR"}, {2, 2, 0}, {2, 0, 0, 0}, 1, 1},
      {"at the level's left edge", {"R.", "R.", ".."}, {0, 0, 0}, {1, 1, 0, 1}, 0, 1},
      {"a column's foot", {"R.", "R.", ".."}, {0, 1, 0}, {1, 0, 0, 1}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The checks sit inside a search for one tile, so a piece that was never built would otherwise
    // pass unnoticed.
    bool found = false;
    for (const RockTopRow& row : rock_tops(c.map)) {
      for (const RockTopPiece& p : row.pieces) {
        if (p.tile != c.tile) continue;
        found = true;
        EXPECT_EQ(p.edges, c.edges);
        EXPECT_EQ(p.above_rock, c.above);
        EXPECT_EQ(p.below_rock, c.below);
        // Tops are raised by 0.3 tile, 14.4 pixels here: the rock in row 1 has its top at 33.6 and
        // the one in row 0 at -14.4, above the level's edge.
        EXPECT_FLOAT_EQ(p.rect.y, c.tile.y * 48.0f - 14.4f);
        EXPECT_FLOAT_EQ(p.raised_top, p.rect.y);
      }
    }
    EXPECT_TRUE(found);
  }
}

TEST_F(Terrain, RockTopRowsGoOnOnlyIntoTheNextRow) {
  const std::vector<RockTopRow> rows = rock_tops({"RR..", ".R..", "....", "R..."});
  // Four rows of map give three entries, since the row without rock gets none. Entries are
  // therefore found by position in the list, and a row's place in the level must be read from its
  // `y`: the last entry has index 2 but y = 3.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].pieces.size(), 2u);
  EXPECT_TRUE(rows[0].continued.empty());
  ASSERT_EQ(rows[1].continued.size(), 1u);  // only the rock above rock goes on
  EXPECT_EQ(rows[1].continued[0].tile, (Tile{1, 0, 0}));
  EXPECT_EQ(rows[2].y, 3);
  EXPECT_TRUE(rows[2].continued.empty());  // a row of open ground between
}

}  // namespace
}  // namespace dm::client
