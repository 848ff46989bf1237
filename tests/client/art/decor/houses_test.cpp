// The town houses: what an odd rotation moves, the stone courses of a face,
// the smoke's phase, the roof's layout by footprint and its material counts.
#include "client/art/decor/houses/face.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "client/art/decor/draw_decor.hpp"
#include "game/content/catalog.hpp"
#include "recorded.hpp"
#include "shapes/drawing_fixture.hpp"

namespace dm::client::houses_test {
namespace {

namespace d = game::decor;
using testing::bounds;
using testing::meshes_in;
using testing::record;

class Houses : public shapes::testing::DrawingTest {};

// Pixels per tile. The expected positions below are written in tiles and multiplied by this, so
// 0.01 T is about half a pixel.
constexpr float T = 48;
const shapes::Colour FRAME{0.290f, 0.267f, 0.235f, 1};
const shapes::Colour LEAF{0.478f, 0.290f, 0.149f, 1};
const shapes::Colour PALE_STONE{0.667f, 0.635f, 0.576f, 1};
const shapes::Colour PLAIN_STONE{0.541f, 0.510f, 0.455f, 1};
// The scallops counted in RoofMaterialCountsHangOnTheirRounding use the same red, green and blue
// at alpha 0.7, so a search for the ridge has to tell colours apart by alpha too.
const shapes::Colour TILE_RIDGE{0.420f, 0.165f, 0.102f, 1};

// The house's corner sits at the pixel origin, so bounds read directly as offsets from it. The
// tile stays {10, 20}, which leaves the definition, the rotation and the time as the only things
// that differ between two recordings.
std::vector<shapes::ShapeMesh> house(const game::DecorDef& def, std::uint8_t rotation, float time = 0) {
  return record([&] { draw_decor({&def, {10, 20}, rotation}, 0, 0, T, time); });
}

// Picks pale stones by where they end, within 0.01 px. The result points into meshes, so the
// recording must outlive it; do not pass a temporary and keep the pointers.
std::vector<const shapes::ShapeMesh*> right_edge_at(const std::vector<shapes::ShapeMesh>& meshes, float x) {
  std::vector<const shapes::ShapeMesh*> out;
  for (const auto* m : meshes_in(meshes, PALE_STONE))
    if (std::abs(bounds(*m).right - x) < 0.01f) out.push_back(m);
  return out;
}

// Window frames, not the mullions and transoms in the same colour.
std::vector<const shapes::ShapeMesh*> frames(const std::vector<shapes::ShapeMesh>& meshes) {
  std::vector<const shapes::ShapeMesh*> out;
  // Width is what separates a frame from its bars: 0.3625 × 48 = 17.4 px.
  for (const auto* m : meshes_in(meshes, FRAME))
    if (std::abs(bounds(*m).right - bounds(*m).left - 0.3625f * T) < 1e-3f) out.push_back(m);
  return out;
}

// A 6x4 house turned once stands on 4 by 6 tiles. Its front moves down by the two extra rows, and
// a window that would begin at 4.31875 tiles no longer fits a width of 4, so only the first one
// remains. The frames are compared in draw order, left one first.
TEST_F(Houses, OddRotationMovesTheFrontDownAndDropsWindowsPastTheFootprint) {
  const auto upright = house(d::house_stone_6x4, 0), turned = house(d::house_stone_6x4, 1);
  const auto upright_frames = frames(upright), turned_frames = frames(turned);
  ASSERT_EQ(upright_frames.size(), 2u);
  ASSERT_EQ(turned_frames.size(), 1u);
  EXPECT_NEAR(bounds(*upright_frames[0]).left, 1.31875f * T, 1e-3f);
  EXPECT_NEAR(bounds(*upright_frames[1]).left, 4.31875f * T, 1e-3f);
  EXPECT_NEAR(bounds(*turned_frames[0]).left, 1.31875f * T, 1e-3f);
  EXPECT_NEAR(bounds(*turned_frames[0]).top - bounds(*upright_frames[0]).top, 2 * T, 1e-3f);
  const auto upright_leaf = meshes_in(upright, LEAF), turned_leaf = meshes_in(turned, LEAF);
  ASSERT_FALSE(upright_leaf.empty());
  ASSERT_EQ(upright_leaf.size(), turned_leaf.size());
  EXPECT_NEAR(bounds(*turned_leaf[0]).bottom - bounds(*upright_leaf[0]).bottom, 2 * T, 1e-3f);
  // The right quoins end 0.01 T inside the footprint's right edge.
  EXPECT_EQ(right_edge_at(upright, 5.99f * T).size(), 4u);
  // Turned, the quoins end at 3.99 × 48 = 191.52 px; none may stay behind at the upright edge,
  // 287.52 px.
  EXPECT_EQ(right_edge_at(turned, 3.99f * T).size(), 4u);
  EXPECT_TRUE(right_edge_at(turned, 5.99f * T).empty());
}

// Five courses over 0.95 tiles are 0.19 tiles each, and a face of 0.228 tiles, 1.2 such courses,
// rounds to one. At a 13 px tile the same tall face shows no stones at all.
TEST_F(Houses, FaceCoursesComeFromItsHeightRounded) {
  const std::array<shapes::Colour, 5> stones{shapes::Colour{0.561f, 0.522f, 0.455f, 1}, {0.639f, 0.596f, 0.525f, 1},
                                             {0.494f, 0.455f, 0.400f, 1}, {0.690f, 0.643f, 0.557f, 1},
                                             {0.588f, 0.541f, 0.478f, 1}};
  struct Case {
    float tile, height;
    std::size_t courses;
  };
  for (const Case c : {Case{48, 0.228f, 1}, Case{48, 0.95f, 5}, Case{20, 0.95f, 5}, Case{13, 0.95f, 0}}) {
    const float g = 200;
    const auto meshes = record([&] { draw_house_face(c.tile, 0, 2 * c.tile, g, c.height, 11, 24); });
    // Stones of one course share a top, so the set's size is the number of courses. This needs the
    // tops within a course to be bit for bit equal. The set also sorts them, which gives the
    // courses from the highest down.
    std::set<float> tops;
    for (const auto& colour : stones)
      for (const auto* m : meshes_in(meshes, colour)) tops.insert(bounds(*m).top);
    ASSERT_EQ(tops.size(), c.courses) << c.tile << " " << c.height;
    // The max avoids a division by zero in the case without courses, where the loop below has
    // nothing to visit.
    const float ch = c.height * c.tile / static_cast<float>(std::max<std::size_t>(c.courses, 1));
    // For a 48 px tile and a height of 0.95: 200 − 45.6 + 1.2 = 155.6 px, then 9.12 px further
    // down for each course.
    float expected = g - c.height * c.tile + 0.025f * c.tile;
    for (const float top : tops) {
      EXPECT_NEAR(top, expected, 1e-3f) << c.height;
      expected += ch;
    }
  }
}

TEST_F(Houses, FirstSmokePuffFollowsTheTime) {
  const shapes::Colour smoke{0.635f, 0.612f, 0.576f, 1};
  struct Case {
    float time, p;
  };
  for (const Case c : {Case{0, 0.196f}, Case{1, 0.476f}}) {
    const auto meshes = house(d::house_stone_6x4, 0, c.time);
    const shapes::ShapeMesh* first = nullptr;
    // Takes the first match in draw order. Alpha is left out of the comparison, so the puff is
    // found whatever its opacity.
    for (const auto& m : meshes) {
      const auto& v = m.vertices.front();
      const auto rgba = shapes::to_rgba8(smoke);
      if (v.r == rgba[0] && v.g == rgba[1] && v.b == rgba[2]) {
        first = &m;
        break;
      }
    }
    ASSERT_NE(first, nullptr);
    const auto b = bounds(*first);
    // Solves the puff's radius, 0.05 + 0.1 p tiles, for p. At time 0 the radius is 0.0696 tiles,
    // which gives back 0.196.
    EXPECT_NEAR(((b.right - b.left) / 2 / T - 0.05f) / 0.1f, c.p, 2e-3f) << c.time;
    // Its chimney top stands at y − 1.3679 T; the puff has risen p tiles.
    EXPECT_NEAR(b.centre_y() / T, -1.3679f - c.p, 2e-3f) << c.time;
  }
}

// On 6 by 4 tiles the ridge runs level, half a tile above the footprint and past both sides. On 4
// by 6 it runs down the middle, at 2 tiles, and is longer than the footprint is deep.
TEST_F(Houses, RidgeRunsAcrossOrDownTheFootprint) {
  const auto across = house(d::house_stone_6x4, 0), down = house(d::house_stone_6x4, 1);
  const auto ridge_across = meshes_in(across, TILE_RIDGE), ridge_down = meshes_in(down, TILE_RIDGE);
  ASSERT_EQ(ridge_across.size(), 1u);
  ASSERT_EQ(ridge_down.size(), 1u);
  const auto a = bounds(*ridge_across[0]), b = bounds(*ridge_down[0]);
  EXPECT_NEAR(a.centre_y(), -0.5f * T, 1e-3f);
  EXPECT_NEAR(a.left, -0.18f * T, 0.1f * T);
  EXPECT_NEAR(a.right, 6.18f * T, 0.1f * T);
  EXPECT_NEAR(b.centre_x(), 2 * T, 1e-3f);
  EXPECT_GT(b.bottom - b.top, 6 * T);
  // A stone gable under the apex, only when the ridge runs down.
  const auto gable = [](const std::vector<shapes::ShapeMesh>& meshes) {
    // Bounds are copied out, so this result does not depend on the recording staying alive. The
    // width limit of one tile leaves out the smaller stones in the same colour.
    std::vector<testing::Bounds> out;
    for (const auto* m : meshes_in(meshes, PLAIN_STONE))
      if (bounds(*m).right - bounds(*m).left > T) out.push_back(bounds(*m));
    return out;
  };
  EXPECT_TRUE(gable(across).empty());
  const auto g = gable(down);
  ASSERT_EQ(g.size(), 1u);
  EXPECT_NEAR(g[0].left, 0, 1e-3f);
  EXPECT_NEAR(g[0].right, 4 * T, 1e-3f);
  // The gable's height is 0.92 × 1.55 = 1.426 tiles, so it reaches from 5.15 up to 3.724 tiles.
  EXPECT_NEAR(g[0].top, (5.15f - 0.92f * 1.55f) * T, 1e-3f);
  EXPECT_NEAR(g[0].bottom, 5.15f * T, 1e-3f);
}

// The counts are exact because a small change to a spacing or a rounding shifts them by whole rows
// or pieces: 11 rows of 32 scallops make 352, while 11 rows of 33 would make 363.
TEST_F(Houses, RoofMaterialCountsHangOnTheirRounding) {
  struct Case {
    const game::DecorDef* def;
    shapes::Colour colour;
    std::size_t count;
  };
  const Case cases[] = {
      {&d::house_stone_6x4, {0.420f, 0.165f, 0.102f, 0.7f}, 11 * 32},  // scallops
      {&d::house_stone_6x4, {0.769f, 0.384f, 0.239f, 0.45f}, 45},      // light patches
      {&d::house_stone_6x4, {0.435f, 0.541f, 0.227f, 0.45f}, 42},      // moss
      {&d::house_tiles_7x5, {0.420f, 0.165f, 0.102f, 0.7f}, 14 * 37},
      {&d::house_shingle_6x6, {0.227f, 0.157f, 0.094f, 0.6f}, 16 * 27},  // joints, 26.5 rounds up
      {&d::house_timber_6x4, {0.431f, 0.329f, 0.149f, 0.7f}, 40},        // ridge tufts, just below 40.5
      {&d::house_timber_6x4, {0.431f, 0.329f, 0.149f, 0.35f}, 5},        // wavy lines
      {&d::house_thatch_7x5, {0.431f, 0.329f, 0.149f, 0.7f}, 47},
      {&d::house_thatch_5x6, {0.431f, 0.329f, 0.149f, 0.7f}, 40},
  };
  for (const Case& c : cases) {
    // The temporary recording lives until the end of this full expression, long enough for the
    // count; the pointers must not be kept beyond it.
    EXPECT_EQ(meshes_in(house(*c.def, 0), c.colour).size(), c.count) << c.def->key << " " << c.colour.a;
  }
}

// The arch has its centre at x 10, springs at y 20 with radius 4 and stands on y 30. The feet are
// compared exactly, the points of the curve within a tolerance. Points 2, 7 and 12 are its left
// side, top and right side: x 6, y 20 − 4 = 16, and x 14.
TEST_F(Houses, DoorArchIsClosedOverItsSpring) {
  const auto p = door_arch_points(10, 20, 4, 30);
  EXPECT_EQ(p[0].x, 6);
  EXPECT_EQ(p[0].y, 30);
  EXPECT_NEAR(p[2].x, 6, 1e-5f);
  EXPECT_NEAR(p[7].y, 16, 1e-5f);  // the top of the half circle
  EXPECT_NEAR(p[12].x, 14, 1e-5f);
  EXPECT_EQ(p[13].x, 14);
  EXPECT_EQ(p[13].y, 30);
}

}  // namespace
}  // namespace dm::client::houses_test
