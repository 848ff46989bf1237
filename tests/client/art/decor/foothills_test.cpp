// The foothills: the headframe's bucket and wheel at rest, where the spoil
// heap's chips settle, the claim stake's fluttering rag, the boulder's lit
// and shaded faces, the seedless hut, and the larch and sigil stone handed
// to their own drawers.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "client/art/decor/draw_decor.hpp"
#include "client/art/decor/foothills/alps.hpp"
#include "client/art/decor/foothills/foothills_parts.hpp"
#include "client/art/nodes/conifer.hpp"
#include "client/art/peoples/sigil_stone.hpp"
#include "game/content/catalog.hpp"
#include "recorded.hpp"
#include "shapes/drawing_fixture.hpp"

namespace dm::client::foothills_test {
namespace {

namespace d = game::decor;
namespace f = foothills_art;
using testing::bounds;
using testing::meshes_in;
using testing::record;

class FoothillsDecor : public shapes::testing::DrawingTest {};

// Whether any of the meshes (a polygon fills as several) has a vertex at (x, y).
bool has_vertex(const std::vector<const shapes::ShapeMesh*>& meshes, float x, float y) {
  for (const shapes::ShapeMesh* mesh : meshes)
    for (const shapes::ShapeVertex& v : mesh->vertices)
      if (std::abs(v.x - x) < 1e-3f && std::abs(v.y - y) < 1e-3f) return true;
  return false;
}

TEST_F(FoothillsDecor, HeadframeAtRestHangsItsBucketAndPointsOneSpokeRight) {
  const float t = 48, x = 20, y = 100;
  const auto meshes = record([&] { draw_decor({&d::headframe, {5, 9}, 0}, x, y, t, 0); });
  const auto iron = meshes_in(meshes, f::IRON);
  ASSERT_FALSE(iron.empty());
  EXPECT_NEAR((bounds(*iron[0]).top - y) / t, 0.75f, 1e-4f);
  // The wheel turns about (1.5, -0.66) tiles; a spoke of 0.8 R = 0.288 tiles.
  int right = 0;
  for (const shapes::ShapeMesh* m : meshes_in(meshes, f::WOOD_LIT)) {
    const testing::Bounds b = bounds(*m);
    if (m->vertices.size() == 4 && std::abs((b.left - x) / t - 1.5f) < 1e-4f &&
        std::abs((b.right - x) / t - 1.788f) < 1e-4f && std::abs((b.centre_y() - y) / t + 0.66f) < 1e-4f)
      ++right;
  }
  EXPECT_EQ(right, 1);
}

TEST_F(FoothillsDecor, SpoilHeapChipsSettleOnTheSlopeOrTheFlatTop) {
  struct Case {
    float px, top;
  };
  for (const Case c : {Case{0.02f, 1.92f}, Case{0.6f, 1.0f}, Case{1.449f, 1.0f}, Case{1.45f, 1.05f},
                       Case{1.7f, 1.45f}}) {
    EXPECT_NEAR(f::spoil_heap_top(c.px), c.top, 1e-5f) << c.px;
  }
}

TEST_F(FoothillsDecor, ClaimStakeRagCornersFlutterInOppositeDirections) {
  const float t = 40;
  struct Case {
    float time;
    shapes::Point upper, lower;  // the rag's two free corners, tiles
  };
  // Tile (0, 0) has seed 0: at time 0 the rag is square, at pi / 5 fully blown.
  for (const Case c : {Case{0, {0.86f, 0.18f}, {0.88f, 0.36f}},
                       Case{std::numbers::pi_v<float> / 5, {0.86f, 0.22f}, {0.88f, 0.32f}}}) {
    const auto meshes = record([&] { draw_decor({&d::claim_stake, {0, 0}, 0}, 0, 0, t, c.time); });
    const auto canvas = meshes_in(meshes, f::CANVAS);
    EXPECT_TRUE(has_vertex(canvas, c.upper.x * t, c.upper.y * t)) << c.time;
    EXPECT_TRUE(has_vertex(canvas, c.lower.x * t, c.lower.y * t)) << c.time;
  }
}

TEST_F(FoothillsDecor, BoulderLightsItsUpperLeftAndShadesItsLowerRightWhateverTheSeed) {
  const float t = 48, cx = 200, cy = 150, rx = 0.42f * t, ry = 0.32f * t;
  const BoulderPalette palette{shapes::Colour{0.1f, 0, 0, 1}, {0, 0.1f, 0, 1}, {0, 0, 0.1f, 1}};
  for (const std::uint32_t seed : {0u, 1u, 77u, 65535u, 0xFFFFFFFFu}) {
    std::vector<shapes::Point> outline;
    const auto meshes = record([&] { outline = draw_boulder(cx, cy, rx, ry, palette, seed, t); });
    ASSERT_EQ(outline.size(), 9u);
    if (seed == 0) {
      EXPECT_NEAR(std::hypot((outline[0].x - cx) / rx, (outline[0].y - cy) / ry), 0.86f, 1e-5f);
    }
    const auto lit = meshes_in(meshes, palette[2]), shade = meshes_in(meshes, palette[0]);
    for (std::size_t k = 0; k < 9; ++k) {
      const bool in_lit = k >= 4 && k <= 7, in_shade = k <= 2 || k == 8;
      EXPECT_EQ(has_vertex(lit, outline[k].x, outline[k].y), in_lit) << seed << " " << k;
      EXPECT_EQ(has_vertex(shade, outline[k].x, outline[k].y), in_shade) << seed << " " << k;
    }
  }
}

TEST_F(FoothillsDecor, EveryDrystoneHutIsTheSamePicture) {
  const auto at = [](game::Tile tile) {
    return record([&] { draw_decor({&d::drystone_hut, tile, 0}, 10, 10, 32, 1.5f); });
  };
  const auto first = at({0, 0});
  EXPECT_TRUE(shapes::meshes_equal(first, at({123, 4567})));
  EXPECT_TRUE(shapes::meshes_equal(first, at({65535, 1})));
  // The lowest three courses keep the full half-width; the top one narrows.
  for (const float yb : {2.82f, 2.56f, 2.3f}) EXPECT_NEAR(f::hut_course_half_width(yb), 1.38f, 1e-4f) << yb;
  EXPECT_NEAR(f::hut_course_half_width(0.74f), 1.38f * std::sqrt(1 - (1.56f / 1.75f) * (1.56f / 1.75f)), 1e-4f);
}

TEST_F(FoothillsDecor, LarchAndSigilStoneAreTheirOwnDrawersPictures) {
  struct Case {
    const game::DecorDef* def;
    void (*draw)(float, float, float, std::uint32_t);
  };
  const game::Tile tile{31, 17};
  const std::uint32_t seed = (7u * 31u) ^ (13u * 17u);
  for (const Case c : {Case{&d::larch, draw_conifer}, Case{&d::sigil_stone, draw_sigil_stone}}) {
    const auto through = record([&] { draw_decor({c.def, tile, 0}, 64, 80, 40, 2.5f); });
    const auto direct = record([&] { c.draw(64, 80, 40, seed); });
    ASSERT_FALSE(direct.empty()) << c.def->key;
    EXPECT_TRUE(shapes::meshes_equal(through, direct)) << c.def->key;
  }
}

}  // namespace
}  // namespace dm::client::foothills_test
