// The Dormeur, harbour and farm pieces: what moves with time, the windows a
// house has room for, the boats' frames and shadows, the crane's reach, the
// barn's seams, the well's stones and the crop fields' patterns, and pieces
// drawn at degenerate tile sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

#include "client/art/decor/classify.hpp"
#include "client/art/decor/dormeur.hpp"
#include "client/art/decor/dormeur_palettes.hpp"
#include "client/art/decor/draw_decor.hpp"
#include "client/art/decor/outlying/dormeur_house.hpp"
#include "client/art/decor/outlying/farm.hpp"
#include "client/art/decor/outlying/frame.hpp"
#include "client/art/decor/outlying/harbour.hpp"
#include "client/art/pictures.hpp"
#include "game/content/catalog.hpp"
#include "game/content/tables.hpp"
#include "recorded.hpp"
#include "shapes/drawing_fixture.hpp"
#include "shapes/recording.hpp"

namespace dm::client::outlying_test {
namespace {

namespace d = game::decor;
using shapes::ShapeMesh;
using enum DecorCategory;

class Outlying : public shapes::testing::DrawingTest {};

using testing::record;

// Limits the loops over the whole catalogue to the three categories tested here.
bool outlying(DecorCategory c) { return c == Dormeur || c == Harbour || c == Farm; }

using testing::in_colour;

// Starts inside out, so the first vertex sets all four edges. A box that was given no vertices
// keeps its infinities, and its centre is then NaN, which fails a near comparison.
struct Box {
  float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  void add(const ShapeMesh& mesh) {
    for (const auto& v : mesh.vertices) {
      left = std::min(left, v.x);
      right = std::max(right, v.x);
      top = std::min(top, v.y);
      bottom = std::max(bottom, v.y);
    }
  }
  float cx() const { return (left + right) / 2; }
  float cy() const { return (top + bottom) / 2; }
};

Box box_of(const std::vector<ShapeMesh>& meshes) {
  Box b;
  for (const ShapeMesh& m : meshes) b.add(m);
  return b;
}

// Holds the list to account in both directions: a listed kind that stands still fails, and so does
// an unlisted one that moves. The two times are 5.34 apart, so a motion whose period divides that
// number exactly would look still.
TEST_F(Outlying, ExactlyTheKindsWithMotionDifferBetweenTheCacheSamples) {
  // A new kind with motion in one of these categories has to be added here, by category and kind
  // number.
  const std::set<std::pair<DecorCategory, DecorKind>> moving{
      {Dormeur, 0}, {Dormeur, 1}, {Dormeur, 2}, {Dormeur, 3}, {Dormeur, 4},  // smoke, breathing
      {Harbour, 3}, {Harbour, 4}, {Harbour, 12},                             // sail, wheel, fire
      {Farm, 5},    {Farm, 7},                                               // sails, bees
  };
  for (const game::DecorDef* each : game::decor_defs()) {
    const game::DecorDef& def = *each;
    const DecorClass c = classify_decor(def);
    if (!outlying(c.category)) continue;
    for (std::uint8_t rotation = 0; rotation < 4; ++rotation) {
      const game::PlacedDecor placed{&def, {3, 6}, rotation};
      const auto early = record([&] { draw_decor(placed, 10, 20, 32, 0.37f); });
      const auto late = record([&] { draw_decor(placed, 10, 20, 32, 5.71f); });
      EXPECT_EQ(!shapes::meshes_equal(early, late), moving.contains({c.category, c.kind}))
          << def.key << " rotation " << int{rotation};
    }
  }
}

// Converting an infinite or NaN float to an integer is undefined in C++, and a huge count would
// keep a loop running, so what matters here is that the calls return. The recordings are thrown
// away.
TEST_F(Outlying, DegenerateTileSizesFinishWithoutFault) {
  // Counts taken from lengths saturate, so these end, whatever they draw.
  for (const game::DecorDef* each : game::decor_defs()) {
    const game::DecorDef& def = *each;
    if (!outlying(classify_decor(def).category)) continue;
    for (const float tile : {0.0f, -8.0f, INFINITY, std::numeric_limits<float>::quiet_NaN()}) {
      SCOPED_TRACE(::testing::Message() << def.key << " tile " << tile);
      record([&] { draw_decor({&def, {1, 2}, 1}, 5, 5, tile, 1); });
    }
  }
  // These two calls pass the box itself as NaN or infinite at an ordinary tile of 20 px, which the
  // loop above does not do.
  record([] { draw_dormeur_house(0, 0, NAN, NAN, 20, 0, 0, 2, DORMEUR_OCHRE); });
  record([] { draw_barn(0, 0, NAN, INFINITY, 20); });
}

constexpr shapes::Colour WINDOW_GLOW = rgb(243, 199, 102);

// A window is kept if its centre lies within half the width less 0.4 tiles. At 7 wide that is 3.1,
// enough for the pair at 2.6; at 5 wide it is 2.1, and only the pair at 1.55 stays. Style 1 has
// just the inner pair, though its 7 tiles would hold both.
TEST_F(Outlying, HouseWindowsOnlyWhereTheBaseHasRoom) {
  struct Case {
    float w, h;
    std::uint8_t style;
    std::vector<float> centres;  // in tiles from cx
  };
  const Case cases[] = {
      {9, 7, 2, {-1.55f, 1.55f, -2.6f, 2.6f}},
      {7, 9, 2, {-1.55f, 1.55f, -2.6f, 2.6f}},  // turned: the swapped box still holds all four
      {5, 7, 2, {-1.55f, 1.55f}},               // the outer pair passes the base's 0.4 T margin
      {7, 6, 1, {-1.55f, 1.55f}},
  };
  constexpr float T = 40;
  for (const Case& c : cases) {
    const auto meshes = record([&] { draw_dormeur_house(100, 200, c.w, c.h, T, 1, 0, c.style, DORMEUR_ROSE); });
    // Kept in draw order, which the expected centres follow: the inner pair comes before the outer
    // one. Each value is the distance from the house's middle, so 218 px in the 9 wide house gives
    // (218 − 280) / 40 = −1.55.
    std::vector<float> found;
    for (const ShapeMesh& m : meshes) {
      Box b;
      b.add(m);
      if (in_colour(m, WINDOW_GLOW)) found.push_back((b.cx() - (100 + c.w * T / 2)) / T);
    }
    ASSERT_EQ(found.size(), c.centres.size()) << c.w << " wide";
    for (std::size_t i = 0; i < found.size(); ++i) EXPECT_NEAR(found[i], c.centres[i], 1e-3f);
  }
}

constexpr shapes::Colour BIRD = rgb(29, 28, 34);

// The seed alone decides whether a bird is drawn: seed 0 has one, seed 31 has none. The lambda
// counts meshes and not birds, so the first check asks only for more than zero.
TEST_F(Outlying, HouseSeedPlacesTheBirdAndTheCottagePalette) {
  const auto birds = [](std::uint32_t seed) {
    const auto meshes = record([&] { draw_dormeur_house(0, 0, 9, 7, 30, seed, 0, 2, DORMEUR_OCHRE); });
    return std::ranges::count_if(meshes, [](const ShapeMesh& m) { return in_colour(m, BIRD); });
  };
  EXPECT_GT(birds(0), 0);
  EXPECT_EQ(birds(31), 0);
  // Palettes are compared by address: the function has to return a reference to one of the shared
  // palettes, not to a copy. The seed comes from the tile, so neighbouring cottages can differ.
  EXPECT_EQ(&dormeur_cottage_palette(dormeur_seed({1, 0})), &DORMEUR_ROSE);
  EXPECT_EQ(&dormeur_cottage_palette(dormeur_seed({0, 0})), &DORMEUR_OCHRE);
}

// The cog covers 8 by 3 tiles, here 80 by 30 px, and the box is 30 by 80 when turned. Length
// follows the long side either way, and the last argument reverses the axis for rotations 2 and 3.
TEST_F(Outlying, BoatFramesFollowTheTurn) {
  struct Case {
    std::uint8_t rotation;
    shapes::Point axis;
  };
  for (const Case c : {Case{0, {1, 0}}, Case{1, {0, 1}}, Case{2, {-1, 0}}, Case{3, {0, -1}}}) {
    const DecorFootprint f = decor_footprint(d::cog.shape, c.rotation);
    const BoatFrame frame = boat_frame(0, 0, f.w * 10.0f, f.h * 10.0f, c.rotation >= 2);
    EXPECT_EQ(frame.axis, c.axis) << int{c.rotation};
    EXPECT_EQ(frame.length, 80);
    EXPECT_EQ(frame.beam, 30);
    // The normal is the axis turned by a quarter: (1, 0) gives (0, 1). The negated zeros do no
    // harm, since −0 equals 0.
    EXPECT_EQ(frame.normal, (shapes::Point{-c.axis.y, c.axis.x}));
  }
}

// The boat is 20 px wide and 60 px long and points along y, yet the shadow takes its width from
// the length: 2 × 0.56 × 60 = 67.2 px across and 2 × 0.62 × 20 = 24.8 px high.
TEST_F(Outlying, WaterShadowOfABoatAlongYStaysWiderThanHigh) {
  constexpr float T = 20;
  const BoatFrame frame = boat_frame(0, 0, T, 3 * T, false);
  const auto meshes = record([&] { draw_boat_hull(frame, 0.7f, INK, T); });
  ASSERT_FALSE(meshes.empty());
  Box shadow;
  // Relies on the shadow being the first thing drawn, beneath the hull.
  shadow.add(meshes.front());
  EXPECT_NEAR(shadow.right - shadow.left, 2 * 0.56f * 3 * T, 0.05f);
  EXPECT_NEAR(shadow.bottom - shadow.top, 2 * 0.62f * T, 0.05f);
}

// The width of a two-point stroke: its quad's shortest side.
float quad_width(const ShapeMesh& m) {
  // Compares all pairs of corners, so the diagonals are measured too, but they are longer than the
  // sides and never win. The result is the stroke's width only while the stroke is longer than it
  // is wide.
  float w = INFINITY;
  for (std::size_t i = 0; i < m.vertices.size(); ++i)
    for (std::size_t j = i + 1; j < m.vertices.size(); ++j)
      w = std::min(w, std::hypot(m.vertices[i].x - m.vertices[j].x, m.vertices[i].y - m.vertices[j].y));
  return w;
}

// Below the floors the lines stop shrinking. At 5 px ink would be 0.14 px and is held at 0.9, and
// rope would be 0.125 px and is held at 0.8. At 48 px both scale, to 1.344 and 1.2 px.
TEST_F(Outlying, SmallTilesKeepTheInkAndRopeFloors) {
  EXPECT_FLOAT_EQ(ink_width(5), 0.9f);
  EXPECT_FLOAT_EQ(ink_width(48), 0.028f * 48);
  constexpr shapes::Colour ROPE = rgb(184, 154, 106);
  for (const float T : {5.0f, 48.0f}) {
    const auto meshes = record([&] { draw_decor({&d::cog, {0, 0}, 0}, 0, 0, T, 0); });
    std::size_t ropes = 0;
    for (const ShapeMesh& m : meshes) {
      // Four vertices mark a stroke between two points, the only form that quad_width can measure;
      // other meshes in the rope's colour are passed over.
      if (!in_colour(m, ROPE) || m.vertices.size() != 4) continue;
      ++ropes;
      EXPECT_NEAR(quad_width(m), std::max(0.025f * T, 0.8f), 1e-3f) << T;
    }
    EXPECT_EQ(ropes, 5u);
  }
}

// Y grows downwards, so the top is negative. The drawing reaches more than 54 px above its corner
// and more than 104 px to the right on a footprint 80 px wide; anything that clips or skips the
// crane by its footprint would cut it off.
TEST_F(Outlying, CraneRisesAndHangsPastItsFootprint) {
  constexpr float T = 40;
  const Box b = box_of(record([&] { draw_decor({&d::crane, {0, 0}, 0}, 0, 0, T, 0); }));
  // The A-frame's apex at 1.35 tiles above, its stick's round end past it.
  EXPECT_LT(b.top, -1.35f * T);
  EXPECT_GT(b.top, -1.7f * T);
  // The jib's end and the load at 2.6 tiles on a 2-tile footprint.
  EXPECT_GT(b.right, 2.6f * T);
  EXPECT_LT(b.right, 2.9f * T);
}

// Smaller y is higher: with H = 6 the tops must stay between 1.62 and 3.6. The widths go down to
// 0.5, where the wall's right end, 0.05, falls to the left of its left end, 0.45.
TEST_F(Outlying, BarnSeamTopsStayBetweenTheCornerAndTheRidge) {
  for (const float W : {0.5f, 1.0f, 3.0f, 6.0f, 8.0f, 10.0f, 40.0f}) {
    const float H = 6;
    const auto profile = barn_eave_profile(0.45f, W - 0.45f, H - 2.4f);
    // Runs one tile past the wall on both sides, where the seam must still get a finite top; NaN
    // would fail both comparisons.
    for (float x = -1; x <= W + 1; x += 0.05f) {
      const float top = barn_seam_top(profile, H, x);
      ASSERT_GE(top, H - 4.38f - 1e-5f) << W << " at " << x;
      ASSERT_LE(top, H - 2.4f) << W << " at " << x;
    }
  }
  // The profile of a barn 8 wide and 6 high: 8 − 0.45 = 7.55 and 6 − 2.4 = 3.6.
  const auto shipped = barn_eave_profile(0.45f, 7.55f, 3.6f);
  EXPECT_NEAR(shipped[1].x, 1.373f, 1e-4f);
  EXPECT_NEAR(shipped[2].y, 1.45f, 1e-4f);
  // Past the profile's end barn_eave_y answers NaN, so its callers have to deal with that
  // themselves, as barn_seam_top does in the loop above.
  EXPECT_TRUE(std::isnan(barn_eave_y(shipped, 9)));
}

// Seven stones share the half turn, π / 7 each. The middle course is shifted by half a stone, so
// it has six whole stones and two halves of π / 14, eight in all, and its joints do not line up
// with those of its neighbours.
TEST_F(Outlying, WellShaftCoursesEndInHalfStones) {
  constexpr float PI = std::numbers::pi_v<float>;
  std::size_t stones[3] = {};
  for (std::uint32_t r = 0; r < 3; ++r)
    for (std::uint32_t j = 0; j < 8; ++j) stones[r] += well_stone_span(r, j).has_value() ? 1 : 0;
  EXPECT_EQ(stones[0], 7u);
  EXPECT_EQ(stones[1], 8u);
  EXPECT_EQ(stones[2], 7u);
  // The outer courses have no eighth stone, and the span comes back empty, so callers must test it
  // before use.
  EXPECT_FALSE(well_stone_span(0, 7));
  EXPECT_FALSE(well_stone_span(2, 7));
  for (const std::uint32_t j : {0u, 7u}) {
    const auto half = well_stone_span(1, j);
    ASSERT_TRUE(half);
    EXPECT_NEAR(half->from - half->to, PI / 14, 1e-5f);
  }
  // Angles fall from π to 0 along a course, which is why from is the larger one; the two half
  // stones reach exactly to the ends.
  EXPECT_NEAR(well_stone_span(1, 0)->from, PI, 1e-6f);
  EXPECT_NEAR(well_stone_span(1, 7)->to, 0, 1e-6f);
}

constexpr shapes::Colour PUMPKIN = rgb(208, 112, 42);
constexpr shapes::Colour LEAF = rgb(92, 148, 70);

// The field has 6 rows of 6 plants, and a pumpkin stands where row + plant is even, a leaf where
// it is odd. That splits the 36 places into 18 and 18.
TEST_F(Outlying, PumpkinFieldIsACheckerboard) {
  constexpr float T = 50;
  const auto meshes = record([&] { draw_decor({&d::crop_pumpkin, {0, 0}, 0}, 0, 0, T, 0); });
  const float pitch = (3 - 0.16f) / 6;
  std::size_t pumpkins = 0, leaves = 0;
  for (const ShapeMesh& m : meshes) {
    const bool pumpkin = in_colour(m, PUMPKIN), leaf = in_colour(m, LEAF);
    if (!pumpkin && !leaf) continue;
    Box b;
    b.add(m);
    // Works the row back from the centre: row r lies at 0.5 (r + 0.5) − 0.08 tiles, so 0.17 gives
    // row 0 and 2.67 gives row 5. Rounding to the nearest row allows for small offsets.
    const int row = static_cast<int>(std::lround((b.cy() / T + 0.08f) / 0.5f - 0.5f));
    // The plant is found by the cell its centre falls in, 2.84 / 6 ≈ 0.473 tiles wide, starting
    // 0.08 tiles in from the edge.
    const int plant = static_cast<int>(std::floor((b.cx() / T - 0.08f) / pitch));
    EXPECT_EQ((row + plant) % 2 == 0, pumpkin) << row << ", " << plant;
    (pumpkin ? pumpkins : leaves)++;
  }
  EXPECT_EQ(pumpkins, 18u);
  EXPECT_EQ(leaves, 18u);
}

// Both numbers come from the shape: two furrows per tile of height and five plants per tile of
// width in each furrow. So 3 by 3 tiles give 6 × 15 = 90 plants, and 1 by 2 tiles give 4 × 5 = 20.
TEST_F(Outlying, FieldsFollowTheirFootprint) {
  constexpr shapes::Colour SOIL = rgb(106, 74, 46);
  constexpr shapes::Colour EAR = rgb(227, 194, 100);
  struct Case {
    std::uint8_t kind;
    const char* rows;  // one row text repeated
    std::size_t height, furrows, plants;
  };
  const Case cases[] = {
      {10, "ooo", 3, 6, 90},  // wheat: 6 rows of 15
      {10, "o", 2, 4, 20},    // 1 wide: 4 rows of 5
      {10, "", 2, 4, 0},      // no width: furrows only
      {10, "ooo", 0, 0, 0},   // no rows: nothing
  };
  for (const Case& c : cases) {
    // The row text is repeated height times, so the text's length sets the width, and a height of
    // 0 gives a shape without rows whatever the text says.
    std::vector<std::string_view> rows(c.height, c.rows);
    const game::Shape shape = game::Shape::of_rows(rows);
    const auto meshes = record([&] { draw_farm_decor(c.kind, shape, 0, 0, 0, 30, 0); });
    EXPECT_EQ(std::ranges::count_if(meshes, [&](const ShapeMesh& m) { return in_colour(m, SOIL); }), c.furrows);
    EXPECT_EQ(std::ranges::count_if(meshes, [&](const ShapeMesh& m) { return in_colour(m, EAR); }), c.plants);
  }
}

// At time 0 the hub is at x = 30 px, so the first cloth must lie between 43 and 81 px.
TEST_F(Outlying, WindmillSailsStartPointingRight) {
  constexpr float T = 20;
  constexpr shapes::Colour SAIL_CLOTH = rgb(233, 224, 200);
  const auto meshes = record([&] { draw_decor({&d::windmill, {0, 0}, 0}, 0, 0, T, 0); });
  // The first spread cloth lies right of the hub at (1.5, -1.1), between 0.65 and 2.55 along.
  for (const ShapeMesh& m : meshes) {
    if (!in_colour(m, SAIL_CLOTH)) continue;
    Box b;
    b.add(m);
    EXPECT_GE(b.left, (1.5f + 0.65f) * T - 1e-3f);
    EXPECT_LE(b.right, (1.5f + 2.55f) * T + 1e-3f);
    // Only the first cloth in draw order is checked. Returning here ends the test, so the failure
    // below is reached only if no mesh has the cloth's colour.
    return;
  }
  FAIL() << "no sail cloth";
}

}  // namespace
}  // namespace dm::client::outlying_test
