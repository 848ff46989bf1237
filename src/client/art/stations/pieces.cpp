/*
 * Paints the parts that several station pictures have in common, each straight into the shape list
 * as layers from back to front, so the order of calls decides what covers what. Fire and smoke are
 * worked out afresh from the time passed in and keep nothing between frames. The furnace mouth
 * draws its own fire, and every fire takes its flame heights from flame_scale. The stone ring is
 * drawn in two calls so that a caller can put a fire between its halves.
 */
#include "client/art/stations/pieces.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/draw.hpp"
#include "client/art/pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

using base::DEGREE;
using base::TWO_PI;

constexpr Colour GLOW{0.722f, 0.251f, 0.055f, 1};
constexpr Colour OUTER_FLAME{0.949f, 0.525f, 0.180f, 1};
constexpr Colour INNER_FLAME{1, 0.761f, 0.290f, 1};
constexpr Colour EMBERS{1, 0.945f, 0.722f, 1};
// Also lights the furnace dome and the keystone over its mouth, so a change here reaches more than
// the ring.
constexpr Colour RING_LIT_STONE{0.580f, 0.553f, 0.518f, 1};
constexpr Colour RING_STONE{0.424f, 0.400f, 0.373f, 1};
// The shade on the furnace dome repeats these three values with an alpha of 0.45, so the two have
// to be changed by hand together.
constexpr Colour STONE_OUTLINE{0.220f, 0.204f, 0.184f, 1};
constexpr Colour RING_SOOT{0.141f, 0.122f, 0.110f, 1};

void rect(float x, float y, float w, float h, const Colour& colour) { shapes::fill_rect(x, y, w, h, colour); }

// A quadratic Bezier curve: t = 0 gives p0, t = 1 gives p2, and p1 pulls the curve without being
// touched by it. The three weights add up to 1.
Point quadratic(Point p0, Point p1, Point p2, float t) {
  const float a = (1 - t) * (1 - t), b = 2 * t * (1 - t), c = t * t;
  return {a * p0.x + b * p1.x + c * p2.x, a * p0.y + b * p1.y + c * p2.y};
}

}  // namespace

// Nothing clips the two patches to the dome, so they stay inside it only through their
// proportions. The lit one uses a smaller arc shifted to the left, from 180 to 68.4 degrees.
void draw_furnace_body(float cx, float cy, float b, float dy, float rx, float ry, float tile) {
  std::array<Point, 13> lit;
  lit[0] = {cx - 0.86f * rx, b - 0.03f * tile};
  for (int k = 0; k < 11; ++k) {
    const float a = (180 - 11.16f * static_cast<float>(k)) * DEGREE;
    lit[1 + k] = {cx - 0.06f * tile + 0.8f * rx * std::cos(a), dy - 0.02f * tile - 0.88f * ry * std::sin(a)};
  }
  lit[12] = {cx - 0.12f * tile, b - 0.03f * tile};
  shapes::fill_polygon_fan(cx - 0.2f * tile, cy, lit, RING_LIT_STONE);

  std::array<Point, 8> shade;
  shade[0] = {cx + 0.55f * rx, b};
  for (int k = 0; k < 6; ++k) {
    // Six points from 32.4 down to 0 degrees on the dome's full radii, so the shade's outer side
    // falls exactly on its right edge.
    const float a = (32.4f - 6.48f * static_cast<float>(k)) * DEGREE;
    shade[1 + k] = {cx + rx * std::cos(a), dy - ry * std::sin(a)};
  }
  shade[7] = {cx + rx, b};
  shapes::fill_polygon_fan(cx + 0.8f * rx, cy + 0.12f * tile, shade, Colour{0.220f, 0.204f, 0.184f, 0.45f});
}

void draw_furnace_mouth(float cx, float yt, float yb, float tile, float time, float flash) {
  const float u = tile / 48;
  // The level where the straight sides turn into the arch, which rises another 0.12 of a tile
  // above it.
  const float ys = yt + 0.06f * tile;
  std::array<Point, 14> outline;
  outline[0] = {cx - 0.15f * tile, yb};
  outline[1] = {cx - 0.15f * tile, ys};
  for (int k = 0; k <= 10; ++k) {
    const float a = static_cast<float>(180 - 18 * k) * DEGREE;
    outline[2 + k] = {cx + 0.15f * tile * std::cos(a), ys - 0.12f * tile * std::sin(a)};
  }
  outline[13] = {cx + 0.15f * tile, yb};
  shapes::fill_polygon_fan(cx, (yt + yb) / 2 + 0.03f * tile, outline, RING_SOOT);
  // The outer flames reach 0.27 + 0.17 = 0.44 of the width to each side, here 0.132 of a tile,
  // which fits within the opening's 0.15. The fire comes before the ink so that the outline stays
  // whole.
  draw_station_fire(cx, yb - 0.01f * tile, 0.3f * tile, 0.26f * tile, time, flash);
  shapes::stroke_closed_polyline(outline, 1.4f * u, INK);

  std::array<Point, 11> ring;
  for (int k = 0; k < 11; ++k) {
    const float a = (171 - 16.2f * static_cast<float>(k)) * DEGREE;
    // The ring lies 2.5u outside the opening and is 3u wide, so it begins about 1u out and leaves
    // the inner ink line visible.
    ring[k] = {cx + (0.15f * tile + 2.5f * u) * std::cos(a), ys - (0.12f * tile + 2.5f * u) * std::sin(a)};
  }
  shapes::stroke_polyline(ring, 3 * u, Colour{0.749f, 0.722f, 0.682f, 1});
  shapes::fill_rounded_rect({cx - 0.035f * tile, yt - 0.11f * tile, 0.07f * tile, 0.06f * tile}, 1.5f * u,
                            RING_LIT_STONE);
}

// The index shifts both sines, so the three flames do not move in step. At rest the sum stays
// within 0.24..0.76, and a flash of 1 lifts that to 0.79..1.31; the clamp matters only for a flash
// outside 0..1.
float flame_scale(float time, int i, float flash) {
  const float fi = static_cast<float>(i);
  const float s = 0.5f + 0.16f * std::sin(6.3f * time + 2.1f * fi + 3) + 0.1f * std::sin(11.7f * time + fi) +
                  0.55f * flash;
  return std::clamp(s, 0.2f, 1.5f);
}

void draw_station_fire(float cx, float yb, float w, float h, float time, float flash) {
  shapes::fill_ellipse(cx, yb - 0.12f * h, 0.46f * w, 0.2f * h, GLOW);
  for (int i = 0; i < 3; ++i) {
    const float x = cx + static_cast<float>(i - 1) * 0.27f * w;
    // The middle flame is a quarter wider, and neighbours stand closer than their half-widths add
    // up to, so the three overlap into one fire, later ones in front.
    const float a = 0.17f * w * (i == 1 ? 1.25f : 1.0f);
    const float fh = h * flame_scale(time, i, flash);
    std::array<Point, 14> outer;
    outer[0] = {x - a, yb};
    outer[1] = {x - a, yb - 0.3f * fh};
    const Point tip{x + 0.1f * a, yb - fh};
    // The left side curves from the shoulder to the tip. At k = 5 the curve has already reached
    // the tip, so outer[7] repeats that point; the right side stops at 0.8 because outer[12] is
    // its end.
    for (int k = 1; k <= 5; ++k)
      outer[1 + k] = quadratic(outer[1], {x - 0.2f * a, yb - 0.9f * fh}, tip, 0.2f * static_cast<float>(k));
    outer[7] = tip;
    const Point right{x + a, yb - 0.25f * fh};
    for (int k = 1; k <= 4; ++k)
      outer[7 + k] = quadratic(tip, {x + 0.5f * a, yb - 0.6f * fh}, right, 0.2f * static_cast<float>(k));
    outer[12] = right;
    outer[13] = {x + a, yb};
    shapes::fill_polygon_fan(x, yb - 0.4f * fh, outer, OUTER_FLAME);
    std::array<Point, 14> inner;
    // The outer flame shrunk towards its foot, to 0.55 of its width and 0.6 of its height, so both
    // share a base line. The fan's hub moves likewise: 0.4 * 0.6 = 0.24.
    for (std::size_t k = 0; k < inner.size(); ++k)
      inner[k] = {x + (outer[k].x - x) * 0.55f, yb + (outer[k].y - yb) * 0.6f};
    shapes::fill_polygon_fan(x, yb - 0.24f * fh, inner, INNER_FLAME);
  }
  // Last, because the bed of embers hides the flat feet of the flames.
  shapes::fill_rounded_rect({cx - 0.4f * w, yb - 0.07f * h, 0.8f * w, 0.09f * h}, 0.04f * h, EMBERS);
}

void draw_station_smoke(float cx, float cy, float s, float time) {
  for (int k = 0; k < 4; ++k) {
    const float fk = static_cast<float>(k);
    // A puff's life is 1 / 0.32, about 3.1 seconds, and the four are a quarter of a life apart.
    const float v = 0.32f * time + 0.39f + 0.25f * fk;
    float p = v - std::trunc(v);
    // trunc rounds towards zero, so a negative time leaves a negative fraction that has to be
    // moved into 0..1.
    if (p < 0) p += 1;
    const float w = std::sin(0.9f * time + 3 + 1.7f * fk);
    // The puff fades in over the first sixth of its life and then out to 0, so neither its birth
    // nor its restart shows. At p = 0.1 alpha is 0.32 * 0.9 * 0.6 = 0.17; the peak is about 0.27.
    const float alpha = 0.32f * (1 - p) * std::min(1.0f, 6 * p);
    shapes::fill_circle(cx + s * (0.05f * w + 0.12f * p), cy - 0.7f * s * p, s * (0.04f + 0.08f * p),
                        Colour{0.635f, 0.612f, 0.576f, alpha});
  }
}

void draw_stone_ring(float cx, float cy, float tile, bool back) {
  const float u = tile / 48;
  // The 0.15 radian start keeps stones off the horizontal, where the back and front test would
  // hang on rounding; five fall to each half.
  static const std::array<Point, 10> turns =
      unit_turns<10>([](std::size_t i) { return TWO_PI * static_cast<float>(i) / 10 + 0.15f; });
  std::uint32_t k = 0;
  for (const Point& turn : turns) {
    if ((turn.y < 0) != back) continue;
    const Point c{cx + 0.31f * tile * turn.x, cy + tile * (0.12f + 0.16f * turn.y)};
    std::array<Point, 6> stone;
    // k counts only the stones drawn in this call, so the back half uses seeds 21 to 25 and the
    // front 41 to 45, the same in every frame.
    blob_points_into(stone, c.x, c.y, 0.075f * tile, 0.055f * tile, k + (back ? 21u : 41u));
    shapes::fill_polygon_fan(c.x, c.y, stone, RING_STONE);
    shapes::stroke_closed_polyline(stone, 1.2f * u, STONE_OUTLINE);
    const Point lit_c{c.x - 0.015f * tile, c.y - 0.018f * tile};
    // Reuses the array for the highlight, shrunk to 0.55 and moved up and left, so the full stone
    // must be filled and stroked before this.
    for (Point& p : stone) p = {lit_c.x + 0.55f * (p.x - c.x), lit_c.y + 0.55f * (p.y - c.y)};
    shapes::fill_polygon_fan(lit_c.x, lit_c.y, stone, RING_LIT_STONE);
    ++k;
  }
}

void draw_bench_top(const shapes::Rect& r, float cx, float cy, float tile, bool along_x, const BenchPalette& palette) {
  const float u = tile / 48;
  const Colour& dark = palette[0];
  const Colour& middle = palette[1];
  const Colour& light = palette[2];
  shapes::fill_ellipse(cx + 0.06f * tile, cy + 0.5f * r.h + 0.12f * tile, 0.5f * r.w + 0.06f * tile, 0.1f * tile,
                       Colour{0, 0, 0, 0.28f});
  // Both legs stand 0.06 of a tile in from the ends. They start at the top's lower edge, and the
  // front face painted later covers their upper 0.13.
  for (const float leg_x : {r.x + 0.06f * tile, r.x + r.w - 0.12f * tile}) {
    rect(leg_x - u, r.y + r.h, 0.06f * tile + 2 * u, 0.28f * tile + u, INK);
    rect(leg_x, r.y + r.h, 0.06f * tile, 0.28f * tile, dark);
  }
  // One ink shape behind both the top and its front face gives them a common border 1.5u wide.
  shapes::fill_rounded_rect({r.x - 1.5f * u, r.y - 1.5f * u, r.w + 3 * u, r.h + 0.13f * tile + 3 * u}, 4 * u, INK);
  rect(r.x, r.y + r.h, r.w, 0.13f * tile, dark);
  shapes::fill_rounded_rect(r, 3 * u, middle);
  // Seams at the thirds make three planks with light along the far edge; otherwise one seam makes
  // two planks, lit along the left.
  if (along_x) {
    for (const float jy : {r.y + r.h / 3, r.y + 2 * r.h / 3})
      shapes::draw_line(r.x + 2 * u, jy, r.x + r.w - 2 * u, jy, u, dark);
    rect(r.x + 2 * u, r.y + 2 * u, r.w - 4 * u, 0.25f * r.h, light);
  } else {
    shapes::draw_line(r.x + r.w / 2, r.y + 2 * u, r.x + r.w / 2, r.y + r.h - 2 * u, u, dark);
    rect(r.x + 2 * u, r.y + 2 * u, 0.3f * r.w, r.h - 4 * u, light);
  }
}

}  // namespace dm::client
