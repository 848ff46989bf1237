/*
 * Records the meshes that the rock top, block, bush and position code draws and compares them with
 * plain shapes or with a second recording. Nothing reaches a screen: record runs a drawing lambda
 * and returns its meshes in drawing order. That order matters, since several tests compare only
 * the first meshes and count the rest.
 */
#include "client/art/world/stones.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "shapes/prims.hpp"
#include "client/art/items/recorded.hpp"
#include "shapes/recording.hpp"

namespace dm::client {
namespace {

using shapes::ShapeMesh;

using testing_recorded::record;

SceneView view_at(float tile) {
  SceneView v;
  v.tile_size = tile;
  return v;
}

// The rect sits 0.3 of a tile above the tile's own place, as the raised top of a rock. raised_top
// starts level with the rect's top edge, and the clip line test moves it afterwards.
RockTopPiece piece_on(game::Tile t, float tile, std::array<std::uint8_t, 4> edges) {
  RockTopPiece p;
  p.tile = t;
  p.edges = edges;
  p.rect = {static_cast<float>(t.x) * tile, static_cast<float>(t.y) * tile - 0.3f * tile, tile, tile};
  p.raised_top = p.rect.y;
  return p;
}

// A tile whose hash asks for both a crack and a pebble.
game::Tile cracked_tile() {
  // The loop has no upper bound and relies on row 3 holding a match. With evenly spread fractions,
  // 0.35 times 0.4 lets about one tile in seven through, so it ends quickly. The mix of x and y
  // has to stay the same as the one the drawing uses, or the tile found need not show a crack and
  // a pebble.
  for (std::uint16_t x = 0;; ++x) {
    const game::Tile t{x, 3, 0};
    const std::uint32_t h = (std::uint32_t{t.x} * 374761393u) ^ (std::uint32_t{t.y} * 668265263u);
    if (hash_fraction(h, 0xc40a632f) < 0.35f && hash_fraction(h, 0x1ff42e39) < 0.4f) return t;
  }
}

// As bytes these are 23, 21, 15 for the rim and 69, 64, 58 for the fill.
constexpr shapes::Colour RIM{0.09019608f, 0.08235294f, 0.05882353f, 1};
constexpr shapes::Colour FILL{0.27058825f, 0.2509804f, 0.22745098f, 1};

TEST(RockTops, SmallTilesShowOnlyTheBlocks) {
  const game::Tile t = cracked_tile();
  // The two sizes stand on either side of the limit: details appear from 16 pixels on, not at 15.
  for (const float tile : {15.0f, 16.0f}) {
    SCOPED_TRACE(tile);
    RockTopRow row;
    row.y = t.y;
    row.pieces = {piece_on(t, tile, {0, 0, 0, 0})};
    row.continued = {piece_on(game::Tile{t.x, 2, 0}, tile, {0, 0, 0, 0})};
    const std::vector<ShapeMesh> drawn = record([&] { draw_rock_top_row(row, view_at(tile)); });
    const float k = tile / 48.0f;
    // The rim goes down first, as a wider piece, and the fill covers its middle. At both sizes 1.6
    // * k is about 0.5, so the lower bound of 1 pixel sets the rim's width.
    const std::vector<ShapeMesh> blocks = record([&] {
      draw_rock_top_piece(row.pieces[0], std::max(1.6f * k, 1.0f), RIM);
      draw_rock_top_piece(row.pieces[0], 0.0f, FILL);
    });
    if (tile < 16.0f) {
      EXPECT_TRUE(shapes::meshes_equal(drawn, blocks));
    } else {
      // Two patches below the row above, two on the piece, a crack, a pebble.
      ASSERT_EQ(drawn.size(), blocks.size() + 6);
      EXPECT_TRUE(shapes::meshes_equal(std::span(drawn).first(blocks.size()), blocks));
    }
  }
}

TEST(BlockPieces, WholeBoxesAndPlainCircles) {
  const shapes::Rect box{10, 20, 30, 30};
  const shapes::Colour c{0.5f, 0.5f, 0.5f, 1};
  // With all four edges set and the first one 2, the piece becomes one rectangle, grown by 2 on
  // each side: 10, 20, 30, 30 turns into 8, 18, 34, 34.
  const std::vector<ShapeMesh> whole = record([&] { draw_block_piece(box, {2, 1, 1, 1}, 2, c); });
  const std::vector<ShapeMesh> square = record([&] { shapes::fill_rect(8, 18, 34, 34, c); });
  EXPECT_TRUE(shapes::meshes_equal(whole, square));
  const std::vector<ShapeMesh> round = record([&] { draw_block_piece(box, {0, 0, 0, 0}, 0, c); });
  // The radius is 0.6 of the box's width, 18 for 30, so the circle bulges 3 pixels past each side.
  const std::vector<ShapeMesh> circle = record([&] { shapes::fill_circle(25, 35, 18, c); });
  EXPECT_TRUE(shapes::meshes_equal(round, circle));
  // Each half squares off one side: right, left, lower, upper, in that order.
  const std::vector<ShapeMesh> halves = record([&] { draw_block_piece(box, {1, 1, 1, 1}, 0, c); });
  const std::vector<ShapeMesh> expected = record([&] {
    shapes::fill_circle(25, 35, 18, c);
    shapes::fill_rect(25, 20, 15, 30, c);
    shapes::fill_rect(10, 20, 15, 30, c);
    shapes::fill_rect(10, 35, 30, 15, c);
    shapes::fill_rect(10, 20, 30, 15, c);
  });
  EXPECT_TRUE(shapes::meshes_equal(halves, expected));
}

TEST(BlockPieces, AClipLineBelowTheBoxLeavesOnlyTheLowerArc) {
  RockTopPiece p = piece_on(game::Tile{1, 1, 0}, 48, {0, 1, 1, 1});
  p.above_rock = 1;
  // In numbers, the box ends at 81.6 and the line lies at 83.6, while the circle of radius 28.8
  // reaches down to 86.4. That leaves an arc 2.8 high.
  p.raised_top = p.rect.y + p.rect.h + 2;  // the circle reaches 0.1 w below the box
  const std::vector<ShapeMesh> drawn = record([&] { draw_rock_top_piece(p, 0, FILL); });
  ASSERT_EQ(drawn.size(), 4u);
  bool arc_shows = false;
  for (const shapes::ShapeVertex& v : drawn[0].vertices) {
    EXPECT_GE(v.y, p.raised_top);
    arc_shows |= v.y > p.raised_top + 1;
  }
  EXPECT_TRUE(arc_shows);
  // The three half boxes lie wholly above the line, so their vertices are all pushed onto it and
  // they cover no area.
  for (std::size_t i = 1; i < drawn.size(); ++i)
    for (const shapes::ShapeVertex& v : drawn[i].vertices) EXPECT_EQ(v.y, p.raised_top) << i;
}

TEST(Bushes, TheSameSeedLooksTheSameAnywhereAndBerriesAreOptional) {
  Bush bush{.size = 11, .seed = 77};
  const std::vector<ShapeMesh> here = record([&] { draw_bush(bush, {100, 100}, 1); });
  const std::vector<ShapeMesh> there = record([&] { draw_bush(bush, {300, 40}, 1); });
  ASSERT_EQ(here.size(), there.size());
  for (std::size_t m = 0; m < here.size(); ++m) {
    ASSERT_EQ(here[m].vertices.size(), there[m].vertices.size());
    for (std::size_t i = 0; i < here[m].vertices.size(); ++i) {
      // The shift is 300 - 100 and 40 - 100. Float rounding differs between the two places, hence
      // the tolerance.
      EXPECT_NEAR(there[m].vertices[i].x - here[m].vertices[i].x, 200, 1e-3);
      EXPECT_NEAR(there[m].vertices[i].y - here[m].vertices[i].y, -60, 1e-3);
    }
  }
  bush.berries = true;
  const std::vector<ShapeMesh> berries = record([&] { draw_bush(bush, {100, 100}, 1); });
  ASSERT_EQ(berries.size(), here.size() + 3);
  // Turning berries on must leave the leaves as they were, so the three berry meshes come last.
  EXPECT_TRUE(shapes::meshes_equal(std::span(berries).first(here.size()), here));
  EXPECT_EQ(berries.back().vertices[0].r, 194);
}

TEST(SeededFractions, FollowTheirOwnMix) {
  for (const std::uint32_t h : {0u, 1u, 0xdeadbeefu, 0xffffffffu}) {
    std::uint32_t v = h ^ 0x16157daau;
    v ^= v >> 15;
    v *= 0x85ebca77u;
    v ^= v >> 13;
    v *= 0xc2b2ae3du;
    // v >> 8 leaves 24 bits, which a float holds exactly, so the fraction stays below 1 and can be
    // compared for equality.
    const float expected = static_cast<float>(((v >> 8) ^ (v >> 24)) & 0xFFFFFFu) / 16777216.0f;
    EXPECT_EQ(hash_fraction(h, 0x16157daa), expected) << h;
  }
}

TEST(RecordPositions, StayPutRelativeToTheirTile) {
  SceneView frame = view_at(48);
  frame.offset_x = 31;
  frame.offset_y = -12;
  const SceneView at_zero = view_at(48);
  // The tile's own place cancels out and only the scroll is taken away: 100 - 31 is 69 and 200 +
  // 12 is 212.
  const shapes::Point p = record_position(100, 200, game::Tile{2, 3, 0}, frame, at_zero);
  EXPECT_FLOAT_EQ(p.x, 69);
  EXPECT_FLOAT_EQ(p.y, 212);
}

}  // namespace
}  // namespace dm::client
