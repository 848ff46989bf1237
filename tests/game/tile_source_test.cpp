/*
 * Checks how a wall piece learns about the pieces beside it along its own direction. Most tests
 * fill a CountingTiles with slots keyed by packed tile and direction, which supplies just kind_at;
 * has_neighbour, run_length, run_lengths and neighbourhood come from the TileSource base.
 * Direction 0 steps along x and direction 1 along y. A neighbour answer is 0 for nothing, 1 for a
 * wall or window and 2 for a doorway.
 */
#include "game/tile_source.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>

namespace dm::game {
namespace {

// A wall slot: the packed tile and the direction.
using WallSideKey = std::pair<std::uint64_t, std::uint8_t>;

// A tile set of its own that counts how often it is asked.
class CountingTiles final : public TileSource {
 public:
  CountingTiles(std::initializer_list<std::pair<WallSideKey, std::uint8_t>> pieces) {
    for (const auto& [key, kind] : pieces) kinds_[key] = kind;
  }
  std::uint8_t kind_at(std::uint64_t packed_tile, std::uint8_t direction) const override {
    ++lookups;
    const auto it = kinds_.find({packed_tile, direction});
    return it == kinds_.end() ? WALL_KIND_NONE : it->second;
  }
  // Mutable because kind_at is const and still has to count its calls.
  mutable int lookups = 0;

 private:
  std::map<WallSideKey, std::uint8_t> kinds_;
};

constexpr std::uint8_t WALL = 0, WINDOW = 1, DOORWAY = 2;

WallSideKey along_x(std::uint16_t x, std::uint16_t y = 7) { return {pack_tile(Tile{x, y, 1}), 0}; }
std::uint64_t at(std::uint16_t x, std::uint16_t y = 7) { return pack_tile(Tile{x, y, 1}); }

TEST(TilePacking, UnpackGivesBackThePackedTile) {
  for (const Tile t : {Tile{0, 0, 0}, Tile{65535, 1, 2}, Tile{3, 65535, 65535}}) {
    EXPECT_EQ(unpack_tile(pack_tile(t)), t);
  }
  // The level sits above bit 32, y in bits 16 to 31 and x in the low 16 bits.
  EXPECT_EQ(pack_tile(Tile{1, 2, 3}), 0x0003'0002'0001u);
}

TEST(TileSource, StepsOffTheMapAnswerNothingWithoutALookup) {
  // Walls stand at both ends of the row because a 16-bit x of 0 minus 1 would wrap to 65535, and
  // 65535 plus 1 to 0. A wrapped step would find a wall and answer 1.
  const CountingTiles tiles{{along_x(0), WALL}, {along_x(65535), WALL}, {{pack_tile(Tile{5, 0, 1}), 1}, WALL}};
  EXPECT_EQ(tiles.has_neighbour(at(0), 0, -1), 0);
  EXPECT_EQ(tiles.has_neighbour(at(65535), 0, +1), 0);
  EXPECT_EQ(tiles.run_length(at(0), 0, -1), 0u);
  EXPECT_EQ(tiles.has_neighbour(pack_tile(Tile{5, 0, 1}), 1, -1), 0);
  EXPECT_EQ(tiles.lookups, 0);
}

TEST(TileSource, DoorwayRunsStopAtTheFirstOtherPiece) {
  const CountingTiles tiles{
      {along_x(10), DOORWAY}, {along_x(11), DOORWAY}, {along_x(12), DOORWAY}, {along_x(13), WINDOW}};
  struct Case {
    std::uint16_t x;
    std::int32_t step;
    std::uint32_t run;
    std::uint8_t neighbour;
  };
  // A run counts doorways from the next tile on and leaves out the start. From x 10 forward, 11
  // and 12 count and the window at 13 ends the run, giving 2. From 12 forward the window comes
  // first, so the run is 0 though the neighbour is 1.
  for (const Case& c : {Case{10, +1, 2, 2}, Case{12, +1, 0, 1}, Case{12, -1, 2, 2}, Case{10, -1, 0, 0},
                        Case{13, -1, 3, 2}, Case{13, +1, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " step " << c.step);
    EXPECT_EQ(tiles.run_length(at(c.x), 0, c.step), c.run);
    EXPECT_EQ(tiles.has_neighbour(at(c.x), 0, c.step), c.neighbour);
  }
  EXPECT_EQ(tiles.run_lengths(at(13), 0), (std::pair<std::uint32_t, std::uint32_t>{3, 0}));
}

TEST(TileSource, DirectionsAreSeparateKeysOnTheirOwnAxes) {
  // A piece along y at the same tiles as pieces along x sees none of them.
  const CountingTiles tiles{{along_x(4), WALL}, {along_x(5), WALL}, {along_x(6), WALL}, {{pack_tile(Tile{5, 7, 1}), 1}, WALL},
                            {{pack_tile(Tile{5, 8, 1}), 1}, DOORWAY}};
  EXPECT_EQ(tiles.kind_at(at(5), 1), WALL);
  EXPECT_EQ(tiles.has_neighbour(at(5), 1, -1), 0);
  EXPECT_EQ(tiles.has_neighbour(at(5), 1, +1), 2);
  EXPECT_EQ(tiles.kind_at(pack_tile(Tile{5, 7, 2}), 0), WALL_KIND_NONE);  // another level
}

TEST(TileSource, NeighbourhoodPacksStepsAndRuns) {
  const CountingTiles walled{{along_x(4), WALL}, {along_x(5), WALL}, {along_x(6), WALL}};
  // One wall on each side puts a 1 in each of the two low bytes; walls add nothing to the runs
  // above them.
  EXPECT_EQ(walled.neighbourhood(Tile{5, 7, 1}, 0), 0x0101u);
  const CountingTiles doors{{along_x(2), DOORWAY}, {along_x(3), DOORWAY}, {along_x(4), DOORWAY},
                            {along_x(5), WALL},    {along_x(6), DOORWAY}};
  // Back: a doorway, run 3; forward: a doorway, run 1.
  EXPECT_EQ(doors.neighbourhood(Tile{5, 7, 1}, 0), pack_wall_context(2, 2, 3, 1));
  // The neighbour answers fill the two low bytes, the run back starts at bit 16 and the run
  // forward at bit 32.
  EXPECT_EQ(pack_wall_context(2, 2, 3, 1), 0x0000'0001'0003'0202u);
}

TEST(EmptyTileSource, EveryWallLooksIsolated) {
  const EmptyTileSource empty;
  const TileSource& source = empty;
  EXPECT_EQ(source.kind_at(at(5), 0), WALL_KIND_NONE);
  EXPECT_EQ(source.has_neighbour(at(5), 1, +1), 0);
  EXPECT_EQ(source.run_length(at(5), 0, -1), 0u);
  EXPECT_EQ(source.run_lengths(at(5), 0), (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
  EXPECT_EQ(source.neighbourhood(Tile{5, 7, 1}, 0), 0u);
}

}  // namespace
}  // namespace dm::game
