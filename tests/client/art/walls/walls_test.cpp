// The wall pieces: the coursed face, quoins, windows, the arch shared by the
// tiles of a doorway, and clipping to a band of x.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "client/art/geometry.hpp"
#include "client/art/nodes/recorded.hpp"
#include "client/art/pictures.hpp"
#include "client/art/walls/band.hpp"
#include "client/art/walls/doors.hpp"
#include "client/art/walls/face.hpp"
#include "client/art/walls/fences.hpp"
#include "shapes/drawing_fixture.hpp"
#include "shapes/recording.hpp"

namespace dm::client {
namespace {

using namespace tile_art_test;
using namespace wall_colours;

// Checks wall and fence drawing by the recorded meshes, not by pixels. Each test passes a drawing
// call to record, gets back the meshes in drawing order, and tells the parts apart by colour, by
// place in that order or by bounding box. A changed colour or stroke order in the drawing code can
// therefore fail a test even when the shapes are the same. Expected positions are worked out from
// the tile size, and several tests record the same call twice to show that it repeats exactly.
class WallPieces : public shapes::testing::DrawingTest {};

// Looks at positions only. An empty recording passes, so a test that needs something drawn must
// check for that separately.
bool all_finite(const std::vector<ShapeMesh>& meshes) {
  for (const ShapeMesh& m : meshes)
    for (const auto& v : m.vertices)
      if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
  return true;
}

// The height is held in tiles and in pixels, and the two must agree: at tile 48, height_px is
// 43.2. Tile coordinates and time are fixed so that whatever is chosen from them repeats.
WallPiece stone_wall(float tile, std::uint16_t tx = 4, std::uint16_t ty = 7) {
  return {.x = 100, .y = 200, .tile = tile, .height_tiles = 0.9f, .height_px = 0.9f * tile, .time = 1.25f,
          .tile_x = tx, .tile_y = ty, .level = 0, .material = game::WallMaterial::Stone, .opening = WallOpening::None};
}

TEST_F(WallPieces, QuoinsAreLaidInwardFromTheFreeEnd) {
  const WallPiece wall = stone_wall(48);
  const float t = wall.tile, base = wall.y + 0.1f * t;
  for (const float side : {1.0f, -1.0f}) {
    SCOPED_TRACE(side);
    // With side 1 the free end is the wall's left edge, x = 100, and blocks run right. With side
    // -1 it is the right edge, 148, and they run left.
    const float end = side > 0 ? wall.x : wall.x + t;
    const auto meshes = record([&] { draw_quoins(wall, end, base, side); });
    const auto blocks = in_colour(meshes, LIGHT_STONE);
    ASSERT_EQ(blocks.size(), 4u);  // height 0.9 in blocks of about 0.22
    for (std::size_t k = 0; k < blocks.size(); ++k) {
      const Box b = box_of(*blocks[k]);
      // Long and short blocks alternate from the top, 12.48 and 7.68 pixels at tile 48. Each is
      // inset 0.48 at both ends, so the first one on the left end spans 100.48 to 112.
      const float len = (k % 2 == 0 ? 0.26f : 0.16f) * t;
      const float near = side > 0 ? b.x0 : b.x1, far = side > 0 ? b.x1 : b.x0;
      EXPECT_NEAR(near, end + side * 0.01f * t, 1e-3f) << k;
      EXPECT_NEAR(far, end + side * (len - 0.01f * t), 1e-3f) << k;
      // Blocks come top first, a quarter of the height apart. With base 204.8 the wall's top is
      // 161.6, so block 0 starts at 162.32 and block 1 at 173.12.
      EXPECT_NEAR(b.y0, base - wall.height_px + static_cast<float>(k) * wall.height_px / 4 + 0.015f * t, 1e-3f);
    }
  }
}

TEST_F(WallPieces, SmallFaceIsOneFlatStoneOverTheMortar) {
  const auto small = record([] { draw_wall_face(stone_wall(13), 100, 113, 201.3f, 0.9f); });
  ASSERT_EQ(small.size(), 2u);
  EXPECT_TRUE(coloured(small[0], MORTAR));
  EXPECT_TRUE(coloured(small[1], FLAT_STONE));
  // From 14 pixels the courses are laid, the same pattern every frame.
  const auto coursed = record([] { draw_wall_face(stone_wall(14), 100, 114, 201.4f, 0.9f); });
  EXPECT_GT(coursed.size(), 10u);
  EXPECT_TRUE(shapes::meshes_equal(coursed, record([] { draw_wall_face(stone_wall(14), 100, 114, 201.4f, 0.9f); })));
  // Stones stay inside the face, however far a row's start is pushed left.
  for (const ShapeMesh& m : coursed) {
    const Box b = box_of(m);
    EXPECT_GE(b.x0, 100 - 1e-3f);
    EXPECT_LE(b.x1, 114 + 1e-3f);
  }
}

TEST_F(WallPieces, OnlyAPlainWindowHasShuttersAndOnlyFromTwentyPixels) {
  // Shutters are recognised by this paint alone, so it has to match the drawing code exactly.
  const Colour green{0.310f, 0.478f, 0.271f, 1};
  struct Case {
    float tile;
    bool bank;
    std::size_t shutters;
  };
  // 19 and 20 sit on either side of the size limit. The bank cases show that size makes no
  // difference there.
  for (const Case c : {Case{19, false, 0}, Case{20, false, 2}, Case{48, false, 2}, Case{20, true, 0},
                       Case{96, true, 0}}) {
    const WallPiece wall = stone_wall(c.tile);
    const auto meshes = record([&] { draw_side_window(wall, wall.y - wall.height_px, c.bank); });
    EXPECT_EQ(in_colour(meshes, green).size(), c.shutters) << c.tile << " bank " << c.bank;
  }
}

TEST_F(WallPieces, StoneWindowIsLitOrDarkByItsTileAndGlowsWithTime) {
  const Colour unlit{0.169f, 0.149f, 0.133f, 1};
  std::size_t lit = 0, dark = 0;
  for (std::uint16_t tx = 0; tx < 40; ++tx) {
    SCOPED_TRACE(tx);
    // Only the time changes between one column's frames, so any difference between them comes from
    // the time.
    WallPiece wall = stone_wall(48, tx, 3);
    std::vector<std::vector<ShapeMesh>> frames;
    for (const float time : {0.0f, 0.4f, 0.8f, 1.2f}) {
      wall.time = time;
      frames.push_back(record([&] { draw_side_window(wall, wall.y - wall.height_px, false); }));
      ASSERT_GE(frames.back().size(), 2u);  // frame, glass, ...
    }
    const bool is_dark = coloured(frames[0][1], unlit);
    (is_dark ? dark : lit) += 1;
    // Frame 0 is also compared with itself, so a lit window counts at least 1 and must stay below
    // 4, while a dark one must reach 4.
    std::size_t same = 0;
    for (const auto& f : frames) {
      EXPECT_EQ(coloured(f[1], unlit), is_dark);
      same += shapes::meshes_equal(f, frames[0]);
    }
    // Only lit glass glows; the shapes themselves never move.
    if (is_dark) EXPECT_EQ(same, frames.size());
    else EXPECT_LT(same, frames.size());
  }
  // Without both kinds among the 40 columns, one branch above would never have been tried.
  EXPECT_GT(lit, 0u);
  EXPECT_GT(dark, 0u);
}

TEST_F(WallPieces, ThreeTileArchIsOneArchCutIntoSlices) {
  const float t = 48, x0 = 100, top = 50;
  // The pointers in out refer to elements of meshes. Moving the vector into the pair keeps its
  // storage, so they stay valid; copying it would leave them dangling.
  const auto fills = [&](float bx0, float bx1) {
    auto meshes = record([&] { draw_arch_over_door(t, x0, x0 + 3 * t, bx0, bx1, top); });
    std::vector<const ShapeMesh*> out;
    for (const ShapeMesh* m : in_colour(meshes, FLAT_STONE)) out.push_back(m);
    EXPECT_TRUE(all_finite(meshes));
    return std::pair{std::move(meshes), out};
  };
  const auto [whole_meshes, whole] = fills(-INFINITY, INFINITY);
  float sliced = 0;
  for (int i = 0; i < 3; ++i) {
    const float bx0 = x0 + static_cast<float>(i) * t, bx1 = bx0 + t;
    const auto [meshes, slice] = fills(bx0, bx1);
    for (const ShapeMesh* m : slice) {
      const Box b = box_of(*m);
      EXPECT_GE(b.x0, bx0 - 1e-3f) << i;
      EXPECT_LE(b.x1, bx1 + 1e-3f) << i;
    }
    // Each slice stays within its own tile, so a total equal to the uncut arch means that nothing
    // is lost or painted twice at the joins.
    sliced += area_of(slice);
    // The keystone is over the middle tile only.
    EXPECT_EQ(in_colour(meshes, LIGHT_STONE).empty(), i != 1) << i;
  }
  EXPECT_NEAR(sliced, area_of(whole), 1e-3f * area_of(whole));
}

TEST_F(WallPieces, BandCutsOnlyAtAFiniteBoundAnEdgeCrosses) {
  // A square with vertical edges, one of them on the band's bound.
  const std::vector<Point> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  struct Case {
    float x_min, x_max, area;
  };
  // Bounds 0 and 10 lie along the square's vertical edges, where interpolating a cut would divide
  // by a zero width. From 2 to 5 leaves 3 by 10, an area of 30; from 10 onwards only an edge is
  // touched, leaving 0.
  const Case cases[] = {
      {-INFINITY, INFINITY, 100}, {0, INFINITY, 100}, {-INFINITY, 10, 100}, {0, 10, 100},
      {2, 5, 30},                 {5, INFINITY, 50},  {-INFINITY, 5, 50},   {10, INFINITY, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x_min << " .. " << c.x_max);
    const auto fill = record([&] { fill_polygon_in_band(square, c.x_min, c.x_max, LIGHT_STONE); });
    ASSERT_TRUE(all_finite(fill));
    std::vector<const ShapeMesh*> all;
    for (const ShapeMesh& m : fill) all.push_back(&m);
    EXPECT_NEAR(area_of(all), c.area, 1e-3f);
    const auto outline = record([&] { stroke_outline_in_band(square, c.x_min, c.x_max, 2, INK); });
    ASSERT_TRUE(all_finite(outline));
    for (const ShapeMesh& m : outline) {
      const Box b = box_of(m);
      // A stroke 2 wide reaches 1 past its line, so a band starting at 2 allows ink from 1. The
      // clamp to -1 turns an infinite bound into a finite limit of -2.
      EXPECT_GE(b.x0, std::max(c.x_min, -1.0f) - 1 - 1e-3f);
      EXPECT_LE(b.x1, std::min(c.x_max, 11.0f) + 1 + 1e-3f);
    }
  }
  // Unbounded, the outline is every edge and every corner.
  const auto open = record([&] { stroke_outline_in_band(square, -INFINITY, INFINITY, 2, INK); });
  EXPECT_EQ(open.size(), 8u);
  // Equal area is not enough here: without bounds, the band version must give the very meshes of
  // the plain fill.
  EXPECT_TRUE(shapes::meshes_equal(record([&] { fill_polygon_in_band(square, -INFINITY, INFINITY, LIGHT_STONE); }),
                                   record([&] { fill_polygon(square, LIGHT_STONE); })));
}

TEST_F(WallPieces, ARailWithoutSagIsStraightAndItsKnotLiesOnTheParabola) {
  const auto straight = record([] { draw_fence_rail(0, 10, 48, 10, 4, 0, false, 0, 48); });
  ASSERT_EQ(straight.size(), 3u);
  // Ink and wood on the line, the light stroke a quarter of the thickness above.
  const float centre[] = {10, 10, 9}, half_width[] = {3.2f, 2, 0.7f};
  // Every vertex must lie exactly half a stroke's width from its centre line, so any bend in the
  // rail would show.
  for (std::size_t i = 0; i < 3; ++i)
    for (const auto& v : straight[i].vertices) EXPECT_NEAR(std::abs(v.y - centre[i]), half_width[i], 1e-4f) << i;
  // The factor 4 makes the dip at mid-rail equal to sag. At 0.3 along, the knot is at x = 14.4 and
  // y = 10 + 4 * 3 * 0.3 * 0.7 = 12.52.
  const float sag = 3, at = 0.3f;
  const auto knotted = record([&] { draw_fence_rail(0, 10, 48, 10, 4, sag, true, at, 48); });
  ASSERT_EQ(knotted.size(), 4u);
  const Box knot = box_of(knotted[3]);
  EXPECT_NEAR((knot.x0 + knot.x1) / 2, at * 48, 1e-3f);
  EXPECT_NEAR((knot.y0 + knot.y1) / 2, 10 + 4 * sag * at * (1 - at), 1e-3f);
}

TEST_F(WallPieces, EveryPieceIsFiniteAndTheSameEachCall) {
  const std::function<void(float)> pieces[] = {
      [](float t) { draw_wall_face(stone_wall(t), 100, 100 + t, 200 + 0.1f * t, 0.9f); },
      [](float t) { draw_quoins(stone_wall(t), 100, 200 + 0.1f * t, 1); },
      [](float t) { draw_wall_top_strip(stone_wall(t), 200 - 0.9f * t, 200 + 0.2f * t); },
      [](float t) { draw_wall_end_face(stone_wall(t), 200 + 1.1f * t); },
      [](float t) {
        WallPiece timber = stone_wall(t);
        timber.material = game::WallMaterial::Timber;
        draw_wall_end_face(timber, 200 + 1.1f * t);
        draw_side_window(timber, 200 - 0.9f * t, false);
      },
      [](float t) { draw_side_window(stone_wall(t), 200 - 0.9f * t, true); },
      [](float t) { draw_door(t, 0.9f * t, 100 + 0.14f * t, 200 + 0.1f * t, 0.22f * t); },
      [](float t) { draw_arch_over_door(t, 100 - t, 100 + 2 * t, 100, 100 + t, 120); },
      [](float t) { draw_fence_post(100, 200, 0.5f * t, 0.13f * t, t); },
      [](float t) { draw_gate_leaf(100, 200, 100 + t, 200, 0.5f * t, t); },
  };
  for (std::size_t i = 0; i < std::size(pieces); ++i) {
    // 8 is below the sizes at which courses and shutters appear, so the simplified drawings are
    // covered too.
    for (const float t : {8.0f, 20.0f, 48.0f, 96.0f}) {
      const auto first = record([&] { pieces[i](t); });
      EXPECT_FALSE(first.empty()) << i << " at " << t;
      EXPECT_TRUE(all_finite(first)) << i << " at " << t;
      EXPECT_TRUE(shapes::meshes_equal(first, record([&] { pieces[i](t); }))) << i << " at " << t;
    }
  }
}

}  // namespace
}  // namespace dm::client
