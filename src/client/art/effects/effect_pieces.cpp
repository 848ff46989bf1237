/*
 * Draws small rotatable pieces from corner tables and curves given in local units, which one
 * helper turns and scales into screen points. The outlines are stroked before the fills, so each
 * fill covers the inner half of its ink line and the rest stays as a border. The spore cloud is
 * not turned as a whole; only its dots follow the phase.
 */
#include "client/art/effects/effect_pieces.hpp"

#include <array>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

// Rotates first, then scales, then moves to (x, y). At angle 0 the point (0, -1) lies straight up,
// and a quarter turn takes (1, 0) to straight down.
Point turned(float x, float y, float a, float b, float angle, float scale) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {x + (a * c - b * s) * scale, y + (a * s + b * c) * scale};
}

}  // namespace

void draw_splinter_shard(float x, float y, float length, float angle, const SplinterStyle& style) {
  static constexpr std::array<Point, 5> CORNERS{{{1, 0.1f}, {0.35f, 0.55f}, {-0.7f, 0.4f}, {-0.85f, -0.25f}, {0.1f, -0.5f}}};
  std::array<Point, 5> p{};
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = turned(x, y, CORNERS[i].x, CORNERS[i].y, angle, length);
  const float w = style.width;
  shapes::stroke_closed_polyline(p, 1.2f * w, INK);
  shapes::fill_polygon_fan(x, y, p, {0.46666667f, 0.47843137f, 0.50980395f, 1});
  // Lights one side of the splinter by refilling the part between the first three corners and the
  // centre.
  const std::array<Point, 4> facet{p[0], p[1], p[2], {x, y}};
  shapes::fill_polygon_fan(x, y, facet, {0.61960787f, 0.6313726f, 0.65882355f, 1});
  const std::array<Point, 2> edge{p[0], p[1]};
  shapes::stroke_polyline(edge, w, {0.7764706f, 0.78431374f, 0.8039216f, 1});
  const std::array<Point, 2> core{turned(x, y, 0.5f, 0.05f, angle, length), turned(x, y, -0.4f, -0.05f, angle, length)};
  shapes::stroke_polyline(core, 1.1f * w, style.colours[2]);
}

void draw_acorn_nut(float x, float y, float angle, float d) {
  std::array<Point, 14> p{};
  for (std::size_t i = 0; i < p.size(); ++i) {
    const float t = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 14;
    // Only the half with a positive sine narrows, by up to a quarter, which gives the nut its
    // pointed end. d is already applied here, so the scale passed on is 1.
    p[i] = turned(x, y, 4.2f * d * std::cos(t) * (1 - 0.25f * std::max(std::sin(t), 0.0f)), 5.6f * d * std::sin(t),
                  angle, 1);
  }
  shapes::stroke_closed_polyline(p, 1.3f * d, INK);
  fill_polygon(p, {0.6039216f, 0.41568628f, 0.1882353f, 1});
  // The light spot moves with the nut but its ellipse stays upright.
  shapes::fill_ellipse(x + 2 * d * std::cos(angle - 2.4f), y + 2 * d * std::sin(angle - 2.4f), 1.6f * d, 1.2f * d,
                       {0.8784314f, 0.6901961f, 0.4392157f, 1});
}

void draw_acorn_cap(float x, float y, float angle, float d) {
  std::array<Point, 11> p{};
  for (std::size_t k = 0; k < p.size(); ++k) {
    // Runs from pi to two pi, where the sine is negative, so the dome rises from (-5, 0) over (0,
    // -3.6) to (5, 0). The closing stroke draws the rim.
    const float t = std::numbers::pi_v<float> + static_cast<float>(k) * std::numbers::pi_v<float> / 10;
    p[k] = turned(x, y, 5 * std::cos(t), 3.6f * std::sin(t), angle, d);
  }
  shapes::stroke_closed_polyline(p, 1.3f * d, INK);
  fill_polygon(p, {0.43137255f, 0.3372549f, 0.21176471f, 1});
  const Colour hatch{0.24313726f, 0.18039216f, 0.10980392f, 1};
  static constexpr std::array<std::array<Point, 2>, 3> HATCHES{
      {{{{-3.5f, -0.5f}, {-1.5f, -2.2f}}}, {{{-1, -0.5f}, {1, -2.2f}}}, {{{1.5f, -0.5f}, {3.5f, -2.2f}}}}};
  for (const auto& h : HATCHES) {
    const std::array<Point, 2> line{turned(x, y, h[0].x, h[0].y, angle, d), turned(x, y, h[1].x, h[1].y, angle, d)};
    shapes::stroke_polyline(line, 0.8f * d, hatch);
  }
  const std::array<Point, 2> stem{turned(x, y, 0, -3.6f, angle, d), turned(x, y, 0.8f, -5.6f, angle, d)};
  shapes::stroke_polyline(stem, 1.2f * d, hatch);
}

void draw_spore_cloud(float x, float y, float radius, float phase, float dot_scale) {
  const float R = radius;
  std::array<Point, 8> p{};
  // The fixed seeds 1, 2 and 3 keep the lumps from changing shape between frames. The array is
  // reused, so each blob must be filled before the next one overwrites it.
  blob_points_into(p, x, y, R, R, 1);
  fill_polygon(p, {0.6156863f, 0.5882353f, 0.69803923f, 1});
  const Colour shade{0.5470588f, 0.5176471f, 0.6313726f, 1};
  blob_points_into(p, x + 0.6f * R, y - 0.3f * R, 0.7f * R, 0.7f * R, 2);
  fill_polygon(p, shade);
  blob_points_into(p, x - 0.5f * R, y + 0.25f * R, 0.65f * R, 0.65f * R, 3);
  fill_polygon(p, shade);
  for (int k = 0; k < 6; ++k) {
    // Steps of 2.4 radians, close to the golden angle, scatter the six dots without letting any
    // two coincide.
    const float b = phase + 2.4f * static_cast<float>(k);
    shapes::fill_circle(x + 0.55f * R * std::cos(b), y + 0.55f * R * std::sin(b), 1.1f * dot_scale,
                        {0.2901961f, 0.26666668f, 0.34509805f, 1});
  }
}

}  // namespace dm::client
