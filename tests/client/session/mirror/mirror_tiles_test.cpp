/*
 * Checks how wall pieces in a mirror are read as runs and neighbours along an axis. Each test
 * fills the mirror's wall map directly, wraps it in a tile source and asks about packed tiles.
 * Axis 0 reads pieces along x and axis 1 those along y, with a step of -1 or +1 for the direction.
 */
#include "client/session/mirror/mirror_tiles.hpp"

#include <gtest/gtest.h>

namespace dm::client {
namespace {

using game::WallKind;

std::uint64_t at(std::uint16_t x, std::uint16_t y) { return game::pack_tile(Tile{x, y, 0}); }

WorldMirror walls_along_x(std::initializer_list<std::pair<std::uint16_t, WallKind>> pieces) {
  WorldMirror mirror;
  for (const auto& [x, kind] : pieces) mirror.sides.wall_map.emplace(WallKey{Tile{x, 5, 0}, WallDirection::AlongX}, kind);
  return mirror;
}

TEST(MirrorTileSource, RunStopsBeforeAnotherKindWhichStillCountsAsANeighbour) {
  // Doorways at x = 10..12, a window at 13, a doorway again at 14.
  const WorldMirror mirror = walls_along_x({{10, WallKind::Doorway}, {11, WallKind::Doorway}, {12, WallKind::Doorway},
                                            {13, WallKind::Window}, {14, WallKind::Doorway}});
  const MirrorTileSource tiles(mirror);
  // The starting tile isn't counted: from x = 10 only 11 and 12 follow before the window.
  EXPECT_EQ(tiles.run_length(at(10, 5), 0, +1), 2u);
  EXPECT_EQ(tiles.run_lengths(at(12, 5), 0), (std::pair<std::uint32_t, std::uint32_t>{2, 0}));
  // The answer tells the neighbour's kind as well: 1 for the window here, 2 for a doorway below,
  // and 0 where there is none.
  EXPECT_EQ(tiles.has_neighbour(at(12, 5), 0, +1), 1);
  EXPECT_EQ(tiles.has_neighbour(at(13, 5), 0, +1), 2);
  EXPECT_EQ(tiles.has_neighbour(at(13, 5), 0, -1), 2);
  EXPECT_EQ(tiles.kind_at(at(13, 5), 0), 1);
  // The same tiles along the other axis hold nothing.
  EXPECT_EQ(tiles.kind_at(at(13, 5), 1), game::WALL_KIND_NONE);
  // An axis other than 0 or 1 finds no wall.
  EXPECT_EQ(tiles.kind_at(at(13, 5), 7), game::WALL_KIND_NONE);
}

TEST(MirrorTileSource, MapEdgesAndAnEmptyMap) {
  WorldMirror mirror;
  mirror.sides.wall_map.emplace(WallKey{Tile{0, 0, 0}, WallDirection::AlongX}, WallKind::Doorway);
  mirror.sides.wall_map.emplace(WallKey{Tile{65535, 3, 0}, WallDirection::AlongY}, WallKind::Doorway);
  mirror.sides.wall_map.emplace(WallKey{Tile{65535, 4, 0}, WallDirection::AlongY}, WallKind::Doorway);
  const MirrorTileSource tiles(mirror);
  // A step back from 0 must not wrap round to 65535.
  EXPECT_EQ(tiles.has_neighbour(at(0, 0), 0, -1), 0);
  EXPECT_EQ(tiles.run_length(at(0, 0), 0, -1), 0u);
  EXPECT_EQ(tiles.run_lengths(at(65535, 3), 1), (std::pair<std::uint32_t, std::uint32_t>{0, 1}));
  EXPECT_EQ(tiles.has_neighbour(at(65535, 4), 0, +1), 0);  // x would leave the map
  // The context packs the neighbour before and after, then the run before and after: a doorway at
  // y = 3 gives 2 and a run of 1, and nothing lies at y = 5.
  EXPECT_EQ(tiles.neighbourhood(Tile{65535, 4, 0}, 1), game::pack_wall_context(2, 0, 1, 0));

  const WorldMirror empty;
  const MirrorTileSource none(empty);
  EXPECT_EQ(none.kind_at(at(1, 1), 0), game::WALL_KIND_NONE);
  EXPECT_EQ(none.run_lengths(at(1, 1), 0), (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
  EXPECT_EQ(none.neighbourhood(Tile{1, 1, 0}, 0), 0u);
}

}  // namespace
}  // namespace dm::client
