/*
 * Pins down the login backdrop at three stages: the sketch text, the map parsed from it, and the
 * per-thread slot that holds the built result. In the text '.' is grass and ':' is street, and a
 * mark in column x of row y comes out of build_backdrop as Tile {x, y, 0}. The thing positions in
 * the second test are therefore the mark positions of the first with row and column swapped, so
 * moving a mark means changing both tests.
 */
#include "client/login/backdrop.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace dm::client {
namespace {

using game::GroundKind;
using game::Tile;

// The push after the loop takes what follows the last newline, so a text that ended in one would
// yield an extra empty line.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
    lines.push_back(text.substr(from, at - from));
  lines.push_back(text.substr(from));
  return lines;
}

TEST(BackdropSketch, StreetBetweenGrassWithItsFiveMarks) {
  const std::string text = backdrop_sketch_text();
  // 32 rows of 48 characters and 31 newlines between them: 1536 + 31 = 1567.
  EXPECT_EQ(text.size(), 1567u);
  EXPECT_NE(text.back(), '\n');
  const std::vector<std::string> lines = lines_of(text);
  ASSERT_EQ(lines.size(), 32u);
  for (std::size_t r = 0; r < lines.size(); ++r) {
    EXPECT_EQ(lines[r], backdrop_sketch_row(static_cast<std::uint16_t>(r)));
    EXPECT_EQ(lines[r].size(), 48u) << r;
  }
  // 8 + 32 + 8 = 48, so the street covers columns 8 to 39.
  EXPECT_EQ(lines[0], std::string(8, '.') + std::string(32, ':') + std::string(8, '.'));

  struct Mark {
    std::size_t row, column;
    char glyph;
  };
  // Row comes first here, unlike in Tile: {12, 3, 'T'} is the tree at Tile {3, 12, 0}.
  const Mark marks[] = {{12, 3, 'T'}, {13, 15, 'M'}, {14, 44, 'T'}, {16, 24, '@'}, {16, 30, 'B'}};
  std::size_t others = 0;
  for (const std::string& line : lines)
    for (char c : line) others += c != '.' && c != ':';
  // An equal count, with the five positions checked next, leaves no room for a stray sixth mark.
  EXPECT_EQ(others, std::size(marks));
  for (const Mark& m : marks) EXPECT_EQ(lines[m.row][m.column], m.glyph) << m.row << "," << m.column;
}

TEST(BuildBackdrop, TheParsedMapKeepsTheSketchsThings) {
  const game::Sketch b = build_backdrop();
  ASSERT_EQ(b.spawns, (std::vector<Tile>{{24, 16, 0}}));
  // The lists below follow the rows of the sketch downwards: row 13 before 16 for people, 12
  // before 14 for trees.
  ASSERT_EQ(b.people.size(), 2u);
  EXPECT_EQ(b.people[0].npc->key, "broker");
  EXPECT_EQ(b.people[0].tile, (Tile{15, 13, 0}));
  EXPECT_EQ(b.people[1].npc->key, "toolsmith");
  EXPECT_EQ(b.people[1].tile, (Tile{30, 16, 0}));
  ASSERT_EQ(b.nodes.size(), 2u);
  EXPECT_EQ(b.nodes[0].node->key, "tree");
  EXPECT_EQ(b.nodes[0].tile, (Tile{3, 12, 0}));
  EXPECT_EQ(b.nodes[1].node->key, "tree");
  EXPECT_EQ(b.nodes[1].tile, (Tile{44, 14, 0}));

  const game::Area* ground = b.map.area(0);
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->level.width, 48);
  EXPECT_EQ(ground->level.height, 32);
  struct Case {
    std::uint16_t x, y;
    GroundKind kind;
  };
  // Columns 7 and 8, then 39 and 40, straddle the two edges of the street. Tiles (24, 16) and (15,
  // 13) lie inside the street but carry a mark, and they come out as grass, while the unmarked
  // neighbour (25, 16) stays street.
  const Case cases[] = {{0, 0, GroundKind::Grass},  {7, 31, GroundKind::Grass},   {8, 0, GroundKind::Street},
                        {39, 31, GroundKind::Street}, {40, 5, GroundKind::Grass}, {24, 16, GroundKind::Grass},
                        {15, 13, GroundKind::Grass}, {25, 16, GroundKind::Street}};
  for (const Case& c : cases) EXPECT_EQ(b.map.ground_at({c.x, c.y, 0}), c.kind) << c.x << "," << c.y;
}

TEST(BuildBackdrop, TheTownSquaresDecorInItsOrder) {
  const game::Sketch b = build_backdrop();
  ASSERT_EQ(b.decor.size(), 27u);
  struct Case {
    std::size_t number;  // from 1
    std::string_view key;
    Tile tile;
    std::uint8_t turn;
  };
  const Case cases[] = {
      {1, "town_square", {12, 2, 0}, 0},       {2, "fountain", {21, 11, 0}, 0},  {5, "bench", {17, 18, 0}, 2},
      {6, "bench", {27, 18, 0}, 2},            {7, "signpost", {19, 15, 0}, 0},  {10, "house_timber_6x4", {1, 1, 0}, 0},
      {13, "house_tiles_7x5", {40, 25, 0}, 0}, {22, "tree_tub", {35, 9, 0}, 0},  {27, "torch_post", {38, 13, 0}, 0},
  };
  for (const Case& c : cases) {
    const game::PlacedDecor& piece = b.decor[c.number - 1];
    // Fatal, since the next line dereferences the pointer.
    ASSERT_NE(piece.decor, nullptr) << c.number;
    EXPECT_EQ(piece.decor->key, c.key) << c.number;
    EXPECT_EQ(piece.tile, c.tile) << c.number;
    EXPECT_EQ(piece.rotation, c.turn) << c.number;
  }
  // Only the two southern benches are turned.
  std::size_t turned = 0;
  for (const game::PlacedDecor& piece : b.decor) turned += piece.rotation != 0;
  EXPECT_EQ(turned, 2u);
}

TEST(BackdropSlot, BuiltOncePerThread) {
  const game::Sketch* first = &access_backdrop();
  init_backdrop_slot();
  EXPECT_EQ(&access_backdrop(), first);  // never rebuilt
  // Starts as true so that the check after the join fails unless the thread has really compared
  // the addresses.
  bool shared = true;
  std::size_t other_places = 0;
  // The lambda writes the two locals by reference, so the join has to come before they are read.
  std::thread([&] {
    shared = &access_backdrop() == first;
    other_places = access_backdrop().decor.size();
  }).join();
  EXPECT_FALSE(shared);
  EXPECT_EQ(other_places, 27u);
}

}  // namespace
}  // namespace dm::client
