/*
 * Draws a shield, a wand and a bow from fixed coordinates that the placement maps to the screen,
 * with line widths scaled by u and colours read from palette slots. Layers go down from back to
 * front, mostly with the ink outline last. The gem is the exception: it takes a screen position,
 * which the wand gets by mapping its tip.
 */
#include "client/art/weapons.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/picture_parts.hpp"

namespace dm::client {

using namespace parts;
using shapes::Point;

std::vector<Point> shield_outline() {
  std::vector<Point> points(28);
  shield_outline_into(std::span<Point, 28>(points.data(), 28));
  return points;
}

void shield_outline_into(std::span<Point, 28> points) {
  // Points 0 to 8 form the arched top, from -14 at the corners to -17.25 in the middle.
  for (int i = 0; i <= 8; ++i) {
    const float x = -14.0f + 3.5f * static_cast<float>(i);
    points[i] = {x, -14.0f - 3.25f * (1.0f - (x / 14.0f) * (x / 14.0f))};
  }
  std::array<Point, 11> side;
  shapes::bezier_points_into(side, {14, -14}, {15.5f, 4}, {0, 21});
  std::copy(side.begin() + 1, side.end(), points.begin() + 9);  // t = 0.1 .. 1.0
  // Points 9 to 17 are mirrored into 27 down to 19. The tip at 18 lies on the axis, and corner 8
  // already has its mirror at 0.
  for (int i = 17; i >= 9; --i) points[36 - i] = {-points[i].x, points[i].y};
}

void draw_shield(const ArtPlacement& p, float u, Palette palette) {
  std::array<Point, 28> outline;
  shield_outline_into(outline);
  const std::array<Point, 28> rim = mapped(p, outline);
  fan(p, 0, 0, rim, slot(palette, 0));
  std::array<Point, 28> face, lit;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    // The lit shape is the face with its right half pressed onto the centre line: an outline x of
    // 14 becomes 10.64 on the face and 0 here.
    const Point f{0.76f * outline[i].x, 0.8f * outline[i].y - 0.1f};
    face[i] = p.map(f);
    lit[i] = p.map(std::min(f.x, 0.0f), f.y);
  }
  fan(p, 0, 0, face, slot(palette, 1));
  fan(p, -5, 0, lit, slot(palette, 2));
  stroke(p, {{-0.8f, -13.5f}, {-0.8f, 15}}, 1.5f * u, slot(palette, 3));
  stroke(p, {{0.8f, -13.5f}, {0.8f, 15}}, 1.2f * u, slot(palette, 0));
  for (const Point& r : {Point{-10.8f, -12.6f}, Point{10.8f, -12.6f}, Point{0, 17.4f}}) {
    disc(p, r.x, r.y, 1.15f * u, slot(palette, 3));
  }
  shapes::stroke_closed_polyline(rim, 1.4f * u, INK);
}

void draw_glowing_gem(float x, float y, float r, float u, Palette palette) {
  shapes::fill_circle(x, y, 1.5f * r * u, with_alpha(slot(palette, 2), 0.35f));
  constexpr std::array<float, 6> k{1, 0.85f, 1.1f, 0.9f, 1.05f, 0.88f};
  std::array<Point, 6> gem;
  for (int i = 0; i < 6; ++i) {
    const float a = 0.2f + static_cast<float>(i) * base::PI / 3.0f;
    gem[i] = {x + k[i] * r * u * std::cos(a), y + 1.15f * k[i] * r * u * std::sin(a)};
  }
  shapes::fill_polygon_fan(x, y, gem, slot(palette, 1));
  shapes::stroke_closed_polyline(gem, u, INK);
  shapes::fill_circle(x - 0.3f * r * u, y - 0.35f * r * u, 0.3f * r * u, slot(palette, 3));
}

void draw_wand(const ArtPlacement& p, float u, Palette palette) {
  const Point a = p.map(-18, 0), b = p.map(12, 0);
  // The ink line is 2.2u wider than the body drawn over it, leaving a rim of 1.1u on each side.
  draw_capped_line(a.x, a.y, b.x, b.y, 5.2f * u, INK);
  draw_capped_line(a.x, a.y, b.x, b.y, 3 * u, slot(palette, 1));
  // The highlight's offset is along the screen axes, whatever the direction.
  const Point h0{0.92f * a.x + 0.08f * b.x - 0.5f * u, 0.92f * a.y + 0.08f * b.y - 0.5f * u};
  const Point h1{0.15f * a.x + 0.85f * b.x - 0.5f * u, 0.15f * a.y + 0.85f * b.y - 0.5f * u};
  draw_capped_line(h0.x, h0.y, h1.x, h1.y, 1.2f * u, slot(palette, 2));
  for (float gx : {-16.0f, -13.0f, -10.0f}) stroke(p, {{gx, -2}, {gx + 1, 2}}, u, GRIP_LEATHER);
  const Point tip = p.map(15, 0);
  // The gem's slots 1 to 3 are the wand's 5 to 7. The check must come before subspan, which needs
  // at least four slots to skip.
  base::require(palette.size() >= 8, "a picture's palette holds every slot it reads");  // the gem reads slot 7
  draw_glowing_gem(tip.x, tip.y, 4, u, palette.subspan(4));
}

void draw_bow(const ArtPlacement& p, float u, Palette palette, float d) {
  // At rest the tips and the string's middle share x = -4, so the string is straight. At d = 1 the
  // tips move to -9 and the middle to -16.
  const float k = 4 + 5 * d, n = -(4 + 12 * d);
  stroke(p, {{-k, -19}, {n, 0}, {-k, 19}}, u, rgb(239, 230, 207));
  const auto limb = curve<16>(p, {-k, -19}, {10, 0}, {-k, 19});
  shapes::stroke_polyline(limb, 4.4f * u, INK);
  shapes::stroke_polyline(limb, 2.8f * u, slot(palette, 1));
  shapes::stroke_polyline(curve<8>(p, {0.6f - k, -16}, {8.5f, -2}, {7.5f, 4}), 1.1f * u, slot(palette, 2));
  const auto grip = mapped(p, {{1, -3.5f}, {5.5f, -3.5f}, {5.5f, 3.5f}, {1, 3.5f}});
  fan(p, 3.25f, 0, grip, GRIP_LEATHER);
  shapes::stroke_closed_polyline(grip, 0.9f * u, INK);
  disc(p, -k, -19, 1.5f * u, INK);
  disc(p, -k, 19, 1.5f * u, INK);
}

}  // namespace dm::client
