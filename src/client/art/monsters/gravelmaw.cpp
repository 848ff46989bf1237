/*
 * Draws a burrowing worm's body as one smooth tapering tube, one link at a time. For each link the
 * whole tube is rebuilt from the link positions, and only the stretch between the midpoints to its
 * neighbours is painted, so separate calls agree on the curve and meet at the same points. A
 * stretch is laid down as outline, hide and lit ridge; the first link then adds the maw, and later
 * ones a crease and stones. Smooth indices tie it together: six steps to a spine gap, with each
 * link's own index kept in the tube.
 */
#include "client/art/monsters/gravelmaw.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/draw.hpp"
#include "client/art/monsters/kit.hpp"
#include "client/art/monsters/spines.hpp"
#include "game/engine/body.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

constexpr Colour HIDE{0.5764706f, 0.40784314f, 0.3529412f, 1.0f};
constexpr Colour RIDGE_LIGHT{0.7254902f, 0.54901963f, 0.47058824f, 1.0f};
constexpr Colour CREASE{0.2901961f, 0.18431373f, 0.14901961f, 1.0f};
constexpr Colour THROAT{0.18039216f, 0.05490196f, 0.047058824f, 1.0f};
constexpr Colour TEETH{0.9137255f, 0.8745098f, 0.7764706f, 1.0f};
constexpr Colour STONE{0.5176471f, 0.28627452f, 0.16470589f, 1.0f};
constexpr Colour STONE_LIGHT{0.7058824f, 0.43529412f, 0.23529412f, 1.0f};

// A unit vector towards the light, up and to the left, as screen y grows downwards.
constexpr Point LIGHT{-0.4472136f, -0.8944272f};

constexpr std::size_t MAX_LINKS = game::MAX_BODY_LINKS;
// Six smooth points a spine gap (the maw, the kept links, the tail end), then the tail end.
constexpr std::size_t MAX_SMOOTH = 6 * (MAX_LINKS + 1) + 1;

float point_dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }

// The whole tube, the same for every link of one body.
struct Tube {
  std::array<Point, MAX_SMOOTH> q{};
  std::array<Point, MAX_SMOOTH> normals{};
  std::array<float, MAX_SMOOTH> widths{};
  std::size_t count = 0;
  std::array<std::size_t, MAX_LINKS> link_at{};  // each link's smooth index
  std::array<std::size_t, MAX_SMOOTH> turns{};
  std::size_t turn_count = 0;

  std::size_t last() const { return count - 1; }
  // The spans point into this tube's arrays, so they must not outlive it.
  SpineWithWidths spine() const {
    return {std::span<const Point>(q.data(), count), std::span<const Point>(normals.data(), count),
            std::span<const float>(widths.data(), count)};
  }
  // From -1 to 1, positive when the normal points towards the light. Moving along the normal by a
  // multiple of this goes towards the light whichever side the normal is on.
  float light(std::size_t i) const { return point_dot(normals[i], LIGHT); }
  bool turn_near(std::size_t i, std::size_t within) const {
    for (std::size_t t = 0; t < turn_count; ++t) {
      // Subtracts the smaller index from the larger, because an unsigned difference would wrap
      // round.
      const std::size_t gap = turns[t] > i ? turns[t] - i : i - turns[t];
      if (gap <= within) return true;
    }
    return false;
  }
};

// Runs from p1 at t = 0 to p2 at t = 1, while p0 and p3 only shape the bend. Evenly spaced values
// 0, 1, 2, 3 give 1.5 at t = 0.5.
Point catmull_rom(Point p0, Point p1, Point p2, Point p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  const auto axis = [&](float a, float b, float c, float d) {
    return 0.5f *
           (2.0f * b + (c - a) * t + (2.0f * a - 5.0f * b + 4.0f * c - d) * t2 + (-a + 3.0f * b - 3.0f * c + d) * t3);
  };
  return {axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y)};
}

// Needs at least one position and at most MAX_LINKS. The steps depend on their order: the spine
// gives the smooth points, the head is lifted, and only then are turns and normals taken, so they
// fit the lifted curve.
Tube build_tube(std::span<const Point> positions, float w, Point dir, float tile_px) {
  // Links on one spot share a kept point.
  std::array<Point, MAX_LINKS> kept;
  std::size_t m = 0;
  std::array<std::size_t, MAX_LINKS> kept_index{};
  for (std::size_t j = 0; j < positions.size(); ++j) {
    const Point& p = positions[j];
    // The distance is measured from the last kept point, not the last position, so a run of tiny
    // steps still yields a new point once it adds up to 0.05 of a tile.
    if (m == 0 || std::hypot(p.x - kept[m - 1].x, p.y - kept[m - 1].y) >= 0.05f * tile_px) kept[m++] = p;
    kept_index[j] = m - 1;
  }

  std::array<Point, MAX_LINKS + 2> spine;
  // The spine gains a point ahead of the first link for the maw and one behind the last for the
  // tail end, so kept point k sits at spine index k + 1.
  spine[0] = point_along(kept[0], 0.22f * w, dir);
  std::copy(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(m), spine.begin() + 1);
  // With a single kept point there is no body direction to follow, so the tail goes straight back
  // from the facing.
  Point tail{-dir.x, -dir.y};
  if (m >= 2) {
    const Point e = unit_or_zero({kept[m - 1].x - kept[m - 2].x, kept[m - 1].y - kept[m - 2].y});
    if (e.x != 0.0f || e.y != 0.0f) tail = e;
  }
  spine[m + 1] = point_along(kept[m - 1], 0.6f * tile_px, tail);
  const std::size_t spine_last = m + 1;

  Tube tube;
  // The curve asks for neighbours at -1 and past the end; clamping repeats the end points there.
  // The index is signed so that -1 can exist.
  const auto at = [&](std::ptrdiff_t j) {
    return spine[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(j, 0, static_cast<std::ptrdiff_t>(spine_last)))];
  };
  for (std::size_t j = 0; j < spine_last; ++j) {
    const auto s = static_cast<std::ptrdiff_t>(j);
    for (int k = 0; k < 6; ++k) {
      tube.q[tube.count++] = catmull_rom(at(s - 1), at(s), at(s + 1), at(s + 2), static_cast<float>(k) / 6.0f);
    }
  }
  tube.q[tube.count++] = spine[spine_last];
  // The curve passes through spine point k + 1 at smooth index 6 * (k + 1), so kept point 0 is at
  // 6 and kept point 2 at 18.
  for (std::size_t j = 0; j < positions.size(); ++j) tube.link_at[j] = 6 * kept_index[j] + 6;

  // Full width to the third kept point from the end, then tapering to 0.3.
  const float fm = static_cast<float>(m);
  const float a = std::max(fm - 3.0f, 0.0f);
  for (std::size_t i = 0; i < tube.count; ++i) {
    const float sixths = static_cast<float>(i) / 6.0f;
    // fm - a is between 1 and 3, so the division is sound. With five kept points the taper starts
    // at index 18 and ends at 36; halfway, at 27, v is 0.5 and the width 0.825 of w.
    const float v = std::clamp((sixths - 1.0f - a) / (fm - a), 0.0f, 1.0f);
    tube.widths[i] = w * (1.0f - 0.7f * v * v);
    // The head rears up, fading out by the second kept point.
    tube.q[i].y -= 0.32f * tile_px * std::clamp(2.0f - sixths, 0.0f, 1.0f);
  }

  // The walk reads tube.q through a span, so the points must be final by now.
  SharpTurnWalk walk = sharp_turns_of(std::span<const Point>(tube.q.data(), tube.count));
  while (const auto turn = next_sharp_turn(walk)) tube.turns[tube.turn_count++] = *turn;

  std::size_t next_turn = 0;
  for (std::size_t i = 0; i < tube.count; ++i) {
    // At a fold the tangent looks back only, so the band does not pinch.
    const bool fold = next_turn < tube.turn_count && tube.turns[next_turn] == i;
    if (fold) ++next_turn;
    const Point& from = tube.q[fold ? i - 1 : (i == 0 ? 0 : i - 1)];
    const Point& to = tube.q[fold ? i : std::min(i + 1, tube.last())];
    Point t = unit_or_zero({to.x - from.x, to.y - from.y});
    // Where points coincide the tangent falls back to straight behind the head, the way the
    // indices run.
    if (t.x == 0.0f && t.y == 0.0f) t = {-dir.x, -dir.y};
    // A quarter turn of the tangent. Later code undoes it with {n.y, -n.x} to step along the body
    // towards the tail.
    tube.normals[i] = {-t.y, t.x};
  }
  return tube;
}

// offset counts smooth steps from the link's point. size and sideways are fractions of the tube's
// width there, and a positive sideways leans towards the light.
struct Stone {
  int offset;
  float size;
  float sideways;
};

struct StoneSet {
  std::array<Stone, 2> stones;
  std::size_t count;
};

// Picked by link number modulo 3, so the pattern repeats along the body. The empty second stone in
// the middle set is excluded by its count of 1.
constexpr std::array<StoneSet, 3> GRAVEL{{
    {{{{-1, 0.2f, 0.05f}, {2, 0.12f, 0.2f}}}, 2},
    {{{{0, 0.18f, -0.1f}, {}}}, 1},
    {{{{-1, 0.12f, 0.18f}, {2, 0.18f, 0.0f}}}, 2},
}};

void draw_gravel(const Tube& tube, std::size_t link, float u) {
  const StoneSet& set = GRAVEL[link % 3];
  for (std::size_t j = 0; j < set.count; ++j) {
    const Stone& stone = set.stones[j];
    const auto wanted = static_cast<std::ptrdiff_t>(tube.link_at[link]) + stone.offset;
    const auto q =
        static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(wanted, 0, static_cast<std::ptrdiff_t>(tube.last())));
    // Leaves out a stone within three steps of a fold, half a spine gap, where the body bends
    // sharply.
    if (tube.turn_near(q, 3)) continue;
    const float w = tube.widths[q];
    const Point c = point_along(tube.q[q], stone.sideways * w * tube.light(q), tube.normals[q]);
    // A set has at most two stones, so this seed differs for each stone on the body and stays the
    // same from one draw to the next.
    const auto seed = static_cast<std::uint32_t>(j + 2 * link);
    std::array<Point, 6> outline;
    blob_points_into(outline, c.x, c.y, stone.size * w, 0.75f * stone.size * w, seed);
    shapes::fill_polygon_fan(c.x, c.y, outline, STONE);
    shapes::stroke_closed_polyline(outline, std::max(1.4f * u, 1.0f), creature_outline_colour);
    const Point lit{c.x - 0.25f * stone.size * w, c.y - 0.25f * stone.size * w};
    std::array<Point, 5> light;
    blob_points_into(light, lit.x, lit.y, 0.45f * stone.size * w, 0.32f * stone.size * w, seed + 40u);
    shapes::fill_polygon_fan(lit.x, lit.y, light, STONE_LIGHT);
  }
}

void draw_maw(const Tube& tube, float facing, Point dir, float u, float attack_swing) {
  const float w = tube.widths[0];
  // The maw is at 0.85 at rest and 1.05 at a swing of 1; a negative swing leaves it at rest.
  const float open = 0.85f + 0.2f * std::max(attack_swing, 0.0f);
  const Point m = point_along(tube.q[0], 0.2f * w, dir);
  const auto rim = rotated_ellipse_points(m.x, m.y, 0.2f * w * open, 0.42f * w * open, facing);
  shapes::fill_polygon_fan(m.x, m.y, rim, CREASE);
  shapes::stroke_closed_polyline(rim, std::max(1.4f * u, 1.0f), creature_outline_colour);
  const auto throat = rotated_ellipse_points(m.x, m.y, 0.15f * w * open, 0.33f * w * open, facing);
  shapes::fill_polygon_fan(m.x, m.y, throat, THROAT);
  const Point across{-dir.y, dir.x};
  for (int k = 0; k < 12; ++k) {
    // Twelve teeth 30 degrees apart, starting at 15, so none falls on the maw's axes. Their
    // ellipse, 0.13 by 0.29, lies just inside the throat's 0.15 by 0.33.
    const float a = base::TWO_PI * static_cast<float>(k) / 12.0f + base::PI / 12.0f;
    const Point tooth =
        point_along(point_along(m, 0.13f * w * open * std::cos(a), dir), 0.29f * w * open * std::sin(a), across);
    shapes::fill_circle(tooth.x, tooth.y, 0.035f * w, TEETH);
  }
}

}  // namespace

void draw_gravelmaw_link(const CreatureLinks& links, std::size_t i, float facing, const PartsMotion& motion) {
  // No body places more than 16 links.
  const std::size_t n = std::min(links.positions.size(), MAX_LINKS);
  // Also returns when there are no positions, so build_tube gets at least one.
  if (i >= n) return;
  const float t_px = motion.tile_px;
  const float u = t_px / 48.0f;
  const Point dir{std::cos(facing), std::sin(facing)};
  const int first_size = links.sizes.empty() ? 1 : std::max<int>(links.sizes[0], 1);
  const float w = 0.86f * static_cast<float>(first_size) * t_px;
  const Tube tube = build_tube(links.positions.first(n), w, dir, t_px);

  // Integer midpoints shared with the neighbours: links at 6, 12 and 18 take 0 to 9, 9 to 15 and
  // 15 to 24.
  const std::size_t s0 = i == 0 ? 0 : (tube.link_at[i - 1] + tube.link_at[i]) / 2;
  const std::size_t s1 = i == n - 1 ? tube.last() : (tube.link_at[i] + tube.link_at[i + 1]) / 2;
  std::array<std::size_t, MAX_SMOOTH + 2> joints;
  std::size_t joint_count = 0;
  if (i == 0) joints[joint_count++] = 0;
  // A fold exactly on a boundary belongs to both stretches. The discs at these joints round off
  // the folds and the body's two ends.
  for (std::size_t t = 0; t < tube.turn_count; ++t) {
    if (tube.turns[t] >= s0 && tube.turns[t] <= s1) joints[joint_count++] = tube.turns[t];
  }
  if (i == n - 1) joints[joint_count++] = tube.last();

  const float lw = std::max(2.4f * u, 1.0f);
  // The outline discs and band come before the hide ones, so dark shows only round the outside and
  // not across the joints. The discs grow by lw in radius and the band by 2 * lw in width, which
  // gives the same border.
  for (std::size_t j = 0; j < joint_count; ++j) {
    const Point& c = tube.q[joints[j]];
    shapes::fill_circle(c.x, c.y, 0.5f * tube.widths[joints[j]] + lw, creature_outline_colour);
  }
  fill_band_span(tube.spine(), s0, s1, 2.0f * lw, 0.0f, creature_outline_colour);
  for (std::size_t j = 0; j < joint_count; ++j) {
    const Point& c = tube.q[joints[j]];
    shapes::fill_circle(c.x, c.y, 0.5f * tube.widths[joints[j]], HIDE);
  }
  // The ends overlap the neighbouring stretches a little.
  fill_band_span(tube.spine(), s0, s1, 0.0f, 0.9f * u, HIDE);

  if (s1 > s0) {
    std::array<Point, MAX_SMOOTH> left, right;
    for (std::size_t q = s0; q <= s1; ++q) {
      const Point& n_q = tube.normals[q];
      // Pushes the two end rows outwards along the body by the same 0.9 * u that the hide band is
      // given.
      const float shift = q == s0 ? -0.9f * u : (q == s1 ? 0.9f * u : 0.0f);
      const float w_q = tube.widths[q];
      // The ridge slides up to 0.2 of the width towards the light. With its half width of 0.19 it
      // reaches at most 0.39, inside the hide's 0.5.
      const Point centre = point_along(point_along(tube.q[q], shift, {n_q.y, -n_q.x}), 0.2f * w_q * tube.light(q), n_q);
      left[q - s0] = point_along(centre, 0.19f * w_q, n_q);
      right[q - s0] = point_along(centre, -0.19f * w_q, n_q);
    }
    const std::size_t count = s1 - s0 + 1;
    shapes::fill_band(std::span<const Point>(left.data(), count), std::span<const Point>(right.data(), count),
                      RIDGE_LIGHT);
  }

  if (i == 0) {
    draw_maw(tube, facing, dir, u, motion.attack_swing);
    return;
  }
  // A link on the same spot as the one before has no stretch of its own.
  if (tube.link_at[i] == tube.link_at[i - 1]) return;
  if (i < n - 1) {
    const std::size_t q = tube.link_at[i];
    const Point& n_q = tube.normals[q];
    const float w_q = tube.widths[q];
    // A V across the body whose middle lies 0.08 of the width nearer the tail than its ends.
    const std::array<Point, 3> chevron{point_along(tube.q[q], 0.36f * w_q, n_q),
                                       point_along(tube.q[q], 0.08f * w_q, {n_q.y, -n_q.x}),
                                       point_along(tube.q[q], -0.36f * w_q, n_q)};
    shapes::stroke_polyline(chevron, std::max(1.4f * u, 0.8f), CREASE);
  }
  // Gravel stops before the last two links, where the body is tapering: with six links, 1, 2 and 3
  // carry it.
  if (i + 2 < n) draw_gravel(tube, i, u);
}

}  // namespace dm::client
