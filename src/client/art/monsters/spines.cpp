/*
 * Turns a spine, given as a list of points, into filled shapes by stepping sideways from each
 * point along a normal. Directions go through unit_or_zero, so repeated points give a zero
 * direction instead of a division by zero. The sharp-turn walk carries its position in the
 * caller's struct, and each call resumes after the last index found. The band code and the span
 * code share one convention for normals: forward is (n.y, -n.x).
 */
#include "client/art/monsters/spines.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/monsters/kit.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {

using shapes::Colour;
using shapes::Point;

Point unit_or_zero(Point v) {
  // A zero vector makes the inverse infinite, an overflowing length makes it 0, and NaN fails the
  // comparison; the negated test below catches all three.
  const float inverse = 1.0f / std::sqrt(v.x * v.x + v.y * v.y);
  if (!(inverse > 0.0f) || !std::isfinite(inverse)) return {0.0f, 0.0f};
  return {v.x * inverse, v.y * inverse};
}

std::size_t fill_spine_band_into(std::span<const Point> points, std::span<const float> widths, const Colour& colour,
                                 std::span<Point, 9> left, std::span<Point, 9> right) {
  const std::size_t count = points.size();
  const std::size_t n = std::min({count, std::size_t{9}, widths.size()});
  for (std::size_t i = 0; i < n; ++i) {
    // The direction runs from the previous point to the next, clamped at both ends. On the points
    // (0,0), (2,0), (4,0) with width 2, the middle normal is (0,1), so left gets (2,1) and right
    // (2,-1). A lone point has no direction, and both sides land on it.
    const Point& ahead = points[std::min(i + 1, count - 1)];
    const Point& behind = points[i == 0 ? 0 : i - 1];
    const Point m = unit_or_zero({-(ahead.y - behind.y), ahead.x - behind.x});
    const Point o{m.x * widths[i] / 2.0f, m.y * widths[i] / 2.0f};
    left[i] = {points[i].x + o.x, points[i].y + o.y};
    right[i] = {points[i].x - o.x, points[i].y - o.y};
  }
  if (count >= 2) shapes::fill_band(left.first(n), right.first(n), colour);
  return n;
}

SpineBand fill_spine_band(std::span<const Point> points, std::span<const float> widths, const Colour& colour) {
  std::array<Point, 9> left, right;
  const std::size_t n = fill_spine_band_into(points, widths, colour, left, right);
  // Entries from n onward were not written, so the copies stop there.
  return {{left.begin(), left.begin() + n}, {right.begin(), right.begin() + n}};
}

std::array<Point, 24> rotated_ellipse_points(float cx, float cy, float rx, float ry, float angle) {
  const float ca = std::cos(angle), sa = std::sin(angle);
  std::array<Point, 24> points;
  for (std::size_t k = 0; k < points.size(); ++k) {
    // The last point is at 345 degrees and the first is not repeated, so whoever strokes the
    // outline must close it.
    const float t = static_cast<float>(k) * 15.0f * base::DEGREE;
    const float ct = std::cos(t), st = std::sin(t);
    points[k] = {cx + rx * ct * ca - ry * st * sa, cy + rx * ct * sa + ry * st * ca};
  }
  return points;
}

void draw_rotated_ellipse(float cx, float cy, float rx, float ry, float angle, const Colour& fill, float unit) {
  const std::array<Point, 24> points = rotated_ellipse_points(cx, cy, rx, ry, angle);
  shapes::fill_polygon_fan(cx, cy, points, fill);
  shapes::stroke_closed_polyline(points, std::max(1.6f * unit, 1.0f), creature_outline_colour);
}

SharpTurnWalk sharp_turns_of(std::span<const Point> spine) {
  // The end is exclusive, so the last point, which has no outgoing segment, is not tested. Empty
  // and one-point spines give an end of 0 and no steps.
  const std::size_t last = spine.empty() ? 0 : spine.size() - 1;
  return {spine, spine, last, 1, last};
}

std::optional<std::size_t> next_sharp_turn(SharpTurnWalk& walk) {
  // Indices past either spine end the walk rather than read beyond it.
  const std::size_t end = std::min({walk.end, walk.incoming.size(), walk.outgoing.size()});
  const std::size_t last = std::min(walk.last, walk.outgoing.empty() ? 0 : walk.outgoing.size() - 1);
  for (std::size_t i = walk.next; i < end; ++i) {
    const Point& p = walk.incoming[i];
    const Point& p_before = walk.incoming[i == 0 ? 0 : i - 1];
    const Point& q = walk.outgoing[i];
    const Point& q_after = walk.outgoing[std::min(last, i + 1)];
    const Point a = unit_or_zero({p.x - p_before.x, p.y - p_before.y});
    const Point b = unit_or_zero({q_after.x - q.x, q_after.y - q.y});
    // Straight on gives 1, a right angle 0 and a full reversal -1. A zero-length segment gives 0
    // and so does not count as a turn.
    if (a.x * b.x + a.y * b.y < -0.2f) {
      walk.next = i + 1;
      return i;
    }
  }
  // Parks the walk at its end, so further calls keep returning nothing.
  walk.next = walk.end;
  return std::nullopt;
}

void fill_band_span(const SpineWithWidths& spine, std::size_t first, std::size_t last, float extra,
                    float extension, const Colour& colour) {
  if (!(first < last) || last >= spine.points.size() || last >= spine.normals.size() ||
      last >= spine.widths.size())
    return;
  std::vector<Point> left, right;
  left.reserve(last - first + 1);
  right.reserve(last - first + 1);
  for (std::size_t i = first; i <= last; ++i) {
    const float e = i == first ? -extension : (i == last ? extension : 0.0f);
    const Point& n = spine.normals[i];
    // Moves the end points along the tangent (n.y, -n.x): with normal (0,1) forward is (1,0), so
    // the first point moves back and the last one forward. Normals of the opposite sign would pull
    // the ends inward instead.
    const Point c{spine.points[i].x + e * n.y, spine.points[i].y + e * -n.x};
    const float h = (spine.widths[i] + extra) / 2.0f;
    left.push_back({c.x + h * n.x, c.y + h * n.y});
    right.push_back({c.x - h * n.x, c.y - h * n.y});
  }
  shapes::fill_band(left, right, colour);
}

}  // namespace dm::client
