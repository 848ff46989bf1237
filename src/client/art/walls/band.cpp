#include "client/art/walls/band.hpp"

#include <utility>
#include <vector>

#include "client/art/geometry.hpp"
#include "shapes/prims.hpp"

namespace dm::client {
namespace {

using shapes::Point;

// The point of a → b at x = bound; only called for an edge that crosses a
// finite bound, so b.x − a.x is never zero.
Point at_x(Point a, Point b, float bound) {
  const float t = (bound - a.x) / (b.x - a.x);
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

// One pass of the polygon clip against x ≥ bound (keep_right) or x ≤ bound.
void clip_pass(const std::vector<Point>& in, std::vector<Point>& out, float bound, bool keep_right) {
  out.clear();
  const auto inside = [&](Point p) { return keep_right ? p.x >= bound : p.x <= bound; };
  for (std::size_t i = 0; i < in.size(); ++i) {
    const Point prev = in[(i + in.size() - 1) % in.size()];
    const Point cur = in[i];
    const bool prev_in = inside(prev), cur_in = inside(cur);
    if (prev_in != cur_in) out.push_back(at_x(prev, cur, bound));
    if (cur_in) out.push_back(cur);
  }
}

}  // namespace

std::optional<std::pair<Point, Point>> clip_segment_to_band(Point a, Point b, float x_min, float x_max) {
  if (b.x < a.x) std::swap(a, b);
  if (b.x < x_min || a.x > x_max) return std::nullopt;
  // Cut only where an end lies strictly outside: then the bound is finite and
  // the edge is not vertical.
  const Point lo = a.x < x_min ? at_x(a, b, x_min) : a;
  const Point hi = b.x > x_max ? at_x(a, b, x_max) : b;
  return std::pair{lo, hi};
}

void stroke_outline_in_band(std::span<const Point> points, float x_min, float x_max, float width,
                            const shapes::Colour& colour) {
  const std::size_t n = points.size();
  for (std::size_t i = 1; i <= n; ++i) {
    const Point p = points[i - 1];
    if (const auto edge = clip_segment_to_band(p, points[i % n], x_min, x_max))
      shapes::draw_line(edge->first.x, edge->first.y, edge->second.x, edge->second.y, width, colour);
    if (p.x >= x_min && p.x <= x_max) shapes::fill_circle(p.x, p.y, width / 2, colour);
  }
}

void fill_polygon_in_band(std::span<const Point> points, float x_min, float x_max, const shapes::Colour& colour) {
  if (points.empty()) return;
  std::vector<Point> a(points.begin(), points.end()), b;
  clip_pass(a, b, x_min, true);
  if (b.empty()) return;
  clip_pass(b, a, x_max, false);
  fill_polygon(a, colour);
}

}  // namespace dm::client
