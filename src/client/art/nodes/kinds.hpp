#pragma once
// The node pictures draw_node hands each kind to, and what they share.
#include <cmath>
#include <cstdint>

#include "client/art/nodes/node_art.hpp"
#include "shapes/list.hpp"

namespace dm::client::node_kinds {

inline shapes::Colour mix(const shapes::Colour& a, const shapes::Colour& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The salt of member k of a family of draws.
constexpr std::uint32_t family(std::uint32_t salt, std::uint32_t k) { return salt ^ (k * 0x165667B1u); }

// In [0, 1), also where x - floor(x) rounds up to 1.
inline float fract(float x) {
  const float f = x - std::floor(x);
  return f < 1 ? f : 0;
}

void draw_rock(const RockArt& rock, float x, float y, float tile, bool spent, float time, std::uint32_t seed);
void draw_shoal(const ShoalArt& shoal, float x, float y, float tile, bool spent, float time, std::uint32_t seed);

}  // namespace dm::client::node_kinds
