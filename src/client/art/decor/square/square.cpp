#include "client/art/decor/square/square.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/numeric.hpp"
#include "client/art/decor/square/paving.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

constexpr float PI = std::numbers::pi_v<float>;

void draw_town_square(const game::PlacedDecor& placed, float x, float y, float s) {
  const DecorFootprint f = decor_footprint(placed.decor->shape, placed.rotation);
  const float cx = x + static_cast<float>(f.w) * s / 2, cy = y + static_cast<float>(f.h) * s / 2;
  shapes::MeshBuilder builder = shapes::direct_mesh_builder();
  std::array<Point, 96> rim{};
  for (std::size_t k = 0; k < rim.size(); ++k) {
    const float a = 2 * PI * static_cast<float>(k) / 96;
    rim[k] = {cx + 11.1f * s * std::cos(a), cy + 11.1f * s * std::sin(a)};
  }
  shapes::builder_fan(builder, cx, cy, rim);
  shapes::flush_builder(builder);
  if (s >= 10) draw_square_paving(f.w, f.h, x, y, s);
  draw_block_ring(builder, cx, cy, 2.28f * s, 0.2f * s, {0.827f, 0.796f, 0.733f, 1}, {0.706f, 0.675f, 0.627f, 1}, s);
  shapes::flush_builder(builder);
  stroke_ellipse(cx, cy, 11.23f * s, 11.23f * s, std::max(0.05f * s, 1.0f), {0.627f, 0.514f, 0.353f, 0.6f});
  draw_block_ring(builder, cx, cy, 11.1f * s, 0.24f * s, {0.729f, 0.690f, 0.608f, 1}, {0.796f, 0.757f, 0.678f, 1}, s);
  shapes::flush_builder(builder);
  shapes::drop_mesh_builder(builder);
}

}  // namespace

void draw_block_ring(shapes::MeshBuilder& builder, float cx, float cy, float radius, float width, const Colour& even,
                     const Colour& odd, float tile) {
  const std::uint32_t n =
      std::max(3u, base::saturate_cast<std::uint32_t>(std::round(2 * PI * radius / tile / 0.34f)));
  const float g = std::max(0.045f * tile, 0.6f) * 0.5f / radius, fn = static_cast<float>(n);
  std::array<Point, 4> inner{}, outer{};
  for (std::uint32_t k = 0; k < n; ++k) {
    const float a0 = 2 * PI * static_cast<float>(k) / fn + g, a1 = 2 * PI * static_cast<float>(k + 1) / fn - g;
    for (std::size_t j = 0; j < 4; ++j) {
      const float a = a0 + (a1 - a0) * static_cast<float>(j) / 3;
      inner[j] = {cx + (radius - width / 2) * std::cos(a), cy + (radius - width / 2) * std::sin(a)};
      outer[j] = {cx + (radius + width / 2) * std::cos(a), cy + (radius + width / 2) * std::sin(a)};
    }
    shapes::builder_band(builder, inner, outer, k % 2 == 0 ? even : odd);
  }
}

void stroke_ellipse(float cx, float cy, float rx, float ry, float width, const Colour& colour) {
  const std::uint32_t n = std::clamp(
      base::saturate_cast<std::uint32_t>(std::ceil(3.5f * std::sqrt(std::max({rx, ry, 0.0f})))), 8u, 128u);
  std::vector<Point> points(n + 1);
  for (std::uint32_t k = 0; k <= n; ++k) {
    const float a = 2 * PI * static_cast<float>(k) / static_cast<float>(n);
    points[k] = {cx + rx * std::cos(a), cy + ry * std::sin(a)};
  }
  shapes::stroke_polyline(points, width, colour);
}

void draw_square_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float) {
  // The fountain, benches, flames, planters, trees and signpost are not drawn yet.
  if (kind == 0) draw_town_square(placed, x, y, tile);
}

}  // namespace dm::client
