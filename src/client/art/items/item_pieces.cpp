#include "client/art/items/item_pieces.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/picture_parts.hpp"

namespace dm::client {
namespace {

using namespace parts;
using shapes::Colour;
using shapes::Point;

// A placement whose design points are first moved down by `shift`.
struct Shifted {
  const ArtPlacement& p;
  float shift;
  Point map(float x, float y) const { return p.map(x, y + shift); }
  Point map(Point q) const { return map(q.x, q.y); }
};

// Outlines are short; these bound the point lists a piece places.
constexpr std::size_t MAX_OUTLINE = 16;

}  // namespace

void draw_weapon_grip(const ArtPlacement& placement, float shift, float w, float centre_y, float half_length) {
  const Shifted f{placement, shift};
  const auto body = rounded_outline(f, 1.8f, half_length, 1.4f, 0, centre_y);
  fan(f, 0, centre_y, body, GRIP_LEATHER);
  for (float v = 2 - half_length; v < half_length - 1; v += 2.4f) {
    const std::array<Point, 2> wrap{f.map(-1.6f, centre_y + v), f.map(1.6f, centre_y + v + 1)};
    shapes::stroke_polyline(wrap, 0.9f * w, rgb(110, 74, 44));
  }
  shapes::stroke_closed_polyline(body, 1.1f * w, INK);
}

void draw_blade_weapon(const ArtPlacement& placement, float shift, float w, Palette ramp, const BladeSpec& style) {
  const Shifted f{placement, shift};
  base::require(style.outline.size() <= MAX_OUTLINE, "a blade's outline fits its drawing buffer");
  const std::size_t n = style.outline.size();
  std::array<Point, MAX_OUTLINE> outline_buffer, lit_buffer;
  for (std::size_t i = 0; i < n; ++i) {
    const Point q = style.outline[i];
    outline_buffer[i] = f.map(q);
    lit_buffer[i] = f.map(std::min(q.x, 0.0f), q.y);
  }
  const std::span<const Point> outline(outline_buffer.data(), n), lit(lit_buffer.data(), n);
  fan(f, 0, -10, outline, slot(ramp, 1));
  fan(f, -1.5f, -10, lit, slot(ramp, 2));
  const std::array<Point, 2> ridge{f.map(style.fuller_from), f.map(style.fuller_to)};
  shapes::stroke_polyline(ridge, 1.1f * w, slot(ramp, 0));
  shapes::stroke_closed_polyline(outline, 1.3f * w, INK);
  if (style.edge != 0) {
    const std::array<Point, 2> edge{f.map(style.edge_from), f.map(style.edge_to)};
    shapes::stroke_polyline(edge, 0.9f * w, slot(ramp, 3));
  }
  draw_weapon_grip(placement, shift, w, style.grip_y, style.grip_half);

  const float hw = style.guard_half_width, hh = style.guard_half_height, gy = style.guard_y;
  const auto guard = rounded_outline(f, hw, hh, 0.8f * hh, 0, gy);
  fan(f, 0, gy, guard, slot(ramp, 1));
  const float c = gy - 0.35f * hh;
  const std::array<Point, 2> shine{f.map(-(hw - 1.2f), c), f.map(hw - 1.2f, c)};
  shapes::stroke_polyline(shine, 0.9f * w, slot(ramp, 2));
  shapes::stroke_closed_polyline(guard, 1.2f * w, INK);

  for (const PommelBall& b : style.balls) {
    disc(f, b.x, b.y, (b.r + 0.9f) * w, INK);
    disc(f, b.x, b.y, b.r * w, slot(ramp, 1));
    disc(f, b.x - 0.35f * b.r, b.y - 0.35f * b.r, 0.42f * b.r * w, slot(ramp, 3));
  }
}

std::vector<Point> place_shoe_points(std::span<const Point> points, const ArtPlacement& placement, Point offset) {
  std::vector<Point> out;
  out.reserve(points.size());
  for (const Point p : points) out.push_back(placement.map(0.85f * p.x + offset.x, 0.85f * p.y + offset.y));
  return out;
}

std::vector<Point> arc_points_in_placement(float a0, float a1, unsigned n, const ArtPlacement& placement, Point centre,
                                           float rx, float ry) {
  std::vector<Point> out;
  if (n == 0) return out;  // no steps to divide the arc into
  out.reserve(std::size_t{n} + 1);
  for (unsigned i = 0; i <= n; ++i) {
    const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n);
    out.push_back(placement.map(centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)));
  }
  return out;
}

void draw_folded_map(float x, float y, float scale, unsigned n, bool coast) {
  if (n == 0) return;  // no panel to fold
  const ArtPlacement f{x, y, 1, 0, scale};
  const float panels = static_cast<float>(n);
  for (unsigned i = 0; i < n; ++i) {
    const float l = -17 + 34 * static_cast<float>(i) / panels, r = l + 34 / panels;
    const bool even = i % 2 == 0;
    const auto panel =
        even ? mapped(f, {{l, -14}, {r, -17}, {r, 13}, {l, 16}}) : mapped(f, {{l, -17}, {r, -14}, {r, 16}, {l, 13}});
    shapes::stroke_closed_polyline(panel, 2.4f * scale, INK);
    fill_polygon(panel, even ? rgb(244, 230, 196) : rgb(230, 210, 164));
  }
  const Colour route = rgb(58, 42, 28);
  if (coast) {
    fill_polygon(mapped(f, {{-16, -13}, {-6, -15}, {-8, -6}, {-15, -2}}), rgb(188, 207, 201));
    const Point a = f.map(-6, -15), b = f.map(-8, -6), c = f.map(-15, -2);
    draw_capped_line(a.x, a.y, b.x, b.y, 1.3f * scale, route);
    draw_capped_line(b.x, b.y, c.x, c.y, 1.3f * scale, route);
  }
  for (int k = 0; k < 6; ++k) {
    const float fk = static_cast<float>(k);
    disc(f, -11 + 4.4f * fk, 8 - 2 * fk, 1.1f * scale, route);
  }
}

}  // namespace dm::client
