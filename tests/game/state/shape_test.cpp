/*
 * Checks how a shape reads when turned by quarter turns, which tiles it covers once placed, and
 * when it counts as larger than one tile. Expected footprints are written as text and compared
 * through picture, so a failure shows the whole shape. Placement is checked through tiles_of,
 * which runs the step-by-step iterator and the callback walk side by side and compares them, first
 * on hand-made cases and then on every decor, station and outfit shape in the content tables.
 */
#include "game/state/shape.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/content/tables.hpp"

namespace dm::game {
namespace {

constexpr std::string_view SQUARE_ROWS[] = {"Xo", "oX"};
constexpr std::string_view ROW_ROWS[] = {"XXo"};
// One occupied cell in a row three wide: the case that tells counting occupied cells from
// measuring the width.
constexpr std::string_view SINGLE_ROWS[] = {"..X"};
constexpr std::string_view PAIR_ROWS[] = {"Xo"};
constexpr std::string_view BLOCK_ROWS[] = {"XX", "XX"};

// The rotated footprint drawn as text, one row per line.
std::string picture(const Shape& s, std::uint8_t rotation) {
  std::string out;
  for (std::uint16_t y = 0; y < rotated_height(s, rotation); ++y) {
    // The cell's enumerator indexes the string, so Solid, Open and Nothing must keep the values 0,
    // 1 and 2.
    for (std::uint16_t x = 0; x < rotated_width(s, rotation); ++x)
      out += "Xo."[static_cast<int>(shape_cell_at(s, rotation, x, y))];
    out += '/';
  }
  return out;
}

// The square looks the same after a half turn, so it cannot tell rotation 1 from 3 or 0 from 2.
// The three-cell row can: it reads X, X, o downwards at rotation 1 and o, X, X at rotation 3.
TEST(Shape, RotatedReading) {
  const Shape square{Shape::of_rows(SQUARE_ROWS)};
  const Shape row{Shape::of_rows(ROW_ROWS)};
  struct Case {
    const Shape* shape;
    std::uint8_t rotation;
    const char* picture;
  };
  const Case cases[] = {
      {&square, 0, "Xo/oX/"},
      {&square, 1, "oX/Xo/"},
      {&square, 2, "Xo/oX/"},
      {&square, 3, "oX/Xo/"},
      {&row, 0, "XXo/"},
      {&row, 1, "X/X/o/"},
      {&row, 2, "oXX/"},
      {&row, 3, "o/X/X/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rotation " << int(c.rotation));
    EXPECT_EQ(picture(*c.shape, c.rotation), c.picture);
  }
  // Single cells named by their reading: rotation 1 at (0, 0) reads row 1, column 0.
  EXPECT_EQ(shape_cell_at(square, 0, 1, 0), ShapeCell::Open);
  EXPECT_EQ(shape_cell_at(square, 1, 0, 0), ShapeCell::Open);
  EXPECT_EQ(shape_cell_at(square, 2, 0, 0), ShapeCell::Solid);
  EXPECT_EQ(shape_cell_at(row, 1, 0, 2), ShapeCell::Open);
  EXPECT_EQ(shape_cell_at(row, 3, 0, 0), ShapeCell::Open);
  // Outside the rotated footprint.
  EXPECT_EQ(shape_cell_at(row, 1, 1, 0), ShapeCell::Nothing);
  EXPECT_EQ(shape_cell_at(row, 0, 0, 1), ShapeCell::Nothing);
}

TEST(Shape, Discs) {
  struct Case {
    std::uint8_t size;
    const char* picture;
  };
  const Case cases[] = {
      {0, ""},
      {1, "o/"},
      {3, "ooo/ooo/ooo/"},
      {4, ".oo./oooo/oooo/.oo./"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << int(c.size));
    const Shape disc = Shape::disc(c.size);
    // A disc is symmetric, so one picture has to serve all four turns.
    for (std::uint8_t rotation = 0; rotation < 4; ++rotation) EXPECT_EQ(picture(disc, rotation), c.picture);
  }
}

TEST(Shape, CoversSeveralTiles) {
  struct Case {
    Shape shape;
    bool several;
  };
  const Case cases[] = {
      {Shape::disc(0), false}, {Shape::disc(1), false}, {Shape::disc(2), true},
      {Shape::of_rows(SINGLE_ROWS), false}, {Shape::of_rows(PAIR_ROWS), true}, {Shape::of_rows({}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(picture(c.shape, 0));
    EXPECT_EQ(shape_covers_several_tiles(c.shape), c.several);
  }
}

// The tiles of both walks, which must agree tile for tile and cell for cell.
std::vector<Tile> tiles_of(const Shape& s, std::uint8_t rotation, Tile origin) {
  // The checks here are EXPECT, not ASSERT: a fatal gtest assertion returns without a value, which
  // a function returning a vector does not allow.
  std::vector<Tile> out;
  ShapeTiles it(s, rotation, origin);
  while (auto t = next_shape_tile(it)) out.push_back(*t);
  std::vector<Tile> visited;
  for_each_shape_tile(s, rotation, origin, [&](Tile t, ShapeCell cell) {
    visited.push_back(t);
    // The walk reports map tiles, so the origin is subtracted to get back to the footprint's own
    // column and row.
    EXPECT_EQ(cell, shape_cell_at(s, rotation, static_cast<std::uint16_t>(t.x - origin.x),
                                  static_cast<std::uint16_t>(t.y - origin.y)));
  });
  EXPECT_EQ(visited, out);
  return out;
}

// Tiles past 65535 are dropped, not wrapped to 0. The 2 by 2 block at x = 65535 keeps only its
// left column, and in the far corner only one tile.
TEST(Shape, PlacedTilesStopAtTheEdgeOfTheMap) {
  const Shape block{Shape::of_rows(BLOCK_ROWS)};
  const Shape row{Shape::of_rows(ROW_ROWS)};
  struct Case {
    const Shape* shape;
    std::uint8_t rotation;
    Tile origin;
    std::vector<Tile> tiles;
  };
  const Case cases[] = {
      {&block, 0, {10, 20, 3}, {{10, 20, 3}, {11, 20, 3}, {10, 21, 3}, {11, 21, 3}}},
      {&block, 0, {65535, 5, 0}, {{65535, 5, 0}, {65535, 6, 0}}},
      {&block, 0, {5, 65535, 0}, {{5, 65535, 0}, {6, 65535, 0}}},
      {&block, 0, {65535, 65535, 0}, {{65535, 65535, 0}}},
      {&row, 1, {7, 7, 1}, {{7, 7, 1}, {7, 8, 1}, {7, 9, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{}", c.origin));
    EXPECT_EQ(tiles_of(*c.shape, c.rotation, c.origin), c.tiles);
  }
  // Empty cells yield nothing.
  const Shape four{Shape::disc(4)};
  // The 4 by 4 disc has its four corners empty: 16 - 4 = 12.
  EXPECT_EQ(tiles_of(four, 0, {0, 0, 0}).size(), 12u);
}

// The one-pass walk over every footprint the content has, in every turn,
// inside the map and against both of its far edges.
TEST(Shape, TheOnePassWalkFollowsTheIterator) {
  std::vector<const Shape*> shapes;
  for (const DecorDef* d : decor_defs()) shapes.push_back(&d->shape);
  for (const StationDef* d : station_defs()) shapes.push_back(&d->shape);
  for (const OutfitDef* d : outfit_defs()) shapes.push_back(&d->body);
  // With empty tables the loops below would pass without checking anything.
  ASSERT_FALSE(shapes.empty());
  // The origin {65534, 65533} leaves room for two columns and three rows, so anything wider or
  // taller is cut there, while the other origin lies well inside the map.
  for (const Shape* s : shapes)
    for (std::uint8_t rotation = 0; rotation < 4; ++rotation)
      for (const Tile origin : {Tile{100, 200, 4}, Tile{65534, 65533, 0}}) {
        SCOPED_TRACE(fmt::format("{} {} {}", picture(*s, rotation), rotation, origin));
        // The returned tiles are not needed, because the comparison of both walks happens inside
        // tiles_of.
        tiles_of(*s, rotation, origin);
      }
}

}  // namespace
}  // namespace dm::game
