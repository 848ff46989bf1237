/*
 * Builds a tall conifer from a tile's corner, its size and a seed. The base and the leaning top
 * come first, branches are hung along the line between them, and puffs are strung along the
 * branches. draw_conifer then paints from back to front, so the trunk hides where branches start
 * and the needles cover both. The colours are fixed here and not read from a TreeArt.
 */
#include "client/art/nodes/conifer.hpp"

#include <algorithm>
#include <array>

#include "client/art/draw.hpp"
#include "client/art/hash.hpp"
#include "client/art/pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

constexpr Colour DARK_BARK{0.227f, 0.133f, 0.094f, 1};
constexpr Colour BARK{0.431f, 0.263f, 0.188f, 1};
constexpr Colour LIGHT_BARK{0.553f, 0.353f, 0.251f, 1};
constexpr Colour NEEDLES{0.435f, 0.573f, 0.220f, 1};
constexpr Colour NEEDLE_LIGHT_RIGHT{0.576f, 0.710f, 0.322f, 1};
constexpr Colour NEEDLE_LIGHT_LEFT{0.737f, 0.839f, 0.506f, 1};

float rnd(std::uint32_t seed, std::uint32_t n) { return hash01(seed, n); }

// The tiers' sides, top to bottom: one branch left or right, or both.
struct TierBranch {
  int tier;
  float side;
};
// Tiers 2 and 5 carry both sides, the other five only one. The order is the drawing order, and
// draw_conifer also picks its small brown ovals by index into it.
constexpr std::array<TierBranch, CONIFER_BRANCHES> TIER_BRANCHES{
    {{0, -1}, {1, 1}, {2, -1}, {2, 1}, {3, 1}, {4, -1}, {5, -1}, {5, 1}, {6, -1}}};

Point quadratic(const BranchRecord& b, float t) {
  const float p = (1 - t) * (1 - t), q = 2 * t * (1 - t), r = t * t;
  return {p * b.start.x + q * b.control.x + r * b.end.x, p * b.start.y + q * b.control.y + r * b.end.y};
}

Point base_of(float x, float y, float tile) { return {x + 0.5f * tile, y + 0.86f * tile}; }

// A draw of 0.5 gives an upright trunk; 0 puts the top 0.04 of a tile to the right, 1 as far to
// the left.
Point top_of(Point base, float tile, std::uint32_t seed) {
  const float lean = (rnd(seed, 1) - 0.5f) * 0.08f;
  return {base.x - lean * tile, base.y - 2.45f * tile};
}

}  // namespace

std::array<BranchRecord, CONIFER_BRANCHES> conifer_branches(float x, float y, float tile, std::uint32_t seed) {
  const Point b = base_of(x, y, tile);
  const Point top = top_of(b, tile, seed);
  std::array<BranchRecord, CONIFER_BRANCHES> out;
  for (std::size_t k = 0; k < CONIFER_BRANCHES; ++k) {
    const auto [i, s] = TIER_BRANCHES[k];
    const float t = static_cast<float>(i) / 6;
    // Tiers sit 0.2 to 2.05 tiles below the top, so f runs from about 0.08 to 0.84. The divisor is
    // the trunk height and must match the 2.45 in top_of.
    const float f = (0.2f + 1.85f * t) / 2.45f;
    const Point p{top.x + f * (b.x - top.x), top.y + f * (b.y - top.y)};
    // Salted by tier and not by k, so both branches of a tier get one length; salts 10 to 16 stay
    // clear of salt 1, the lean.
    const float len = (0.2f + 0.48f * t) * (0.85f + 0.3f * rnd(seed, 10 + static_cast<std::uint32_t>(i)));
    // The control point hangs lower than the end, so the branch sags and then turns up at its tip.
    out[k] = {p,
              {p.x + s * 0.6f * len * tile, p.y + (0.18f + 0.1f * t) * tile},
              {p.x + s * len * tile, p.y + (0.1f + 0.05f * t) * tile},
              s,
              t};
  }
  return out;
}

std::array<FoliagePuff, CONIFER_BRANCHES * PUFFS_PER_BRANCH> crown_puffs(
    const std::array<BranchRecord, CONIFER_BRANCHES>& branches, float tile) {
  constexpr std::array<float, PUFFS_PER_BRANCH> AT{0.25f, 0.5f, 0.75f, 1};
  constexpr std::array<float, PUFFS_PER_BRANCH> SIZE{1, 0.88f, 0.76f, 0.64f};
  std::array<FoliagePuff, CONIFER_BRANCHES * PUFFS_PER_BRANCH> out;
  std::size_t n = 0;
  for (const BranchRecord& b : branches) {
    // b.tier is the 0 to 1 fraction, not the tier index: on a 48 pixel tile r grows from 6.24 at
    // the top to 9.12 at the bottom.
    const float r = (0.13f + 0.06f * b.tier) * tile;
    for (std::size_t j = 0; j < PUFFS_PER_BRANCH; ++j) {
      const Point c = quadratic(b, AT[j]);
      out[n++] = {c.x, c.y + 0.02f * tile, r * SIZE[j], b.side};
    }
  }
  return out;
}

void draw_conifer(float x, float y, float tile, std::uint32_t seed) {
  const float w = std::max(0.028f * tile, 0.9f);
  const Point b = base_of(x, y, tile);
  const Point top = top_of(b, tile, seed);
  shapes::fill_ellipse(x + 0.68f * tile, y + 0.88f * tile, 0.5f * tile, 0.14f * tile, NODE_SHADOW);

  const auto branches = conifer_branches(x, y, tile, seed);
  for (const BranchRecord& br : branches) {
    std::array<Point, 9> curve;
    for (std::size_t k = 0; k < curve.size(); ++k) curve[k] = quadratic(br, static_cast<float>(k) / 8);
    shapes::stroke_polyline(curve, w + 0.025f * tile, INK);
    shapes::stroke_polyline(curve, 0.025f * tile, DARK_BARK);
  }

  draw_capped_line(b.x, b.y, top.x, top.y, 2 * w + 0.1f * tile, INK);
  draw_capped_line(b.x, b.y, top.x, top.y, 0.1f * tile, BARK);
  shapes::draw_line(b.x - 0.025f * tile, b.y, top.x - 0.02f * tile, top.y, 0.03f * tile, LIGHT_BARK);

  const auto puffs = crown_puffs(branches, tile);
  // Three full passes, not one per puff: otherwise each puff's ink would cut a dark rim across the
  // puffs already drawn.
  for (const FoliagePuff& p : puffs) shapes::fill_ellipse(p.x, p.y, p.radius + w, 0.62f * p.radius + w, INK);
  for (const FoliagePuff& p : puffs) shapes::fill_ellipse(p.x, p.y, p.radius, 0.62f * p.radius, NEEDLES);
  for (const FoliagePuff& p : puffs)
    shapes::fill_ellipse(p.x - 0.15f * p.radius, p.y - 0.22f * p.radius, 0.7f * p.radius, 0.35f * p.radius,
                         p.side < 0 ? NEEDLE_LIGHT_LEFT : NEEDLE_LIGHT_RIGHT);

  // Takes branches 1, 4 and 7, the right-hand ones of tiers 1, 3 and 5.
  for (std::size_t k = 1; k < CONIFER_BRANCHES; k += 3) {
    const Point c = branches[k].end;
    const float cy = c.y + 0.08f * tile;
    shapes::fill_ellipse(c.x, cy, 0.03f * tile + w, 0.04f * tile + w, INK);
    shapes::fill_ellipse(c.x, cy, 0.03f * tile, 0.04f * tile, BARK);
    shapes::fill_ellipse(c.x - 0.0084f * tile, cy - 0.0128f * tile, 0.015f * tile, 0.02f * tile, LIGHT_BARK);
  }

  const std::array<Point, 3> leader{Point{top.x - 0.06f * tile, top.y + 0.12f * tile}, {top.x, top.y - 0.08f * tile},
                                    {top.x + 0.06f * tile, top.y + 0.12f * tile}};
  shapes::stroke_closed_polyline(leader, 2 * w, INK);
  shapes::fill_triangle(leader[0].x, leader[0].y, leader[1].x, leader[1].y, leader[2].x, leader[2].y, NEEDLES);
}

}  // namespace dm::client
