#pragma once
// Outlines, polylines, dashed frames and curve points.
#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "shapes/list.hpp"

namespace dm::shapes {

// An open polyline of the given width, no joins or caps: each point's two
// vertices are shared by the segments beside it.
void stroke_polyline(std::span<const Point> points, float width, const Colour& colour);
// Every edge of a closed polygon as a line, with a disc at each corner.
void stroke_closed_polyline(std::span<const Point> polygon, float width, const Colour& colour);

// A ring from `radius` outward to radius + width, in 30 segments.
void draw_circle_outline(float cx, float cy, float radius, float width, const Colour& colour);
void draw_ellipse_outline(float cx, float cy, float rx, float ry, float width, const Colour& colour);
// A band inside the rectangle, half the width wide.
void draw_rect_outline(float x, float y, float w, float h, float width, const Colour& colour);

// 21 points clockwise from the top-right corner; the last repeats the first.
std::vector<Point> rounded_rect_outline_points(const Rect& rect, float radius);
// The same points without allocating.
std::array<Point, 21> rounded_outline(const Rect& rect, float radius);
void draw_rounded_rect_outline(const Rect& rect, float radius, float width, const Colour& colour);
// Dashes of 4 and gaps of 3 along the rounded outline.
void draw_dashed_rounded_rect(const Rect& rect, float radius, float width, const Colour& colour);

// n + 1 points of the quadratic curve p0, p1, p2.
std::vector<Point> bezier_points(Point p0, Point p1, Point p2, unsigned n);
// The same curve into `out`, n being one less than its size. Inline, so a
// caller with a fixed size has its weights folded.
inline void bezier_points_into(std::span<Point> out, Point p0, Point p1, Point p2) {
  if (out.empty()) return;
  const std::size_t n = out.size() - 1;
  for (std::size_t i = 0; i <= n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    const float a = (1.0f - t) * (1.0f - t);
    const float b = t * (1.0f - t);
    const float c = t * t;
    out[i] = {a * p0.x + b * (2.0f * p1.x) + c * p2.x, a * p0.y + b * (2.0f * p1.y) + c * p2.y};
  }
}

// The corner radius both rounded-rectangle forms use.
float rounded_rect_radius(const Rect& rect, float radius);

}  // namespace dm::shapes
