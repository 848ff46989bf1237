// The sketches as the map drawing reads them through their SketchSource face.
#include <gtest/gtest.h>

#include "client/session/mirror/sketches.hpp"

namespace dm::client {
namespace {

// Feeds a summary and then a cell sketch into the sketches, and reads them back through the
// interface. The face refers to the same object, so it sees each update without being fetched
// again.
TEST(SketchSourceFace, SummaryAndCellReadAsLevelsDriftCreaturesAndDetail) {
  const SectorKey sector{2, 7, 9};
  MapSketches m = new_map_sketches();
  const game::SketchSource& face = m;
  EXPECT_FALSE(face.sector_record(sector));
  EXPECT_EQ(face.cell_stamp(sector, 3), 0u);

  protocol::SectorSummary s;
  s.sector = sector;
  s.head[3] = 55;
  // Each cell has two bytes of drift, x then y, so cell 3 uses bytes 6 and 7. 0xFE is 254, which
  // reads as -2 when signed.
  s.cells[6] = 0xFE;  // cell 3's drift x: -2
  s.cells[7] = 5;
  s.value = 0x0009;
  s.pairs = {{4, 0x0008}, {1, 0x0001}};
  apply_map_sketches(m, protocol::Summaries{{s}});

  protocol::SectorSketch cell;
  cell.sector = sector;
  cell.cell = 3;
  // Runs are pairs of kind and length: two tiles of kind 1, then one of kind 4. Tiles past the
  // runs read as 0, as ground[3] shows below.
  cell.ground_runs = {{1, 2}, {4, 1}};
  cell.byte_flags = {{0x21, true}, {0x05, false}};
  cell.cell_tiles = {17, 200};
  cell.second_bytes = {0x33};
  // A mark holds its tile, its kind and up to two more bytes, read as index and extra; a mark
  // without bytes has index 0.
  cell.marks = {{0x44, 3, {12, 29}}, {0x45, 2, {}}, {0x46, 4, {7}}};
  // The pair gives the region first and the anchor second.
  cell.last_pair = std::pair<std::uint8_t, std::uint8_t>{1, 0x88};
  apply_map_sketches(m, protocol::Sketches{{cell}});

  const std::optional<game::SketchSector> record = face.sector_record(sector);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->levels[3], 55);
  EXPECT_EQ(static_cast<std::int8_t>(record->drift[3][0]), -2);
  EXPECT_EQ(record->drift[3][1], 5);
  EXPECT_EQ(record->far_seen, 0x0009);

  std::vector<game::CreatureMet> met{{99, 0}};  // appended after what is there
  face.creatures_met(sector, met);
  // The entry already in the list stays first, and the summary's two pairs follow in the order
  // they were sent.
  ASSERT_EQ(met.size(), 3u);
  EXPECT_EQ(met[1].creature, 4);
  EXPECT_EQ(met[1].cells, 0x0008);
  EXPECT_EQ(met[2].creature, 1);

  game::SketchCell detail;
  detail.trees = {1, 2, 3};  // emptied before filling
  ASSERT_TRUE(face.cell_detail(sector, 3, detail));
  EXPECT_EQ(detail.ground[0], 1);
  EXPECT_EQ(detail.ground[2], 4);
  EXPECT_EQ(detail.ground[3], 0);
  EXPECT_TRUE(detail.built.test(17));
  EXPECT_TRUE(detail.built.test(200));
  EXPECT_EQ(detail.built.count(), 2u);
  ASSERT_EQ(detail.walls.size(), 2u);
  EXPECT_EQ(detail.walls[0].tile, 0x21);
  EXPECT_TRUE(detail.walls[0].along_x);
  EXPECT_FALSE(detail.walls[1].along_x);
  // The three trees set beforehand must be gone, so a caller can reuse one detail object for many
  // cells.
  EXPECT_EQ(detail.trees, std::vector<std::uint8_t>{0x33});
  ASSERT_EQ(detail.marks.size(), 3u);
  EXPECT_EQ(detail.marks[0].kind, 3);
  EXPECT_EQ(detail.marks[0].index, 12);
  EXPECT_EQ(detail.marks[0].extra, 29);
  EXPECT_EQ(detail.marks[1].index, 0);
  EXPECT_EQ(detail.marks[2].index, 7);
  EXPECT_EQ(detail.marks[2].tile, 0x46);
  EXPECT_EQ(detail.region, 1);
  EXPECT_EQ(detail.anchor, 0x88);
  // Cell 2 had no sketch of its own, so its stamp must differ from that of cell 3.
  EXPECT_NE(face.cell_stamp(sector, 3), face.cell_stamp(sector, 2));
  EXPECT_EQ(face.cell_stamp(sector, 3), m.change_stamps.at(CellKey{sector, 3}));

  // A cell never received has no detail; one without its last pair names
  // no region.
  EXPECT_FALSE(face.cell_detail(sector, 4, detail));
  cell.cell = 4;
  // The other lists stay as they were for cell 3. The detail object is reused too, so the region
  // must be written again and not left at 1.
  cell.last_pair.reset();
  apply_map_sketches(m, protocol::Sketches{{cell}});
  ASSERT_TRUE(face.cell_detail(sector, 4, detail));
  EXPECT_EQ(detail.region, 2);
}

}  // namespace
}  // namespace dm::client
