#pragma once
// How an armour picture places its design points: moved down by `shift`,
// mirrored across x when `mirror` is −1, then placed. Shared by the pieces
// drawn once and those drawn as a pair.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "base/angles.hpp"
#include "client/art/pictures.hpp"

namespace dm::client::armour {

// The lacing and the stud heads of the leather pieces.
inline constexpr shapes::Colour LACE = rgb(239, 230, 207);
inline constexpr shapes::Colour STUD = rgb(194, 200, 207);

struct Frame {
  ArtPlacement p;
  float shift = 0;
  float mirror = 1;
  shapes::Point map(float x, float y) const { return p.map(mirror * x, y + shift); }
  shapes::Point map(shapes::Point q) const { return map(q.x, q.y); }
};

// N points of the ellipse about (ox, oy) at angles stepping evenly from a0
// to a1 degrees, both included; in design units.
template <std::size_t N>
std::array<shapes::Point, N> ellipse_arc(float ox, float oy, float rx, float ry, float a0, float a1) {
  static_assert(N >= 2);
  std::array<shapes::Point, N> out;
  for (std::size_t k = 0; k < N; ++k) {
    const float a = (a0 + (a1 - a0) * static_cast<float>(k) / static_cast<float>(N - 1)) * base::DEGREE;
    out[k] = {ox + rx * std::cos(a), oy + ry * std::sin(a)};
  }
  return out;
}

// An arc followed by further design points.
template <std::size_t N, std::size_t M>
std::array<shapes::Point, N + M> joined(const std::array<shapes::Point, N>& arc, const shapes::Point (&rest)[M]) {
  std::array<shapes::Point, N + M> out;
  for (std::size_t i = 0; i < N; ++i) out[i] = arc[i];
  for (std::size_t i = 0; i < M; ++i) out[N + i] = rest[i];
  return out;
}

void draw_gauntlets(float x, float y, float scale, Palette ramp);
void draw_boots(float x, float y, float scale, Palette ramp);
void draw_vambraces(float x, float y, float scale, Palette ramp, std::uint8_t variant);

}  // namespace dm::client::armour
