/*
 * Cuts closed outlines into dashes and the dashes into pieces for drawing before or behind ground
 * ellipses. The work is lazy: build_contour hands out one piece per call and refills the cursor's
 * pieces from the next dash, and its dashes from the next outline, only when they run out. The
 * spans and the phase pointer in the cursor must therefore stay valid until it returns nullopt.
 */
#include "client/art/world/contour.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/invariant.hpp"
#include "base/numeric.hpp"

namespace dm::client {
namespace {

using shapes::Point;

// In tiles; the period is a target that each outline adjusts to fit a whole number of dashes.
constexpr float DASH_PERIOD = 0.6f;
constexpr float DASH_SHARE = 0.58f;

// The dashes of one closed outline; none when it has no points or its
// length is not a positive finite number (an unbounded dash count).
std::vector<std::vector<Point>> dash_outline(std::span<const Point> outline, float phase) {
  std::vector<std::vector<Point>> dashes;
  if (outline.empty()) return dashes;
  std::vector<Point> closed(outline.begin(), outline.end());
  closed.push_back(outline.front());
  std::vector<float> cum(closed.size(), 0.0f);
  for (std::size_t i = 1; i < closed.size(); ++i) {
    cum[i] = cum[i - 1] + std::hypot(closed[i].x - closed[i - 1].x, closed[i].y - closed[i - 1].y);
  }
  const float total = cum.back();
  if (!(total > 0.0f) || !std::isfinite(total)) return dashes;
  // A length of 1.0 gives round(1.67) = 2 dashes with a period of 0.5, each 0.29 long. Fitting the
  // period to the outline leaves no odd gap at the seam; a tiny outline still gets one dash.
  const std::uint32_t m = std::max(1u, base::saturate_cast<std::uint32_t>(std::round(total / DASH_PERIOD)));
  const float period = total / static_cast<float>(m);
  const float length = DASH_SHARE * period;
  dashes.reserve(m);
  for (std::uint32_t j = 0; j < m; ++j) {
    const float s = (static_cast<float>(j) + phase) * period;
    const float e = s + length;
    std::vector<Point> dash;
    dash.push_back(point_at_length(cum, closed, s));
    for (std::size_t i = 0; i < closed.size(); ++i) {
      // Strict at both ends, so a corner lying exactly on an end of the dash is not added twice.
      if (cum[i] > s && cum[i] < e) dash.push_back(closed[i]);
    }
    dash.push_back(point_at_length(cum, closed, e));
    dashes.push_back(std::move(dash));
  }
  return dashes;
}

struct Side {
  bool front = false;
  std::size_t ellipse = 0;
};

// Nearest by the distance from the centre in radii, scaled by rx; a tie keeps the lower index. A
// point level with the centre counts as behind. The ellipses must not be empty, which
// build_contour checks.
Side side_of(Point q, std::span<const GroundEllipse> ellipses) {
  std::size_t best = 0;
  float best_distance = std::numeric_limits<float>::infinity();
  for (std::size_t k = 0; k < ellipses.size(); ++k) {
    const GroundEllipse& e = ellipses[k];
    const float u = (q.x - e.cx) / e.rx;
    const float v = (q.y - e.cy) / e.ry;
    const float d = e.rx * std::sqrt(u * u + v * v);
    if (k == 0 || d < best_distance) {
      best = k;
      best_distance = d;
    }
  }
  return {q.y > ellipses[best].cy, best};
}

std::vector<ContourPiece> split_dash(std::span<const Point> dash, std::span<const GroundEllipse> ellipses) {
  std::vector<ContourPiece> pieces;
  for (const Point q : dash) {
    const Side side = side_of(q, ellipses);
    if (pieces.empty()) {
      pieces.push_back({side.front, side.ellipse, {q}});
      continue;
    }
    ContourPiece& current = pieces.back();
    // Points behind join whichever ellipse is nearest, while points in front must share one.
    const bool joins = current.front == side.front && (!side.front || current.ellipse == side.ellipse);
    if (joins) {
      current.points.push_back(q);
      continue;
    }
    const Point last = current.points.back();
    const Point mid{(last.x + q.x) / 2, (last.y + q.y) / 2};
    // Both pieces get the midpoint, so they meet without a gap and neither is left with a single
    // point.
    current.points.push_back(mid);
    pieces.push_back({side.front, side.ellipse, {mid, q}});
  }
  return pieces;
}

}  // namespace

Point point_at_length(std::span<const float> cum, std::span<const Point> points, float d) {
  const auto b = static_cast<std::size_t>(std::upper_bound(cum.begin(), cum.end(), d) - cum.begin());
  // Clamping picks the first or last segment for a distance outside the line, which t then
  // extends: with lengths 0, 1, 3, a distance of 4 gives t = 1.5 on the last segment.
  const std::size_t i = std::clamp<std::size_t>(b, 1, points.size() - 1);
  const float l0 = cum[i - 1];
  const float l1 = cum[i];
  // Repeated points make a segment of no length; t = 0 avoids dividing by zero.
  const float t = l0 < l1 ? (d - l0) / (l1 - l0) : 0.0f;
  return {points[i - 1].x * (1 - t) + points[i].x * t, points[i - 1].y * (1 - t) + points[i].y * t};
}

std::optional<ContourPiece> build_contour(ContourCursor& c) {
  base::require(!c.ellipses.empty(), "a contour is cut against one ground ellipse at least");
  while (true) {
    // The piece is moved out, so the cursor's own copy must not be read again.
    if (c.piece < c.pieces.size()) return std::move(c.pieces[c.piece++]);
    if (c.dash < c.dashes.size()) {
      c.pieces = split_dash(c.dashes[c.dash++], c.ellipses);
      c.piece = 0;
      continue;
    }
    if (c.outline >= c.outlines.size()) {
      // With both lists empty, further calls end here again and return nullopt.
      c.dashes.clear();
      c.pieces.clear();
      return std::nullopt;
    }
    // The phase is read anew for each outline, so it should not change during one walk. An outline
    // that yields no dashes is passed over by the loop.
    c.dashes = dash_outline(c.outlines[c.outline++], *c.phase);
    c.dash = 0;
  }
}

}  // namespace dm::client
