/*
 * Covers two per-level stores built from a map: one flag per tile, and four side bits per tile
 * kept in chunks that are made when first needed. Both follow the map's list of levels, leave
 * absent levels empty, and ignore writes outside their grid, so the tests probe edges, missing
 * levels and word boundaries. Further tests hold the side store to independent copies and a small
 * memory cost, and the last one fixes the exact bytes that the tile hash reads.
 */
#include "game/state/tile_set.hpp"

#include <gtest/gtest.h>

#include "support/counting_new/counting_new.hpp"

namespace dm::game {
namespace {

// Levels 0 and 2 described, 1 absent.
AreaList two_level_map() {
  // The level starts one cell of 64 tiles to the right, so it covers x from 64 to 193 and y from 0
  // to 69 on level 2.
  AreaList map = *new_level({2, 1, 0, 130, 70});
  map.levels[0] = new_area(10, 10, std::vector<GroundKind>(100, GroundKind::Grass));
  return map;
}

TEST(TileSet, GridsFollowTheLevels) {
  TileSet set = build_tile_set(two_level_map());
  ASSERT_EQ(set.levels.size(), 3u);
  EXPECT_FALSE(set.levels[1]);
  const TileGrid& g = *set.levels[2];
  EXPECT_EQ(g.origin_x, 64);
  EXPECT_EQ(g.origin_y, 0);
  EXPECT_EQ(g.level, 2);
  // Rows are packed without padding: 130 * 70 = 9100 bits round up to 143 words. Starting each row
  // on a new word would take 3 * 70 = 210.
  EXPECT_EQ(g.words.size(), (130u * 70u + 63u) / 64u);
}

TEST(TileSet, FlagsAddressTheirOwnTileOnly) {
  TileSet set = build_tile_set(two_level_map());
  struct Case {
    Tile tile;
    bool inside;
  };
  // Because rows are packed, x = 194 in row 0 would land on the bit of (64, 1) if the width were
  // not checked. x = 127 and 128 are bits 63 and 64, on either side of a word boundary.
  const Case cases[] = {
      {{64, 0, 2}, true},     {{193, 69, 2}, true},   {{194, 0, 2}, false}, {{63, 0, 2}, false},
      {{64, 70, 2}, false},   {{9, 9, 0}, true},      {{10, 0, 0}, false},  {{5, 5, 1}, false},
      {{5, 5, 7}, false},     {{127, 0, 2}, true},    {{128, 0, 2}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{}", c.tile));
    set.set_tile_flag(c.tile);
    EXPECT_EQ(set.tile_flag(c.tile), c.inside);
    // Neighbours in the same row keep their own bits.
    EXPECT_FALSE(set.tile_flag({static_cast<std::uint16_t>(c.tile.x + 1), c.tile.y, c.tile.level}));
    clear_tile_flag(set, c.tile);
    EXPECT_FALSE(set.tile_flag(c.tile));
  }
}

TEST(TileSetDeath, LevelPositionsMustFitALevelNumber) {
  AreaList map;
  // The last position is 65536, one more than a 16-bit level number can hold.
  map.levels.resize(65537);
  map.levels[65536] = new_area(1, 1, std::vector<GroundKind>(1, GroundKind::Grass));
  EXPECT_EXIT(build_tile_set(map), testing::ExitedWithCode(1), "error: a level of the map");
  EXPECT_EXIT(build_level_sides(map), testing::ExitedWithCode(1), "error: a level of the map");
}

TEST(Sides, BitsSitInTheirTileAndChunk) {
  Sides sides = build_level_sides(two_level_map());
  ASSERT_EQ(sides.levels.size(), 3u);
  const SideGrid& g = *sides.levels[2];
  EXPECT_EQ(g.chunks.columns(), 3u);
  // 130 by 70 tiles need 3 chunks across and 2 down. Chunks are numbered row by row, so (193, 69),
  // in column 2 of row 1, is in chunk 1 * 3 + 2 = 5.
  EXPECT_EQ(g.chunks.size(), 6u);

  // Four bits per tile put 16 tiles in a 64-bit word, which is why x = 79 and 80, the 16th and
  // 17th columns, are tried.
  struct Case {
    Tile tile;
    std::uint8_t bits;
    std::size_t chunk;  // chunk that holds it
  };
  const Case cases[] = {
      {{64, 0, 2}, SIDE_UP, 0},
      {{79, 0, 2}, SIDE_RIGHT, 0},          // last tile of a word
      {{80, 0, 2}, SIDE_LEFT, 0},           // first tile of the next word
      {{128, 0, 2}, SIDE_DOWN | SIDE_UP, 1},
      {{193, 69, 2}, 0xf, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{}", c.tile));
    // Each case works on a fresh copy without chunks, so the loop below can require that exactly
    // one has appeared.
    Sides s = sides;
    set_tile_sides(s, c.tile, c.bits, true);
    EXPECT_EQ(s.tile_sides(c.tile), c.bits);
    for (std::size_t i = 0; i < s.levels[2]->chunks.size(); ++i)
      EXPECT_EQ(s.levels[2]->chunks[i] != nullptr, i == c.chunk) << i;
    EXPECT_EQ(s.tile_sides({static_cast<std::uint16_t>(c.tile.x - 1), c.tile.y, 2}), 0);
    EXPECT_EQ(s.tile_sides({static_cast<std::uint16_t>(c.tile.x + 1), c.tile.y, 2}), 0);
    set_tile_sides(s, c.tile, c.bits & SIDE_UP, false);
    EXPECT_EQ(s.tile_sides(c.tile), c.bits & ~SIDE_UP);
  }
}

TEST(Sides, NothingHappensWhereThereIsNoGrid) {
  Sides sides = build_level_sides(two_level_map());
  Sides copy = sides;
  // In turn: an absent level, a level past the end of the list, a tile right of the grid and one
  // left of its origin.
  for (Tile t : {Tile{5, 5, 1}, Tile{5, 5, 9}, Tile{200, 0, 2}, Tile{0, 0, 2}}) {
    set_tile_sides(sides, t, SIDE_UP, true);
    EXPECT_EQ(sides.tile_sides(t), 0);
  }
  // Clearing in an absent chunk makes none.
  set_tile_sides(sides, {64, 0, 2}, 0xf, false);
  for (const auto& chunk : sides.levels[2]->chunks) EXPECT_EQ(chunk, nullptr);
  // A copy owns its chunks.
  set_tile_sides(sides, {64, 0, 2}, SIDE_UP, true);
  copy = sides;
  set_tile_sides(sides, {64, 0, 2}, SIDE_UP, false);
  EXPECT_EQ(copy.tile_sides({64, 0, 2}), SIDE_UP);
}

// The largest level has a million chunks' room: its grid and copies of it
// cost the chunks a wall made and their rows, not an entry for each chunk.
TEST(Sides, TheLargestLevelCostsItsChunks) {
  const Tile corner{65534, 65534, 0};
  Sides sides;
  Sides copy;
  // Counts only what is allocated inside the lambda; the two grids are declared outside so that
  // they can be read afterwards.
  const testing_alloc::Allocations made = testing_alloc::allocations_of([&] {
    sides = build_level_sides(*new_level({0, 0, 0, 65535, 65535}));
    set_tile_sides(sides, corner, SIDE_DOWN, true);
    copy = sides;
    set_tile_sides(copy, corner, SIDE_UP, true);
  });
  // 65535 tiles need 1024 chunks each way, so a table with one 8-byte pointer per chunk would take
  // 8 MiB, well over this limit of 1 MiB.
  EXPECT_LT(made.bytes, std::size_t{1} << 20) << "bytes allocated: " << made.bytes;
  EXPECT_EQ(sides.tile_sides(corner), SIDE_DOWN);
  EXPECT_EQ(copy.tile_sides(corner), SIDE_DOWN | SIDE_UP);
  EXPECT_EQ(copy.tile_sides({65533, 65534, 0}), 0);
}

TEST(HashTileKey, IsSipHashOfTheThreeCoordinates) {
  base::SipKeys keys{0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL};
  // x, y and level as two bytes each, low byte first: 0x1234 becomes 34 12. Changing the order or
  // width of the fields changes the hash.
  const std::byte bytes[] = {std::byte{0x34}, std::byte{0x12}, std::byte{0x78},
                             std::byte{0x56}, std::byte{0x02}, std::byte{0x00}};
  EXPECT_EQ(hash_tile_key(keys, {0x1234, 0x5678, 2}), base::siphash13(keys, bytes));
  // Swapped coordinates must not collide, as they would if x and y were merely added.
  EXPECT_NE(hash_tile_key(keys, {1, 2, 0}), hash_tile_key(keys, {2, 1, 0}));
}

}  // namespace
}  // namespace dm::game
