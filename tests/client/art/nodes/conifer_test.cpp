// The conifer: the seed changes only the lean and the tiers' lengths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "client/art/nodes/conifer.hpp"
#include "shapes/drawing_fixture.hpp"
#include "shapes/recorded.hpp"
#include "shapes/recording.hpp"

namespace dm::client {
namespace {

using shapes::ShapeMesh;

class Conifer : public shapes::testing::DrawingTest {};

using shapes::testing::record;

// The nominal tier length, in tiles.
float nominal(float tier) { return 0.2f + 0.48f * tier; }

TEST_F(Conifer, NeighboursDifferOnlyInLeanAndTierLengths) {
  const float x = 40, y = 300, tile = 48;
  const auto reference = conifer_branches(x, y, tile, 0);
  // A tree's top sits 2.45 tiles above its foot; its start points lie on the trunk.
  const float foot_x = x + 0.5f * tile;
  for (const std::uint32_t seed : {1u, 2u, 7u * 3 ^ 13u * 5, 0xFFFFFFFFu, 123456789u}) {
    SCOPED_TRACE(seed);
    const auto branches = conifer_branches(x, y, tile, seed);
    const BranchRecord& top = branches[0];
    // Tier 0 sits 0.2 of 2.45 tiles down the trunk from the top.
    const float top_lean = (foot_x - top.start.x) / (1 - 0.2f / 2.45f);
    EXPECT_LE(std::abs(top_lean), 0.04f * tile + 1e-3f);
    for (std::size_t k = 0; k < branches.size(); ++k) {
      const BranchRecord& b = branches[k];
      const BranchRecord& r = reference[k];
      EXPECT_EQ(b.side, r.side) << k;
      EXPECT_EQ(b.tier, r.tier) << k;
      EXPECT_NEAR(b.start.y, r.start.y, 1e-3f) << k;
      const float len = b.side * (b.end.x - b.start.x) / tile;
      EXPECT_GE(len, 0.85f * nominal(b.tier) - 1e-4f) << k;
      EXPECT_LE(len, 1.15f * nominal(b.tier) + 1e-4f) << k;
      // The curve's shape is fixed: only its length scales.
      EXPECT_NEAR(b.control.x - b.start.x, 0.6f * (b.end.x - b.start.x), 1e-3f) << k;
      EXPECT_NEAR(b.control.y - b.start.y, (0.18f + 0.1f * b.tier) * tile, 1e-3f) << k;
      EXPECT_NEAR(b.end.y - b.start.y, (0.1f + 0.05f * b.tier) * tile, 1e-3f) << k;
    }
  }
}

TEST_F(Conifer, ReachesFromAboveItsTileDownToTheShadow) {
  const float x = 40, y = 300, tile = 48, w = 0.028f * tile;
  for (const std::uint32_t seed : {0u, 99u}) {
    const auto meshes = record([&] { draw_conifer(x, y, tile, seed); });
    ASSERT_FALSE(meshes.empty());
    EXPECT_TRUE(shapes::meshes_equal(meshes, record([&] { draw_conifer(x, y, tile, seed); })));
    float top = INFINITY, bottom = -INFINITY;
    for (const ShapeMesh& m : meshes)
      for (const auto& v : m.vertices) {
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
        top = std::min(top, v.y), bottom = std::max(bottom, v.y);
      }
    // The leader's tip 0.08 tile over the top at y − 1.59 tile, under its ink outline.
    EXPECT_NEAR(top, y - 1.67f * tile - w, 0.01f * tile) << seed;
    EXPECT_NEAR(bottom, y + 1.02f * tile, 1e-3f) << seed;
  }
}

TEST_F(Conifer, PuffsFollowTheirBranches) {
  const auto branches = conifer_branches(0, 0, 48, 5);
  const auto puffs = crown_puffs(branches, 48);
  for (std::size_t k = 0; k < branches.size(); ++k) {
    const float r = (0.13f + 0.06f * branches[k].tier) * 48;
    const FoliagePuff& last = puffs[k * PUFFS_PER_BRANCH + 3];
    EXPECT_EQ(last.side, branches[k].side);
    EXPECT_NEAR(last.x, branches[k].end.x, 1e-3f);
    EXPECT_NEAR(last.y, branches[k].end.y + 0.02f * 48, 1e-3f);
    EXPECT_NEAR(last.radius, 0.64f * r, 1e-4f);
    EXPECT_NEAR(puffs[k * PUFFS_PER_BRANCH].radius, r, 1e-4f);
  }
}

}  // namespace
}  // namespace dm::client
