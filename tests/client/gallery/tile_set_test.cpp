/*
 * Checks the lookup that tells a wall piece what stands beside it: gallery_tile_set builds a set
 * from placed pieces, and its queries take a packed tile key plus an axis, where axis 0 steps in x
 * and axis 1 in y. kind_at answers 0 for a wall, 1 for a window and 3 for no piece, while
 * has_neighbour answers 0 for nothing, 1 for a wall or window and 2 for a doorway. The last two
 * tests turn to gallery_map, which reads rows of sketch characters and ends the process when they
 * are malformed.
 */
#include "client/gallery/tile_set.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/content/defs.hpp"

namespace dm::client {
namespace {

using game::PlacedWall;
using game::Tile;
using game::WallKind;

constexpr game::WallDef WALL{"wall", "Wall", "", WallKind::Wall, game::WallMaterial::Stone, 1};
constexpr game::WallDef WINDOW{"window", "Window", "", WallKind::Window, game::WallMaterial::Stone, 1};
constexpr game::WallDef DOORWAY{"doorway", "Doorway", "", WallKind::Doorway, game::WallMaterial::Timber, 1};

// The piece keeps a pointer to def, so def must outlive it; the constants above do.
PlacedWall piece(const game::WallDef& def, std::uint16_t x, std::uint16_t y, std::uint8_t axis = 0) {
  return PlacedWall{&def, Tile{x, y, 0}, axis};
}
// Packs a tile on level 0, the level piece() uses too, so these keys match its pieces.
std::uint64_t at(std::uint16_t x, std::uint16_t y) { return game::pack_tile(Tile{x, y, 0}); }

TEST(GalleryTileSet, AnEmptySetKnowsNothing) {
  const GalleryTileSet set = gallery_tile_set({});
  for (const auto [x, y] : std::array<std::array<std::uint16_t, 2>, 3>{{{0, 0}, {5, 9}, {65535, 65535}}}) {
    for (std::uint8_t axis : {0, 1}) {
      EXPECT_EQ(set.kind_at(at(x, y), axis), 3);
      EXPECT_EQ(set.has_neighbour(at(x, y), axis, +1), 0);
      EXPECT_EQ(set.has_neighbour(at(x, y), axis, -1), 0);
      EXPECT_EQ(set.run_length(at(x, y), axis, +1), 0u);
      EXPECT_EQ(set.run_length(at(x, y), axis, -1), 0u);
    }
  }
}

TEST(GalleryTileSet, KindsByKeyWithTheLaterPieceDeciding) {
  // Tile (3, 4) holds one piece on each axis, and neither hides the other. Tile (8, 1) gets two on
  // axis 0, where the wall listed last replaces the doorway.
  const std::vector<PlacedWall> walls = {piece(WALL, 3, 4), piece(WINDOW, 3, 4, 1), piece(DOORWAY, 8, 1),
                                         piece(WALL, 8, 1)};
  const GalleryTileSet set = gallery_tile_set(walls);
  EXPECT_EQ(set.kind_at(at(3, 4), 0), 0);
  EXPECT_EQ(set.kind_at(at(3, 4), 1), 1);
  EXPECT_EQ(set.kind_at(at(8, 1), 0), 0);
  EXPECT_EQ(set.kind_at(at(8, 1), 1), 3);
  // Another level is another key.
  EXPECT_EQ(set.kind_at(game::pack_tile(Tile{3, 4, 1}), 0), 3);
}

TEST(GalleryTileSet, EdgesOfTheCoordinateRange) {
  // A step that wrapped in 16 bits would turn 0 - 1 into 65535, so doorways at both ends of a line
  // would see each other as neighbours.
  const std::vector<PlacedWall> walls = {piece(DOORWAY, 0, 7), piece(DOORWAY, 65535, 7), piece(DOORWAY, 7, 0, 1),
                                         piece(DOORWAY, 7, 65535, 1)};
  const GalleryTileSet set = gallery_tile_set(walls);
  EXPECT_EQ(set.has_neighbour(at(0, 7), 0, -1), 0);
  EXPECT_EQ(set.run_length(at(0, 7), 0, -1), 0u);
  EXPECT_EQ(set.has_neighbour(at(65535, 7), 0, +1), 0);
  EXPECT_EQ(set.run_length(at(65535, 7), 0, +1), 0u);
  EXPECT_EQ(set.has_neighbour(at(7, 0), 1, -1), 0);
  EXPECT_EQ(set.has_neighbour(at(7, 65535), 1, +1), 0);
  // Not wrapped round to the far end either.
  EXPECT_EQ(set.has_neighbour(at(65535, 7), 0, -1), 0);
  // Only steps that leave the range are refused: 1 - 1 = 0 still finds the doorway on the border.
  EXPECT_EQ(set.has_neighbour(at(1, 7), 0, -1), 2);
}

TEST(GalleryTileSet, DoorwayRunsAndNeighbours) {
  // Each case looks along row 2 on axis 0, from x = from in the direction of step. run counts the
  // doorways met before the first gap or other piece.
  struct Case {
    std::string_view name;
    std::vector<PlacedWall> walls;
    std::uint16_t from;
    std::int32_t step;
    std::uint8_t neighbour;
    std::uint32_t run;
  };
  const std::vector<PlacedWall> three = {piece(DOORWAY, 5, 2), piece(DOORWAY, 6, 2), piece(DOORWAY, 7, 2)};
  const std::vector<PlacedWall> broken = {piece(DOORWAY, 5, 2), piece(WALL, 6, 2), piece(DOORWAY, 7, 2)};
  // From 4 over three, the steps meet 5, 6 and 7 and stop at the empty 8, giving 3. Over broken,
  // the wall at 6 stops the count after one.
  const std::vector<Case> cases = {
      {"three doorways ahead", three, 4, +1, 2, 3},
      {"the tile itself is not counted", three, 5, +1, 2, 2},
      {"three doorways behind", three, 8, -1, 2, 3},
      {"past the end", three, 7, +1, 0, 0},
      {"a wall piece ends the run", broken, 4, +1, 2, 1},
      {"a wall piece is a neighbour", broken, 5, +1, 1, 0},
      {"a window is a neighbour that stops a run", {piece(WINDOW, 3, 2)}, 2, +1, 1, 0},
      {"another axis is no neighbour", {piece(DOORWAY, 5, 3, 1)}, 4, +1, 0, 0},
  };
  for (const Case& c : cases) {
    const GalleryTileSet set = gallery_tile_set(c.walls);
    EXPECT_EQ(set.has_neighbour(at(c.from, 2), 0, c.step), c.neighbour) << c.name;
    EXPECT_EQ(set.run_length(at(c.from, 2), 0, c.step), c.run) << c.name;
  }
  // Axis 1 steps y: a piece of axis 1 below is its neighbour, one of axis 0 is not.
  const GalleryTileSet column = gallery_tile_set(std::vector{piece(DOORWAY, 5, 3, 1), piece(WALL, 5, 1, 0)});
  EXPECT_EQ(column.has_neighbour(at(5, 2), 1, +1), 2);
  EXPECT_EQ(column.has_neighbour(at(5, 2), 1, -1), 0);
  // The wall at (5, 1) lies above, but axis 0 steps to (4, 2), which is empty.
  EXPECT_EQ(column.has_neighbour(at(5, 2), 0, -1), 0);
  // The pair holds the run towards smaller y first, then the one towards larger y.
  EXPECT_EQ(column.run_lengths(at(5, 2), 1), (std::pair<std::uint32_t, std::uint32_t>{0, 1}));
}

TEST(GalleryTileSet, NeighbourhoodPacksBothSides) {
  // Splits the packed word from the lowest bits up: two 8-bit neighbour codes, two 16-bit run
  // lengths, and 16 top bits expected to be 0. The doorway scene below therefore packs to
  // 0x0000000100010202.
  const auto fields = [](std::uint64_t v) {
    return std::array<std::uint64_t, 5>{v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFFFF, (v >> 32) & 0xFFFF, v >> 48};
  };
  const GalleryTileSet lone = gallery_tile_set(std::vector{piece(WALL, 10, 10)});
  // The piece on the queried tile itself does not count, so a lone wall gives 0.
  EXPECT_EQ(lone.neighbourhood(Tile{10, 10, 0}, 0), 0u);
  const GalleryTileSet doors =
      gallery_tile_set(std::vector{piece(DOORWAY, 9, 10), piece(WALL, 10, 10), piece(DOORWAY, 11, 10)});
  EXPECT_EQ(fields(doors.neighbourhood(Tile{10, 10, 0}, 0)), (std::array<std::uint64_t, 5>{2, 2, 1, 1, 0}));
  const GalleryTileSet windows =
      gallery_tile_set(std::vector{piece(WINDOW, 9, 10), piece(WALL, 10, 10), piece(WINDOW, 11, 10)});
  EXPECT_EQ(fields(windows.neighbourhood(Tile{10, 10, 0}, 0)), (std::array<std::uint64_t, 5>{1, 1, 0, 0, 0}));
}

TEST(GalleryMap, RowsBecomeTheSketchsMap) {
  // The column gives x and the row gives y: '@' at (0, 0) is the spawn, 'T' at (2, 0) the node,
  // and 'F' the station.
  const std::array<std::string_view, 2> rows = {"@.T", "~~F"};
  const game::Sketch map = gallery_map(rows, "the test map is valid");
  EXPECT_EQ(map.spawns, (std::vector<Tile>{{0, 0, 0}}));
  ASSERT_EQ(map.nodes.size(), 1u);
  EXPECT_EQ(map.nodes[0].tile, (Tile{2, 0, 0}));
  ASSERT_EQ(map.stations.size(), 1u);
  EXPECT_TRUE(map.walls.empty());
}

TEST(GalleryMapDeathTest, ABadSketchStopsWithItsClaim) {
  // The second row is one character short. The call exits, so the death test runs it in a child
  // process and matches its stderr.
  const std::array<std::string_view, 2> rows = {"@..", ".."};
  EXPECT_EXIT(gallery_map(rows, "the test map is valid"), ::testing::ExitedWithCode(1),
              "error: the test map is valid: RaggedRow");
}

}  // namespace
}  // namespace dm::client
