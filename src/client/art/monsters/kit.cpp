/*
 * Places design points on screen and builds the strokes, curve outlines and limbs that creature
 * drawings are made of. The curve functions go through the facing frame's frame_point, so
 * mirroring is settled there and their tables need one direction only. curve_shape_points_into
 * does the sampling for curve shapes: curve_shape_points wraps it with a fresh vector, and
 * fill_curve_shape runs it into a reused buffer. Outlines are painted before fills, because later
 * paint covers earlier paint.
 */
#include "client/art/monsters/kit.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "base/invariant.hpp"
#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "shapes/per_thread.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {

using shapes::Colour;
using shapes::Point;

namespace {

struct CurveShapeBuffer {
  std::vector<Point> points;
};

}  // namespace

Point frame_point(const StoneFrame& frame, float px, float py) {
  return {frame.x + px * frame.scale, frame.y + py * frame.scale};
}

Point frame_point(const FacingFrame& frame, float px, float py) {
  return {frame.x + px * frame.facing * frame.scale, frame.y + py * frame.scale};
}

void stroke_frame_capped(const StoneFrame& frame, Point a, Point b, float width, const Colour& colour) {
  const Point p = frame_point(frame, a.x, a.y), q = frame_point(frame, b.x, b.y);
  draw_capped_line(p.x, p.y, q.x, q.y, width, colour);
}

float wallow_line_unit(float scale) { return std::max(0.02f * scale, 1.0f); }
float stone_line_unit(float scale) { return std::max(0.022f * scale, 1.0f); }

void stroke_frame_curve(const FacingFrame& frame, float p0x, float p0y, float p1x, float p1y, float p2x,
                        float p2y, float width, const Colour& colour) {
  std::array<Point, 9> points;
  shapes::bezier_points_into(points, frame_point(frame, p0x, p0y), frame_point(frame, p1x, p1y),
                             frame_point(frame, p2x, p2y));
  // The width is scaled here, unlike in stroke_frame_capped, which passes its width on unscaled.
  shapes::stroke_polyline(points, width * frame.scale, colour);
}

std::vector<Point> curve_shape_points(const FacingFrame& frame, std::span<const float> table, std::size_t count) {
  std::vector<Point> out;
  curve_shape_points_into(frame, table, count, out);
  return out;
}

void curve_shape_points_into(const FacingFrame& frame, std::span<const float> table, std::size_t count,
                             std::vector<Point>& out) {
  // Dividing the table size, rather than multiplying the count, cannot overflow. Values beyond the
  // counted segments are ignored.
  base::require(table.size() / 6 >= count, "a curve shape's table holds six values for each of its segments");
  out.clear();
  out.reserve(1 + 8 * count);
  std::array<Point, 9> samples;
  for (std::size_t k = 0; k < count; ++k) {
    const float* s = table.data() + 6 * k;
    shapes::bezier_points_into(samples, frame_point(frame, s[0], s[1]), frame_point(frame, s[2], s[3]),
                               frame_point(frame, s[4], s[5]));
    // Consecutive segments share their end point; take it once.
    out.insert(out.end(), samples.begin() + (k == 0 ? 0 : 1), samples.end());
  }
  // The size test also keeps back() and front() off an empty vector when count is 0. Dropping the
  // repeated end point spares the closed outline a near-zero closing edge.
  if (out.size() >= 3) {
    const float dx = out.back().x - out.front().x;
    const float dy = out.back().y - out.front().y;
    if (std::sqrt(dx * dx + dy * dy) < 0.5f) out.pop_back();
  }
}

void fill_curve_shape(const FacingFrame& frame, std::span<const float> table, std::size_t count,
                      const Colour& fill) {
  std::vector<Point>& outline = shapes::PerThread<CurveShapeBuffer>::get().points;
  curve_shape_points_into(frame, table, count, outline);
  // The fill comes second so that it hides whatever part of the stroke lies inside the shape.
  shapes::stroke_closed_polyline(outline, 2.0f * wallow_line_unit(frame.scale), creature_outline_colour);
  fill_polygon_about(outline, corner_mean(outline), fill);
}

std::vector<Point> join_outline_sides(std::span<const Point> first, std::span<const Point> second) {
  std::vector<Point> out;
  out.reserve(first.size() + second.size());
  out.insert(out.end(), first.begin(), first.end());
  out.insert(out.end(), second.rbegin(), second.rend());
  return out;
}

void draw_limb_stroke(Point a, Point b, float width, float unit, const Colour& skin, const Colour& light) {
  draw_capped_line(a.x, a.y, b.x, b.y, width + 2.6f * unit, creature_outline_colour);
  draw_capped_line(a.x, a.y, b.x, b.y, width, skin);
  // The shift is in screen space, so the light stays at the upper left whichever way the limb
  // points. For a = (0, 0), b = (0, 10) and width 5 the highlight runs from (-0.4, 0.8) to (-0.4,
  // 7.2), 2.1 wide.
  const Point shift{-0.08f * width, -0.2f * width};
  const Point h0{0.82f * a.x + 0.18f * b.x + shift.x, 0.82f * a.y + 0.18f * b.y + shift.y};
  const Point h1{0.18f * a.x + 0.82f * b.x + shift.x, 0.18f * a.y + 0.82f * b.y + shift.y};
  draw_capped_line(h0.x, h0.y, h1.x, h1.y, 0.42f * width, light);
}

// Positive floats already sort correctly as integers, but negative ones sort backwards, so their
// lower 31 bits are flipped. -0 becomes -1, just below the 0 of +0.
std::int32_t float_order_key(float value) {
  const auto bits = std::bit_cast<std::int32_t>(value);
  return bits < 0 ? bits ^ 0x7FFFFFFF : bits;
}

}  // namespace dm::client
