#pragma once
// Pieces the shared pictures and skill icons are drawn with: palette slots,
// mapped point lists and two-point strokes.
#include <array>
#include <cstddef>
#include <span>

#include "base/invariant.hpp"
#include "client/art/draw.hpp"
#include "client/art/pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client::parts {

inline const shapes::Colour& slot(Palette palette, std::size_t n) {
  base::require(n < palette.size(), "a picture's palette holds every slot it reads");
  return palette[n];
}

inline shapes::Colour with_alpha(shapes::Colour c, float a) {
  c.a = a;
  return c;
}

inline const shapes::Colour WHITE{1, 1, 1, 1};
inline const shapes::Colour HANDLE_WOOD = rgb(138, 90, 48);
inline const shapes::Colour GRIP_LEATHER = rgb(74, 47, 28);

// The point lists a picture builds are fixed arrays of the exact length its
// design gives, so drawing one allocates nothing.

// Anything that maps a design point to the screen (a placement or a frame).
template <typename Frame, std::size_t N>
std::array<shapes::Point, N> mapped(const Frame& frame, const std::array<shapes::Point, N>& design) {
  std::array<shapes::Point, N> out;
  for (std::size_t i = 0; i < N; ++i) out[i] = frame.map(design[i]);
  return out;
}

// A braced list of design points, its length counted by the compiler.
template <typename Frame, std::size_t N>
std::array<shapes::Point, N> mapped(const Frame& frame, const shapes::Point (&design)[N]) {
  std::array<shapes::Point, N> out;
  for (std::size_t i = 0; i < N; ++i) out[i] = frame.map(design[i]);
  return out;
}

// The rounded outline (a, b, r) moved to (cx, cy) in design units.
template <typename Frame>
std::array<shapes::Point, 20> rounded_outline(const Frame& frame, float a, float b, float r, float cx, float cy) {
  std::array<shapes::Point, 20> points;
  rounded_rect_points_into(points, a, b, r);
  for (shapes::Point& p : points) p = frame.map(p.x + cx, p.y + cy);
  return points;
}

// A fan from a design point over screen points.
template <typename Frame>
void fan(const Frame& frame, float cx, float cy, std::span<const shapes::Point> points, const shapes::Colour& colour) {
  const shapes::Point c = frame.map(cx, cy);
  shapes::fill_polygon_fan(c.x, c.y, points, colour);
}

// A stroke of design points.
template <typename Frame, std::size_t N>
void stroke(const Frame& frame, const shapes::Point (&design)[N], float width, const shapes::Colour& colour) {
  shapes::stroke_polyline(mapped(frame, design), width, colour);
}

template <typename Frame>
void disc(const Frame& frame, float cx, float cy, float radius, const shapes::Colour& colour) {
  const shapes::Point c = frame.map(cx, cy);
  shapes::fill_circle(c.x, c.y, radius, colour);
}

template <typename Frame>
void line(const Frame& frame, shapes::Point a, shapes::Point b, float width, const shapes::Colour& colour) {
  const shapes::Point p = frame.map(a), q = frame.map(b);
  shapes::draw_line(p.x, p.y, q.x, q.y, width, colour);
}

// N + 1 points of a quadratic curve given in design units, mapped.
template <unsigned N, typename Frame>
std::array<shapes::Point, N + 1> curve(const Frame& frame, shapes::Point p0, shapes::Point p1, shapes::Point p2) {
  std::array<shapes::Point, N + 1> points;
  shapes::bezier_points_into(points, p0, p1, p2);
  return mapped(frame, points);
}

}  // namespace dm::client::parts
