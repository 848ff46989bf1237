/*
 * Checks the two geometric steps of finding things near a rectangle of tiles: which map chunks to
 * visit, and whether a placed piece overlaps the rectangle. The range cases share one numbered
 * map, so a list of numbers shows both the chunks visited and their order. The overlap cases use a
 * three by two piece and one without rows, with rectangles that include both corners.
 */
#include "client/session/mirror/chunk_range.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace dm::client {
namespace {

// Chunks (x, y) of level 0 for x, y in 0..3 hold the number 10 y + x; the
// chunk (0, 0) of level 1 holds 100.
SectorMap<std::vector<int>> numbered_chunks() {
  SectorMap<std::vector<int>> map;
  for (std::uint16_t y = 0; y < 4; ++y)
    for (std::uint16_t x = 0; x < 4; ++x) map[SectorKey{0, x, y}] = {10 * y + x};
  map[SectorKey{1, 0, 0}] = {100};
  return map;
}

std::vector<int> visited(const SectorMap<std::vector<int>>& map, Tile from, Tile to) {
  std::vector<int> out;
  // The numbers are gathered in visiting order, so the comparisons also fix that order: row by
  // row, and by column within a row.
  for_each_in_chunk_range(chunk_range(map, from, to), [&](int n) { out.push_back(n); });
  return out;
}

TEST(ChunkRange, RowsBetweenTheCornersWithinTheColumnBounds) {
  const SectorMap<std::vector<int>> map = numbered_chunks();
  struct Case {
    std::string name;
    Tile from, to;
    std::vector<int> want;
  };
  // A chunk is 64 tiles wide and the first corner is moved back by 24. From 100, 76 / 64 gives
  // chunk 1, while 70 gives 46 and so chunk 0. The limit lies at 88 - 24 = 64, still chunk 1,
  // against 87 - 24 = 63, chunk 0.
  const std::vector<Case> cases = {
      // Column 3 of rows 0 and 1 lies between the two keys but outside the columns.
      {"two rows of two", {100, 100, 0}, {150, 140, 0}, {11, 12, 21, 22}},
      {"the reach takes the chunk before", {70, 70, 0}, {150, 140, 0}, {0, 1, 2, 10, 11, 12, 20, 21, 22}},
      {"exactly 24 into a chunk stays in it", {88, 88, 0}, {100, 100, 0}, {11}},
      {"23 into a chunk reaches the one before", {87, 88, 0}, {100, 100, 0}, {10, 11}},
      {"a corner within 24 of 0 holds at chunk 0", {10, 20, 0}, {10, 20, 0}, {0}},
      {"both keys are included", {24 + 64, 24 + 128, 0}, {255, 255, 0}, {21, 22, 23, 31, 32, 33}},
      {"another level", {0, 0, 1}, {63, 63, 1}, {100}},
      {"corners the wrong way round", {200, 200, 0}, {10, 10, 0}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(visited(map, c.from, c.to), c.want) << c.name;
  // An empty map yields nothing even for corners that span the whole level.
  EXPECT_TRUE(visited({}, {0, 0, 0}, {65535, 65535, 0}).empty());
}

// Two rows of three marks make a footprint 3 wide and 2 high.
constexpr std::array<std::string_view, 2> THREE_BY_TWO{"xxx", "xxx"};
const game::DecorDef WIDE{"wide", "Wide", "", game::DecorLayer::Standing, game::Shape::of_rows(THREE_BY_TWO),
                          false, 0, false, nullptr};
const game::DecorDef NO_ROWS{"none", "None", "", game::DecorLayer::Standing, game::Shape::of_rows({}), false, 0,
                             false, nullptr};

TEST(ChunkRange, FootprintOverlapTurnsAndCountsEmptySidesAsOneTile) {
  struct Case {
    std::string name;
    game::PlacedDecor piece;
    std::array<std::uint16_t, 4> rect;  // x0, y0, x1, y1
    bool overlaps;
  };
  // Unturned at (10, 10), the piece covers x 10 to 12 and y 10 to 11. One or three quarter turns
  // swap the sides, giving x 10 to 11 and y 10 to 12. At x = 65535 the last column would be 65537,
  // which wraps to 1 in 16 bits, so the sum needs a wider type for that case to hold.
  const std::vector<Case> cases = {
      {"left of and above", {&WIDE, {10, 10, 0}, 0}, {0, 0, 9, 9}, false},
      {"its last column and row", {&WIDE, {10, 10, 0}, 0}, {12, 11, 20, 20}, true},
      {"one column past it", {&WIDE, {10, 10, 0}, 0}, {13, 11, 20, 20}, false},
      {"one row past it", {&WIDE, {10, 10, 0}, 0}, {10, 12, 20, 20}, false},
      {"turned: two wide", {&WIDE, {10, 10, 0}, 1}, {12, 10, 20, 20}, false},
      {"turned: three high", {&WIDE, {10, 10, 0}, 3}, {11, 12, 20, 20}, true},
      {"half a turn keeps the sides", {&WIDE, {10, 10, 0}, 2}, {12, 11, 20, 20}, true},
      {"no rows: its own tile", {&NO_ROWS, {10, 10, 0}, 0}, {10, 10, 10, 10}, true},
      {"no rows: nothing beside it", {&NO_ROWS, {10, 10, 0}, 0}, {11, 10, 20, 20}, false},
      {"at the map's last column", {&WIDE, {65535, 5, 0}, 0}, {65535, 5, 65535, 5}, true},
      {"no definition", {nullptr, {10, 10, 0}, 0}, {0, 0, 65535, 65535}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(footprint_overlaps(c.piece, c.rect[0], c.rect[1], c.rect[2], c.rect[3]), c.overlaps) << c.name;
}

}  // namespace
}  // namespace dm::client
