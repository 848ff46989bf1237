/*
 * Paints a fishing pool back to front: water, foam rim, circling fish, two spreading ripples and
 * five splashes. Nothing is kept between frames; positions come afresh from time, seed and index,
 * so equal inputs give an equal picture. Ripples and splashes run on a repeating phase and fade to
 * nothing at its end, which hides the jump back to the start. A spent pool shows a single faint
 * ripple.
 */
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/draw.hpp"
#include "client/art/hash.hpp"
#include "client/art/nodes/kinds.hpp"
#include "client/art/picture_parts.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client::node_kinds {
namespace {

using parts::with_alpha;
using shapes::Colour;
using shapes::Point;

constexpr Colour WATER = rgb(75, 141, 198, 0.8f);
constexpr Colour FOAM = rgb(228, 241, 247);
constexpr Colour FISH_TINT = rgb(29, 74, 128);
constexpr Colour GLINT{1, 1, 1, 0.8f};

// 25 points every 15 degrees about the centre, the last repeating the first.
std::array<Point, 25> ellipse_ring(Point centre, float a, float b) {
  // The unit circle is worked out on the first call and reused, since each ring is just that
  // circle scaled and shifted.
  static const std::array<Point, 25> turns =
      unit_turns<25>([](std::size_t k) { return static_cast<float>(k) * 15.0f * base::DEGREE; });
  std::array<Point, 25> ring;
  for (std::size_t k = 0; k < ring.size(); ++k) ring[k] = {centre.x + a * turns[k].x, centre.y + b * turns[k].y};
  return ring;
}

// A fish's own frame: +u forwards along its heading.
struct FishFrame {
  Point at;
  float cos = 1, sin = 0;
  // This rotates, then shifts: with cos 0 and sin 1, (2, 0) lands 2 below `at`, as y grows
  // downwards.
  Point map(float u, float v) const { return {at.x + u * cos - v * sin, at.y + u * sin + v * cos}; }
};

void draw_fish(const ShoalArt& shoal, Point pool, float t, float time, std::uint32_t seed, std::uint32_t i) {
  const float s = t / 48;
  const float n = static_cast<float>(shoal.fish_count);
  const float lf = 0.17f * t * shoal.fish_size;
  const float wr = shoal.shrimp ? 0.45f : 0.3f;
  // Half the length and half the width of the body. At t = 48 and fish_size 1 a fish has lf =
  // 8.16, a = 4.08 and b = 1.22.
  const float a = 0.5f * lf, b = 0.5f * wr * lf;
  // Neighbours circle in opposite directions.
  const float sigma = i % 2 == 0 ? -1.0f : 1.0f;
  const float u1 = seed_unit(seed, family(0x05EC0389u, i));
  const float u2 = seed_unit(seed, family(0xAFEE3C08u, i));
  const float u3 = seed_unit(seed, family(0x5BE9CB0Au, i));
  // Fish start spread evenly round the circle, then drift by their own speed and offset. The
  // caller loops below fish_count, so n is at least 1 in this division.
  const float phi = base::TWO_PI * static_cast<float>(i) / n + (0.4f + 0.25f * u1) * sigma * time + 2 * u2;
  const float rho = (0.09f + 0.17f * u3) * t;
  // The heading is the direction of travel, the derivative of the position below, so the 0.55
  // flattening must match in both. At phi = 0 with sigma 1 the fish faces straight down, with
  // sigma -1 straight up.
  const float beta = std::atan2(0.55f * rho * std::cos(phi) * sigma, -rho * std::sin(phi) * sigma);
  const FishFrame f{{pool.x + rho * std::cos(phi), pool.y + 0.55f * rho * std::sin(phi)}, std::cos(beta),
                    std::sin(beta)};
  const Colour body = mix(shoal.fish[0], FISH_TINT, 0.15f);

  // The tail is filled before the body, whose oval reaches back to -0.5 lf and so hides the joint
  // at -0.42 lf.
  if (!shoal.shrimp) {
    const Point p = f.map(-0.42f * lf, 0);
    const Point q = f.map(-0.72f * lf, -0.75f * wr * lf), r = f.map(-0.72f * lf, 0.75f * wr * lf);
    shapes::fill_triangle(p.x, p.y, q.x, q.y, r.x, r.y, body);
  }
  std::array<Point, 12> outline;
  for (std::size_t k = 0; k < outline.size(); ++k) {
    const float angle = static_cast<float>(k) * 30.0f * base::DEGREE;
    outline[k] = f.map(a * std::cos(angle), b * std::sin(angle));
  }
  shapes::fill_polygon_fan(f.at.x, f.at.y, outline, body);
  if (shoal.shrimp) {
    for (const float side : {-1.0f, 1.0f}) {
      const std::array<Point, 2> feeler{f.map(0.5f * lf, side * 0.2f * wr * lf), f.map(lf, side * 0.9f * wr * lf)};
      shapes::stroke_polyline(feeler, 0.8f * s, body);
    }
  }
  const Point eye = f.map(0.12f * lf, -0.12f * wr * lf);
  shapes::fill_circle(eye.x, eye.y, 0.9f * s, with_alpha(shoal.fish[3], 0.6f));
}

void draw_ripple(Point pool, float t, float p, float alpha) {
  const float r = (0.12f + 0.3f * p) * t;
  shapes::stroke_polyline(ellipse_ring(pool, r, 0.5f * r), 1.6f * t / 48, with_alpha(FOAM, alpha));
}

void draw_splash(Point pool, float t, float time, std::uint32_t seed, std::uint32_t k) {
  const float s = t / 48;
  const float u4 = seed_unit(seed, family(0x5DE3218Du, k));
  const float u5 = seed_unit(seed, family(0xB3E0E90Eu, k));
  const float u6 = seed_unit(seed, family(0x09DEB08Fu, k));
  const float u7 = seed_unit(seed, family(0x5FDC7810u, k));
  const float q = fract((0.55f + 0.3f * u4) * time + u5);
  const Point at{pool.x + (u6 - 0.5f) * 0.5f * t, pool.y + (u7 - 0.5f) * 0.28f * t};
  // For the first 0.8 of the cycle a bubble grows from 0.6 s to 2.2 s. The ring that follows
  // starts at that same 2.2 s, so the bubble seems to burst into it, and its alpha falls from 0.6
  // to 0.
  if (q < 0.8f) {
    const float rb = (0.6f + 2 * q) * s;
    shapes::fill_circle(at.x, at.y, rb, with_alpha(FOAM, 0.3f));
    shapes::fill_circle(at.x - 0.35f * rb, at.y - 0.35f * rb, 0.35f * rb, GLINT);
  } else {
    const auto ring = ellipse_ring(at, (2.2f + 6 * (q - 0.8f)) * s, (1.4f + 3 * (q - 0.8f)) * s);
    shapes::stroke_polyline(ring, s, with_alpha(FOAM, 3 * (1 - q)));
  }
}

}  // namespace

void draw_shoal(const ShoalArt& shoal, float x, float y, float t, bool spent, float time, std::uint32_t seed) {
  const float s = t / 48;
  const Point pool{x, y + 0.04f * t};
  const float phase = 0.37f * static_cast<float>(seed);
  if (spent) {
    const float p = fract(0.22f * time + phase);
    draw_ripple(pool, t, p, 0.22f * (1 - p));
    return;
  }
  const auto rim = ellipse_ring(pool, 0.42f * t, 0.26f * t);
  // The fan takes the 24 distinct points; the stroke below needs the repeated 25th to close the
  // rim.
  shapes::fill_polygon_fan(pool.x, pool.y, std::span(rim).first(24), WATER);
  shapes::stroke_polyline(rim, 1.6f * s, with_alpha(FOAM, 0.55f));
  for (std::uint32_t i = 0; i < shoal.fish_count; ++i) draw_fish(shoal, pool, t, time, seed, i);
  for (std::uint32_t i = 0; i < 2; ++i) {
    // The second ripple runs half a cycle behind the first, so one is spreading while the other
    // fades.
    const float p = fract(static_cast<float>(i) / 2 + 0.42f * time + phase);
    draw_ripple(pool, t, p, 0.5f * (1 - p));
  }
  for (std::uint32_t k = 0; k < 5; ++k) draw_splash(pool, t, time, seed, k);
}

}  // namespace dm::client::node_kinds
