/*
 * Paints a turf-roofed house, its arched door and a diamond-shaped crystal as layers of flat
 * shapes, where whatever is drawn later covers what came before. The house works out its edges in
 * pixels from the footprint and tile size, then goes from wall to door, windows, roof and chimney,
 * handing its centre, bottom line and outline width to the door painter on the way. Scattered roof
 * details take their places from a hash of the seed, so they hold still from frame to frame, while
 * the smoke follows time alone. Nothing is kept between calls.
 */
#include "client/art/decor/outlying/dormeur_house.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "base/numeric.hpp"
#include "client/art/geometry.hpp"
#include "client/art/hash.hpp"
#include "client/art/picture_parts.hpp"
#include "client/art/pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;
using base::PI;

constexpr Colour WINDOW_GLOW = rgb(243, 199, 102);
constexpr Colour DORMEUR_BRASS = rgb(176, 138, 56);
constexpr Colour BIRD = rgb(29, 28, 34);
constexpr Colour SMOKE{0.92f, 0.92f, 0.90f, 1};
constexpr Colour CRYSTAL_GLOW{0.37f, 0.90f, 0.82f, 0.22f};
constexpr Colour CRYSTAL = rgb(60, 181, 163);
constexpr Colour CRYSTAL_FACET = rgb(127, 230, 212);
constexpr Colour CRYSTAL_GLINT = rgb(218, 255, 248);

// The palette's slots by name.
enum Entry : std::size_t {
  SLOT_WALL = 1,
  SLOT_WALL_LIGHT = 2,
  SLOT_STONE = 5,
  SLOT_STONE_LIGHT = 6,
  SLOT_TURF_DARK = 8,
  SLOT_TURF = 9,
  SLOT_MOSS = 10,
  SLOT_MOSS_LIGHT = 11,
  SLOT_WOOD_DARK = 12,
  SLOT_WOOD = 13,
  // First of three neighbouring flower slots: the roof reads 16, 17 and 18, so a palette must
  // reach at least slot 18.
  SLOT_BLOOM = 16,
};

// Odd, so k * SERIES differs for every k even when it wraps at 32 bits; mixed into a salt, it
// gives each spot or flower its own draw.
constexpr std::uint32_t SERIES = 374761393u;

using parts::with_alpha;

void dormeur_line(float x1, float y1, float x2, float y2, float width, const Colour& colour) {
  const std::array<Point, 2> points{Point{x1, y1}, {x2, y2}};
  shapes::stroke_polyline(points, width, colour);
}

}  // namespace

// Scrambles the seed with wrapping 32-bit arithmetic before the salt goes in. The result depends
// on nothing but the two arguments, so a caller needs a new salt for each independent number.
float dormeur_jitter(std::uint32_t seed, std::uint32_t salt) {
  return unit_hash((seed * 1442695041u + 1508930695u) ^ salt);
}

void draw_dormeur_house(float x, float y, float w, float h, float tile, std::uint32_t seed, float time,
                        std::uint8_t style, const DormeurPalette& p) {
  const float T = tile;
  // Outlines never get thinner than one pixel, which takes over below about 33 pixels a tile.
  const float lw = std::max(0.03f * T, 1.0f);
  const float W = w * T, Hh = h * T;
  const float cx = x + W / 2;
  const float left = x + 0.25f * T, right = x + W - 0.25f * T, bottom = y + Hh - 0.05f * T;
  const float top = bottom - 1.9f * T, base_w = W - 0.5f * T;
  // The eave lies 0.3 T below the wall's top, so the roof, painted later, hides the wall's upper
  // edge. RY comes to (h - 1.25) T, for example 1.75 T for a house 3 tiles high, and h must exceed
  // 1.25 for the roof to rise at all.
  const float eave = top + 0.3f * T, roof_top = y - 0.4f * T;
  const float RX = W / 2 + 0.1f * T, RY = eave - roof_top;

  // Base.
  shapes::fill_rounded_rect({left - lw, top - lw, base_w + 2 * lw, 1.9f * T + 2 * lw}, 0.55f * T + lw, INK);
  shapes::fill_rounded_rect({left, top, base_w, 1.9f * T}, 0.55f * T, p[SLOT_WALL]);
  shapes::fill_rounded_rect({left + 0.12f * T, top + 0.15f * T, 0.32f * base_w, 1.14f * T}, 0.35f * T,
                            p[SLOT_WALL_LIGHT]);

  // Foundation stones.
  const std::uint32_t n = std::max(base::saturate_cast<std::uint32_t>(std::round(2.2f * w)), 3u);
  const float step = base_w / static_cast<float>(n);
  // Half a step plus 0.03 T, so neighbours overlap by about 0.06 T and no wall shows between them
  // at their widest.
  const float srx = 0.03f * T + base_w / (2 * static_cast<float>(n)), sry = 0.2f * T;
  for (std::uint32_t i = 0; i < n; ++i) {
    const float sx = left + (static_cast<float>(i) + 0.5f) * step;
    // For i = 0 to 4 the offsets are -2, 0, 2, -1 and 1 times 0.02 T, then repeat. The cast to int
    // comes before the subtraction because an unsigned value would wrap below zero.
    const float sy = bottom - 0.2f * T + static_cast<float>(static_cast<int>((2 * i) % 5) - 2) * 0.02f * T;
    shapes::fill_ellipse(sx, sy, srx + lw, sry + lw, INK);
    shapes::fill_ellipse(sx, sy, srx, sry, p[SLOT_STONE]);
    shapes::fill_ellipse(sx - 0.3f * srx, sy - 0.35f * sry, 0.45f * srx, 0.45f * sry, p[SLOT_STONE_LIGHT]);
  }

  draw_dormeur_door(cx, bottom, T, lw, p);

  // Windows, each only where it clears the base's rounded ends.
  const float wy = top + 0.8f * T;
  for (std::uint8_t i = 0; i < style; ++i) {
    const float d = (1.05f * static_cast<float>(i) + 1.55f) * T;
    for (const float wx : {cx - d, cx + d}) {
      // For the first pair this needs a width above 4.4 tiles, for the second above 6.5. A house 5
      // tiles wide with style 2 therefore shows one pair.
      if (!(left < wx - 0.4f * T && right > wx + 0.4f * T)) continue;
      shapes::fill_circle(wx, wy, 0.44f * T + lw, INK);
      shapes::fill_circle(wx, wy, 0.44f * T, p[SLOT_WOOD]);
      shapes::fill_circle(wx, wy, 0.36f * T, WINDOW_GLOW);
      dormeur_line(wx - 0.36f * T, wy, wx + 0.36f * T, wy, 0.06f * T, p[SLOT_WOOD_DARK]);
      dormeur_line(wx, wy - 0.36f * T, wx, wy + 0.36f * T, 0.06f * T, p[SLOT_WOOD_DARK]);
    }
  }

  // Roof.
  std::array<Point, 31> roof;
  // Points run from the right foot over the top to the left foot: index 0 and 30 are the feet, 1
  // to 29 the half ellipse, with the peak at index 15. The feet drop 0.05 T below the eave, just
  // above the window panes' tops.
  roof[0] = {cx + RX, eave + 0.05f * T};
  for (int k = 0; k <= 28; ++k) {
    const float a = PI * static_cast<float>(k) / 28;
    roof[static_cast<std::size_t>(k) + 1] = {cx + RX * std::cos(a), eave - RY * std::sin(a)};
  }
  roof[30] = {cx - RX, eave + 0.05f * T};
  // The stroke is centred on the edge and the fill then covers its inner half, leaving lw of ink
  // outside. Swapping the two would leave ink on the turf.
  shapes::stroke_closed_polyline(roof, 2 * lw, INK);
  fill_polygon(roof, p[SLOT_TURF]);

  // Moss.
  shapes::fill_ellipse(cx - 0.32f * RX, roof_top + 0.42f * RY, 0.45f * RX, 0.3f * RY, p[SLOT_MOSS]);
  shapes::fill_ellipse(cx - 0.42f * RX, roof_top + 0.32f * RY, 0.18f * RX, 0.1f * RY, p[SLOT_MOSS_LIGHT]);

  // Dark turf spots and flowers.
  for (std::uint32_t k = 0; k < 5; ++k) {
    // Separate salts for u and v keep the two coordinates from moving together. Centres fall
    // within 0.7 RX of the middle and at least 0.45 RY down; the roof's edge at 0.7 RX is about
    // 0.29 RY down, so they land on turf.
    const float u = dormeur_jitter(seed, 0x777ec18du ^ (k * SERIES));
    const float v = dormeur_jitter(seed, 0xc72897ebu ^ (k * SERIES));
    shapes::fill_ellipse(cx + (1.4f * u - 0.7f) * RX, roof_top + (0.45f + 0.4f * v) * RY, 0.35f * T, 0.16f * T,
                         with_alpha(p[SLOT_TURF_DARK], 0.55f));
  }
  for (std::uint32_t k = 0; k < 14; ++k) {
    const float u = dormeur_jitter(seed, 0x16d26e49u ^ (k * SERIES));
    const float v = dormeur_jitter(seed, 0xb6261b05u ^ (k * SERIES));
    shapes::fill_circle(cx + (1.6f * u - 0.8f) * RX, roof_top + (0.25f + 0.65f * v) * RY, 0.05f * T,
                        p[SLOT_BLOOM + k % 3]);
  }

  // Grass fringe hanging over the eave, in three lengths.
  const std::uint32_t m = base::saturate_cast<std::uint32_t>(2.5f * (2 * RX / T));
  for (std::uint32_t i = 0; i < m; ++i) {
    const float bx = x - 0.1f * T + (static_cast<float>(i) + 0.5f) * 2 * RX / static_cast<float>(m);
    const std::array<Point, 3> blade{Point{bx - 0.14f * T, eave - 0.02f * T}, {bx + 0.14f * T, eave - 0.02f * T},
                                     {bx + 0.05f * T, eave + (0.22f + 0.1f * static_cast<float>(i % 3)) * T}};
    fill_polygon(blade, p[SLOT_TURF_DARK]);
  }

  // Chimney.
  const float xc = cx + 0.48f * RX, yt = roof_top + 0.28f * RY - 0.5f * T;
  shapes::fill_rounded_rect({xc - 0.22f * T - lw, yt - lw, 0.44f * T + 2 * lw, 0.6f * T + 2 * lw}, 0.12f * T + lw,
                            INK);
  shapes::fill_rounded_rect({xc - 0.22f * T, yt, 0.44f * T, 0.6f * T}, 0.12f * T, p[SLOT_STONE]);
  shapes::fill_ellipse(xc, yt, 0.22f * T, 0.07f * T, INK);

  // Smoke: three puffs rising 1.2 T and fading, a third of a cycle apart.
  for (const float phase : {0.0f, 1.0f / 3.0f, 2.0f / 3.0f}) {
    const float v = 0.35f * time + phase;
    // The fraction f runs from 0 up to 1 for time from zero upwards and then starts over. At time
    // 2 and phase 0, v is 0.7, so the puff is 1.04 T above the chimney with radius 0.204 T and
    // opacity 0.105. It is nearly invisible when it jumps back.
    const float f = v - std::trunc(v);
    const float a = 1.2f * f;
    shapes::fill_circle(xc + 0.15f * T * a, yt - (0.2f + a) * T, (0.12f + 0.1f * a) * T,
                        with_alpha(SMOKE, 0.35f * (1 - f)));
  }

  // The bird on the roof.
  if (seed % 3 == 0) {
    const float bx = cx - 0.2f * RX, by = roof_top + 0.04f * RY;
    shapes::fill_ellipse(bx, by, 0.16f * T, 0.12f * T, BIRD);
    const float hx = bx + 0.12f * T, hy = by - 0.1f * T;
    shapes::fill_circle(hx, hy, 0.08f * T, BIRD);
    std::array<Point, 5> tail;
    shapes::bezier_points_into(tail, {bx - 0.12f * T, by}, {bx - 0.24f * T, by + 0.04f * T},
                               {bx - 0.3f * T, by + 0.12f * T});
    shapes::stroke_polyline(tail, 0.06f * T, BIRD);
    const std::array<Point, 3> beak{Point{hx + 0.06f * T, hy - 0.02f * T}, {hx + 0.16f * T, hy + 0.01f * T},
                                    {hx + 0.06f * T, hy + 0.04f * T}};
    fill_polygon(beak, DORMEUR_BRASS);
  }
}

void draw_dormeur_door(float cx, float bottom, float c, float lw, const DormeurPalette& p) {
  std::array<Point, 19> path;
  path[0] = {cx - 0.95f * c, bottom};
  for (int k = 0; k <= 16; ++k) {
    // Angles from PI to 2 PI have a negative sine, which is up on screen, so the arch runs left to
    // right over the top. Its peak is 0.5 c + 0.95 c = 1.45 c above bottom.
    const float a = PI + PI * static_cast<float>(k) / 16;
    path[static_cast<std::size_t>(k) + 1] = {cx + 0.95f * c * std::cos(a), bottom - 0.5f * c + 0.95f * c * std::sin(a)};
  }
  path[18] = {cx + 0.95f * c, bottom};

  // The stone surround is a thick line along the door's edge. The wood filled in afterwards covers
  // its inner half, so about 0.17 c of stone stays visible, less the inner outline.
  shapes::stroke_polyline(path, 0.34f * c + 2 * lw, INK);
  shapes::stroke_polyline(path, 0.34f * c, p[SLOT_STONE]);
  shapes::stroke_closed_polyline(path, 2 * lw, INK);
  fill_polygon(path, p[SLOT_WOOD]);
  const float plank = std::max(0.04f * c, 1.0f);
  for (const float px : {cx - 0.475f * c, cx, cx + 0.475f * c})
    dormeur_line(px, bottom - 1.1f * c, px, bottom, plank, p[SLOT_WOOD_DARK]);
  for (const float by : {bottom - 0.45f * c, bottom - c})
    dormeur_line(cx - 0.95f * c, by, cx + 0.95f * c, by, 0.07f * c, INK);

  const float rx = cx + 0.45f * c, ry = bottom - 0.72f * c;
  std::array<Point, 25> ring;
  // 24 steps of 15 degrees need 25 points: the last one repeats the first, which closes the ring
  // although the stroke is an open one.
  for (int k = 0; k <= 24; ++k) {
    const float a = 15.0f * static_cast<float>(k) * PI / 180;
    ring[static_cast<std::size_t>(k)] = {rx + 0.09f * c * std::cos(a), ry + 0.09f * c * std::sin(a)};
  }
  shapes::stroke_polyline(ring, 0.035f * c, DORMEUR_BRASS);
}

void draw_force_crystal(float x0, float y0, float hw, float hh, float g) {
  shapes::fill_circle(x0, y0, g, CRYSTAL_GLOW);
  // The side corners sit a quarter of hh above the centre, making the lower part longer than the
  // upper.
  const Point top{x0, y0 - hh}, right{x0 + hw, y0 - 0.25f * hh}, bottom{x0, y0 + hh}, left{x0 - hw, y0 - 0.25f * hh};
  const std::array<Point, 4> diamond{top, right, bottom, left};
  // The outline scales with the half width but keeps at least one pixel; with hw = 5 it is 2
  // pixels, half of it hidden by the fill.
  shapes::stroke_closed_polyline(diamond, std::max(0.4f * hw, 1.0f), INK);
  fill_polygon(diamond, CRYSTAL);
  const std::array<Point, 3> facet{top, left, {x0, y0 + 0.2f * hh}};
  fill_polygon(facet, CRYSTAL_FACET);
  shapes::fill_circle(x0 - 0.3f * hw, y0 - 0.45f * hh, std::max(0.22f * hw, 0.8f), CRYSTAL_GLINT);
}

}  // namespace dm::client
