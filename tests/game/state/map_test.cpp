/*
 * Tests how a map of levels is laid out in cells of 64 x 64 tiles and how the ground of one sector
 * is stored into it. new_level gives a level whose cells are all null, store_sector_ground fills
 * or empties one cell, and ground_at reads a tile back, with water for whatever is not there.
 * Several tests copy a map and then change it, to check that copies share blocks without seeing
 * each other's changes.
 */
#include "game/state/map.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/counting_new/counting_new.hpp"

namespace dm::game {
namespace {

std::vector<GroundKind> filled(std::size_t n, GroundKind kind) { return std::vector<GroundKind>(n, kind); }

// Fields are level, origin sector x and y, then width and height in tiles. Sector 1023 starts at
// tile 1023 * 64 = 65472, so a width of 64 ends on tile 65535 and 65 is refused. An origin of 1024
// or a zero size is refused too.
TEST(MapLevel, LimitsOfTheWorld) {
  struct Case {
    MapLevel level;
    bool valid;
  };
  const Case cases[] = {
      {{0, 1023, 0, 64, 1}, true},      // ends exactly on the last tile column
      {{0, 1023, 0, 65, 1}, false},     // one column past it
      {{0, 0, 1023, 1, 64}, true},
      {{0, 0, 1023, 1, 65}, false},
      {{0, 0, 0, 0, 10}, false},
      {{0, 0, 0, 10, 0}, false},
      {{0, 1024, 0, 1, 1}, false},
      {{0, 0, 1024, 1, 1}, false},
      {{0, 0, 0, 65535, 65535}, true},
  };
  for (const Case& c : cases) {
    const MapLevel& l = c.level;
    SCOPED_TRACE(fmt::format("origin ({}, {}) size {} x {}", l.origin_sector_x, l.origin_sector_y, l.width, l.height));
    EXPECT_EQ(new_level(l).has_value(), c.valid);
  }
}

// Sizes round up to whole cells: 100 tiles need 2 columns and 130 need 3 rows, so 6 cells. The
// origin is sector (2, 5) times 64, tile (128, 320). Levels 0 to 2 exist as null entries, so the
// list index stays equal to the level number.
TEST(MapLevel, NewLevelHoldsOnlyItsOwnEntry) {
  auto map = new_level({3, 2, 5, 100, 130});
  ASSERT_TRUE(map);
  ASSERT_EQ(map->levels.size(), 4u);
  EXPECT_FALSE(map->levels[0] || map->levels[1] || map->levels[2]);
  const Area& a = *map->levels[3];
  EXPECT_EQ(a.cells.columns(), 2u);
  EXPECT_EQ(a.cells.size(), 6u);
  EXPECT_EQ(a.origin, (Tile{128, 320, 3}));
  for (const auto& cell : a.cells) EXPECT_EQ(cell, nullptr);
  EXPECT_EQ(map->ground_at({130, 330, 3}), GroundKind::Water);
}

TEST(Area, NewAreaCopiesRowsAndFillsThePastWithWater) {
  // 70 x 3: the second column of cells holds six real columns, water past them.
  std::vector<GroundKind> ground(70 * 3);
  // 70 % 13 is 5, so each row starts five kinds further on and a mixed-up row or column shows as a
  // wrong kind.
  for (std::size_t i = 0; i < ground.size(); ++i) ground[i] = static_cast<GroundKind>(i % 13);
  Area a = new_area(70, 3, ground);
  EXPECT_EQ(a.cells.columns(), 2u);
  EXPECT_EQ(a.cells.size(), 2u);
  for (std::uint16_t y = 0; y < 3; ++y)
    for (std::uint16_t x = 0; x < 70; ++x) EXPECT_EQ(a.ground_at(x, y), ground[y * 70 + x]) << x << "," << y;
  const GroundBlock& second = *a.cells[1];
  EXPECT_EQ(second[0 * 64 + 5], ground[69]);
  EXPECT_EQ(second[0 * 64 + 6], GroundKind::Water);
  EXPECT_EQ(second[3 * 64 + 0], GroundKind::Water);
  EXPECT_EQ(a.ground_at(70, 0), GroundKind::Water);
  EXPECT_EQ(a.ground_at(0, 200), GroundKind::Water);
}

// With either side zero the level itself is still present, so levels[0] can be dereferenced, but
// it has no cells and reads as water.
TEST(Area, EmptySizesHaveNoCells) {
  for (auto [w, h] : {std::pair{0, 0}, std::pair{5, 0}, std::pair{0, 5}}) {
    AreaList map = single_area_map(static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), {});
    ASSERT_EQ(map.levels.size(), 1u);
    EXPECT_EQ(map.levels[0]->cells.size(), 0u);
    EXPECT_EQ(map.ground_at({0, 0, 0}), GroundKind::Water);
  }
}

// A 2 x 3 area needs 6 kinds and gets 5. The call must end the process with code 1 and "error: "
// on stderr; GoogleTest runs it in a child process.
TEST(AreaDeath, NewAreaWithTooLittleGroundStops) {
  auto ground = filled(5, GroundKind::Grass);
  EXPECT_EXIT(new_area(2, 3, ground), testing::ExitedWithCode(1), "error: ");
}

// GoogleTest builds a new fixture for each test, so each starts with four null cells. The level
// covers tiles x 64..163 and y 64..133.
class StoreSector : public testing::Test {
 protected:
  // Level 2, origin sector (1, 1), 100 x 70 tiles: two columns and two rows of cells.
  AreaList map = *new_level({2, 1, 1, 100, 70});
  std::vector<GroundKind> sand = filled(4096, GroundKind::Sand);
};

TEST_F(StoreSector, RefusesWhatLiesOutsideOrIsTheWrongLength) {
  struct Case {
    const char* what;
    SectorKey key;
    std::size_t length;
  };
  const Case cases[] = {
      {"short ground", {2, 1, 1}, 4095},
      {"long ground", {2, 1, 1}, 4097},
      {"absent level below", {1, 1, 1}, 4096},
      {"level past the list", {3, 1, 1}, 4096},
      {"left of the origin", {2, 0, 1}, 4096},
      {"above the origin", {2, 1, 0}, 4096},
      {"past the last column", {2, 3, 1}, 4096},
      {"past the last row", {2, 1, 3}, 4096},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<GroundKind> ground = filled(c.length, GroundKind::Sand);
    EXPECT_FALSE(store_sector_ground(map, c.key, std::span<const GroundKind>(ground)));
    // The map is reused from case to case, so a refused call that wrote anything would also show
    // here.
    for (const auto& cell : map.levels[2]->cells) EXPECT_EQ(cell, nullptr);
  }
}

TEST_F(StoreSector, TilesPastTheLevelBecomeWater) {
  // Second column, second row: tiles x 128..191, y 128..191 of which x < 164, y < 134 are inside.
  ASSERT_TRUE(store_sector_ground(map, {2, 2, 2}, std::span<const GroundKind>(sand)));
  // Cells go row by row: row 1 * 2 columns + column 1 = 3.
  const GroundBlock& block = *map.levels[2]->cells[3];
  for (std::uint32_t i = 0; i < 4096; ++i) {
    bool inside = i % 64 < 36 && i / 64 < 6;
    ASSERT_EQ(block[i], inside ? GroundKind::Sand : GroundKind::Water) << i;
  }
  EXPECT_EQ(map.ground_at({163, 133, 2}), GroundKind::Sand);
  EXPECT_EQ(map.ground_at({164, 133, 2}), GroundKind::Water);
}

TEST_F(StoreSector, CopiesKeepTheGroundTheySaw) {
  ASSERT_TRUE(store_sector_ground(map, {2, 1, 1}, std::span<const GroundKind>(sand)));
  // The copy is taken between two writes to the same sector. It must keep sand there, and water in
  // the sector first stored after it was taken.
  AreaList copy = map;
  auto grass = filled(4096, GroundKind::Grass);
  ASSERT_TRUE(store_sector_ground(map, {2, 1, 1}, std::span<const GroundKind>(grass)));
  ASSERT_TRUE(store_sector_ground(map, {2, 2, 1}, std::span<const GroundKind>(grass)));
  EXPECT_EQ(copy.ground_at({64, 64, 2}), GroundKind::Sand);
  EXPECT_EQ(copy.ground_at({128, 64, 2}), GroundKind::Water);
  EXPECT_EQ(map.ground_at({64, 64, 2}), GroundKind::Grass);
  EXPECT_EQ(map.ground_at({128, 64, 2}), GroundKind::Grass);
  // The block the copy did not replace is still shared, not duplicated.
  AreaList second = map;
  ASSERT_TRUE(store_sector_ground(map, {2, 1, 1}, std::nullopt));
  // Compares pointers: emptying cell 0 must leave both maps holding the very same block in cell 1.
  EXPECT_EQ(map.levels[2]->cells[1], second.levels[2]->cells[1]);
}

// The largest level has a million blocks: its ground, a copy of it and a
// change after the copy cost the blocks known and their rows, not an entry
// for each block.
TEST(Area, TheLargestLevelCostsWhatIsKnownOfIt) {
  const auto sand = filled(4096, GroundKind::Sand);
  const auto grass = filled(4096, GroundKind::Grass);
  AreaList map;
  AreaList copy;
  const testing_alloc::Allocations made = testing_alloc::allocations_of([&] {
    map = *new_level({0, 0, 0, 65535, 65535});
    ASSERT_TRUE(store_sector_ground(map, {0, 1023, 1023}, std::span<const GroundKind>(sand)));
    copy = map;
    ASSERT_TRUE(store_sector_ground(map, {0, 1023, 1023}, std::span<const GroundKind>(grass)));
    ASSERT_TRUE(store_sector_ground(map, {0, 1022, 1023}, std::span<const GroundKind>(grass)));
  });
  // The level has 1024 x 1024 cells, so even one byte for each would reach this limit of 1,048,576
  // bytes.
  EXPECT_LT(made.bytes, std::size_t{1} << 20) << "bytes allocated: " << made.bytes;
  EXPECT_EQ(copy.ground_at({65534, 65534, 0}), GroundKind::Sand);
  EXPECT_EQ(copy.ground_at({65408, 65534, 0}), GroundKind::Water);
  EXPECT_EQ(map.ground_at({65534, 65534, 0}), GroundKind::Grass);
  EXPECT_EQ(map.ground_at({65408, 65534, 0}), GroundKind::Grass);
  // Tile y 65470 lies in sector row 1022, which was not stored.
  EXPECT_EQ(map.ground_at({65534, 65470, 0}), GroundKind::Water);
}

// Passing nullopt instead of ground succeeds and puts the null pointer back, rather than storing a
// block of water.
TEST_F(StoreSector, NoGroundEmptiesTheCell) {
  ASSERT_TRUE(store_sector_ground(map, {2, 1, 2}, std::span<const GroundKind>(sand)));
  EXPECT_NE(map.levels[2]->block_at(64, 128), nullptr);
  EXPECT_TRUE(store_sector_ground(map, {2, 1, 2}, std::nullopt));
  EXPECT_EQ(map.levels[2]->block_at(64, 128), nullptr);
  EXPECT_EQ(map.ground_at({64, 128, 2}), GroundKind::Water);
}

// A tile packs x in the low 16 bits, then y, then level; a sector key packs level lowest, then x,
// then y. Sector 1024 would start at 65536, which 16 bits cannot hold, so sector_to_tile gives
// 65535.
TEST(Tile, PackedWordsAndDebugForm) {
  EXPECT_EQ(pack_tile({0x1234, 0x5678, 0x9abc}), 0x9abc'5678'1234u);
  EXPECT_EQ(pack_sector_key({0x9abc, 0x1234, 0x5678}), 0x5678'1234'9abcu);
  EXPECT_EQ(fmt::format("{}", Tile{2, 3, 0}), "Tile { x: 2, y: 3, level: Level(0) }");
  EXPECT_EQ(sector_to_tile(1023), 65472);
  EXPECT_EQ(sector_to_tile(1024), 65535);
}

}  // namespace
}  // namespace dm::game
