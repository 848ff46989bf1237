/*
 * Draws moving dashed marks on the ground under targeted bodies, with the half behind a creature
 * drawn apart from the half before it. A simple body takes one ellipse from a table by kind. A
 * linked body goes through a pipeline: one ellipse per shown link, a sampled distance field round
 * them and the capsules joining them, zero lines traced from that field, then dashes cut by
 * build_contour. Nothing is kept between calls, so the back and front passes rebuild the same
 * outline, and their dashes agree only when both get the same view and clock.
 */
#include "client/art/world/target_marks.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "base/angles.hpp"
#include "base/numeric.hpp"
#include "client/art/creature_kinds.hpp"
#include "client/art/pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Point;

using base::PI;
using base::TWO_PI;
constexpr shapes::Colour GROUND_FILL{0.949020f, 0.788235f, 0.298039f, 0.16f};
constexpr shapes::Colour LINE_SHADOW{0.0901961f, 0.0823529f, 0.0588235f, 0.45f};
constexpr shapes::Colour LINE_GOLD{0.949020f, 0.788235f, 0.298039f, 1.0f};

struct Circle {
  float x = 0.0f;
  float y = 0.0f;
  float r = 0.0f;
};

// The smallest of the three sizes, so an index below it is in range for both the positions and the
// definition's links.
std::size_t shown_links(const TargetBody& body) {
  return std::min({std::size_t{body.link_count}, body.links.size(), body.body.size()});
}

// The links a linked body joins into capsules, as (a, b) index pairs.
std::vector<std::array<std::size_t, 2>> body_pairs(std::span<const game::RawLink> links, std::size_t parts) {
  std::vector<std::array<std::size_t, 2>> pairs;
  for (std::size_t i = 0; i < links.size(); ++i) {
    const game::RawLink& link = links[i];
    std::optional<std::size_t> parent;
    if (link.by) {
      parent = *link.by;
    } else if (link.behind) {
      // The parent is the link with the greatest `behind` still below this one's, the later one on
      // a tie. A link with neither field set ranks as 0, and links placed by `by` are passed over.
      // With a head, behind 1 and behind 2, the pairs are {0, 1} and {1, 2}. A `behind` of 0 finds
      // no parent.
      const unsigned v = *link.behind;
      unsigned best = 0;
      for (std::size_t j = 0; j < links.size(); ++j) {
        const game::RawLink& other = links[j];
        if (other.by) continue;
        const bool head = !other.behind;
        const unsigned value = head ? 0u : *other.behind;
        if (head ? v == 0 : value >= v) continue;
        if (!parent || value >= best) {
          parent = j;
          best = value;
        }
      }
    }
    // The indices go straight into the circle array later, so a pair with an end that is not shown
    // is dropped here.
    if (parent && *parent < parts && i < parts) pairs.push_back({*parent, i});
  }
  return pairs;
}

// The hull of two circles, measured from a point whose distances to both
// circles are known; what depends only on the pair is worked out once.
struct Capsule {
  std::size_t a = 0;
  std::size_t b = 0;
  bool nested = false;  // one circle holds the other
  float ux = 0.0f;      // unit vector from a to b
  float uy = 0.0f;
  float d = 0.0f;
  // Sine and cosine of the angle by which the outer tangent line leans towards the smaller circle;
  // for equal radii they are 0 and 1.
  float sin_t = 0.0f;
  float cos_t = 0.0f;
};

Capsule make_capsule(std::size_t ia, std::size_t ib, const Circle& a, const Circle& b) {
  Capsule c{ia, ib};
  const float ux = b.x - a.x, uy = b.y - a.y;
  c.d = std::sqrt(ux * ux + uy * uy);
  // This also catches two circles with one centre, so the divisions below have d above 0.
  c.nested = c.d <= std::fabs(a.r - b.r);
  if (c.nested) return c;
  c.ux = ux / c.d;
  c.uy = uy / c.d;
  c.sin_t = (a.r - b.r) / c.d;
  c.cos_t = std::sqrt(1.0f - c.sin_t * c.sin_t);
  return c;
}

// Signed distance to the hull, below 0 inside; da and db are the point's distances to the circles
// of a and b.
float capsule_distance(Point p, const Capsule& c, const Circle& a, float da, float db) {
  if (c.nested) return std::min(da, db);
  const float dax = p.x - a.x, day = p.y - a.y;
  const float along = dax * c.ux + day * c.uy;
  // The hull is symmetrical about its axis, so the absolute value lets one tangent line serve both
  // sides.
  const float across = std::fabs(day * c.ux - dax * c.uy);
  // q is the place along the tangent line, from 0 where it touches a to cos_t * d where it touches
  // b. Beyond either end the round cap is nearest. For two radii of 1 set 4 apart, a point 2 along
  // and 3 across has q = 2 and distance 3 - 1 = 2.
  const float q = c.cos_t * along - c.sin_t * across;
  if (q < 0.0f) return da;
  if (q > c.cos_t * c.d) return db;
  return along * c.sin_t + across * c.cos_t - a.r;
}

// Points along one side of the grid, four to a tile. Callers pass the extent plus 0.5: 2 tiles
// give a span of 2.5 and 10 + 4 = 14 points, which reach 0.75 tile past the far side when the
// origin lies 0.5 before the near one.
std::size_t grid_count(float span) {
  const float c = std::ceil(span * 4.0f);
  if (!std::isfinite(c) || c < 0.0f) return 4;  // NaN, negative or endless spans sample nothing but the margin
  return base::saturate_cast<std::size_t>(c) + 4;
}

// Edges of the grid: 2 per point, right then down.
enum Side : std::uint8_t { TOP, RIGHT, BOTTOM, LEFT };

}  // namespace

GroundEllipse target_ellipse(const TargetBody& body) {
  switch (body.kind) {
    case 0:
      return {0.0f, 0.2f, 0.58f, 0.25f};
    case TargetBody::FOOTPRINT: {
      // The centre shifts by half of each side beyond the first tile: 1 by 1 gives the ellipse of
      // case 0, and 2 by 2 gives centre (0.5, 0.7) with radii 1.08 and 0.6.
      const float w = static_cast<float>(body.width) - 1.0f, h = static_cast<float>(body.height) - 1.0f;
      return {0.5f * w, 0.5f * h + 0.2f, 0.5f * w + 0.58f, 0.35f * h + 0.25f};
    }
    case 2:
      return {0.0f, 0.28f, 0.36f, 0.15f};
    case TargetBody::MONSTER: {
      const CreatureKind k = body.monster ? creature_kind_by_name(*body.monster) : NO_CREATURE_KIND;
      // The index can reach CREATURE_KIND_COUNT itself, so both ring tables need an entry after
      // the last kind for unnamed or unknown monsters.
      const std::size_t i = std::min<std::size_t>(k, CREATURE_KIND_COUNT);
      return {0.0f, GROUND_RING_OFFSET[i], GROUND_RING_RADIUS[i], 0.42f * GROUND_RING_RADIUS[i]};
    }
    case TargetBody::LINKED: {
      // This does not recurse endlessly, because target_part_ellipses calls back only for bodies
      // that are not linked.
      const std::vector<GroundEllipse> parts = target_part_ellipses(body);
      if (!parts.empty()) return parts.front();
      return {0.0f, 0.0f, 0.42f, 0.18f};
    }
    case 5:
      return {0.0f, 0.16f, 0.56f, 0.24f};
    case 6:
      return {0.0f, 0.2f, 0.46f, 0.2f};
    default:
      return {0.0f, 0.0f, 0.42f, 0.18f};
  }
}

std::vector<GroundEllipse> target_part_ellipses(const TargetBody& body) {
  if (body.kind != TargetBody::LINKED) return {target_ellipse(body)};
  std::vector<GroundEllipse> parts;
  const std::size_t n = shown_links(body);
  parts.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Size 0 counts as 1. Both radii grow with the size, so the parts share one ratio of rx to ry,
    // which body_distance_grid relies on.
    const float z = static_cast<float>(std::max<std::uint8_t>(body.body[i].size, 1));
    parts.push_back({body.links[i].x, body.links[i].y, 0.53f * z, 0.48f * z});
  }
  return parts;
}

float target_ring_phase(float clock) {
  // A clock of 2 gives 2.4 and so phase 0.4; a clock of -0.5 gives -0.6, which the next line lifts
  // to 0.4.
  float phase = std::fmod(1.2f * clock, 1.0f);
  if (phase < 0.0f) phase += 1.0f;
  if (!(phase < 1.0f)) phase = 0.0f;  // NaN clocks and a rounded-up -0.0...1 stand still
  return phase;
}

void draw_target_ring(float cx, float cy, float rx, float ry, float s, float clock, float start, float end) {
  const float phase = target_ring_phase(clock);
  const shapes::Colour shadow{0.0901961f, 0.0823529f, 0.0588235f, 0.45f};
  const shapes::Colour gold = rgb(242, 201, 76);
  std::array<Point, 5> points;
  for (int k = 0; k < 10; ++k) {
    // Ten slots of 36 degrees, each filled for 58 percent. The phase moves the dashes by less than
    // one slot, and as the slots are alike its wrap from 1 to 0 does not show.
    const float a0 = (static_cast<float>(k) + phase) * 0.62831855f;
    const float a1 = a0 + 0.36442474f;
    // A dash can run past a full turn, so the window is tried a turn earlier and later too. With
    // phase 0.9 the last dash spans 6.220 to 6.585; a window from 0 to pi catches its end from
    // 6.283 only through the shift by TWO_PI.
    for (const float shift : {-TWO_PI, 0.0f, TWO_PI}) {
      const float t0 = std::max(a0, start + shift), t1 = std::min(a1, end + shift);
      if (!(t0 < t1)) continue;
      for (std::size_t i = 0; i < points.size(); ++i) {
        const float th = t0 + (t1 - t0) * static_cast<float>(i) / 4.0f;
        points[i] = {cx + rx * std::cos(th), cy + ry * std::sin(th)};
      }
      shapes::stroke_polyline(points, 5.5f * s, shadow);
      shapes::stroke_polyline(points, 3.5f * s, gold);
    }
  }
}

std::vector<std::vector<Point>> contour_chains(const DistanceGrid& g) {
  std::vector<std::vector<Point>> chains;
  if (g.nx < 2 || g.ny < 2 || g.values.size() < g.nx * g.ny) return chains;
  const auto at = [&](std::size_t col, std::size_t row) { return g.values[row * g.nx + col]; };
  // An edge: its start point and 0 right, 1 down.
  const auto edge = [&](std::size_t col, std::size_t row, Side side) -> std::size_t {
    // Neighbouring cells must give their shared edge the same number, as the segments are linked
    // through it. The RIGHT edge of one cell is the down edge of the next point, which is that
    // cell's LEFT.
    switch (side) {
      case TOP:
        return (row * g.nx + col) * 2;
      case RIGHT:
        return (row * g.nx + col + 1) * 2 + 1;
      case BOTTOM:
        return ((row + 1) * g.nx + col) * 2;
      case LEFT:
        break;
    }
    return (row * g.nx + col) * 2 + 1;
  };
  std::vector<std::array<std::size_t, 2>> segments;
  for (std::size_t row = 0; row + 1 < g.ny; ++row) {
    for (std::size_t col = 0; col + 1 < g.nx; ++col) {
      const float tl = at(col, row), tr = at(col + 1, row), br = at(col + 1, row + 1), bl = at(col, row + 1);
      // One bit per corner inside the field. A pattern and its complement are split by the same
      // line, and 0 and 15 have no crossing.
      const unsigned bits = (tl < 0.0f ? 1u : 0u) | (tr < 0.0f ? 2u : 0u) | (br < 0.0f ? 4u : 0u) | (bl < 0.0f ? 8u : 0u);
      const auto add = [&](Side a, Side b) { segments.push_back({edge(col, row, a), edge(col, row, b)}); };
      const bool sum_low = tl + tr + br + bl < 0.0f;  // NaN counts as not below
      switch (bits) {
        case 1: case 14: add(LEFT, TOP); break;
        case 2: case 13: add(TOP, RIGHT); break;
        case 3: case 12: add(LEFT, RIGHT); break;
        case 4: case 11: add(RIGHT, BOTTOM); break;
        case 6: case 9: add(TOP, BOTTOM); break;
        case 7: case 8: add(BOTTOM, LEFT); break;
        case 5:
          // Two opposite corners are inside, which leaves two ways to connect. A negative sum
          // takes the cell's middle as inside, so the segments cut off the outside corners and the
          // inside ones stay joined; otherwise the inside corners are parted.
          if (sum_low) { add(TOP, RIGHT); add(BOTTOM, LEFT); } else { add(LEFT, TOP); add(RIGHT, BOTTOM); }
          break;
        case 10:
          if (sum_low) { add(LEFT, TOP); add(RIGHT, BOTTOM); } else { add(TOP, RIGHT); add(BOTTOM, LEFT); }
          break;
        default:
          break;
      }
    }
  }
  // Every edge joins at most two segments.
  constexpr std::size_t NONE = static_cast<std::size_t>(-1);
  std::vector<std::array<std::size_t, 2>> by_edge(g.nx * g.ny * 2, {NONE, NONE});
  for (std::size_t i = 0; i < segments.size(); ++i) {
    for (const std::size_t e : segments[i]) (by_edge[e][0] == NONE ? by_edge[e][0] : by_edge[e][1]) = i;
  }
  const auto crossing = [&](std::size_t e) -> Point {
    const std::size_t p = e / 2, col = p % g.nx, row = p / g.nx;
    const bool down = e % 2 == 1;
    const float f0 = at(col, row), f1 = down ? at(col, row + 1) : at(col + 1, row);
    // Linear interpolation to the zero: -0.1 and 0.15 give t = 0.4, or 0.1 tile from the first
    // point. Only edges with one end below zero get here, so equal ends do not occur.
    const float t = f0 / (f0 - f1);
    const float gx = static_cast<float>(col) + (down ? 0.0f : t), gy = static_cast<float>(row) + (down ? t : 0.0f);
    return {gx * 0.25f + g.origin.x, gy * 0.25f + g.origin.y};
  };
  std::vector<bool> taken(segments.size(), false);
  for (std::size_t first = 0; first < segments.size(); ++first) {
    if (taken[first]) continue;
    taken[first] = true;
    const std::size_t start_edge = segments[first][0];
    std::vector<Point> chain{crossing(start_edge)};
    std::size_t e = segments[first][1];
    while (e != start_edge) {
      chain.push_back(crossing(e));
      std::size_t next = NONE;
      for (const std::size_t cand : by_edge[e]) {
        // The segment just walked is already taken, which keeps the trace from turning back.
        if (cand != NONE && !taken[cand]) next = cand;
      }
      // A line that leaves the grid has no further segment and stops here; the margin of
      // body_distance_grid keeps its outlines off the border.
      if (next == NONE) break;
      taken[next] = true;
      e = segments[next][0] == e ? segments[next][1] : segments[next][0];
    }
    float area = 0.0f;
    for (std::size_t i = 0; i < chain.size(); ++i) {
      const Point a = chain[i], b = chain[(i + 1) % chain.size()];
      area += a.x * b.y - b.x * a.y;
    }
    // Twice the signed area; making it positive lets each chain run clockwise on a screen with y
    // down.
    if (area < 0.0f) std::reverse(chain.begin(), chain.end());
    chains.push_back(std::move(chain));
  }
  return chains;
}

DistanceGrid body_distance_grid(const TargetBody& body) {
  DistanceGrid grid;
  if (body.kind != TargetBody::LINKED) return grid;
  const std::vector<GroundEllipse> parts = target_part_ellipses(body);
  if (parts.empty()) return grid;
  const auto pairs = body_pairs(body.body.first(std::min(body.body.size(), body.links.size())), parts.size());
  // Stretching y by this ratio turns the ellipses into circles of radius rx, where distances are
  // simple. The grid itself stays in tiles, so each sample's y is stretched as well. The zero line
  // is the same in both.
  const float k = parts.front().rx / parts.front().ry;
  std::vector<Circle> circles;
  circles.reserve(parts.size());
  Point lo{parts.front().cx - parts.front().rx, parts.front().cy - parts.front().ry};
  Point hi{parts.front().cx + parts.front().rx, parts.front().cy + parts.front().ry};
  for (const GroundEllipse& e : parts) {
    circles.push_back({e.cx, e.cy * k, e.rx});
    lo = {std::min(lo.x, e.cx - e.rx), std::min(lo.y, e.cy - e.ry)};
    hi = {std::max(hi.x, e.cx + e.rx), std::max(hi.y, e.cy + e.ry)};
  }
  grid.origin = {lo.x - 0.5f, lo.y - 0.5f};
  grid.nx = grid_count(hi.x - lo.x + 0.5f);
  grid.ny = grid_count(hi.y - lo.y + 0.5f);
  std::vector<Capsule> capsules;
  capsules.reserve(pairs.size());
  for (const auto& [a, b] : pairs) capsules.push_back(make_capsule(a, b, circles[a], circles[b]));
  grid.values.resize(grid.nx * grid.ny);
  std::vector<float> to_circle(circles.size());
  for (std::size_t row = 0; row < grid.ny; ++row) {
    const float py = (grid.origin.y + 0.25f * static_cast<float>(row)) * k;
    for (std::size_t col = 0; col < grid.nx; ++col) {
      const Point p{grid.origin.x + 0.25f * static_cast<float>(col), py};
      // The least distance to any shape is negative wherever at least one holds the point, so the
      // zero line encloses their union.
      float best = std::numeric_limits<float>::infinity();
      for (std::size_t i = 0; i < circles.size(); ++i) {
        const float dx = p.x - circles[i].x, dy = p.y - circles[i].y;
        to_circle[i] = std::sqrt(dx * dx + dy * dy) - circles[i].r;
        best = std::min(best, to_circle[i]);
      }
      for (const Capsule& c : capsules) {
        best = std::min(best, capsule_distance(p, c, circles[c.a], to_circle[c.a], to_circle[c.b]));
      }
      grid.values[row * grid.nx + col] = best;
    }
  }
  return grid;
}

std::vector<std::vector<Point>> target_outline_chains(const TargetBody& body) {
  return contour_chains(body_distance_grid(body));
}

void draw_target_marks(std::span<const SceneTarget> targets, const SceneView& view, float clock) {
  const float t = view.tile_size, s = t / 48.0f;
  for (const SceneTarget& target : targets) {
    const float x = screen_x(view, target.x), y = screen_y(view, target.y);
    if (target.body.kind != TargetBody::LINKED) {
      const GroundEllipse e = target_ellipse(target.body);
      const float cx = x + e.cx * t, cy = y + e.cy * t, rx = e.rx * t, ry = e.ry * t;
      shapes::fill_ellipse(cx, cy, rx, ry, GROUND_FILL);
      // Without a body nothing hides the ring, so the full turn is drawn here; otherwise only the
      // half behind.
      const float from = target.body.kind == TargetBody::NO_BODY ? 0.0f : PI;
      draw_target_ring(cx, cy, rx, ry, s, clock, from, TWO_PI);
      continue;
    }
    const std::vector<GroundEllipse> parts = target_part_ellipses(target.body);
    if (parts.empty()) continue;
    const std::vector<std::vector<Point>> chains = target_outline_chains(target.body);
    const float phase = target_ring_phase(clock);
    // The cursor keeps a pointer to phase, which must therefore outlive the loop.
    ContourCursor cursor{.outlines = chains, .ellipses = parts, .phase = &phase};
    while (std::optional<ContourPiece> piece = build_contour(cursor)) {
      // Front pieces are left to outline_linked_target, which makes the opposite choice.
      if (piece->front != 0) continue;
      for (Point& p : piece->points) p = {x + p.x * t, y + p.y * t};
      shapes::stroke_polyline(piece->points, 5.5f * s, LINE_SHADOW);
      shapes::stroke_polyline(piece->points, 3.5f * s, LINE_GOLD);
    }
  }
}

void outline_linked_target(SceneTarget& target, const SceneView& view, float clock) {
  if (target.body.kind != TargetBody::LINKED) return;
  const std::vector<GroundEllipse> parts = target_part_ellipses(target.body);
  if (parts.empty()) return;
  const std::vector<std::vector<shapes::Point>> chains = target_outline_chains(target.body);
  const float phase = target_ring_phase(clock);
  const float x = screen_x(view, target.x), y = screen_y(view, target.y), t = view.tile_size;
  ContourCursor cursor{.outlines = chains, .ellipses = parts, .phase = &phase};
  while (std::optional<ContourPiece> piece = build_contour(cursor)) {
    if (piece->front == 0) continue;
    for (shapes::Point& p : piece->points) p = {x + p.x * t, y + p.y * t};
    // Pieces are appended without clearing the outline, so a second call on the same target would
    // add them twice.
    target.outline.push_back(std::move(*piece));
  }
}

}  // namespace dm::client
