#pragma once
// Pieces several item pictures are built from: a bladed weapon with its
// wrapped grip, the placed points of a pair of shoes and of an arc, and a
// folded map. The weapon pieces move every design point by (0, shift)
// before placing it; their widths and radii are multiples of `w` pixels.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "base/angles.hpp"
#include "base/invariant.hpp"
#include "client/art/items/blades.hpp"
#include "client/art/picture_parts.hpp"
#include "client/art/pictures.hpp"

namespace dm::client {

// Blade, lit half, ridge, outline, fuller, grip, guard and balls; the
// ramp's four entries from shadow to highlight.
void draw_blade_weapon(const ArtPlacement& placement, float shift, float w, Palette ramp, const BladeSpec& style);

// A leather grip of `half_length` about design y `centre_y`, wrapped every
// 2.4 units.
void draw_weapon_grip(const ArtPlacement& placement, float shift, float w, float centre_y, float half_length);

// The same weapon pieces for any frame that maps upright design points
// (`map(x, y)`): the item pictures, the weapons in a figure's hand and at
// rest all draw them. Widths and radii are multiples of `w` pixels.
template <typename Frame>
void draw_weapon_grip(const Frame& f, float w, float centre_y, float half_length) {
  const auto body = parts::rounded_outline(f, 1.8f, half_length, 1.4f, 0, centre_y);
  parts::fan(f, 0, centre_y, body, parts::GRIP_LEATHER);
  for (float v = 2 - half_length; v < half_length - 1; v += 2.4f) {
    const std::array<shapes::Point, 2> wrap{f.map(-1.6f, centre_y + v), f.map(1.6f, centre_y + v + 1)};
    shapes::stroke_polyline(wrap, 0.9f * w, rgb(110, 74, 44));
  }
  shapes::stroke_closed_polyline(body, 1.1f * w, INK);
}

// A ball of radius r units: ink rim, metal and a glint that turns with it.
template <typename Frame>
void draw_pommel_ball(const Frame& f, float w, Palette ramp, const PommelBall& b) {
  parts::disc(f, b.x, b.y, (b.r + 0.9f) * w, INK);
  parts::disc(f, b.x, b.y, b.r * w, parts::slot(ramp, 1));
  parts::disc(f, b.x - 0.35f * b.r, b.y - 0.35f * b.r, 0.42f * b.r * w, parts::slot(ramp, 3));
}

template <typename Frame>
void draw_blade_weapon(const Frame& f, float w, Palette ramp, const BladeSpec& style) {
  using shapes::Point;
  constexpr std::size_t MAX_OUTLINE = 16;
  base::require(style.outline.size() <= MAX_OUTLINE, "a blade's outline fits its drawing buffer");
  const std::size_t n = style.outline.size();
  std::array<Point, MAX_OUTLINE> outline_buffer, lit_buffer;
  for (std::size_t i = 0; i < n; ++i) {
    const Point q = style.outline[i];
    outline_buffer[i] = f.map(q);
    lit_buffer[i] = f.map(std::min(q.x, 0.0f), q.y);
  }
  const std::span<const Point> outline(outline_buffer.data(), n), lit(lit_buffer.data(), n);
  parts::fan(f, 0, -10, outline, parts::slot(ramp, 1));
  parts::fan(f, -1.5f, -10, lit, parts::slot(ramp, 2));
  const std::array<Point, 2> ridge{f.map(style.fuller_from), f.map(style.fuller_to)};
  shapes::stroke_polyline(ridge, 1.1f * w, parts::slot(ramp, 0));
  shapes::stroke_closed_polyline(outline, 1.3f * w, INK);
  if (style.edge != 0) {
    const std::array<Point, 2> edge{f.map(style.edge_from), f.map(style.edge_to)};
    shapes::stroke_polyline(edge, 0.9f * w, parts::slot(ramp, 3));
  }
  draw_weapon_grip(f, w, style.grip_y, style.grip_half);

  const float hw = style.guard_half_width, hh = style.guard_half_height, gy = style.guard_y;
  const auto guard = parts::rounded_outline(f, hw, hh, 0.8f * hh, 0, gy);
  parts::fan(f, 0, gy, guard, parts::slot(ramp, 1));
  const float c = gy - 0.35f * hh;
  const std::array<Point, 2> shine{f.map(-(hw - 1.2f), c), f.map(hw - 1.2f, c)};
  shapes::stroke_polyline(shine, 0.9f * w, parts::slot(ramp, 2));
  shapes::stroke_closed_polyline(guard, 1.2f * w, INK);
  for (const PommelBall& b : style.balls) draw_pommel_ball(f, w, ramp, b);
}

// The flanged mace upright, gripped at design y 12.8.
template <typename Frame>
void draw_mace_weapon(const Frame& f, float w, Palette ramp) {
  using shapes::Point;
  const auto haft = parts::rounded_outline(f, 2, 11, 1.8f, 0, 5);
  parts::fan(f, 0, 5, haft, parts::slot(ramp, 0));
  const std::array<Point, 2> lit{f.map(-0.8f, -4), f.map(-0.8f, 9)};
  shapes::stroke_polyline(lit, w, parts::slot(ramp, 1));
  shapes::stroke_closed_polyline(haft, 1.2f * w, INK);
  draw_weapon_grip(f, w, 12.8f, 4.4f);
  draw_pommel_ball(f, w, ramp, {0, 18.6f, 2.3f});

  const auto head = parts::mapped(f, {Point{0, -24.18f},
                                      {2.79f, -17.64f},
                                      {9.04f, -18.09f},
                                      {5.58f, -12},
                                      {9.04f, -5.91f},
                                      {2.79f, -6.36f},
                                      {0, 0.18f},
                                      {-2.79f, -6.36f},
                                      {-9.04f, -5.91f},
                                      {-5.58f, -12},
                                      {-9.04f, -18.09f},
                                      {-2.79f, -17.64f}});
  parts::fan(f, 0, -12, head, parts::slot(ramp, 1));
  parts::fan(f, 0, -12, std::span(head).last(6), parts::slot(ramp, 2));
  shapes::stroke_closed_polyline(head, 1.3f * w, INK);
  std::array<Point, 16> core;
  for (std::size_t i = 0; i < core.size(); ++i) {
    const float a = base::TWO_PI * static_cast<float>(i) / 16;
    core[i] = f.map(4.6f * std::cos(a), -12 + 5.6f * std::sin(a));
  }
  parts::fan(f, 0, -12, core, parts::slot(ramp, 0));
  shapes::stroke_closed_polyline(core, w, INK);
  parts::disc(f, -1.6f, -14, 1.5f * w, parts::slot(ramp, 3));
  draw_pommel_ball(f, w, ramp, {0, -25, 2.4f});
}

// One point per input: origin + unit × R × (0.85 × p + offset).
std::vector<shapes::Point> place_shoe_points(std::span<const shapes::Point> points, const ArtPlacement& placement,
                                             shapes::Point offset);

// The n + 1 points centre + (rx cos a, ry sin a) for a from a0 to a1,
// placed; none for n = 0.
std::vector<shapes::Point> arc_points_in_placement(float a0, float a1, unsigned n, const ArtPlacement& placement,
                                                   shapes::Point centre, float rx, float ry);

// A map folded into n upright panels across 34 units, a coast patch when
// `coast` is set and a dotted route; n = 0 draws nothing.
void draw_folded_map(float x, float y, float scale, unsigned n, bool coast);

}  // namespace dm::client
