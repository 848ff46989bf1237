// The curio shop's pieces: the anchor on a turned footprint, the shelf's
// mirrored placement by tile, the swinging pendulum, the portraits' lift
// from the definition and the one moving kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "client/art/decor/curio/curio.hpp"
#include "client/art/decor/curio/curio_parts.hpp"
#include "client/art/decor/draw_decor.hpp"
#include "game/content/catalog.hpp"
#include "recorded.hpp"
#include "shapes/drawing_fixture.hpp"
#include "shapes/recording.hpp"

namespace dm::client::curio_test {
namespace {

using shapes::ShapeMesh;
using namespace curio_art;
namespace d = game::decor;

// Records the meshes that the curio pieces draw and checks them by colour and position. The draw
// helper sends a definition straight to draw_curio_decor at a fixed screen place, the colour
// filters pick out one part of the picture, and box gives that part's bounds in tiles from a
// chosen anchor. Most expected values are therefore offsets in tiles from a piece's bottom centre,
// with negative y meaning upwards. One test also compares this direct route with the general
// draw_decor.
class Curio : public shapes::testing::DrawingTest {};

constexpr float X = 100, Y = 200, T = 40;

using testing::record;

// The kind comes from classify_decor, which goes by address, so def must be the catalogue's own
// object. A modified copy has to be drawn with its kind given by hand, as the test of the
// pictures' lift does.
std::vector<ShapeMesh> draw(const game::DecorDef& def, std::uint8_t rotation = 0, game::Tile tile = {},
                            float time = 0) {
  const game::PlacedDecor placed{&def, tile, rotation};
  return record([&] { draw_curio_decor(classify_decor(def).kind, placed, X, Y, T, time); });
}

using testing::in_colour;

using testing::of_colour;

// The edges start inside out at infinity, so the first vertex sets all four. A mesh without
// vertices leaves them infinite and makes both centres NaN, which fails a near comparison.
struct Box {
  float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  float cx() const { return (left + right) / 2; }
  float cy() const { return (top + bottom) / 2; }
};

// Bounds in tiles from the screen point (ox, oy).
Box box(const ShapeMesh& mesh, float ox, float oy) {
  Box b;
  for (const auto& v : mesh.vertices) {
    b.left = std::min(b.left, (v.x - ox) / T);
    b.right = std::max(b.right, (v.x - ox) / T);
    b.top = std::min(b.top, (v.y - oy) / T);
    b.bottom = std::max(b.bottom, (v.y - oy) / T);
  }
  return b;
}

TEST_F(Curio, TurnedShelfAndTableStandUnturnedOnTheTurnedFootprint) {
  for (const game::DecorDef* def : {&d::curio_shelf, &d::curio_table}) {
    SCOPED_TRACE(def->key);
    const auto unturned = draw(*def, 0);
    const auto turned = draw(*def, 1);
    // Both counts are asserted before indexing, since a mismatch would otherwise read past the
    // end.
    ASSERT_EQ(unturned.size(), turned.size());
    // The same picture, moved from the bottom centre (x + T, y + T) to (x + T/2, y + 2T).
    for (std::size_t i = 0; i < turned.size(); ++i) {
      ASSERT_EQ(unturned[i].vertices.size(), turned[i].vertices.size());
      for (std::size_t k = 0; k < turned[i].vertices.size(); ++k) {
        // Each side is measured from its own anchor: (140, 240) unturned and (120, 280) turned.
        // The whole picture must therefore shift by 20 pixels left and 40 down.
        EXPECT_NEAR(turned[i].vertices[k].x - (X + 0.5f * T), unturned[i].vertices[k].x - (X + T), 1e-3f);
        EXPECT_NEAR(turned[i].vertices[k].y - (Y + 2 * T), unturned[i].vertices[k].y - (Y + T), 1e-3f);
      }
    }
  }
  // The shelf's cabinet is centred on that anchor.
  const Box cabinet = box(of_colour(draw(d::curio_shelf, 1), TIMBER)[0], X + 0.5f * T, Y + 2 * T);
  EXPECT_NEAR(cabinet.cx(), 0, 1e-4f);
  // The cabinet ends 0.12 tiles above the anchor, which is 4.8 pixels at this tile size.
  EXPECT_NEAR(cabinet.bottom, -0.12f, 1e-4f);
}

// Tiles (0, 0) and (2, 0) give the two arrangements. Positions are measured from the shelf's
// bottom centre, so a mirrored object changes the sign of its x.
TEST_F(Curio, ShelfMirrorsItsObjectsButNotItsBooksOrTags) {
  const float cx = X + T, by = Y + T;
  const auto left = draw(d::curio_shelf, 0, {0, 0});
  const auto right = draw(d::curio_shelf, 0, {2, 0});
  // The pot moves across; the books' row moves but keeps red first.
  EXPECT_NEAR(box(of_colour(left, IRON)[0], cx, by).cx(), 0.5f, 1e-3f);
  EXPECT_NEAR(box(of_colour(right, IRON)[0], cx, by).cx(), -0.5f, 1e-3f);
  const auto red_left = of_colour(left, RED.main);
  const auto red_right = of_colour(right, RED.main);
  ASSERT_FALSE(red_left.empty());
  ASSERT_FALSE(red_right.empty());
  EXPECT_NEAR(box(red_left[0], cx, by).left, -0.8f, 1e-3f);
  // A true mirror image would put this book's right edge at 0.8. Its left edge at 0.36 shows that
  // the row was moved over as a whole.
  EXPECT_NEAR(box(red_right[0], cx, by).left, 0.36f, 1e-3f);
  EXPECT_LT(box(red_right[0], cx, by).left, box(of_colour(right, OCHRE.main).back(), cx, by).left);
  // The top vase turns from teal to ochre; the tags stay.
  EXPECT_FALSE(of_colour(left, TEAL.main).empty());
  // Only a drop in the count is required, so teal may remain elsewhere on the shelf.
  EXPECT_TRUE(of_colour(right, TEAL.main).size() < of_colour(left, TEAL.main).size());
  const auto tags_left = of_colour(left, PARCHMENT);
  const auto tags_right = of_colour(right, PARCHMENT);
  ASSERT_EQ(tags_left.size(), 4u);
  ASSERT_EQ(tags_right.size(), 4u);
  // Each tag is wrapped as a span of one mesh and compared at its absolute position, so even a
  // small shift fails.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(shapes::meshes_equal(std::span(&tags_left[i], 1), std::span(&tags_right[i], 1)));
}

TEST_F(Curio, PendulumSwingsAboutItsPivot) {
  struct Case {
    float time, bx, by;
  };
  const float cx = X + 0.5f * T, by = Y + T;
  // The two points fit a rod of about 0.36 tiles hung 0.98 above the base: swinging 0.105 sideways
  // lifts the bob by about 0.016.
  for (const Case& c : {Case{0, 0, -0.62f}, Case{1.3f, 0.1053f, -0.6357f}}) {
    SCOPED_TRACE(c.time);
    const auto bob = of_colour(draw(d::tall_clock, 0, {}, c.time), BRASS_LIT);
    ASSERT_FALSE(bob.empty());
    EXPECT_NEAR(box(bob[0], cx, by).cx(), c.bx, 1e-3f);
    EXPECT_NEAR(box(bob[0], cx, by).cy(), c.by, 1e-3f);
  }
}

TEST_F(Curio, OnlyTheClockMovesAndThePicturesLiftFromTheirDefinition) {
  for (const game::DecorDef* def : {&d::curio_shelf, &d::curio_table, &d::tall_clock, &d::rug_basket, &d::junk_heap,
                                    &d::sheeted_chair, &d::antique_sign, &d::pictures}) {
    SCOPED_TRACE(def->key);
    const auto a = draw(*def, 0, {5, 5}, 0.37f);
    ASSERT_FALSE(a.empty());
    // Compares two truths: the pictures at the two times must differ for the clock and be equal
    // for the rest.
    EXPECT_EQ(!shapes::meshes_equal(a, draw(*def, 0, {5, 5}, 5.71f)), def == &d::tall_clock);
    EXPECT_TRUE(shapes::meshes_equal(a, record([&] { draw_decor({def, {5, 5}, 0}, X, Y, T, 0.37f); })));
  }
  game::DecorDef flat = d::pictures;
  flat.hang = 0;
  const auto hung = of_colour(draw(d::pictures), BRASS);
  const game::PlacedDecor on_wall{&flat, {}, 0};
  // The copy's address is in no table, so kind 7, the pictures, is passed directly.
  const auto low = of_colour(record([&] { draw_curio_decor(7, on_wall, X, Y, T, 0); }), BRASS);
  ASSERT_FALSE(hung.empty());
  ASSERT_EQ(hung.size(), low.size());
  // Screen y grows downwards, so the piece without a lift has the larger top. The difference is
  // hang in tenths of a tile.
  EXPECT_NEAR(box(low[0], X, Y).top - box(hung[0], X, Y).top, static_cast<float>(d::pictures.hang) / 10, 1e-3f);
  const game::PlacedDecor placed{&d::pictures, {}, 0};
  // Kind 8 is one past the last curio kind and must draw nothing.
  EXPECT_TRUE(record([&] { draw_curio_decor(8, placed, X, Y, T, 0); }).empty());
}

}  // namespace
}  // namespace dm::client::curio_test
