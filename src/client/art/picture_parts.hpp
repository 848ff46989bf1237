#pragma once
// Pieces the shared pictures and skill icons are drawn with: palette slots,
// mapped point lists and two-point strokes.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <vector>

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

// Anything that maps a design point to the screen (a placement or a frame).
template <typename Frame>
std::vector<shapes::Point> mapped(const Frame& frame, std::span<const shapes::Point> design) {
  std::vector<shapes::Point> out;
  out.reserve(design.size());
  for (const shapes::Point& p : design) out.push_back(frame.map(p));
  return out;
}

template <typename Frame>
std::vector<shapes::Point> mapped(const Frame& frame, std::initializer_list<shapes::Point> design) {
  return mapped(frame, std::span<const shapes::Point>(design.begin(), design.size()));
}

// The rounded outline (a, b, r) moved to (cx, cy) in design units.
template <typename Frame>
std::vector<shapes::Point> rounded_outline(const Frame& frame, float a, float b, float r, float cx, float cy) {
  std::vector<shapes::Point> points = rounded_rect_points(a, b, r);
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
template <typename Frame>
void stroke(const Frame& frame, std::initializer_list<shapes::Point> design, float width, const shapes::Colour& colour) {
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

// n + 1 points of a quadratic curve given in design units, mapped.
template <typename Frame>
std::vector<shapes::Point> curve(const Frame& frame, shapes::Point p0, shapes::Point p1, shapes::Point p2, unsigned n) {
  return mapped(frame, shapes::bezier_points(p0, p1, p2, n));
}

}  // namespace dm::client::parts
