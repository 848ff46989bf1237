// The square's furniture: the fountain, the bench, the brazier, the torch
// post and the signpost.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/angles.hpp"
#include "base/numeric.hpp"
#include "client/art/decor/decor_parts.hpp"
#include "client/art/decor/houses/face.hpp"
#include "client/art/decor/square/square.hpp"
#include "client/art/draw/flames.hpp"
#include "client/art/geometry.hpp"
#include "client/art/hash.hpp"
#include "client/art/monsters/kit.hpp"
#include "client/art/pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

using base::PI;
using decor_parts::DARK_IRON;
using decor_parts::IRON;
using decor_parts::STONE;
constexpr Colour PALE_STONE{0.580f, 0.553f, 0.518f, 1};
using decor_parts::POST_WOOD;
constexpr Colour SEAT{0.725f, 0.529f, 0.298f, 1};
// The same brown as SEAT_EDGE but partly transparent, so the seams look softer than the edge.
constexpr Colour SEAT_SEAM{0.478f, 0.306f, 0.157f, 0.7f};
constexpr Colour SEAT_EDGE{0.478f, 0.306f, 0.157f, 1};
constexpr Colour RAIL{0.612f, 0.416f, 0.220f, 1};

// These three fix the hue and leave the alpha to the caller, so light and water fade by alpha
// alone.
constexpr Colour glow(float a) { return {1, 0.702f, 0.278f, a}; }
constexpr Colour foam(float a) { return {0.894f, 0.945f, 0.969f, a}; }
constexpr Colour spray(float a) { return {0.545f, 0.718f, 0.859f, a}; }

// A stroke width of k u that stops shrinking at floor pixels.
float w_of(float s, float k, float floor) { return std::max(k * s / 48, floor); }
using decor_parts::degrees;
using decor_parts::fract;

// The sides of a disc of r pixels, and the points of an ellipse whose larger radius is r.
std::uint32_t disc_sides(float r) {
  // The root keeps the polygon about 0.4 pixels from the true circle at different sizes: a radius
  // of 89 gives 34 sides. Two callers lean on the cap of 128: fill_disc narrows the result to
  // eight bits, and fill_lower_half_ellipse sizes its array by half of it.
  return std::clamp(base::saturate_cast<std::uint32_t>(std::ceil(3.5f * std::sqrt(std::max(r, 0.0f)))), 8u, 128u);
}

void fill_disc(Point c, float r, const Colour& colour) {
  shapes::fill_regular_polygon(c.x, c.y, static_cast<std::uint8_t>(disc_sides(r)), r, colour);
}

// The lower half of an ellipse, from its right end under the centre to its left end.
void fill_lower_half_ellipse(Point c, float rx, float ry, const Colour& colour) {
  // Half of 8..128 is 4..64, so the division by m below is never by zero and the m + 1 points fit
  // the array of 65.
  const std::uint32_t m = disc_sides(std::max(rx, ry)) / 2;
  std::array<Point, 65> points{};
  for (std::uint32_t k = 0; k <= m; ++k) {
    const float a = PI * static_cast<float>(k) / static_cast<float>(m);
    points[k] = {c.x + rx * std::cos(a), c.y + ry * std::sin(a)};
  }
  // Only the first m + 1 points are filled in; passing the whole array would pull the fan towards
  // the zeros after them.
  shapes::fill_polygon_fan(c.x, c.y, std::span<const Point>(points.data(), m + 1), colour);
}

using decor_parts::outline_sized_rect;

// Flicker in 0..1 for a phase below 997.
float flicker(std::uint32_t p, float t) {
  // Callers reduce the phase modulo 997 because a large tile number would use up the float's
  // precision and make the sines jump. At such small values the conversion is exact.
  const float q = static_cast<float>(p);
  return 0.5f + 0.25f * std::sin(3.1f * t + q) + 0.25f * std::sin(7.3f * t + 2 * q);
}

// Where a jet meets the water and its angle round the fountain. The ripples and both passes of
// draw_fountain_jets read the same landing, which keeps rings and water together.
struct Jet {
  Point landing;
  float theta = 0;
};

using Jets = std::array<Jet, 8>;

// The lower arc and the upper arc of a wall of height h round c, n + 1 points each.
struct WallArcs {
  // Points with the same index stand one above the other, h apart, which is the pairing fill_band
  // is given.
  std::vector<Point> lower, upper;
};

// Angles run from a0 to a1 with y downwards, so 0 to PI is the near half of the wall. With r =
// 1.86 and h = 0.3, the point at PI / 2 lies 1.86 below c on the upper arc and 2.16 on the lower.
// n must be at least 1, as the angle is divided by it.
WallArcs fountain_wall_arcs(float r, Point c, float h, float a0, float a1, std::uint32_t n) {
  WallArcs arcs{std::vector<Point>(n + 1), std::vector<Point>(n + 1)};
  for (std::uint32_t j = 0; j <= n; ++j) {
    const float a = a0 + (a1 - a0) * static_cast<float>(j) / static_cast<float>(n);
    arcs.lower[j] = {c.x + r * std::cos(a), c.y + (h + r * std::sin(a))};
    arcs.upper[j] = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
  }
  return arcs;
}

// Called twice for one fountain: with back set before the pillar and bowl are drawn, and without
// it afterwards, so that the far jets pass behind them and the near ones in front.
void draw_fountain_jets(const Jets& jets, Point b, float s, float t, bool back) {
  for (std::size_t k = 0; k < jets.size(); ++k) {
    const float st = std::sin(jets[k].theta), ct = std::cos(jets[k].theta);
    // A negative sine means the far side. Across the two calls a jet is drawn exactly once; with
    // the angles from draw_fountain, jets 0 to 3 are near and 4 to 7 far.
    if (back != (st < 0)) continue;
    const Point p0{b.x + 0.58f * ct * s, b.y + 0.2f * st * s};
    // The control point lies further out than the bowl's lip and is raised by 0.1, which gives the
    // jet its arch before it falls to the landing.
    const Point p1{b.x + 0.98f * ct * s, b.y + (0.3f * st - 0.1f) * s};
    const Point p2 = jets[k].landing;
    std::array<Point, 11> curve{};
    for (std::size_t j = 0; j <= 10; ++j) {
      const float q = static_cast<float>(j) / 10, r = 1 - q;
      // The quadratic Bézier formula: q = 0 gives p0, q = 1 the landing, and q = 0.5 weighs the
      // three points 0.25, 0.5 and 0.25.
      curve[j] = {r * r * p0.x + 2 * q * r * p1.x + q * q * p2.x, r * r * p0.y + 2 * q * r * p1.y + q * q * p2.y};
    }
    // The wide stroke is the body of the water and the narrow, paler one over it the gleam.
    shapes::stroke_polyline(curve, w_of(s, 2.4f, 1), spray(0.55f));
    shapes::stroke_polyline(curve, w_of(s, 1.08f, 0.6f), foam(0.6f));
    for (int m = 0; m < 3; ++m) {
      // Three drops follow each other a third of the way apart and run the curve 1.4 times per
      // unit of time; the 0.17 per jet keeps the jets out of step.
      const float v = fract(1.4f * t + static_cast<float>(m) / 3 + 0.17f * static_cast<float>(k));
      // A drop sits on one of the eleven stored points, so v = 0.37 picks index 3. The min holds
      // the index inside the array should v round up to 1.
      const std::size_t at = std::min(base::saturate_cast<std::size_t>(std::floor(10 * v)), std::size_t{10});
      shapes::fill_circle(curve[at].x, curve[at].y, w_of(s, 1.5f, 0.8f), foam(0.85f));
    }
  }
}

void draw_fountain(float x, float y, float s, float t) {
  // c is the middle of the basin's rim, wc the water's, slightly lower because the surface is
  // sunk, and b the middle of the upper bowl, 0.95 of a tile above c.
  const Point c{x + 2 * s, y + 1.8f * s}, wc{c.x, c.y + 0.08f * s}, b{c.x, c.y - 0.95f * s};
  Jets jets{};
  for (std::size_t k = 0; k < jets.size(); ++k) {
    // Starting at 22.5 degrees and stepping by 45 keeps the jets off the horizontal, so none lies
    // between near and far.
    const float theta = PI / 8 + static_cast<float>(k) * PI / 4;
    jets[k] = {{wc.x + std::cos(theta) * s, wc.y + 0.95f * std::sin(theta) * s}, theta};
  }
  fill_disc({c.x + 0.14f * s, c.y + 0.5f * s}, 1.86f * s, {0, 0, 0, 0.22f});
  // Only the near half of the outer wall can be seen, hence 0 to PI. The lit part lies to the
  // left, from 0.68 PI, and the shaded one to the right, up to PI / 4.
  const WallArcs wall = fountain_wall_arcs(1.86f * s, c, 0.3f * s, 0, PI, 28);
  shapes::fill_band(wall.lower, wall.upper, STONE);
  const WallArcs lit = fountain_wall_arcs(1.86f * s, c, 0.3f * s, 0.68f * PI, PI, 8);
  shapes::fill_band(lit.lower, lit.upper, {0.533f, 0.507f, 0.474f, 1});
  const WallArcs shaded = fountain_wall_arcs(1.86f * s, c, 0.3f * s, 0, PI / 4, 8);
  shapes::fill_band(shaded.lower, shaded.upper, {0.332f, 0.312f, 0.288f, 1});
  // Joints stand every 15 degrees; 0 and 12 are left out because the outline already runs there.
  for (int k = 1; k <= 11; ++k) {
    const float a = static_cast<float>(k) * PI / 12;
    const Point p{c.x + 1.86f * s * std::cos(a), c.y + 1.86f * s * std::sin(a)};
    shapes::draw_line(p.x, p.y, p.x, p.y + 0.3f * s, w_of(s, 1.1f, 0.6f), {0.220f, 0.204f, 0.184f, 0.6f});
  }
  shapes::stroke_closed_polyline(join_outline_sides(wall.lower, wall.upper), w_of(s, 1.4f, 0.8f), INK);
  // The dark disc shows as a thin crescent along the far side, since the water is set 0.08 lower.
  // On the near side the water reaches 1.64, past the dark disc's 1.58, and the rim drawn later
  // covers the excess, so the rim must come after it.
  fill_disc(c, 1.58f * s, {0.220f, 0.204f, 0.184f, 1});
  fill_disc(wc, 1.56f * s, {0.165f, 0.384f, 0.627f, 1});
  stroke_ellipse(wc.x, wc.y, 1.42f * s, 1.42f * s, 0.2f * s, {0.223f, 0.460f, 0.695f, 1});
  for (std::size_t k = 0; k < jets.size(); ++k) {
    // Two rings per jet, half a cycle apart: while one starts, the other is halfway out. A ring
    // widens from 0.06 to 0.34 of a tile and its alpha falls from 0.5 to 0, so its restart is not
    // seen as a jump.
    const float z1 = fract(0.37f * static_cast<float>(k) + 0.9f * t), z2 = fract(z1 + 0.5f);
    const Point l = jets[k].landing;
    for (const float v : {z1, z2}) {
      stroke_ellipse(l.x, l.y, (0.06f + 0.28f * v) * s, (0.04f + 0.18f * v) * s, w_of(s, 1.3f, 0.6f),
                     foam(0.5f * (1 - v)));
    }
    shapes::fill_circle(l.x, l.y, 0.05f * s, spray(0.7f));
  }
  for (std::uint32_t i = 0; i < 7; ++i) {
    const std::uint32_t e = i * 0x165667B1u;
    // Angle and distance come from the glint's number alone, with a different constant mixed in
    // for each, so the places stay put from frame to frame.
    const float a = 2 * PI * unit_hash(e ^ 0x53A21B1Eu), d = (0.3f + 0.55f * unit_hash(e ^ 0x85DD61ECu)) * 1.58f * s;
    const Point p{wc.x + d * std::cos(a), wc.y + d * 0.9f * std::sin(a)};
    const float v = fract(static_cast<float>(i) / 7 + 0.35f * t);
    // The half sine is zero at both ends of the cycle, so a glint fades in and out without a jump
    // when v wraps.
    shapes::draw_line(p.x - 0.08f * s, p.y, p.x + 0.08f * s, p.y, w_of(s, 1.2f, 0.6f), foam(0.25f * std::sin(PI * v)));
  }
  // 65 points for 64 steps: the last repeats the first, which closes the ring between the two
  // circles.
  std::array<Point, 65> outer{}, inner{};
  for (std::size_t j = 0; j <= 64; ++j) {
    const float a = 2 * PI * static_cast<float>(j) / 64;
    outer[j] = {c.x + 1.86f * s * std::cos(a), c.y + 1.86f * s * std::sin(a)};
    inner[j] = {c.x + 1.58f * s * std::cos(a), c.y + 1.58f * s * std::sin(a)};
  }
  shapes::fill_band(outer, inner, PALE_STONE);
  std::array<Point, 13> far{};
  for (std::size_t j = 0; j <= 12; ++j) {
    // From 189 to 288 degrees, the far left part of the rim, where the stone catches the light.
    const float a = 1.05f * PI + 0.55f * PI * static_cast<float>(j) / 12;
    far[j] = {c.x + 1.86f * s * std::cos(a), c.y + 1.86f * s * std::sin(a)};
  }
  shapes::stroke_polyline(far, 0.06f * s, {0.749f, 0.722f, 0.682f, 0.7f});
  stroke_ellipse(c.x, c.y, 1.86f * s, 1.86f * s, w_of(s, 1.4f, 0.8f), INK);
  stroke_ellipse(c.x, c.y, 1.58f * s, 1.58f * s, w_of(s, 1.0f, 0.6f), {0.090f, 0.082f, 0.059f, 0.6f});
  draw_fountain_jets(jets, b, s, t, true);
  // The pillar is 1.03 tall from the bowl's middle, which brings its foot to the level of the
  // water's middle; the small ellipse below hides the straight lower edge.
  shapes::fill_rect(c.x - 0.12f * s, b.y, 0.24f * s, 1.03f * s, STONE);
  shapes::fill_rect(c.x - 0.12f * s, b.y, 0.08f * s, 1.03f * s, PALE_STONE);
  outline_sized_rect(c.x - 0.12f * s, b.y, 0.24f * s, 1.03f * s, w_of(s, 1.4f, 0.8f));
  shapes::fill_ellipse(c.x, c.y + 0.06f * s, 0.2f * s, 0.07f * s, PALE_STONE);
  stroke_ellipse(c.x, c.y + 0.06f * s, 0.2f * s, 0.07f * s, w_of(s, 1.0f, 0.6f), INK);
  // The bowl is built up in layers: the body below the rim, its outline, then the full rim ellipse
  // over the flat top, and the water inside that. The order matters because each layer hides the
  // edge of the one before.
  fill_lower_half_ellipse(b, 0.64f * s, 0.32f * s, STONE);
  fill_lower_half_ellipse({b.x - 0.1f * s, b.y}, 0.4f * s, 0.2f * s, {0.518f, 0.492f, 0.460f, 1});
  std::array<Point, 17> bowl{};
  for (std::size_t j = 0; j <= 16; ++j) {
    const float a = PI * static_cast<float>(j) / 16;
    bowl[j] = {b.x + 0.64f * s * std::cos(a), b.y + 0.32f * s * std::sin(a)};
  }
  shapes::stroke_polyline(bowl, w_of(s, 1.4f, 0.8f), INK);
  shapes::fill_ellipse(b.x, b.y, 0.64f * s, 0.2f * s, PALE_STONE);
  shapes::fill_ellipse(b.x, b.y + 0.01f * s, 0.53f * s, 0.15f * s, {0.294f, 0.553f, 0.776f, 1});
  shapes::fill_ellipse(b.x - 0.1f * s, b.y - 0.02f * s, 0.25f * s, 0.06f * s, foam(0.35f));
  stroke_ellipse(b.x, b.y, 0.64f * s, 0.2f * s, w_of(s, 1.4f, 0.8f), INK);
  // The spout reaches 0.5 of a tile up and bobs by 0.03; the drops below start at its tip q and so
  // bob with it.
  const Point p{b.x, b.y - 0.02f * s}, q{b.x, b.y - 0.5f * s - 0.03f * s * std::sin(5 * t)};
  shapes::stroke_polyline(std::array{p, q}, w_of(s, 3, 1.4f), spray(0.7f));
  shapes::stroke_polyline(std::array{p, q}, w_of(s, 1.2f, 0.6f), foam(0.85f));
  for (int i = 0; i < 6; ++i) {
    const float v = fract(1.2f * t + static_cast<float>(i) / 6);
    const float dx = (i % 2 == 0 ? -0.22f : 0.22f) * v * s;
    // A drop first rises a little and then falls: the height term is −0.005 at v = 0.1, zero again
    // at 0.2 and 0.4 at v = 1, where the drop has also faded out.
    shapes::fill_circle(q.x + dx, q.y + s * (0.5f * v * v - 0.1f * v), w_of(s, 1.4f, 0.7f), foam(0.8f * (1 - v)));
  }
  // The near jets come last because they cross in front of bowl and pillar.
  draw_fountain_jets(jets, b, s, t, false);
}

// top is the upper edge of the first rail in pixels; the second lies 0.13 of a tile lower. The
// uprights use the same offsets as the legs, 0.2 and 1.74, so they line up.
void draw_bench_backrest(float x, float top, float s) {
  for (int j = 0; j < 2; ++j) {
    const float ry = top + 0.13f * static_cast<float>(j) * s;
    shapes::fill_rect(x + 0.1f * s, ry, 1.8f * s, 0.09f * s, RAIL);
    shapes::fill_rect(x + 0.1f * s, ry, 1.8f * s, 0.036f * s, SEAT);
    outline_sized_rect(x + 0.1f * s, ry, 1.8f * s, 0.09f * s, w_of(s, 1.1f, 0.6f));
  }
  shapes::fill_rect(x + 0.2f * s, top - 0.02f * s, 0.06f * s, 0.3f * s, IRON);
  shapes::fill_rect(x + 1.74f * s, top - 0.02f * s, 0.06f * s, 0.3f * s, IRON);
}

// back_first says which side faces the viewer. If set, the backrest is behind the seat and drawn
// first, 0.04 above y; otherwise it stands in front, so it is drawn last and 0.3 below y.
void draw_bench_front(float x, float y, float s, bool back_first) {
  if (back_first) draw_bench_backrest(x, y - 0.04f * s, s);
  for (const float at : {0.2f, 1.74f}) {
    shapes::fill_rect(x + at * s, y + 0.54f * s, 0.06f * s, 0.26f * s, IRON);
    shapes::fill_rect(x + (at - 0.03f) * s, y + 0.77f * s, 0.12f * s, 0.03f * s, DARK_IRON);
  }
  shapes::fill_rect(x + 0.1f * s, y + 0.24f * s, 1.8f * s, 0.3f * s, SEAT);
  // The seat spans 0.24 to 0.54, so these two seams divide it into three equal planks.
  for (const float at : {0.34f, 0.44f}) {
    shapes::draw_line(x + 0.1f * s, y + at * s, x + 1.9f * s, y + at * s, w_of(s, 1.0f, 0.6f), SEAT_SEAM);
  }
  shapes::fill_rect(x + 0.1f * s, y + 0.54f * s, 1.8f * s, 0.06f * s, SEAT_EDGE);
  // The height of 0.36 takes in both the seat and its front edge, leaving no ink line between
  // them.
  outline_sized_rect(x + 0.1f * s, y + 0.24f * s, 1.8f * s, 0.36f * s, w_of(s, 1.4f, 0.8f));
  if (!back_first) draw_bench_backrest(x, y + 0.3f * s, s);
}

// The bench seen from its end; m = -1 mirrors it about the tile's middle.
void draw_bench_side(float x, float y, float s, float m) {
  // Turns a place in the tile into pixels, mirrored when m is −1: a = 0.25 then lands at 0.75. b
  // is measured down from y and is not mirrored.
  const auto at = [&](float a, float b) { return Point{x + 0.5f * s + m * (a - 0.5f) * s, y + b * s}; };
  const auto rect = [&](float a0, float a1, float b, float h, const Colour& colour) {
    // Mirroring swaps the two ends, so the left one is looked up: for 0.25 to 0.55 with m = −1 the
    // ends are 0.75 and 0.45, giving a left edge of 0.45 and a width of 0.3.
    const float l = std::min(at(a0, 0).x, at(a1, 0).x);
    shapes::fill_rect(l, y + b * s, std::abs(at(a1, 0).x - at(a0, 0).x), h * s, colour);
  };
  const auto leg = [&](float a) {
    rect(a, a + 0.06f, 1.54f, 0.26f, IRON);
    rect(a - 0.02f, a + 0.08f, 1.77f, 0.03f, DARK_IRON);
  };
  // Swapped in the mirrored view so that the legs are painted from left to right on the screen in
  // both; the seams below do the same.
  const float first = m > 0 ? 0.28f : 0.46f, second = m > 0 ? 0.46f : 0.28f;
  leg(first);
  leg(second);
  rect(0.25f, 0.55f, -0.01f, 1.55f, SEAT);
  for (const float a : {m > 0 ? 0.35f : 0.45f, m > 0 ? 0.45f : 0.35f}) {
    const Point p = at(a, -0.01f), q = at(a, 1.54f);
    shapes::draw_line(p.x, p.y, q.x, q.y, w_of(s, 1.0f, 0.6f), SEAT_SEAM);
  }
  rect(0.25f, 0.55f, 1.54f, 0.06f, SEAT_EDGE);
  shapes::stroke_closed_polyline(std::array{at(0.25f, -0.01f), at(0.55f, -0.01f), at(0.55f, 1.6f), at(0.25f, 1.6f)},
                                 w_of(s, 1.4f, 0.8f), INK);
  // Each rail seen edge-on: its body, then the lit strip along its near edge.
  constexpr std::array<std::array<Point, 4>, 4> rails{{
      {{{0.6803f, -0.18f}, {0.6803f, 1.37f}, {0.6113f, 1.46f}, {0.6113f, -0.09f}}},
      {{{0.6803f, -0.18f}, {0.6803f, 1.37f}, {0.6527f, 1.406f}, {0.6527f, -0.144f}}},
      {{{0.78f, -0.31f}, {0.78f, 1.24f}, {0.711f, 1.33f}, {0.711f, -0.22f}}},
      {{{0.78f, -0.31f}, {0.78f, 1.24f}, {0.7524f, 1.276f}, {0.7524f, -0.274f}}},
  }};
  // The table holds pairs, a body followed by its lit strip, so the loop steps by two and a new
  // rail needs both entries.
  for (std::size_t r = 0; r < rails.size(); r += 2) {
    std::array<Point, 4> body{}, lit{};
    for (std::size_t j = 0; j < 4; ++j) {
      body[j] = at(rails[r][j].x, rails[r][j].y);
      lit[j] = at(rails[r + 1][j].x, rails[r + 1][j].y);
    }
    fill_polygon(body, RAIL);
    fill_polygon(lit, SEAT);
    shapes::stroke_closed_polyline(body, w_of(s, 1.1f, 0.6f), INK);
  }
  // The supports run from the seat's corners to the outer rail and are drawn over the rails; the
  // inner rail's far corner, (0.6803, −0.18), lies on the same slant.
  shapes::stroke_polyline(std::array{at(0.55f, -0.01f), at(0.78f, -0.31f)}, 0.06f * s, IRON);
  shapes::stroke_polyline(std::array{at(0.55f, 1.54f), at(0.78f, 1.24f)}, 0.06f * s, IRON);
}

void draw_bench(std::uint8_t rotation, float x, float y, float s) {
  // Even rotations show the bench lengthwise, odd ones from its end; the remainder leaves only 3
  // for the default.
  switch (rotation % 4) {
    case 0:
      return draw_bench_front(x, y, s, true);
    case 2:
      return draw_bench_front(x, y, s, false);
    case 1:
      return draw_bench_side(x, y, s, 1);
    default:
      return draw_bench_side(x, y, s, -1);
  }
}

void draw_brazier(std::uint32_t tx, std::uint32_t ty, float x, float y, float s, float t) {
  // Heights are measured from the foot upwards: the rim is 0.44 above it, and the shaft, from rim
  // + 0.04 and 0.32 tall, ends exactly on top of the base slab.
  const float u = s / 48, cx = x + 0.5f * s, foot = y + 0.8f * s, rim = foot - 0.44f * s;
  // Glow and flame mix the tile's coordinates differently, so they do not waver as one: tile (3,
  // 4) gives phases 10 and 23.
  const float f = flicker((2 * tx + ty) % 997, t);
  shapes::fill_ellipse(cx, foot, 0.62f * s, 0.26f * s, glow(0.08f + 0.05f * f));
  shapes::fill_rect(cx - 0.2f * s, foot - 0.08f * s, 0.4f * s, 0.08f * s, STONE);
  outline_sized_rect(cx - 0.2f * s, foot - 0.08f * s, 0.4f * s, 0.08f * s, w_of(s, 1.0f, 0.6f));
  shapes::fill_rect(cx - 0.11f * s, rim + 0.04f * s, 0.22f * s, 0.32f * s, STONE);
  shapes::fill_rect(cx - 0.11f * s, rim + 0.04f * s, 0.07f * s, 0.32f * s, PALE_STONE);
  shapes::fill_rect(cx + 0.05f * s, rim + 0.04f * s, 0.06f * s, 0.32f * s, {0.322f, 0.302f, 0.278f, 1});
  outline_sized_rect(cx - 0.11f * s, rim + 0.04f * s, 0.22f * s, 0.32f * s, w_of(s, 1.1f, 0.6f));
  shapes::fill_circle(cx, rim - 0.2f * s, 0.48f * s, glow(0.09f + 0.05f * f));
  // The flame is drawn before the bowl, which then covers whatever reaches below the rim.
  draw_flame(cx, rim - 0.04f * s, 0.44f * s, 0.5f * s, t, static_cast<float>((5 * ty + tx) % 997), 0.25f);
  std::array<Point, 15> bowl{};
  // Thirteen points, 15 degrees apart, trace the underside from right to left; the last two lie on
  // the rim line and close the shape straight across.
  for (std::size_t k = 0; k < 13; ++k) {
    const float a = degrees(15.0f * static_cast<float>(k));
    bowl[k] = {cx + 0.3f * s * std::cos(a), rim + 0.16f * s * std::sin(a)};
  }
  bowl[13] = {cx - 0.3f * s, rim};
  bowl[14] = {cx + 0.3f * s, rim};
  fill_polygon(bowl, IRON);
  for (const float d : {30.0f, 60.0f, 90.0f, 120.0f, 150.0f}) {
    const float a = degrees(d);
    // The ribs lean inwards, from 0.3 at the rim to 0.27 below, which makes the bowl look round.
    shapes::draw_line(cx + 0.3f * s * std::cos(a), rim, cx + 0.27f * s * std::cos(a), rim + 0.16f * s * std::sin(a),
                      std::max(0.03f * s, 1.0f), DARK_IRON);
  }
  std::array<Point, 11> band{};
  for (std::size_t j = 0; j <= 10; ++j) {
    // Starts and ends 0.1 radians short of the rim line, so the band's tips stay inside the bowl.
    const float a = 0.1f + (PI - 0.2f) * static_cast<float>(j) / 10;
    band[j] = {cx + 0.27f * s * std::cos(a), rim + 0.06f * s + 0.11f * s * std::sin(a)};
  }
  shapes::stroke_polyline(band, std::max(0.03f * s, 1.0f), {0.451f, 0.486f, 0.529f, 1});
  shapes::stroke_closed_polyline(bowl, w_of(s, 1.4f, 0.8f), INK);
  shapes::fill_ellipse(cx, rim, 0.3f * s, 0.06f * s, {1, 0.604f, 0.235f, 0.6f});
  stroke_ellipse(cx, rim, 0.3f * s, 0.06f * s, w_of(s, 1.6f, 1), DARK_IRON);
  for (int i = 0; i < 4; ++i) {
    // Four sparks a quarter of a cycle apart climb from 0.3 to 1.0 of a tile above the rim, and
    // their alpha reaches 0 at the top, where they start again.
    const float v = fract(1.3f * t + 0.25f * static_cast<float>(i));
    const Colour spark = i % 2 == 0 ? Colour{1, 0.761f, 0.290f, 1 - v} : Colour{1, 0.604f, 0.235f, 1 - v};
    shapes::fill_circle(cx + 0.12f * s * std::sin(t + 2.3f * static_cast<float>(i)), rim - (0.3f + 0.7f * v) * s,
                        1.3f * u, spark);
  }
}

void draw_torch_post(std::uint32_t tx, std::uint32_t ty, float x, float y, float s, float t) {
  // foot and top are 1.05 of a tile apart, which is the post's height written out below; change
  // them together.
  const float cx = x + 0.5f * s, foot = y + 0.76f * s, top = y - 0.29f * s;
  const float f = flicker((tx + ty) % 997, t);
  shapes::fill_ellipse(cx, foot, 0.5f * s, 0.2f * s, glow(0.07f + 0.04f * f));
  shapes::fill_rect(cx - 0.05f * s, top, 0.1f * s, 1.05f * s, POST_WOOD);
  shapes::fill_rect(cx - 0.05f * s, top, 0.035f * s, 1.05f * s, {0.581f, 0.415f, 0.249f, 1});
  outline_sized_rect(cx - 0.05f * s, top, 0.1f * s, 1.05f * s, w_of(s, 1.1f, 0.6f));
  shapes::fill_circle(cx, top - 0.12f * s, 0.38f * s, glow(0.1f + 0.05f * f));
  draw_flame(cx, top - 0.06f * s, 0.2f * s, 0.3f * s, t, static_cast<float>((3 * tx + ty) % 997), 0.1f);
  const float side = w_of(s, 1.3f, 0.8f);
  // The basket's bars are drawn over the flame, so it seems to burn inside. They widen from 0.06
  // at the post to 0.1 at the top.
  shapes::stroke_polyline(std::array{Point{cx - 0.1f * s, top - 0.18f * s}, Point{cx - 0.06f * s, top}}, side,
                          DARK_IRON);
  shapes::stroke_polyline(std::array{Point{cx + 0.1f * s, top - 0.18f * s}, Point{cx + 0.06f * s, top}}, side,
                          DARK_IRON);
  shapes::draw_line(cx - 0.06f * s, top, cx + 0.06f * s, top, w_of(s, 1.6f, 1), DARK_IRON);
  shapes::draw_line(cx - 0.1f * s, top - 0.18f * s, cx + 0.1f * s, top - 0.18f * s, w_of(s, 1.2f, 0.8f), DARK_IRON);
  draw_chimney_smoke(cx, top - 0.4f * s, 0.6f * s, t, static_cast<float>((tx + ty) % 997));
}

enum class Emblem : std::uint8_t { Coin, Anvil, Tankard, Scales };

struct SignpostArm {
  // direction is −1 for an arm to the left and 1 for one to the right, and works as a factor on x
  // offsets; height is in tiles from the post's foot to the board's upper edge.
  float direction, height;
  Emblem emblem;
};

// Heights step by 0.18 and a board is 0.14 tall, so the boards never overlap, even if two
// neighbours pointed the same way.
constexpr std::array<SignpostArm, 4> SIGNPOST_ARMS{{{-1, 1.08f, Emblem::Coin},
                                                    {1, 0.90f, Emblem::Anvil},
                                                    {-1, 0.72f, Emblem::Tankard},
                                                    {1, 0.54f, Emblem::Scales}}};

void draw_emblem(Emblem emblem, Point g0, float s) {
  // The emblem's own unit. Anvil and tankard use ten times the numbers that hanging_sign has for
  // its emblems, so keep the two sets alike if the shapes should match.
  const float g = 0.0036f * s;
  const auto at = [&](float a, float b) { return Point{g0.x + a * g, g0.y + b * g}; };
  const Colour tankard{0.541f, 0.353f, 0.180f, 1};
  switch (emblem) {
    case Emblem::Coin:
      shapes::fill_circle(g0.x, g0.y, 42 * g, {0.541f, 0.416f, 0.110f, 1});
      shapes::fill_circle(g0.x, g0.y, 34 * g, {0.949f, 0.788f, 0.298f, 1});
      shapes::fill_circle(at(-10, -10).x, at(-10, -10).y, 12 * g, {1, 0.945f, 0.722f, 1});
      return;
    case Emblem::Anvil:
      fill_polygon(std::array{at(-60, -25), at(50, -25), at(50, -5), at(20, 0), at(20, 15), at(40, 30), at(-30, 30),
                              at(-10, 15), at(-10, 0), at(-40, -5)},
                   DARK_IRON);
      return;
    case Emblem::Tankard:
      shapes::fill_rounded_rect({at(-30, -25).x, at(-30, -25).y, 46 * g, 55 * g}, 8 * g, tankard);
      shapes::fill_rounded_rect({at(-32, -36).x, at(-32, -36).y, 50 * g, 16 * g}, 8 * g, {0.957f, 0.925f, 0.847f, 1});
      stroke_ellipse(at(24, 3).x, at(24, 3).y, 14 * g, 16 * g, 9 * g, tankard);
      return;
    case Emblem::Scales: {
      const auto line = [&](Point p, Point q) { shapes::draw_line(p.x, p.y, q.x, q.y, 9 * g, DARK_IRON); };
      line(at(0, -35), at(0, 30));
      line(at(-40, -25), at(40, -25));
      // The pans are half ellipses with the flat side up, hanging below the beam's ends.
      fill_lower_half_ellipse(at(-35, 5), 20 * g, 15 * g, {0.690f, 0.463f, 0.204f, 1});
      fill_lower_half_ellipse(at(35, 5), 20 * g, 15 * g, {0.690f, 0.463f, 0.204f, 1});
      line(at(-28, 30), at(28, 30));
      return;
    }
  }
}

void draw_signpost(float x, float y, float s) {
  const float cx = x + 0.5f * s, foot = y + 0.78f * s, top = foot - 1.22f * s;
  shapes::fill_rect(cx - 0.055f * s, top, 0.11f * s, 1.22f * s, POST_WOOD);
  shapes::fill_rect(cx - 0.055f * s, top, 0.04f * s, 1.22f * s, {0.565f, 0.402f, 0.243f, 1});
  outline_sized_rect(cx - 0.055f * s, top, 0.11f * s, 1.22f * s, w_of(s, 1.2f, 0.8f));
  shapes::fill_triangle(cx - 0.075f * s, top, cx + 0.075f * s, top, cx, top - 0.09f * s, {0.290f, 0.180f, 0.110f, 1});
  for (const SignpostArm& arm : SIGNPOST_ARMS) {
    const float m = arm.direction, at = foot - arm.height * s, am = at + 0.07f * s;
    // xi is the post's edge, half of its 0.11 width, xo the end of the board's straight part and
    // xt the tip of its point. Multiplying by m mirrors the three for an arm to the left.
    const float xi = cx + 0.055f * m * s, xo = cx + 0.455f * m * s, xt = cx + 0.545f * m * s;
    const std::array board{Point{xi, at}, Point{xo, at}, Point{xt, am}, Point{xo, at + 0.14f * s},
                           Point{xi, at + 0.14f * s}};
    fill_polygon(board, {0.886f, 0.769f, 0.557f, 1});
    // For a left arm xo is smaller than xi, so min and abs give the rectangle a proper left edge
    // and a positive width. The strip ends at 0.14, the board's lower edge.
    shapes::fill_rect(std::min(xi, xo), at + 0.098f * s, std::abs(xo - xi), 0.042f * s, {0.763f, 0.610f, 0.405f, 1});
    shapes::stroke_closed_polyline(board, w_of(s, 1.2f, 0.8f), INK);
    // 0.255 is halfway between 0.055 and 0.455, the middle of the straight part; the emblem itself
    // is not mirrored.
    draw_emblem(arm.emblem, {cx + 0.255f * m * s, am}, s);
    shapes::fill_circle(cx + 0.09f * m * s, am, std::max(0.012f * s, 0.6f), DARK_IRON);
  }
}

}  // namespace

void draw_square_furniture(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time) {
  // The tile's place feeds the flicker and flame phases of brazier and torch post, so two of them
  // side by side burn differently.
  const std::uint32_t tx = placed.tile.x, ty = placed.tile.y;
  switch (kind) {
    case 1:
      return draw_fountain(x, y, tile, time);
    case 2:
      return draw_bench(placed.rotation, x, y, tile);
    case 3:
      return draw_brazier(tx, ty, x, y, tile, time);
    case 4:
      return draw_torch_post(tx, ty, x, y, tile, time);
    case 7:
      return draw_signpost(x, y, tile);
    // Kinds without a drawer here leave the screen as it is.
    default:
      return;
  }
}

}  // namespace dm::client
