/*
 * Feeds summaries, cell sketches and search answers to apply_map_sketches and reads the resulting
 * MapSketches back. The change_stamps map ties the summary and sketch tests together: a stamp that
 * appears or moves marks one of a sector's sixteen cells as changed, and changed_cells collects
 * such cells. The builders make messages with known content, so that a test can alter one part and
 * see which cells react. The last test builds the same state from a plain list of cells.
 */
#include "client/session/mirror/sketches.hpp"

#include <gtest/gtest.h>

namespace dm::client {
namespace {

using protocol::SectorSketch;
using protocol::SectorSummary;

TEST(CellKey, BitLayoutAndCellOfTile) {
  // The packed key holds the level in bits 0 to 15, the sector's x from bit 16, its y from bit 32
  // and the cell from bit 48. The last row fills all four fields at once, so an overlap would
  // show.
  const struct {
    CellKey key;
    std::uint64_t packed;
  } keys[] = {
      {{{0, 0, 0}, 0}, 0},
      {{{3, 0, 0}, 0}, 3},
      {{{0, 2, 0}, 0}, 2ull << 16},
      {{{0, 0, 5}, 0}, 5ull << 32},
      {{{0, 0, 0}, 15}, 15ull << 48},
      {{{65535, 1023, 1023}, 15}, 0x000f'03ff'03ff'ffffull},
  };
  for (const auto& c : keys) EXPECT_EQ(pack_cell_key(c.key), c.packed);

  // A cell is 16 tiles square and a sector four cells wide, numbered row by row. Tile 81,161 lies
  // 17,33 into its sector, which is column 1 and row 2, so cell 2 * 4 + 1 = 9.
  const struct {
    Tile tile;
    std::uint8_t cell;
  } tiles[] = {{{0, 0, 0}, 0}, {{15, 15, 0}, 0}, {{16, 0, 0}, 1}, {{63, 0, 0}, 3}, {{0, 16, 0}, 4}, {{63, 63, 0}, 15},
               {{64 + 17, 128 + 33, 0}, 9}};
  for (const auto& c : tiles) EXPECT_EQ(cell_of_tile(c.tile), c.cell) << c.tile.x << "," << c.tile.y;
}

// The content is the same at each call except for the sector and the pairs. In cells, two bytes
// belong to each cell: byte 9 is the second one of cell 4, which later reads back as
// cell_pairs[4].
SectorSummary summary(SectorKey sector, std::vector<protocol::SummaryPair> pairs) {
  SectorSummary s;
  s.sector = sector;
  s.head[2] = 7;
  s.cells[9] = 4;
  s.value = 0x8001;
  s.pairs = std::move(pairs);
  return s;
}

// The cells whose stamps the change moved.
std::vector<std::uint8_t> changed_cells(MapSketches& m, protocol::SketchNews change, SectorKey sector) {
  // An empty optional stands for a cell without a stamp, so a first stamp counts as a change
  // whatever its value.
  std::array<std::optional<std::uint64_t>, 16> before;
  for (std::uint8_t c = 0; c < 16; ++c)
    if (auto it = m.change_stamps.find(CellKey{sector, c}); it != m.change_stamps.end()) before[c] = it->second;
  apply_map_sketches(m, std::move(change));
  std::vector<std::uint8_t> out;
  for (std::uint8_t c = 0; c < 16; ++c) {
    auto it = m.change_stamps.find(CellKey{sector, c});
    if (it != m.change_stamps.end() && (!before[c] || *before[c] != it->second)) out.push_back(c);
  }
  return out;
}

TEST(ApplyMapSketches, SummariesStampOnlyTheCellsThatChanged) {
  const SectorKey sector{1, 4, 5};
  // The second number of a pair is a mask of cells: 0x0021 puts 10 in cells 0 and 5, 0x0020 puts
  // 11 in cell 5, and 0x0002 puts 12 in cell 1. The order of values counts within a cell, not
  // across cells.
  const std::vector<protocol::SummaryPair> values = {{10, 0x0021}, {11, 0x0020}, {12, 0x0002}};
  MapSketches m = new_map_sketches();
  const std::vector<std::uint8_t> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  EXPECT_EQ(changed_cells(m, protocol::Summaries{{summary(sector, values)}}, sector), all);
  EXPECT_EQ(m.summaries.at(sector).cell_pairs[4], (std::array<std::uint8_t, 2>{0, 4}));
  const struct {
    const char* what;
    std::vector<protocol::SummaryPair> values;
    std::vector<std::uint8_t> changed;
  } cases[] = {
      {"the same summary again", values, {}},
      {"cell 5's values in another order", {{11, 0x0020}, {10, 0x0021}, {12, 0x0002}}, {5}},
      {"one value fewer in cell 5", {{10, 0x0021}, {12, 0x0002}, {11, 0x0000}}, {5}},
      {"a value moved from cell 1 to cell 3", {{10, 0x0021}, {11, 0x0020}, {12, 0x0008}}, {1, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the base summary again; with shared sketches it would be compared with
    // the case before it.
    MapSketches again = new_map_sketches();
    apply_map_sketches(again, protocol::Summaries{{summary(sector, values)}});
    EXPECT_EQ(changed_cells(again, protocol::Summaries{{summary(sector, c.values)}}, sector), c.changed);
  }
  SCOPED_TRACE("a cell byte, pair or flag of its own");
  // m still holds the base summary. head[7] belongs to cell 7, byte 2 * 9 + 1 of cells to cell 9,
  // and value going from 0x8001 to 0x8401 adds bit 10, so cell 10.
  SectorSummary other = summary(sector, values);
  other.head[7] = 1;
  other.cells[2 * 9 + 1] = 3;
  other.value = 0x8401;
  EXPECT_EQ(changed_cells(m, protocol::Summaries{{other}}, sector), (std::vector<std::uint8_t>{7, 9, 10}));
}

SectorSketch cell(SectorKey sector, std::uint8_t index, std::vector<protocol::GroundRun> runs = {}) {
  SectorSketch s;
  s.sector = sector;
  s.cell = index;
  s.ground_runs = std::move(runs);
  return s;
}

TEST(ApplyMapSketches, CellsSpreadTheirGroundRunsOverTheCell) {
  // Runs are laid end to end over 256 tiles: 255 + 45 = 300 is cut at 256, and 10 + 5 leaves 241
  // tiles of kind 0. Kinds above 12 also become 0 but keep their length.
  const struct {
    const char* what;
    std::vector<protocol::GroundRun> runs;
    std::vector<std::pair<std::uint8_t, std::size_t>> want;  // kind, tiles
  } cases[] = {
      {"runs past the cell are cut", {{3, 255}, {3, 45}}, {{3, 256}}},
      {"unknown kinds are grass, the rest stays grass", {{14, 10}, {2, 5}}, {{0, 10}, {2, 5}, {0, 241}}},
      {"kind 12 is the last known", {{12, 1}, {13, 1}}, {{12, 1}, {0, 255}}},
      {"no runs", {}, {{0, 256}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MapSketches m = new_map_sketches();
    const CellKey key{{0, 1, 1}, 6};
    apply_map_sketches(m, protocol::Sketches{{cell(key.sector, key.cell, c.runs)}});
    std::array<std::uint8_t, 256> want{};
    std::size_t at = 0;
    for (auto [kind, n] : c.want)
      for (std::size_t i = 0; i < n; ++i) want[at++] = kind;
    EXPECT_EQ(m.cell_sketches.at(key).ground, want);
    EXPECT_TRUE(m.change_stamps.contains(key));
  }
}

TEST(ApplyMapSketches, CellsKeepTheirListsAndMarkTheirTiles) {
  MapSketches m = new_map_sketches();
  SectorSketch with = cell({0, 2, 3}, 4);
  // Tile 17 comes twice but makes one mark, hence the count of 3 below.
  with.cell_tiles = {0, 17, 255, 17};
  with.byte_flags = {{5, true}};
  with.numbers = {9, 8};
  // The pair is split on arrival: its first number becomes tri_state, its second becomes byte.
  // Without a pair tri_state stays empty, which is not the same as false.
  with.last_pair = std::pair<std::uint8_t, std::uint8_t>{1, 42};
  SectorSketch without = cell({0, 2, 3}, 5);
  apply_map_sketches(m, protocol::Sketches{{with, without}});
  const CellSketch& a = m.cell_sketches.at(CellKey{{0, 2, 3}, 4});
  EXPECT_EQ(a.marked_tiles.count(), 3u);
  EXPECT_TRUE(a.marked_tiles[17] && a.marked_tiles[255] && a.marked_tiles[0]);
  EXPECT_EQ(a.flags, with.byte_flags);
  EXPECT_EQ(a.numbers, with.numbers);
  EXPECT_EQ(a.tri_state, std::optional<bool>(true));
  EXPECT_EQ(a.byte, 42);
  EXPECT_EQ(m.cell_sketches.at(CellKey{{0, 2, 3}, 5}).tri_state, std::nullopt);
  // Each change takes its own stamp, in order.
  EXPECT_LT(m.change_stamps.at(CellKey{{0, 2, 3}, 4}), m.change_stamps.at(CellKey{{0, 2, 3}, 5}));
}

TEST(ApplyMapSketches, ASearchAnswerCountsOnlyForThePendingSearch) {
  const std::vector<protocol::SketchEntry> found = {{1, 2, 3}};
  // Two rules work apart. A matching id ends the pending search whatever the text says, while the
  // results are taken only if the text, without the spaces around it, has 2 to 32 characters.
  const struct {
    const char* what;
    std::uint16_t pending;
    std::uint16_t answer_id;
    std::string text;
    bool still_pending;
    bool taken;
  } cases[] = {
      {"the answer of the pending search", 1, 7, "mill", false, true},
      {"the text changed to one character", 1, 7, "m", false, false},
      {"one character between spaces", 1, 7, "  m \t", false, false},
      {"two characters between spaces", 1, 7, "\xe3\x80\x80mi ", false, true},
      {"33 characters", 1, 7, std::string(33, 'a'), false, false},
      {"32 characters", 1, 7, std::string(32, 'a'), false, true},
      {"an answer to another search", 1, 6, "mill", true, false},
      {"no search pending", 0, 7, "mill", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MapSketches m = new_map_sketches();
    m.search_pending = c.pending;
    m.pending_search_id = 7;
    m.search_field.text = c.text;
    apply_map_sketches(m, protocol::Entries{c.answer_id, found});
    EXPECT_EQ(m.search_pending, c.still_pending ? 1 : 0);
    EXPECT_EQ(m.search_results.has_value(), c.taken);
  }
}

TEST(BuildSheetSketches, EveryCellSketchedAndNothingElse) {
  const SectorKey a{0, 3, 3}, b{0, 4, 3};
  // Index 16 is past the last cell, so that sketch is dropped. The other three fall in two
  // sectors, and each sector gets a summary and sixteen stamps, 32 in all.
  MapSketches m = build_sheet_sketches({cell(a, 2), cell(b, 0), cell(a, 9), cell(a, 16)});
  ASSERT_EQ(m.summaries.size(), 2u);
  const SketchSummary& s = m.summaries.at(a);
  for (std::uint8_t c = 0; c < 16; ++c) EXPECT_EQ(s.cell_bytes[c], c == 2 || c == 9 ? 40 : 0) << int(c);
  EXPECT_TRUE(s.values.empty());
  EXPECT_EQ(s.cell_flags, 0);
  EXPECT_EQ(m.cell_sketches.size(), 3u);
  EXPECT_FALSE(m.cell_sketches.contains(CellKey{a, 16}));
  EXPECT_EQ(m.change_stamps.size(), 32u);
}

}  // namespace
}  // namespace dm::client
