/*
 * Supplies two pieces for a badger's body: a painted leg and a list of points for a toothed edge.
 * Both place their joints or control points through the badger's frame, then add small offsets in
 * screen space, which is why those offsets multiply by facing and scale themselves. Neither reads
 * the walk fields, so the caller must work any gait into the coordinates it passes.
 */
#include "client/art/monsters/trials/badger_pieces.hpp"

#include <array>

#include "client/art/draw.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

constexpr Colour FAR_FUR{0.10980392f, 0.101960786f, 0.09411765f, 1.0f};
constexpr Colour NEAR_FUR{0.18431373f, 0.16470589f, 0.14901961f, 1.0f};
constexpr Colour CLAW{0.8784314f, 0.827451f, 0.6901961f, 1.0f};

}  // namespace

void draw_clawed_leg(const BadgerFrame& badger, const LegJoints& leg, std::uint8_t far_side) {
  const FacingFrame& f = badger.frame;
  const float s = f.scale, d = f.facing, b = wallow_line_unit(s);
  const Colour& fur = far_side != 0 ? FAR_FUR : NEAR_FUR;
  const Point h = frame_point(f, leg.hip_x, leg.hip_y);
  const Point k = frame_point(f, leg.knee_x, leg.knee_y);
  const Point w = frame_point(f, leg.paw_x, leg.paw_y);
  // Both outlines come before both fills, so no dark line crosses the knee. Adding 2 b to the
  // width leaves b on each side.
  draw_capped_line(h.x, h.y, k.x, k.y, 0.2f * s + 2.0f * b, creature_outline_colour);
  draw_capped_line(k.x, k.y, w.x, w.y, 0.15f * s + 2.0f * b, creature_outline_colour);
  draw_capped_line(h.x, h.y, k.x, k.y, 0.2f * s, fur);
  draw_capped_line(k.x, k.y, w.x, w.y, 0.15f * s, fur);
  const Point c{w.x + 0.04f * d * s, w.y - 0.02f * s};
  shapes::fill_ellipse(c.x, c.y, 0.11f * s + b, 0.05f * s + b, creature_outline_colour);
  shapes::fill_ellipse(c.x, c.y, 0.11f * s, 0.05f * s, fur);
  std::array<Point, 6> claw;
  for (int i = 0; i < 4; ++i) {
    const float kf = static_cast<float>(i);
    // Claws step forward and down across the pad: the first starts at (0.05, -0.01) from its
    // centre and the last at (0.11, 0.026), level with the pad's front edge.
    const Point start{c.x + (0.05f + 0.02f * kf) * d * s, c.y + (-0.01f + 0.012f * kf) * s};
    shapes::bezier_points_into(claw, start, {start.x + 0.06f * d * s, start.y - 0.005f * s},
                               {start.x + 0.09f * d * s, start.y + 0.035f * s});
    shapes::stroke_polyline(claw, 0.022f * s + b, creature_outline_colour);
    shapes::stroke_polyline(claw, 0.022f * s, CLAW);
  }
}

std::vector<Point> jagged_curve_points(const BadgerFrame& badger, float p0x, float p0y, float p1x, float p1y,
                                       float p2x, float p2y, float side) {
  const FacingFrame& f = badger.frame;
  const Point p0 = frame_point(f, p0x, p0y), p1 = frame_point(f, p1x, p1y), p2 = frame_point(f, p2x, p2y);
  std::vector<Point> out(15);
  for (std::size_t i = 0; i < 14; ++i) {
    const float t = static_cast<float>(i) / 14.0f;
    const float a = (1.0f - t) * (1.0f - t), m = 2.0f * t * (1.0f - t), e = t * t;
    out[i] = {a * p0.x + m * p1.x + e * p2.x, a * p0.y + m * p1.y + e * p2.y};
  }
  // Set directly, so the edge ends exactly on p2 without rounding.
  out[14] = p2;
  // Ends have even indices and stay on the curve, so edges sharing an end point still meet. With
  // scale 100, facing 1 and side -1, each of the seven teeth moves 1.2 back and 2.5 up.
  for (std::size_t i = 1; i < 15; i += 2) {
    out[i].x += -0.012f * f.facing * f.scale;
    out[i].y += 0.025f * side * f.scale;
  }
  return out;
}

}  // namespace dm::client
