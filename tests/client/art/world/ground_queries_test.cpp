#include "client/art/world/ground_queries.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

namespace dm::client {
namespace {

using game::GroundKind;
using game::Tile;

GroundKind kind_of(char c) {
  switch (c) {
    case 'w': return GroundKind::Water;
    case 'r': return GroundKind::Rock;
    case 'p': return GroundKind::Path;
    case 'b': return GroundKind::Bridge;
    case 't': return GroundKind::Street;
    case 'm': return GroundKind::Marble;
    case 'c': return GroundKind::CaveRock;
    case 'y': return GroundKind::Yard;
    default: return GroundKind::Grass;
  }
}

// A level-0 map drawn as rows of letters (g grass, w water, r rock, p path,
// b bridge, t street, m marble, y yard, c cave rock).
game::AreaList ground(const std::vector<std::string_view>& rows) {
  const auto height = static_cast<std::uint16_t>(rows.size());
  const auto width = static_cast<std::uint16_t>(rows.front().size());
  std::vector<GroundKind> kinds;
  for (std::string_view row : rows)
    for (char c : row) kinds.push_back(kind_of(c));
  return game::single_area_map(width, height, kinds);
}

std::optional<TerrainTile> terrain_at(const game::AreaList& levels, Tile t) {
  const std::array<Tile, 1> tiles{t};
  TerrainTileCursor cursor{tiles, 0, &levels, SceneView{}};
  return next_terrain_tile(cursor);
}

constexpr SideFlags ALL{true, true, true, true};

TEST(TerrainTiles, OnlyTilesWithKnownGroundYieldRecords) {
  // One level from sector (1, 1), two sectors wide, only the first loaded.
  game::AreaList levels = *game::new_level(game::MapLevel{0, 1, 1, 128, 64});
  const std::vector<GroundKind> grass(game::SECTOR_TILES, GroundKind::Grass);
  ASSERT_TRUE(game::store_sector_ground(levels, {0, 1, 1}, grass));
  levels.levels.resize(3);  // level 1 has an empty slot
  EXPECT_TRUE(terrain_at(levels, Tile{70, 70, 0}));
  for (const Tile t : {Tile{140, 70, 0}, Tile{10, 70, 0}, Tile{70, 10, 0}, Tile{70, 70, 1}, Tile{70, 70, 5}}) {
    EXPECT_FALSE(terrain_at(levels, t)) << t.x << " " << t.y << " " << t.level;
  }
  // The cursor walks past the tiles without ground to the next with it.
  const std::array<Tile, 3> tiles{Tile{10, 70, 0}, Tile{71, 72, 0}, Tile{140, 70, 0}};
  TerrainTileCursor cursor{tiles, 0, &levels, SceneView{}};
  const std::optional<TerrainTile> first = next_terrain_tile(cursor);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->x, 71);
  EXPECT_FALSE(next_terrain_tile(cursor));
}

TEST(TerrainTiles, ShoreFlags) {
  const game::AreaList levels = ground({
      "gggggw",
      "gggggg",
      "gggggg",
      "wwgggg",
  });
  EXPECT_FALSE(terrain_at(levels, Tile{2, 1, 0})->shore);  // no water in its block
  EXPECT_EQ(terrain_at(levels, Tile{4, 1, 0})->shore, ALL);  // water only to the north-east
  // On row 0 the outside counts as land; water lies east.
  EXPECT_EQ(terrain_at(levels, Tile{4, 0, 0})->shore, (SideFlags{true, true, false, true}));
  EXPECT_EQ(terrain_at(levels, Tile{1, 2, 0})->shore, (SideFlags{true, false, true, true}));
  EXPECT_FALSE(terrain_at(levels, Tile{0, 3, 0})->shore);  // water itself
}

TEST(TerrainTiles, EdgeFlagsByFamily) {
  const game::AreaList levels = ground({
      "ppppgttm",
      "ppppgttt",
      "gppppmtt",
      "pppppmmm",
  });
  EXPECT_FALSE(terrain_at(levels, Tile{2, 1, 0})->edges);  // path all round
  EXPECT_EQ(terrain_at(levels, Tile{1, 2, 0})->edges, (SideFlags{true, true, true, false}));  // grass west
  EXPECT_EQ(terrain_at(levels, Tile{5, 0, 0})->edges, (SideFlags{true, true, true, false}));  // street, grass west
  EXPECT_FALSE(terrain_at(levels, Tile{6, 1, 0})->edges);  // street among street and marble
  EXPECT_FALSE(terrain_at(levels, Tile{5, 2, 0})->edges);  // marble never has edges
  EXPECT_FALSE(terrain_at(levels, Tile{4, 1, 0})->edges);  // nor grass
}

TEST(TerrainTiles, WaterDepthIsTheNearestRingWithLand) {
  const game::AreaList levels = ground({
      "gwwwwwwwwww",
      "wwwwwwwwwww",
      "wwwwwwwwwww",
      "wwwwwwwwwww",
      "wwwwwwwwwww",
      "wwwwwbwwwww",
      "wwwwwwwwwww",
  });
  struct Case {
    Tile tile;
    std::uint8_t depth;
  };
  for (const Case& c : {Case{{1, 1, 0}, 1}, Case{{2, 1, 0}, 2}, Case{{3, 2, 0}, 3}, Case{{4, 4, 0}, 4},
                        Case{{5, 5, 0}, 4}, Case{{0, 0, 0}, 0}}) {
    EXPECT_EQ(terrain_at(levels, c.tile)->water_depth, c.depth) << c.tile.x << "," << c.tile.y;
  }
}

TEST(TerrainTiles, ScreenRectangleFollowsTheView) {
  const game::AreaList levels = ground({"ggg", "ggg"});
  SceneView v;
  v.offset_x = 10;
  v.offset_y = -4;
  v.origin_x = 1;
  v.origin_y = 1;
  v.tile_size = 32;
  const std::array<Tile, 1> tiles{Tile{0, 1, 0}};
  TerrainTileCursor cursor{tiles, 0, &levels, v};
  const std::optional<TerrainTile> t = next_terrain_tile(cursor);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->rect, (shapes::Rect{-22, -4, 32, 32}));
}

TEST(BridgeDirection, EndsAndNeighboursDecide) {
  struct Case {
    const char* name;
    std::vector<std::string_view> rows;
    Tile tile;
    bool along_y;
  };
  const std::vector<Case> cases{
      {"land west and east", {"www", "gbg", "www"}, {1, 1, 0}, false},
      {"land north and south", {"wgw", "wbw", "wgw"}, {1, 1, 0}, true},
      // Both ends along x lie past 16 bridge tiles, so land to the north
      // alone decides.
      {"too long to see its ends", {"wwwwwwwwwwwwwwwwwwwwgwwwwwwwwwwwwwwwwwwwww",
                                    "gbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbg",
                                    "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww"}, {20, 1, 0}, true},
      {"ends seen within 16", {"wwwwwwwwwwgwwwwwwwwwwww", "gbbbbbbbbbbbbbbbbbbbbbg", "wwwwwwwwwwwwwwwwwwwwwww"},
       {10, 1, 0}, false},
      // One end each way; the bridge to the north counts as a neighbour.
      {"tied ends, more neighbours along y", {"wbw", "gbw", "wgw"}, {1, 1, 0}, true},
      {"all four ends land, tied neighbours", {"wgw", "gbg", "wgw"}, {1, 1, 0}, false},
      {"ends in water count nothing", {"www", "wbw", "www"}, {1, 1, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::string_view row : c.rows) ASSERT_EQ(row.size(), c.rows.front().size());
    const game::AreaList levels = ground(c.rows);
    EXPECT_EQ(bridge_runs_along_y(levels, c.tile), c.along_y);
  }
}

TEST(RowQuestions, EdgesOfTheMapAndAbsentTiles) {
  const game::AreaList levels = ground({"ccc", "cgc", "ccc"});
  EXPECT_FALSE(row_has_non_cave_rock(levels, Tile{1, 0, 0}, -1));  // the row above row 0
  EXPECT_FALSE(row_has_non_cave_rock(levels, Tile{1, 0, 0}, 0));
  EXPECT_TRUE(row_has_non_cave_rock(levels, Tile{0, 0, 0}, +1));
  EXPECT_TRUE(row_has_non_cave_rock(levels, Tile{2, 2, 0}, -1));
  EXPECT_FALSE(row_has_non_cave_rock(levels, Tile{2, 2, 0}, +1));  // outside the level counts as rock
  EXPECT_FALSE(row_has_non_cave_rock(levels, Tile{1, 1, 1}, 0));   // no such level
  EXPECT_TRUE(row_has_non_grass(levels, Tile{1, 1, 0}, 0));
  EXPECT_FALSE(row_has_non_grass(levels, Tile{65535, 65535, 0}, +1));
  EXPECT_FALSE(row_has_water(levels, Tile{1, 1, 0}, 0));
  EXPECT_TRUE(row_has_other_kind(levels, Tile{1, 0, 0}, +1, GroundKind::CaveRock));
  EXPECT_TRUE(row_has_unpaved(levels, Tile{0, 0, 0}, 0));
  const game::AreaList paved = ground({"tm", "my"});
  EXPECT_FALSE(row_has_unpaved(paved, Tile{0, 0, 0}, 0));
  EXPECT_FALSE(row_has_unpaved(paved, Tile{0, 0, 0}, +1));
}

TEST(CellsCovering, WidenedByATileAndClamped) {
  const CellSpan s = cells_covering(48, 0, 480, 0, 65535, 65600);
  EXPECT_EQ(s.first, 65535u);
  EXPECT_EQ(s.end, 65546u);
  const CellSpan low = cells_covering(48, 0, 480, 0, 10, 70000);
  EXPECT_EQ(low.first, 65535u);  // the lower bound holds both
  EXPECT_EQ(low.end, 65535u);
  const CellSpan broken = cells_covering(std::numeric_limits<float>::quiet_NaN(), 0, 480, 0, 65535, 65600);
  EXPECT_EQ(broken.first, 0u);
  EXPECT_EQ(broken.end, 0u);
}

}  // namespace
}  // namespace dm::client
