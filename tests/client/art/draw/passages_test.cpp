/*
 * Runs the drawing functions for padlocks, ladders and stair sides under a recorder and checks the
 * meshes they give. Each test picks parts out of the recording by colour or by position in drawing
 * order, merges their vertices into one bounding box, and compares that box with a screen position
 * plus fractions of the tile size. Alpha is left out of the colour match where parts fade and kept
 * where the strength is part of the expectation.
 */
#include "client/art/draw/passages.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

#include "client/art/items/recorded.hpp"
#include "shapes/recording.hpp"

namespace dm::client {
namespace {

using shapes::ShapeMesh;
using Rgba = std::array<std::uint8_t, 4>;

using testing_recorded::colour_of;
using testing_recorded::record;

// Leaves alpha out, so a rung that has faded to 159 or 53 is still recognised as a rung.
bool same_rgb(const Rgba& a, const Rgba& b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// Starts inside out, with the low sides at the largest float and the high sides at the lowest, so
// the first vertex replaces all four. If no mesh is kept it stays that way, and a near comparison
// against it fails.
struct Bounds {
  float left = std::numeric_limits<float>::max(), top = left;
  float right = std::numeric_limits<float>::lowest(), bottom = right;
};

Bounds bounds_of(const std::vector<ShapeMesh>& meshes, const std::function<bool(const ShapeMesh&)>& keep) {
  Bounds b;
  for (const ShapeMesh& m : meshes) {
    if (!keep(m)) continue;
    for (const shapes::ShapeVertex& v : m.vertices) {
      b.left = std::min(b.left, v.x);
      b.right = std::max(b.right, v.x);
      b.top = std::min(b.top, v.y);
      b.bottom = std::max(b.bottom, v.y);
    }
  }
  return b;
}

constexpr Rgba RUNG_WOOD{185, 135, 76, 255};
constexpr Rgba RAIL_WOOD{156, 106, 56, 255};
constexpr Rgba DARK{23, 21, 15, 255};
// The one colour here with partial alpha. It is compared on all four channels, so the same RGB at
// another strength does not count as the opening.
constexpr Rgba OPENING{11, 10, 9, 191};

TEST(Padlock, ShackleTopAndBodyAtTheirUnits) {
  const std::vector<ShapeMesh> lock = record([] { draw_padlock(100, 50, 16); });
  const Bounds all = bounds_of(lock, [](const ShapeMesh&) { return true; });
  EXPECT_NEAR(all.top, 50 - 6.3f - 2.2f, 1e-4);  // the shackle's centre line plus half its stroke
  EXPECT_NEAR(all.bottom, 58, 1e-4);
  EXPECT_NEAR(all.left, 100 - 6.2f, 1e-4);
  EXPECT_NEAR(all.right, 100 + 6.2f, 1e-4);
  // The next line reads the third mesh as the body, so the test stops here if there are fewer. It
  // also ties the test to the drawing order.
  ASSERT_GE(lock.size(), 3u);
  const Bounds body = bounds_of({lock[2]}, [](const ShapeMesh&) { return true; });
  EXPECT_NEAR(body.top, 50 - 1.6f, 1e-4);
  EXPECT_NEAR(body.bottom, 58, 1e-4);
}

TEST(Ladders, LeanByTheRotationAndStandStraightOtherwise) {
  const float s = 48;
  struct Case {
    std::uint8_t rotation;
    float left, right;  // extents of the wood, from x, in tiles
  };
  // Rotations 1 and 3 mirror each other about x = 200: 0.42 tiles of 48 px is 20.16, so the wood
  // spans 200 to 220.16 or 179.84 to 200. Rotations 0 and 2 stand straight, 8.16 px to either
  // side.
  for (const Case& c : {Case{0, -0.17f, 0.17f}, Case{2, -0.17f, 0.17f}, Case{1, 0.0f, 0.42f}, Case{3, -0.42f, 0.0f}}) {
    SCOPED_TRACE(static_cast<int>(c.rotation));
    const std::vector<ShapeMesh> ladder = record([&] { draw_ladder(passage_place(200, 100, s, c.rotation), true); });
    // The rungs run between the rails, so the rungs' ends show where they stand.
    const Bounds rungs = bounds_of(ladder, [](const ShapeMesh& m) { return same_rgb(colour_of(m), RUNG_WOOD); });
    const Bounds rails = bounds_of(ladder, [](const ShapeMesh& m) { return same_rgb(colour_of(m), DARK); });
    EXPECT_GE(rungs.left, 200 + c.left * s - 1e-3f);
    EXPECT_LE(rungs.right, 200 + c.right * s + 1e-3f);
    EXPECT_NEAR(rails.left, 200 + c.left * s - 2.2f, 1.5f);
    EXPECT_NEAR(rails.right, 200 + c.right * s + 2.2f, 1.5f);
    // Rotation 2 stands lower by 0.16 tiles: its top is expected near 100 + 18.24 - 72 = 46.24,
    // the others' near 100 + 10.56 - 72 = 38.56.
    EXPECT_NEAR(rails.top, 100 + (c.rotation == 2 ? 0.38f : 0.22f) * s - 1.5f * s, 2.5f);
  }
}

TEST(Ladders, UpperRungsFadeAndTheOpeningIsOptional) {
  for (const bool no_opening : {false, true}) {
    const std::vector<ShapeMesh> ladder = record([&] { draw_ladder(passage_place(200, 100, 48, 0), no_opening); });
    std::vector<std::uint8_t> rung_alphas;
    bool opening = false;
    for (const ShapeMesh& m : ladder) {
      // Alphas are gathered in drawing order, lowest rung first. The two faded ones come from
      // 0.625 * 255 = 159.4 and 0.2083 * 255 = 53.1, cut to whole bytes.
      if (same_rgb(colour_of(m), RUNG_WOOD)) rung_alphas.push_back(colour_of(m)[3]);
      opening |= colour_of(m) == OPENING;
    }
    // The fourth rung at t = 7/12 is still opaque; 0.625 and 0.2083 above it.
    EXPECT_EQ(rung_alphas, (std::vector<std::uint8_t>{255, 255, 255, 255, 159, 53}));
    EXPECT_EQ(opening, !no_opening);
  }
}

TEST(Ladders, TinyTilesKeepTheirLinesVisible) {
  const std::vector<ShapeMesh> ladder = record([] { draw_ladder(passage_place(20, 20, 4, 0), true); });
  for (const ShapeMesh& m : ladder) {
    // Each mesh is measured alone, because a box round several would give their spread instead of
    // one line's thickness. Rungs lie flat, so theirs is a height; at rotation 0 the rails are
    // upright, so theirs is a width.
    const Bounds b = bounds_of({m}, [](const ShapeMesh&) { return true; });
    const Rgba c = colour_of(m);
    if (same_rgb(c, RUNG_WOOD)) {
      EXPECT_NEAR(b.bottom - b.top, 1.0f, 1e-4);
    } else if (same_rgb(c, DARK)) {
      EXPECT_NEAR(b.right - b.left, 1.6f, 1e-4);
    } else if (c == RAIL_WOOD) {
      EXPECT_NEAR(b.right - b.left, 1.0f, 1e-4);
    }
  }
}

TEST(StairSides, UpperFacesByTheRotation) {
  constexpr Rgba UPPER{170, 162, 147, 255};
  struct Case {
    std::uint8_t rotation;
    float top, bottom;  // of the upper faces, from y, in tiles
  };
  // With y = 60 and 48 px tiles, the upper faces run from 9.6 to 72.96 at rotation 0 and from
  // 30.72 to 51.84 at rotation 2. The width is the same for both, 22.56 px to either side of x =
  // 50.
  for (const Case& c : {Case{0, -1.05f, 0.27f}, Case{2, -0.61f, -0.17f}}) {
    const std::vector<ShapeMesh> sides = record([&] { draw_stair_sides(passage_place(50, 60, 48, c.rotation), 1); });
    const Bounds upper = bounds_of(sides, [&](const ShapeMesh& m) { return colour_of(m) == UPPER; });
    EXPECT_NEAR(upper.top, 60 + c.top * 48, 1e-3);
    EXPECT_NEAR(upper.bottom, 60 + c.bottom * 48, 1e-3);
    EXPECT_NEAR(upper.left, 50 - 0.47f * 48, 1e-3);
    EXPECT_NEAR(upper.right, 50 + 0.47f * 48, 1e-3);
  }
}

}  // namespace
}  // namespace dm::client
