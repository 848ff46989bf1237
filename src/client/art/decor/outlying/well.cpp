/*
 * Paints a roofed well from back to front: the round shaft and its stones, the dark opening with
 * water, the far half of the rim, two posts, the near half, then windlass, bucket and roof. Round
 * parts are flattened ellipses sampled by angle with y downwards, so 0 to π is the near side and π
 * to 2π the far side. Noise depends on row, column and salt alone, so a redraw gives the same
 * pattern.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "base/angles.hpp"
#include "client/art/decor/outlying/farm.hpp"
#include "client/art/decor/outlying/farm_parts.hpp"
#include "client/art/geometry.hpp"
#include "client/art/hash.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;
using base::PI;

}  // namespace

namespace farm_art {
namespace {

constexpr Colour STONE_SHADOW = rgb(107, 102, 94);
constexpr Colour STONE_PALE = rgb(196, 190, 178);
constexpr Colour WELL_DARK = rgb(47, 44, 40);
constexpr Colour WELL_SHADE = rgb(69, 65, 59);
constexpr Colour WELL_DEEP = rgb(28, 26, 23);
constexpr Colour WELL_WATER = rgb(27, 65, 108);
constexpr Colour WATER_GLINT = rgb(143, 189, 227);
constexpr Colour WELL_IRON = rgb(133, 141, 151);
constexpr Colour IRON_LIGHT = rgb(194, 200, 207);
constexpr Colour IRON_DARK = rgb(59, 64, 71);
constexpr Colour ROPE_SHADE{0.437451f, 0.369216f, 0.255098f, 1};
constexpr Colour BUCKET_WOOD = rgb(138, 90, 50);
constexpr Colour BUCKET_LIGHT = rgb(168, 116, 68);
constexpr Colour BUCKET_DARK = rgb(74, 46, 24);
constexpr Colour ROOF_WOOD = rgb(103, 72, 43);
constexpr Colour SHINGLE_LIGHT = rgb(134, 99, 63);
constexpr Colour ROOF_LINE = rgb(58, 40, 24);

constexpr std::uint32_t STONE_SALT = 0x1F956830u;
constexpr std::uint32_t SHINGLE_SALT = 0x277AC23Cu;

// A point at angle a on the ellipse about (cx, cy), in tiles.
Point on(float cx, float cy, float rx, float ry, float a) { return {cx + rx * std::cos(a), cy + ry * std::sin(a)}; }

Colour mixed(const Colour& a, const Colour& b, float k) {
  return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, 1};
}

}  // namespace
}  // namespace farm_art

// Different multipliers keep row 1, column 2 apart from row 2, column 1, and the products simply
// wrap. The callers here compare the result with 0.3 or centre it on 0.5.
float farm_noise(std::uint32_t row, std::uint32_t col, std::uint32_t salt) {
  return unit_hash((col * 0x27D4EB2Fu) ^ ((row * 0x165667B1u) ^ salt));
}

void draw_well_coping(float x, float y, float tile, bool far) {
  using namespace farm_art;
  const FarmFrame f{x, y, tile};
  for (int i = 0; i < 14; ++i) {
    // Each stone gives up 0.03 radians at both ends, which leaves a joint of 0.06 between
    // neighbours.
    const float a0 = static_cast<float>(i) * 2 * PI / 14 + 0.03f;
    const float a1 = static_cast<float>(i + 1) * 2 * PI / 14 - 0.03f;
    const float mid = (a0 + a1) / 2;
    // The stones' middles are odd multiples of π / 14, so none falls on π: 0 to 6 belong to the
    // near pass and 7 to 13 to the far one. Both passes are needed for a whole rim.
    if ((mid > PI) != far) continue;
    std::array<Point, 10> stone;
    std::array<Point, 5> lit;
    for (int k = 0; k <= 4; ++k) {
      const float a = a0 + (a1 - a0) * static_cast<float>(k) / 4;
      stone[static_cast<std::size_t>(k)] = f(on(1, 0.88f, 0.8f, 0.4f, a));
      stone[static_cast<std::size_t>(9 - k)] = f(on(1, 0.88f, 0.63f, 0.315f, a));
      lit[static_cast<std::size_t>(k)] = f(on(1, 0.88f, 0.75f, 0.375f, a));
    }
    const float cm = std::cos(mid);
    fill_polygon(stone, cm < -0.3f || (far && cm < 0.4f) ? STONE_LIGHT : STONE_MID);
    if (far && cm < 0) shapes::stroke_polyline(lit, 0.4f * f.o, STONE_PALE);
  }
}

// Splits the near half of the shaft into stones of π / 7, from π at the left down to 0 at the
// right, so from is greater than to. Even courses get seven whole stones and nothing for j = 7;
// odd ones are shifted by half, and the clamp cuts j = 0 and j = 7 to half stones of π / 14.
std::optional<WellStoneSpan> well_stone_span(std::uint32_t course, std::uint32_t j) {
  const float s = course % 2 == 1 ? 0.5f : 0.0f;
  const float jf = static_cast<float>(j);
  const float from = std::clamp(PI - (jf - s) * PI / 7, 0.0f, PI);
  const float to = std::clamp(PI - (jf + 1 - s) * PI / 7, 0.0f, PI);
  // draw_well takes 0.025 off both ends, so a span narrower than 0.05 would turn inside out.
  if (from - to < 0.05f) return std::nullopt;
  return WellStoneSpan{from, to};
}

namespace farm_art {

void draw_well(const FarmFrame& f) {
  const float o = f.o, t = f.t;

  // Shaft wall.
  std::array<Point, 38> wall;
  for (int k = 0; k <= 18; ++k) {
    const float kf = static_cast<float>(k);
    wall[static_cast<std::size_t>(k)] = f(on(1, 1.34f, 0.8f, 0.4f, PI - PI * kf / 18));
    wall[static_cast<std::size_t>(19 + k)] = f(on(1, 0.88f, 0.8f, 0.4f, PI * kf / 18));
  }
  shapes::stroke_closed_polyline(wall, 2 * o, INK);
  const Point rim = f(1, 0.88f);
  shapes::fill_ellipse(rim.x, rim.y, 0.8f * t + o, 0.4f * t + o, INK);
  fill_polygon(wall, STONE_DARK);

  // Shaft stones: three courses, the middle one shifted half a stone.
  const float h = 0.46f / 3;
  for (std::uint32_t r = 0; r < 3; ++r) {
    const float rf = static_cast<float>(r);
    // Heights are measured up from the base at 1.34. The two margins leave 0.035 between courses,
    // where the dark wall shows as mortar.
    const float lo = h * rf + 0.02f, hi = h * (rf + 1) - 0.015f;
    for (std::uint32_t j = 0; j < 8; ++j) {
      const std::optional<WellStoneSpan> span = well_stone_span(r, j);
      if (!span) continue;
      const float A = span->from - 0.025f, B = span->to + 0.025f;
      std::array<Point, 10> stone;
      for (int k = 0; k <= 4; ++k) {
        const float a = A + (B - A) * static_cast<float>(k) / 4;
        stone[static_cast<std::size_t>(k)] = f(on(1, 1.34f - hi, 0.8f, 0.4f, a));
        stone[static_cast<std::size_t>(9 - k)] = f(on(1, 1.34f - lo, 0.8f, 0.4f, a));
      }
      // The first term is the stone's place across the wall, 0 at the left and 1 at the right, so
      // the shades darken to the right while the noise blurs the limits. In an even course j = 0
      // gives about 0.07 and j = 6 about 0.93 before noise.
      const float v = (1 - (A + B) / (2 * PI)) + 0.3f * (farm_noise(r, j, STONE_SALT) - 0.5f);
      fill_polygon(stone, v < 0.36f ? STONE_LIGHT : v < 0.72f ? STONE_MID : STONE_SHADOW);
      // The first five points are the stone's upper edge, so only that edge gets the highlight.
      shapes::stroke_polyline(std::span<const Point>(stone).first(5), 0.3f * o, v < 0.36f ? STONE_PALE : STONE_LIGHT);
    }
  }

  // Opening, inner rings and water.
  std::array<Point, 33> opening;
  for (int k = 0; k <= 32; ++k)
    opening[static_cast<std::size_t>(k)] = f(on(1, 0.88f, 0.63f, 0.315f, 2 * PI * static_cast<float>(k) / 32));
  fill_polygon(opening, WELL_DARK);
  // Half width of the opening's ellipse at z below its centre, so a ring's ends land on the
  // opening's edge. z = 0.21 gives about 0.47; above 0.315 the root's argument would go negative.
  const auto ring_rx = [](float z) { return 0.63f * std::sqrt(1 - (z / 0.315f) * (z / 0.315f)); };
  for (const auto& [z, colour] : {std::pair{0.075f, WELL_SHADE}, std::pair{0.15f, WELL_DEEP}}) {
    std::array<Point, 17> half;
    for (int k = 0; k <= 16; ++k) {
      const float a = PI + PI * static_cast<float>(k) / 16;
      half[static_cast<std::size_t>(k)] = f(on(1, 0.88f + z, ring_rx(z), 0.315f - z, a));
    }
    shapes::stroke_polyline(half, 0.35f * o, colour);
  }
  std::array<Point, 34> water;
  for (int k = 0; k <= 16; ++k) {
    const float kf = static_cast<float>(k);
    // The water is the ring for z = 0.21: centre 0.88 + 0.21 = 1.09, half height 0.315 - 0.21 =
    // 0.105. Its near edge at 1.195 just touches the opening's.
    water[static_cast<std::size_t>(k)] = f(on(1, 1.09f, ring_rx(0.21f), 0.105f, PI + PI * kf / 16));
    water[static_cast<std::size_t>(17 + k)] = f(on(1, 1.09f, ring_rx(0.21f), 0.105f, PI * kf / 16));
  }
  fill_polygon(water, WELL_WATER);
  const std::array<Point, 7> glint{f(0.653130f, 1.067578f), f(0.693026f, 1.053948f), f(0.735052f, 1.042026f),
                                   f(0.778917f, 1.031894f), f(0.824317f, 1.023624f), f(0.870936f, 1.017271f),
                                   f(0.918451f, 1.012881f)};
  shapes::stroke_polyline(glint, 0.6f * o, WATER_GLINT);

  draw_well_coping(f.x, f.y, t, true);
  // The posts go between the two halves of the rim: they cover the far stones, and the near ones
  // then hide their feet at 0.94.
  f.timber({0.28f, 0.94f}, {0.28f, -0.28f}, 0.13f);
  f.timber({1.72f, 0.94f}, {1.72f, -0.28f}, 0.13f);
  draw_well_coping(f.x, f.y, t, false);

  // Crank, windlass and rope.
  f.beam({1.72f, 0.4f}, {1.88f, 0.4f}, 0.05f, WELL_IRON, IRON_LIGHT);
  f.beam({1.88f, 0.4f}, {1.88f, 0.6f}, 0.05f, WELL_IRON, IRON_LIGHT);
  f.beam({1.88f, 0.6f}, {1.98f, 0.6f}, 0.05f, WELL_IRON, IRON_LIGHT);
  f.timber({0.28f, 0.4f}, {1.72f, 0.4f}, 0.15f);
  shapes::fill_rounded_rect(f.rect(0.83f, 0.3f, 0.34f, 0.2f), 0.04f * t, ROPE);
  for (int i = 0; i < 5; ++i) {
    const float d = 0.068f * static_cast<float>(i);
    f.line({0.844f + d, 0.3f}, {0.884f + d, 0.5f}, 0.3f * o, ROPE_SHADE);
  }
  f.line({1, 0.48f}, {1, 0.57f}, std::max(0.03f * t, 0.8f), ROPE);

  // Bucket on its bail.
  std::array<Point, 11> bail;
  for (int k = 0; k <= 10; ++k) {
    const float bx = 0.83f + 0.034f * static_cast<float>(k);
    // q is -1 and 1 at the bucket's rim corners, so the bail starts there at 0.66 and peaks at
    // 0.58 in the middle.
    const float q = (bx - 1) / 0.17f;
    bail[static_cast<std::size_t>(k)] = f(bx, 0.66f - 0.08f * (1 - q * q));
  }
  shapes::stroke_polyline(bail, 0.35f * o, IRON_DARK);
  const std::array<Point, 4> bucket{f(0.83f, 0.66f), f(1.17f, 0.66f), f(1.13f, 0.84f), f(0.87f, 0.84f)};
  f.polygon(bucket, BUCKET_WOOD);
  const std::array<Point, 4> bucket_lit{f(0.83f, 0.66f), f(0.95f, 0.66f), f(0.96f, 0.84f), f(0.87f, 0.84f)};
  fill_polygon(bucket_lit, BUCKET_LIGHT);
  f.line({0.85f, 0.795f}, {1.15f, 0.795f}, 0.45f * o, IRON_DARK);
  f.line({0.83f, 0.705f}, {1.17f, 0.705f}, 0.45f * o, IRON_DARK);
  f.plain_ellipse({1, 0.66f}, 0.16f, 0.04f, BUCKET_DARK);

  // Roof planes: four shingle columns each, counted from the eave.
  const auto roof_point = [&](float px, float v) { return f(px, v - (2.07f - 0.45f * std::abs(px - 1) / 0.95f)); };
  for (const bool right : {false, true}) {
    const float mx = right ? -1.0f : 1.0f;  // towards the ridge
    const auto mirror = [&](float px) { return right ? 2 - px : px; };
    // These corners agree with roof_point for v = 1.04 and 1.64: -1.03 and -0.43 at the ridge,
    // -0.58 and 0.02 at the eave. Changing one without the other would slide the shingles off the
    // plane.
    const std::array<Point, 4> plane{f(mirror(0.05f), -0.58f), f(1, -1.03f), f(1, -0.43f), f(mirror(0.05f), 0.02f)};
    f.polygon(plane, ROOF_WOOD);
    const Colour shingle = right ? ROOF_WOOD : SHINGLE_LIGHT;
    for (std::uint32_t c = 0; c < 4; ++c) {
      const float xa = right ? 1.95f - 0.2375f * static_cast<float>(c) : 0.05f + 0.2375f * static_cast<float>(c);
      const float xb = xa + mx * 0.2375f;
      const float s = c % 2 == 1 ? 0.5f : 0.0f;
      // Five rows of 0.12 fill the 0.6 between the edges. The sixth is for odd columns, whose half
      // shift leaves a half shingle at both ends; in even columns k = 5 has no height and is
      // skipped.
      for (std::uint32_t k = 0; k < 6; ++k) {
        const float kf = static_cast<float>(k);
        float lo = std::max(1.04f, 1.04f + (kf - s) * 0.12f);
        float hi = std::min(1.64f, 1.04f + (kf + 1 - s) * 0.12f);
        if (hi - lo < 0.04f) continue;
        lo += 0.005f;
        hi -= 0.005f;
        const std::array<Point, 4> q{roof_point(xa, lo), roof_point(xb, lo), roof_point(xb, hi), roof_point(xa, hi)};
        // Both planes use the same c and k, so the darkened shingles mirror each other across the
        // ridge.
        fill_polygon(q, farm_noise(c, k, SHINGLE_SALT) < 0.3f ? mixed(shingle, ROOF_LINE, 0.3f) : shingle);
      }
      const std::array<Point, 2> edge{roof_point(xa, 1.04f), roof_point(xa, 1.64f)};
      shapes::stroke_polyline(edge, 0.7f * o, ROOF_LINE);
    }
  }

  // King post, gable and beams.
  f.timber({1, -1.03f}, {1, -0.43f}, 0.07f);
  const std::array<Point, 3> gable{f(0.05f, 0.02f), f(1, -0.43f), f(1.95f, 0.02f)};
  f.polygon(gable, WOOD);
  const std::array<Point, 3> gable_lit{gable[0], gable[1], f(1, 0.02f)};
  fill_polygon(gable_lit, WOOD_LIGHT);
  for (int k = 1; k <= 5; ++k) {
    // Boards stand at thirds of each half span and end on the slope: k = 2 is at about 0.683 and
    // rises 0.3.
    const float xk = 0.05f + 0.95f * static_cast<float>(k) / 3;
    f.line({xk, 0.02f}, {xk, 0.02f - 0.45f * (1 - std::abs(xk - 1) / 0.95f)}, 0.4f * o, WOOD_DARK);
  }
  // The tie beam and rafters come last, to cover the ends of the boards and the gable's edges.
  f.timber({0.13f, 0.02f}, {1.87f, 0.02f}, 0.08f);
  f.timber({0.05f, 0.02f}, {1, -0.43f}, 0.08f);
  f.timber({1.95f, 0.02f}, {1, -0.43f}, 0.08f);
}

}  // namespace farm_art
}  // namespace dm::client
