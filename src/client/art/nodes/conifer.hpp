#pragma once
// The tall larch-like conifer of the larch node and the larch decor: it
// stands on a tile and rises about two and a half tiles above it; the seed
// sets its lean and the length of each tier. Not animated.
#include <array>
#include <cstdint>

#include "shapes/list.hpp"

namespace dm::client {

// The ground shadow under a conifer and under the other nodes but the rock.
inline constexpr shapes::Colour NODE_SHADOW{0, 0, 0, 0.28f};

struct BranchRecord {
  shapes::Point start;    // on the trunk
  shapes::Point control;
  shapes::Point end;
  float side = 0;         // −1 left, +1 right
  float tier = 0;         // 0 at the top tier, 1 at the bottom
};

struct FoliagePuff {
  float x = 0, y = 0;
  float radius = 0;
  float side = 0;
};

inline constexpr std::size_t CONIFER_BRANCHES = 9;
inline constexpr std::size_t PUFFS_PER_BRANCH = 4;

// The tree's branches for its seed, drawing order, on the tile whose
// top-left corner is (x, y).
std::array<BranchRecord, CONIFER_BRANCHES> conifer_branches(float x, float y, float tile, std::uint32_t seed);

// The four foliage puffs along each branch, in branch order.
std::array<FoliagePuff, CONIFER_BRANCHES * PUFFS_PER_BRANCH> crown_puffs(
    const std::array<BranchRecord, CONIFER_BRANCHES>& branches, float tile);

void draw_conifer(float x, float y, float tile, std::uint32_t seed);

}  // namespace dm::client
