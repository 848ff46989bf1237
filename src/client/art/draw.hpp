#pragma once
// The small kit all vector art shares on top of the primitives: the round-
// ended stroke, ellipses with as many segments as their size needs, seeded
// blobs, and point generators for rounded rectangles, arcs and a heart.
// Each generator has an _into form that writes into the caller's storage,
// so a picture built on fixed arrays allocates nothing.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "shapes/list.hpp"

namespace dm::client {

// (cos, sin) of angle(k) for k = 0..N-1, for pictures that turn through
// the same angles every frame. Each angle is read back from memory, so the
// library computes it at run time as the picture's own calls did, never the
// compiler at build time.
template <std::size_t N, class Angle>
std::array<shapes::Point, N> unit_turns(const Angle& angle) {
  std::array<shapes::Point, N> out;
  for (std::size_t k = 0; k < N; ++k) {
    volatile float held = angle(k);
    const float theta = held;
    out[k] = {std::cos(theta), std::sin(theta)};
  }
  return out;
}

// A line of `width` with a disc at each end (also for a zero-length line).
void draw_capped_line(float x1, float y1, float x2, float y2, float width, const shapes::Colour& colour);

// An ellipse turned by `rotation` radians, 12 to 96 segments by its size.
void fill_ellipse_polygon(float cx, float cy, float rx, float ry, float rotation, const shapes::Colour& colour);
// The segment count fill_ellipse_polygon uses.
std::uint32_t ellipse_segments(float rx, float ry);

// An irregular closed outline around the centre, the same for the same seed.
std::vector<shapes::Point> blob_points(float cx, float cy, float rx, float ry, unsigned count, std::uint32_t seed);
// The same with count = out.size().
void blob_points_into(std::span<shapes::Point> out, float cx, float cy, float rx, float ry, std::uint32_t seed);

// 20 points around the rectangle's centre, corners bottom-right first.
std::vector<shapes::Point> rounded_rect_points(float half_width, float half_height, float radius);
void rounded_rect_points_into(std::span<shapes::Point, 20> out, float half_width, float half_height, float radius);

// Points base + scale × (radii.x cos θ, radii.y sin θ) for i = first..last,
// θ = a0 + (a1 − a0) × i / steps.
std::vector<shapes::Point> arc_points(unsigned first, unsigned last, float a0, float a1, unsigned steps,
                                      shapes::Point base, shapes::Point radii, float scale);
// The same for i = first .. first + out.size() − 1.
void arc_points_into(std::span<shapes::Point> out, unsigned first, float a0, float a1, unsigned steps,
                     shapes::Point base, shapes::Point radii, float scale);

// Points of an upright heart for i = first..last − 1 in thirty-seconds of a turn.
std::vector<shapes::Point> heart_points(std::int32_t first, std::int32_t last, shapes::Point base, float scale_a,
                                        float scale_b);
// The same for i = first .. first + out.size() − 1.
void heart_points_into(std::span<shapes::Point> out, std::int32_t first, shapes::Point base, float scale_a,
                       float scale_b);

// The lower half of an ellipse, placed by origin + scale × (...).
void fill_half_disc(shapes::Point origin, float scale, float cx, float cy, float rx, float ry,
                    const shapes::Colour& colour);

}  // namespace dm::client
