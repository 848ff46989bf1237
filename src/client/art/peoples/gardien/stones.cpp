/*
 * Works out and paints the gardien's building blocks: rough stones, glowing veins and crystal
 * clusters. Each drawing function maps design points to pixels with the frame it is given and
 * takes its stroke widths from gardien::line_unit, so the pieces match at one scale. Nothing is
 * random: a stone's uneven shape follows from its seed, and draw_gardien_stone picks its lit
 * vertices and cracks from the outline that gardien_stone_points returns.
 */
#include <algorithm>
#include <cmath>
#include <compare>

#include "base/angles.hpp"
#include "base/invariant.hpp"
#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/peoples/gardien/gardien.hpp"
#include "client/art/peoples/gardien/palette.hpp"
#include "client/art/peoples/unit_vector.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

// Radius factors for stone outlines. A stone reads nine in a row from index 3·seed mod 11,
// wrapping round, so the length and the 11 used there must change together.
constexpr std::array<float, 11> JITTER{1.0f, 0.86f, 0.97f, 0.90f, 1.04f, 0.83f, 0.95f, 1.02f, 0.88f, 0.99f, 0.92f};

Point map(const GardienFrame& f, Point p) { return {f.x + p.x * f.unit, f.y + p.y * f.unit}; }

}  // namespace

std::array<Point, 9> gardien_stone_points(const GardienFrame& frame, float cx, float cy, float rx, float ry,
                                          std::uint64_t seed) {
  // Turns the outline by 0, 0.3 or 0.6 of the 40 degree step. Staying below one step keeps the
  // nine angles increasing within a single turn. Seed 4 puts its first vertex at 12 degrees with
  // factor JITTER[1], 0.86.
  const float phase = static_cast<float>(seed % 3u) * 0.3f;
  std::array<Point, 9> points;
  for (std::uint64_t k = 0; k < 9; ++k) {
    const float theta = (phase + static_cast<float>(k)) * base::TWO_PI / 9;
    const float f = JITTER[(3u * seed + k) % 11u];
    points[k] = {frame.x + (cx + rx * std::cos(theta) * f) * frame.unit,
                 frame.y + (cy + ry * std::sin(theta) * f) * frame.unit};
  }
  return points;
}

void draw_gardien_stone(const GardienFrame& frame, float cx, float cy, float rx, float ry, std::uint64_t seed,
                        float side) {
  const auto points = gardien_stone_points(frame, cx, cy, rx, ry, seed);
  const bool shaded = side > 0;
  const Colour& fill = shaded ? gardien::STONE_DARK : gardien::STONE_MID;
  const Colour& highlight = shaded ? gardien::STONE_MID : gardien::STONE_LIGHT;
  const Colour& rim = shaded ? gardien::STONE_LIGHT : gardien::STONE_PALE;
  const float w = gardien::line_unit(frame.unit);
  shapes::stroke_closed_polyline(points, 2 * w, INK);
  fill_polygon(points, fill);

  const Point c = map(frame, {cx, cy});
  const float threshold = 0.15f * rx * frame.unit;
  // Room for all nine vertices and the closing point.
  std::array<Point, 10> lit;
  std::size_t count = 0;
  for (const Point& p : points) {
    // Keeps a vertex whose offset from the centre, measured towards the upper left, exceeds 0.15
    // rx. That side does not cross screen-right, where the points begin, so the kept vertices form
    // one run in order.
    if ((p.x - c.x) * -0.70710677f - (p.y - c.y) * 0.70710677f > threshold) lit[count++] = p;
  }
  if (count >= 2) {
    const float back = 0.14142136f * rx * frame.unit;
    // Closes the patch at 0.2 rx up and left of the centre, 0.1414 rx on each axis.
    lit[count] = {c.x - back, c.y - back};
    fill_polygon(std::span<const Point>(lit.data(), count + 1), highlight);
    for (std::size_t i = 0; i + 1 < count; ++i) {
      const Point a = lit[i], b = lit[i + 1];
      const Point towards = peoples::unit_or_zero(c.x - a.x, c.y - a.y);
      // Both ends move by the same step, so the rim stays parallel to its edge and lies inside the
      // ink.
      const float dx = w * 0.6f * towards.x, dy = w * 0.6f * towards.y;
      draw_capped_line(a.x + dx, a.y + dy, b.x + dx, b.y + dy, 0.5f * w, rim);
    }
  }

  const auto s = static_cast<std::uint32_t>(seed);
  for (std::uint32_t j : {s % 9u, (s + 4u) % 9u}) {
    const Point p = points[j];
    // Vertices on the lit upper left get no crack. The large body stone of seed 4 tries vertices 4
    // and 8, at 172 and 332 degrees; only the second passes, so it has one crack.
    if ((p.x - c.x) + (p.y - c.y) < 0) continue;
    const std::array<Point, 3> crack{
        p, Point{p.x + 0.22f * (c.x - p.x) + 0.04f * frame.unit, p.y + 0.22f * (c.y - p.y) - 0.03f * frame.unit},
        Point{p.x + 0.4f * (c.x - p.x), p.y + 0.4f * (c.y - p.y)}};
    shapes::stroke_polyline(crack, 0.45f * w, INK);
  }
}

void draw_glow_vein(const GardienFrame& frame, std::span<const Point> design, float intensity) {
  std::array<Point, 5> points;
  // Checked before the copy, since the array holds five, and before the taper, which divides by
  // count - 1.
  base::require(design.size() >= 2 && design.size() <= points.size(), "a glow vein runs through 2 to 5 points");
  const std::size_t count = design.size();
  for (std::size_t i = 0; i < count; ++i) points[i] = map(frame, design[i]);
  const std::span<const Point> vein(points.data(), count);
  const float w = gardien::line_unit(frame.unit);
  shapes::stroke_polyline(vein, (0.16f * intensity + 0.05f) * frame.unit, gardien::GLOW);
  shapes::stroke_polyline(vein, (1.2f * intensity + 1.6f) * w, INK);
  for (std::size_t j = 0; j + 1 < count; ++j) {
    // Five points give factors of 1, 0.86, 0.73 and 0.59; a two-point vein is one segment at full
    // width. The ink beneath does not taper.
    const float taper = 1 - 0.55f * static_cast<float>(j) / static_cast<float>(count - 1);
    const float h = (0.8f * intensity + 0.9f) * w * taper;
    const Point a = vein[j], b = vein[j + 1];
    draw_capped_line(a.x, a.y, b.x, b.y, h, gardien::TEAL);
    draw_capped_line(a.x, a.y, b.x, b.y, 0.4f * h, gardien::TEAL_BRIGHT);
  }
}

void draw_crystal_cluster(const GardienFrame& frame, float cx, float cy, const std::array<CrystalShard, 3>& shards) {
  const float unit = frame.unit, w = gardien::line_unit(unit);
  const Point base = map(frame, {cx, cy});
  shapes::fill_circle(base.x, base.y - 0.18f * unit, 0.3f * unit, gardien::GLOW);

  // Stable insertion by length; drawn from the end, so of two equal
  // shards the later row comes first.
  std::array<CrystalShard, 3> sorted = shards;
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    // Only a strictly shorter shard moves forward. Lengths 0.42, 0.62, 0.46 become 0.42, 0.46,
    // 0.62, and 0.62 is painted first.
    for (std::size_t j = i; j > 0 && std::strong_order(sorted[j].length, sorted[j - 1].length) < 0; --j) {
      std::swap(sorted[j], sorted[j - 1]);
    }
  }
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
    const float sa = std::sin(it->angle), ca = std::cos(it->angle), length = it->length;
    // u runs along the shard and n across it to the right. Screen y grows downward, so angle 0
    // gives (0, -1), straight up.
    const Point u{sa, -ca}, n{ca, sa};
    // The square root keeps long shards slimmer for their length: 0.07 units at length 0.4, about
    // 0.087 at 0.62. A length must not be negative.
    const float hw = 0.07f * unit * std::sqrt(length / 0.4f);
    auto along = [&](Point from, float k) { return Point{from.x + k * u.x, from.y + k * u.y}; };
    auto across = [&](Point from, float k) { return Point{from.x + k * n.x, from.y + k * n.y}; };
    const Point foot = along(base, 0.02f * unit);
    const Point tip = along(foot, length * unit);
    const Point shoulder = along(foot, 0.75f * length * unit);
    const std::array<Point, 5> outline{across(foot, -hw), across(shoulder, -hw), tip, across(shoulder, hw),
                                       across(foot, hw)};
    shapes::stroke_closed_polyline(outline, w, INK);
    fill_polygon(outline, gardien::TEAL);
    // The left half only, from the edge to the middle axis.
    const std::array<Point, 5> facet{across(foot, -hw), across(shoulder, -hw), tip, shoulder, foot};
    fill_polygon(facet, gardien::TEAL_BRIGHT);
    draw_capped_line(foot.x, foot.y, shoulder.x, shoulder.y, 0.25f * hw, gardien::TEAL_DARK);
    const Point spark = along(across(shoulder, -0.5f * hw), 0.1f * length * unit);
    shapes::fill_circle(spark.x, spark.y, 0.22f * hw, gardien::SPARK);
  }
  // Painted last, so the line covers the feet of the shards.
  const std::array<Point, 3> ground{Point{base.x - 0.16f * unit, base.y + 0.02f * unit}, base,
                                    Point{base.x + 0.16f * unit, base.y + 0.03f * unit}};
  shapes::stroke_polyline(ground, 1.3f * w, INK);
}

}  // namespace dm::client
