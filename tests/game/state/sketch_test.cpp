/*
 * Exercises the parser that turns a drawing in text into a small map with spawns, nodes, stations
 * and people. The first tests feed it bad text and pin down the exact error, its position, and
 * which error wins when a sketch has several. The next two fix the printed form of those errors,
 * which the failure messages here also use. The rest parse good sketches and look at the resulting
 * level 0: its size, the ground under each glyph, and the order of the lists.
 */
#include "game/state/sketch.hpp"

#include <gtest/gtest.h>

namespace dm::game {
namespace {

using E = SketchError;

std::string repeat(std::string_view part, std::size_t times) {
  std::string out;
  out.reserve(part.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += part;
  return out;
}

// Rows and columns count from 0, and the first row sets the expected width. Rows are judged from
// the top, so a short row 1 is reported before a bad glyph in row 2, and a missing spawn is
// reported only when nothing else is wrong. In the surrogate case one dot and three replacement
// characters make 4 columns against 3.
TEST(ParseSketch, Errors) {
  const struct {
    const char* what;
    std::string text;
    SketchError error;
  } cases[] = {
      {"no text", "", E{E::Empty{}}},
      {"blank lines", "  \n\t\r\n \xe3\x80\x80\n", E{E::Empty{}}},
      {"rows of 5 and 6", "..@..\n......\n", E{E::RaggedRow{1, 5, 6}}},
      {"a short later row", "@....\n.....\n..\n", E{E::RaggedRow{2, 5, 2}}},
      {"a glyph outside the legend", "@....\n.....\n.....\n..?..\n", E{E::UnknownGlyph{U'?', {2, 3, 0}}}},
      {"the first unknown glyph", "@.X.Y\n", E{E::UnknownGlyph{U'X', {2, 0, 0}}}},
      {"a ragged row before a later glyph", "@..\n..\n?..\n", E{E::RaggedRow{1, 3, 2}}},
      {"everything valid but no spawn", "..T..\n~~S~~\n", E{E::NoSpawn{}}},
      {"an unknown glyph before a missing spawn", "..?\n", E{E::UnknownGlyph{U'?', {2, 0, 0}}}},
      // Ill-formed bytes read as U+FFFD, one per maximal subpart: the cut
      // three-byte sequence is one column, so the row is as wide as the first.
      {"a cut sequence is one unknown glyph", "@..\n.\xe2\x82.\n", E{E::UnknownGlyph{U'\uFFFD', {1, 1, 0}}}},
      {"a surrogate is three", "@..\n.\xed\xa0\x80\n", E{E::RaggedRow{1, 3, 4}}},
      {"a line wider than 65,535", std::string(65536, '.'), E{E::TooLarge{}}},
      {"more than 65,535 lines", repeat(".\n", 65536), E{E::TooLarge{}}},
      // A wide first row over many short ones is refused by its rows, before
      // any ground is made for width x height tiles.
      {"a wide row over short ones", std::string(65535, '@') + "\n" + repeat(".\n", 65534), E{E::RaggedRow{1, 65535, 1}}},
  };
  // In the last case the text is 65535 wide and has 1 + 65534 = 65535 rows, so both sizes are
  // still allowed and the answer is RaggedRow, not TooLarge.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto sketch = parse_sketch(c.text);
    // Reading error() from a result that holds a sketch is undefined, so the test stops here in
    // that case.
    ASSERT_FALSE(sketch.has_value());
    EXPECT_EQ(sketch.error(), c.error) << fmt::format("{}", sketch.error());
  }
}

TEST(ParseSketch, ErrorDebugForms) {
  // The glyph is printed as its UTF-8 character, not as a code number.
  EXPECT_EQ(fmt::format("{}", E{E::RaggedRow{1, 5, 6}}), "RaggedRow { row: 1, expected: 5, found: 6 }");
  EXPECT_EQ(fmt::format("{}", E{E::UnknownGlyph{U'\u00e9', {2, 3, 0}}}),
            "UnknownGlyph { glyph: '\xc3\xa9', at: Tile { x: 2, y: 3, level: Level(0) } }");
  EXPECT_EQ(fmt::format("{}", E{E::NoSpawn{}}), "NoSpawn");
}

TEST(SketchError, EachKindHasItsLine) {
  // Extreme values are used on purpose: 18446744073709551615 is 2^64 - 1, so a narrower type for
  // the found width would show up in the text.
  const std::pair<E, std::string_view> cases[] = {
      {E{E::Empty{}}, "Empty"},
      {E{E::TooLarge{}}, "TooLarge"},
      {E{E::RaggedRow{65535, 0, 18446744073709551615u}},
       "RaggedRow { row: 65535, expected: 0, found: 18446744073709551615 }"},
      {E{E::UnknownGlyph{U'?', {0, 65535, 0}}}, "UnknownGlyph { glyph: '?', at: Tile { x: 0, y: 65535, level: Level(0) } }"},
      {E{E::NoSpawn{}}, "NoSpawn"},
  };
  for (const auto& [error, want] : cases) {
    EXPECT_EQ(text(error), want);
    EXPECT_EQ(fmt::format("{}", error), want);
  }
}

TEST(ParseSketch, TrimsBlankLinesAndIndentation) {
  // Each row is trimmed by itself, so the three different indents do not shift any column, and the
  // blank lines between rows do not count as rows.
  auto sketch = parse_sketch("\r\n    .@.\r\n\n\t  ~T~  \n\n  #+-\n");
  ASSERT_TRUE(sketch.has_value()) << fmt::format("{}", sketch.error());
  const Area& a = *sketch->map.levels.at(0);
  EXPECT_EQ(a.level, (MapLevel{0, 0, 0, 3, 3}));
  // The ground under a glyph that places something comes from the legend as well: both the spawn
  // in row 0 and the tree in row 1 stand on grass, even with water on either side of the tree.
  const GroundKind rows[3][3] = {{GroundKind::Grass, GroundKind::Grass, GroundKind::Grass},
                                 {GroundKind::Water, GroundKind::Grass, GroundKind::Water},
                                 {GroundKind::Rock, GroundKind::Path, GroundKind::Sand}};
  for (std::uint16_t y = 0; y < 3; ++y)
    for (std::uint16_t x = 0; x < 3; ++x) EXPECT_EQ(a.ground_at(x, y), rows[y][x]) << x << "," << y;
  EXPECT_EQ(sketch->spawns, (std::vector<Tile>{{1, 0, 0}}));
  ASSERT_EQ(sketch->nodes.size(), 1u);
  EXPECT_EQ(sketch->nodes[0].tile, (Tile{1, 1, 0}));
}

TEST(ParseSketch, LegendPlacesThingsOnTheirGround) {
  // A multi-byte character is one column: the row "..é" is 3 wide like the first, so
  // the 'é' is refused as a glyph, not the row for its 4 bytes.
  EXPECT_EQ(parse_sketch("@..\n..\xc3\xa9\n").error(), (E{E::UnknownGlyph{U'\u00e9', {2, 1, 0}}}));

  auto sketch = parse_sketch("STA@\nKd=@\n");
  ASSERT_TRUE(sketch.has_value()) << fmt::format("{}", sketch.error());
  const Area& a = *sketch->map.levels.at(0);
  // Nodes, stations and people go to separate lists, each in reading order: S and T are the nodes,
  // A the station, K and d the people.
  ASSERT_EQ(sketch->nodes.size(), 2u);
  EXPECT_EQ(sketch->nodes[0].node->key, "shrimp_shoal");
  EXPECT_EQ(a.ground_at(0, 0), GroundKind::Water);
  EXPECT_EQ(sketch->nodes[1].node->key, "tree");
  EXPECT_EQ(a.ground_at(1, 0), GroundKind::Grass);
  ASSERT_EQ(sketch->stations.size(), 1u);
  EXPECT_EQ(sketch->stations[0].station->key, "anvil");
  EXPECT_EQ(sketch->stations[0].tile, (Tile{2, 0, 0}));
  EXPECT_EQ(a.ground_at(2, 0), GroundKind::Grass);
  ASSERT_EQ(sketch->people.size(), 2u);
  EXPECT_EQ(sketch->people[0].npc->key, "banker");
  EXPECT_EQ(sketch->people[0].look, sketch->people[0].npc->outfit);
  EXPECT_EQ(sketch->people[1].npc->key, "gardien");
  EXPECT_EQ(a.ground_at(2, 1), GroundKind::Bridge);
  // More than one spawn is allowed, and all are kept.
  EXPECT_EQ(sketch->spawns, (std::vector<Tile>{{3, 0, 0}, {3, 1, 0}}));
  EXPECT_TRUE(sketch->decor.empty() && sketch->walls.empty() && sketch->passages.empty() && sketch->zones.empty());
}

TEST(ParseSketch, WideSketchesSpanCellsAndSortByCell) {
  // 70 wide and 3 high: two cells; a tree in the second cell sorts after one
  // in the first even when it stands on an earlier row.
  std::string rows[3] = {std::string(70, '.'), std::string(70, '.'), std::string(70, '.')};
  rows[0][66] = 'T';
  rows[2][1] = 'T';
  rows[1][0] = '@';
  auto sketch = parse_sketch(rows[0] + "\n" + rows[1] + "\n" + rows[2]);
  ASSERT_TRUE(sketch.has_value()) << fmt::format("{}", sketch.error());
  const Area& a = *sketch->map.levels.at(0);
  // Cells are 64 tiles wide, so 70 columns need a second cell, of which only the first six columns
  // belong to the sketch.
  EXPECT_EQ(a.cells.columns(), 2u);
  EXPECT_EQ(a.cells.size(), 2u);
  EXPECT_EQ(a.ground_at(69, 2), GroundKind::Grass);
  // Index 6 of the second cell is row 0, column 64 + 6 = 70. Cell space outside the sketch is
  // filled with water.
  EXPECT_EQ((*a.cells[1])[6], GroundKind::Water);  // column 70 lies past the sketch
  ASSERT_EQ(sketch->nodes.size(), 2u);
  // Row 2 comes before row 0 here because the cell is compared first: x = 1 lies in cell 0 and x =
  // 66 in cell 1.
  EXPECT_EQ(sketch->nodes[0].tile, (Tile{1, 2, 0}));
  EXPECT_EQ(sketch->nodes[1].tile, (Tile{66, 0, 0}));
}

}  // namespace
}  // namespace dm::game
