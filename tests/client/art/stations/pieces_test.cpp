// The station pieces: flames, smoke, the stone ring and the bench top.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "client/art/draw.hpp"
#include "client/art/items/recorded.hpp"
#include "client/art/stations/pieces.hpp"
#include "shapes/drawing_fixture.hpp"
#include "shapes/prims.hpp"
#include "shapes/recording.hpp"
#include "shapes/strokes.hpp"
#include "station_fixture.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::ShapeMesh;
using testing_recorded::record;
using testing_stations::Box;
using testing_stations::box_of;

// Gives the tests their own suite name and the fixture's list(), which the stone ring comparison
// clears and reads directly.
class StationPieces : public shapes::testing::DrawingTest {};

// Looks at the first vertex only, so it suits meshes of a single colour. The colour is converted
// to bytes first, so both sides have the same rounding, and an empty mesh matches nothing.
bool is_coloured(const ShapeMesh& m, const Colour& c) {
  const auto rgba = shapes::to_rgba8(c);
  return !m.vertices.empty() && m.vertices[0].r == rgba[0] && m.vertices[0].g == rgba[1] &&
         m.vertices[0].b == rgba[2] && m.vertices[0].a == rgba[3];
}

TEST_F(StationPieces, FlamesBreatheWithinTheirBounds) {
  // Starting from the infinities lets the first sample replace each value.
  float low = INFINITY, high = -INFINITY, flared = -INFINITY;
  for (int step = 0; step < 4000; ++step) {
    // 4000 steps of 0.0037 cover about 14.8 time units, finely enough to come near the extremes of
    // each of the three flames.
    const float time = static_cast<float>(step) * 0.0037f;
    for (int i = 0; i < 3; ++i) {
      low = std::min(low, flame_scale(time, i, 0));
      high = std::max(high, flame_scale(time, i, 0));
      flared = std::max(flared, flame_scale(time, i, 1));
    }
  }
  EXPECT_GE(low, 0.24f - 1e-4f);
  EXPECT_LE(high, 0.76f + 1e-4f);
  // The strike may add 0.55 to the calm maximum: 0.76 + 0.55 = 1.31.
  EXPECT_LE(flared, 1.31f + 1e-4f);
  EXPECT_GT(flared, high);
  // However hard the strike, the scale stays clamped.
  EXPECT_EQ(flame_scale(0, 0, 10), 1.5f);
  // Ordinary flames stay between 0.24 and 1.31 and never meet the limits 0.2 and 1.5, so strikes
  // of 10 and -10 are needed to reach them.
  EXPECT_EQ(flame_scale(0, 0, -10), 0.2f);
}

TEST_F(StationPieces, TheRingsHalvesDrawEachStoneOnceBackAboveFront) {
  // Has to equal the ring's fill colour, because the loop finds the stones by it.
  const Colour ring{0.424f, 0.400f, 0.373f, 1};
  const float cx = 200, cy = 100, tile = 48;
  for (const bool back : {true, false}) {
    std::size_t stones = 0;
    for (const ShapeMesh& m : record([&] { draw_stone_ring(cx, cy, tile, back); })) {
      // Outlines and lit patches have other colours, so each stone is counted once, by its fill.
      if (!is_coloured(m, ring)) continue;
      ++stones;
      // A fan's first vertex is the stone's centre, 0.16 tile above or below the ring's middle line.
      EXPECT_EQ(m.vertices[0].y < cy + 0.12f * tile, back);
    }
    EXPECT_EQ(stones, 5u) << back;
  }
}

// The stone ring as it was first written, each stone's place from its own
// cos and sin calls.
void stone_ring_first_form(float cx, float cy, float tile, bool back) {
  const Colour stone_fill{0.424f, 0.400f, 0.373f, 1}, lit{0.580f, 0.553f, 0.518f, 1}, outline{0.220f, 0.204f, 0.184f, 1};
  const float u = tile / 48;
  // Counts the stones drawn in this half, not the position i, so the blob seeds are 21 to 25 at
  // the back and 41 to 45 at the front.
  std::uint32_t k = 0;
  for (int i = 0; i < 10; ++i) {
    // Ten equal steps round the ring. The offset of 0.15 keeps each stone clear of sine zero:
    // stone 0 has sine 0.149 and goes to the front, stone 5 has -0.149 and goes to the back, which
    // leaves five in each half.
    const float a = 6.2831855f * static_cast<float>(i) / 10 + 0.15f;
    if ((std::sin(a) < 0) != back) continue;
    const shapes::Point c{cx + 0.31f * tile * std::cos(a), cy + tile * (0.12f + 0.16f * std::sin(a))};
    std::array<shapes::Point, 6> stone;
    blob_points_into(stone, c.x, c.y, 0.075f * tile, 0.055f * tile, k + (back ? 21u : 41u));
    shapes::fill_polygon_fan(c.x, c.y, stone, stone_fill);
    shapes::stroke_closed_polyline(stone, 1.2f * u, outline);
    const shapes::Point lit_c{c.x - 0.015f * tile, c.y - 0.018f * tile};
    // Shrinks the stone to 0.55 about the lit centre, overwriting its points. The fill and the
    // outline above need the full-size points, so they have to come first.
    for (shapes::Point& p : stone) p = {lit_c.x + 0.55f * (p.x - c.x), lit_c.y + 0.55f * (p.y - c.y)};
    shapes::fill_polygon_fan(lit_c.x, lit_c.y, stone, lit);
    ++k;
  }
}

// The ring's stones turn through a table now: the same list bytes at every
// tile size, both halves, on and off whole pixels.
TEST_F(StationPieces, TheStoneRingDrawsWhatItsFirstFormDrew) {
  using Bytes = std::array<std::uint8_t, sizeof(shapes::ShapeVertex)>;
  for (const float tile : {12.0f, 24.0f, 48.0f, 96.0f}) {
    for (const bool back : {true, false}) {
      for (const shapes::Point at : {shapes::Point{200, 100}, shapes::Point{913.37f, -41.6f}}) {
        SCOPED_TRACE(::testing::Message() << tile << (back ? " back " : " front ") << at.x);
        // Both forms draw into the same list, and each starts from an empty one so that their
        // indices and batches can be compared directly.
        shapes::clear_shape_list(list());
        stone_ring_first_form(at.x, at.y, tile, back);
        std::vector<Bytes> want;
        // Copies the first form's vertices out before the list is cleared. Comparing bytes is
        // stricter than comparing floats: 0 and -0 count as different, and colour and texture
        // coordinates are included.
        for (const shapes::ShapeVertex& v : list().vertices) want.push_back(std::bit_cast<Bytes>(v));
        const std::vector<std::uint32_t> want_indices(list().indices.begin(), list().indices.end());
        const std::size_t want_batches = list().commands.size();
        shapes::clear_shape_list(list());
        draw_stone_ring(at.x, at.y, tile, back);
        // The sizes have to agree before the loop indexes both lists.
        ASSERT_EQ(list().vertices.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
          ASSERT_EQ(std::bit_cast<Bytes>(list().vertices[i]), want[i]) << i;
        }
        EXPECT_TRUE(std::equal(list().indices.begin(), list().indices.end(), want_indices.begin(), want_indices.end()));
        // The same vertices split into more draw batches would still look right, so the batch
        // count is held as well.
        EXPECT_EQ(list().commands.size(), want_batches);
      }
    }
  }
}

TEST_F(StationPieces, SmokePuffsFadeInAndOutAndStayAQuarterOfALifeApart) {
  const float s = 48, cx = 50, cy = 80;
  // At time 0 the ages are 0.39, 0.64, 0.89 and 0.14: radius s (0.04 + 0.08 p).
  const auto puffs = record([&] { draw_station_smoke(cx, cy, s, 0); });
  ASSERT_EQ(puffs.size(), 4u);
  // Each puff is 0.25 further on than the one before, wrapped at 1: 0.39 + 0.75 = 1.14 gives 0.14
  // for the last.
  const float ages[] = {0.39f, 0.64f, 0.89f, 0.14f};
  for (std::size_t k = 0; k < 4; ++k) {
    const auto& c = puffs[k].vertices[0];
    const auto& rim = puffs[k].vertices[1];
    EXPECT_NEAR(std::hypot(rim.x - c.x, rim.y - c.y), s * (0.04f + 0.08f * ages[k]), 0.01f) << k;
    // A puff rises 0.7 tile over its life: at age 0.39 the first one is 0.7 × 48 × 0.39 = 13.1
    // above its start, at y = 66.9.
    EXPECT_NEAR(c.y, cy - 0.7f * s * ages[k], 0.01f) << k;
  }
  // Just before and just after the first puff's age wraps it is invisible,
  // first near the top of its rise, then back at its start.
  struct Case {
    float age, time;
  };
  // Solves 0.39 + 0.32 × time for the moment wanted. A time of 1.609 / 0.32 = 5.028 brings the sum
  // to 1.999, which wraps to age 0.999.
  for (const Case c : {Case{0.999f, (1.999f - 0.39f) / 0.32f}, Case{0.0005f, (2.0005f - 0.39f) / 0.32f}}) {
    const auto at = record([&] { draw_station_smoke(cx, cy, s, c.time); });
    ASSERT_EQ(at.size(), 4u);
    // Alpha has to be 0 on both sides of the wrap, or the puff would be seen jumping from the top
    // back to the start.
    EXPECT_EQ(at[0].vertices[0].a, 0) << c.age;
    EXPECT_NEAR(at[0].vertices[0].y, cy - 0.7f * s * c.age, 0.05f) << c.age;
  }
}

TEST_F(StationPieces, ABenchTurnedAQuarterIsNarrowerAndShorterWithOneJoint) {
  const float cx = 300, cy = 200, t = 48, u = t / 48;
  struct Case {
    shapes::Rect top;
    float centre_x, centre_y;
    bool along_x;
    float w_tiles, h_tiles;
    std::size_t joints;
  };
  // Lying along x, the top is 91.2 by 29.76 at tile 48. Turned, it is 29.76 by 84 rather than the
  // same shape on its side, and has one joint instead of two.
  const Case cases[] = {
      {{cx - 0.45f * t, cy - 0.43f * t, 1.9f * t, 0.62f * t}, cx + 0.5f * t, cy, true, 1.9f, 0.62f, 2},
      {{cx - 0.31f * t, cy - 0.495f * t, 0.62f * t, 1.75f * t}, cx, cy + 0.5f * t, false, 0.62f, 1.75f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.along_x);
    const auto meshes = record([&] { draw_bench_top(c.top, c.centre_x, c.centre_y, t, c.along_x, BENCH_BROWN); });
    const auto top = std::find_if(meshes.begin(), meshes.end(), [](const ShapeMesh& m) {
      return is_coloured(m, BENCH_BROWN[1]);
    });
    // Must stop here if no top was found, because the iterator is dereferenced next.
    ASSERT_NE(top, meshes.end());
    const Box b = box_of(*top);
    EXPECT_NEAR(b.w(), c.w_tiles * t, 1e-3f);
    EXPECT_NEAR(b.h(), c.h_tiles * t, 1e-3f);
    // The joints are the dark lines drawn on the top.
    std::vector<Box> joints;
    // Starts after the top, so dark pieces drawn before it are not taken for joints.
    for (auto it = top + 1; it != meshes.end(); ++it)
      if (is_coloured(*it, BENCH_BROWN[0])) joints.push_back(box_of(*it));
    ASSERT_EQ(joints.size(), c.joints);
    for (const Box& j : joints) {
      // Joints run along the bench and are 4 units shorter than it: 91.2 - 4 = 87.2 lying along x,
      // and 84 - 4 = 80 when turned.
      if (c.along_x) EXPECT_NEAR(j.w(), c.top.w - 4 * u, 1e-3f);
      else EXPECT_NEAR(j.h(), c.top.h - 4 * u, 1e-3f);
    }
  }
}

TEST_F(StationPieces, EveryPieceIsFiniteAndTheSameEachCall) {
  // Wraps each piece in the same (tile, time) signature so that one loop can run them all; pieces
  // without a time leave it unused. Lengths are given as shares of t, so a piece keeps its
  // proportions at each size.
  const std::function<void(float, float)> pieces[] = {
      [](float t, float) { draw_furnace_body(100, 100, 100 + 0.28f * t, 100 - 0.02f * t, 0.41f * t, 0.42f * t, t); },
      [](float t, float time) { draw_furnace_mouth(100, 100, 100 + 0.28f * t, t, time, 0.5f); },
      [](float t, float time) { draw_station_fire(100, 100, 0.34f * t, 0.5f * t, time, 0); },
      [](float t, float time) { draw_station_smoke(100, 100, t, time); },
      [](float t, float) { draw_stone_ring(100, 100, t, true); },
      [](float t, float) { draw_bench_top({50, 50, 1.9f * t, 0.62f * t}, 100, 100, t, true, BENCH_DARK_BROWN); },
  };
  for (std::size_t i = 0; i < std::size(pieces); ++i) {
    for (const float t : {8.0f, 20.0f, 48.0f, 96.0f}) {
      for (const float time : {0.0f, 0.37f, 5.71f}) {
        const auto first = record([&] { pieces[i](t, time); });
        // An empty recording would pass both the finite check and the comparison, so it is ruled
        // out first.
        EXPECT_FALSE(first.empty()) << i;
        for (const ShapeMesh& m : first)
          for (const auto& v : m.vertices) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << i;
        // Draws the piece a second time with the same arguments, so anything it carried over from
        // the first call would show.
        EXPECT_TRUE(shapes::meshes_equal(first, record([&] { pieces[i](t, time); }))) << i << " at " << t;
      }
    }
  }
}

}  // namespace
}  // namespace dm::client
