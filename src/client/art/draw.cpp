/*
 * Makes point outlines for curved shapes and fills some of them as fans around a centre. The
 * functions ending in _into write to the caller's span, and their partners size a vector and pass
 * it on, so both give the same points. fill_ellipse_polygon takes its segment count from
 * ellipse_segments, and draw_capped_line uses it for the ends of wide lines. Nothing is kept
 * between calls.
 */
#include "client/art/draw.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "base/numeric.hpp"
#include "client/art/hash.hpp"
#include "shapes/prims.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

using base::DEGREE;
using base::TWO_PI;

}  // namespace

void draw_capped_line(float x1, float y1, float x2, float y2, float width, const Colour& colour) {
  const float r = width * 0.5f;
  if (r < 10.0f) {
    shapes::draw_line_with_discs(x1, y1, x2, y2, width, colour);
  } else {
    shapes::draw_line(x1, y1, x2, y2, width, colour);
    fill_ellipse_polygon(x1, y1, r, r, 0.0f, colour);
    fill_ellipse_polygon(x2, y2, r, r, 0.0f, colour);
  }
}

// Grows with the square root of the larger radius: 100 gives 3.5 * 10 = 35 segments. Negative
// radii, or two NaN ones, count as 0 and end at 12. The upper limit of 96 is also the array size
// in fill_ellipse_polygon, so change both together.
std::uint32_t ellipse_segments(float rx, float ry) {
  const float r = std::fmax(rx, ry);  // a NaN one is ignored
  const float wanted = std::ceil(3.5f * std::sqrt(std::fmax(r, 0.0f)));
  const std::uint32_t n = std::clamp(base::saturate_cast<std::uint32_t>(wanted), 8u, 96u);
  return std::max(n, 12u);
}

void fill_ellipse_polygon(float cx, float cy, float rx, float ry, float rotation, const Colour& colour) {
  const std::uint32_t n = ellipse_segments(rx, ry);
  const float cr = std::cos(rotation);
  const float sr = std::sin(rotation);
  std::array<Point, 96> points;
  for (std::uint32_t k = 0; k < n; ++k) {
    const float theta = (static_cast<float>(k) / static_cast<float>(n)) * TWO_PI;
    const float ex = rx * std::cos(theta);
    const float ey = ry * std::sin(theta);
    points[k] = {cx + ex * cr - ey * sr, cy + ex * sr + ey * cr};
  }
  shapes::fill_polygon_fan(cx, cy, std::span<const Point>(points.data(), n), colour);
}

std::vector<Point> blob_points(float cx, float cy, float rx, float ry, unsigned count, std::uint32_t seed) {
  std::vector<Point> out(count);
  blob_points_into(out, cx, cy, rx, ry, seed);
  return out;
}

void blob_points_into(std::span<Point> out, float cx, float cy, float rx, float ry, std::uint32_t seed) {
  const auto count = static_cast<unsigned>(out.size());
  const std::uint32_t s = seed * 668265263u;
  for (unsigned i = 0; i < count; ++i) {
    // Mixes just the index and the seed, so a blob keeps its shape when it is moved.
    const std::uint32_t h = (static_cast<std::uint32_t>(i) * 374761393u) ^ s;
    const float u_angle = unit_hash(h ^ 0x5be9cb0au);
    const float u_radius = unit_hash(h ^ 0xb1e7928bu);
    // A hash of 0.5 leaves the point on its even slot, while 0 or 1 would turn it a quarter radian
    // either way.
    const float angle =
        (u_angle - 0.5f) * 0.5f + (static_cast<float>(i) / static_cast<float>(count)) * TWO_PI;
    const float factor = u_radius * 0.3f + 0.82f;
    out[i] = {cx + rx * std::cos(angle) * factor, cy + ry * std::sin(angle) * factor};
  }
}

std::vector<Point> rounded_rect_points(float hw, float hh, float radius) {
  std::vector<Point> out(20);
  rounded_rect_points_into(std::span<Point, 20>(out.data(), 20), hw, hh, radius);
  return out;
}

void rounded_rect_points_into(std::span<Point, 20> out, float hw, float hh, float radius) {
  // std::min would hand a NaN radius on, so hw replaces it first. Half sizes of 30 and 10 with
  // radius 15 give r = 10 and dy = 0, making the short ends half circles.
  float r = std::isnan(radius) ? hw : std::min(radius, hw);
  r = std::min(r, hh);
  const float dx = hw - r;
  const float dy = hh - r;
  // Each corner's fifth point, a quarter turn on, has the angle at which the next corner starts.
  // The outline is centred on the origin, so callers must place it.
  const std::array<std::array<float, 3>, 4> corners{{{dx, dy, 0.0f}, {-dx, dy, 0.25f}, {-dx, -dy, 0.5f}, {dx, -dy, 0.75f}}};
  std::size_t k = 0;
  for (const auto& [x, y, start] : corners) {
    for (int j = 0; j <= 4; ++j) {
      const float theta = (static_cast<float>(j) / 16.0f + start) * TWO_PI;
      out[k++] = {x + r * std::cos(theta), y + r * std::sin(theta)};
    }
  }
}

std::vector<Point> arc_points(unsigned first, unsigned last, float a0, float a1, unsigned steps, Point base,
                              Point radii, float scale) {
  if (first > last) return {};
  std::vector<Point> out(std::size_t{last} - first + 1);
  arc_points_into(out, first, a0, a1, steps, base, radii, scale);
  return out;
}

void arc_points_into(std::span<Point> out, unsigned first, float a0, float a1, unsigned steps, Point base,
                     Point radii, float scale) {
  // A wide counter, so a last of the type's maximum still ends the loop.
  for (std::size_t k = 0; k < out.size(); ++k) {
    const std::uint64_t i = std::uint64_t{first} + k;
    // The index counts steps from a0, not from the first point: first 2 of 8 steps over 0 to PI
    // starts at PI / 4. steps must not be 0.
    const float theta = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
    out[k] = {base.x + scale * (radii.x * std::cos(theta)), base.y + scale * (radii.y * std::sin(theta))};
  }
}

std::vector<Point> heart_points(std::int32_t first, std::int32_t last, Point base, float scale_a, float scale_b) {
  if (first >= last) return {};
  // Unlike in arc_points, last is left out, so 0 to 32 is one full heart. The 64-bit difference
  // cannot overflow.
  std::vector<Point> out(static_cast<std::size_t>(std::int64_t{last} - first));
  heart_points_into(out, first, base, scale_a, scale_b);
  return out;
}

void heart_points_into(std::span<Point> out, std::int32_t first, Point base, float scale_a, float scale_b) {
  for (std::size_t k = 0; k < out.size(); ++k) {
    const std::int64_t i = std::int64_t{first} + static_cast<std::int64_t>(k);
    const float t = static_cast<float>(i) * 0.03125f * TWO_PI;
    const float s = std::sin(t);
    const float x = 16.0f * (s * s * s);
    // Negated because y grows downwards: i = 0 gives -5, the notch between the lobes, and i = 16
    // gives 17, the tip.
    const float y = -(13.0f * std::cos(t) - 5.0f * std::cos(2.0f * t) - 2.0f * std::cos(3.0f * t) - std::cos(4.0f * t));
    out[k] = {base.x + scale_b * (scale_a * x), base.y + scale_b * (scale_a * y)};
  }
}

void fill_half_disc(Point origin, float scale, float cx, float cy, float rx, float ry, const Colour& colour) {
  std::array<Point, 13> points;
  for (int k = 0; k < 13; ++k) {
    // Thirteen points 15 degrees apart cover 0 to 180 degrees, which is the lower half when scale
    // and ry are positive.
    const float theta = static_cast<float>(k * 15) * DEGREE;
    points[static_cast<std::size_t>(k)] = {origin.x + scale * (cx + rx * std::cos(theta)),
                                           origin.y + scale * (cy + ry * std::sin(theta))};
  }
  shapes::fill_polygon_fan(origin.x + scale * cx, origin.y + scale * cy, points, colour);
}

}  // namespace dm::client
