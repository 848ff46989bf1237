// An iron anvil on a sawn log block; while worked, a hot bar on its face.
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/picture_parts.hpp"
#include "client/art/stations/station_pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using namespace parts;
using namespace station_colours;
using shapes::Colour;
using shapes::Point;

// smithing() in skills/skill_icons.cpp uses the same four colours for its small anvil.
constexpr Colour IRON = rgb(71, 78, 87);
constexpr Colour IRON_SHADOW = rgb(34, 38, 43);
constexpr Colour IRON_FACE = rgb(115, 124, 135);
constexpr Colour IRON_GLEAM = rgb(179, 187, 196);

// The anvil's outline in its own unit, horn on the left; OUTLINE[k - 1] is
// point k of the drawing.
constexpr std::array<Point, 14> OUTLINE{{{-23, -4.5f},
                                         {-13, -7.5f},
                                         {16, -7.5f},
                                         {16.5f, -2},
                                         {8, -1.5f},
                                         {6, 5},
                                         {12, 8.5f},
                                         {12, 11},
                                         {-11, 11},
                                         {-11, 8.5f},
                                         {-5, 5},
                                         {-7, -1.5f},
                                         {-13, -2},
                                         {-17, -2.6f}}};

// Counts from 1, so k must be 1 to 14. The index is not checked, and 0 would wrap round to a huge
// one.
constexpr Point at(int k) { return OUTLINE[static_cast<std::size_t>(k - 1)]; }

// rgb(base) + use × rgb(step), component by component.
Colour heated(const Colour& base, const Colour& step, float use) {
  // Nothing is clamped, so `use` is expected to lie between 0 and 1. The result is always opaque,
  // whatever alpha the two colours have.
  return {base.r + use * step.r, base.g + use * step.g, base.b + use * step.b, 1};
}

}  // namespace

void draw_anvil(float x, float y, float t, float use) {
  const float u = t / 48, H = 0.7f * u;
  const float d = y + 0.18f * t;
  // The anvil's foot lies at y = 11 in its own unit, so moving the origin up by 11 H puts the foot
  // exactly on d, the centre line of the log's top. With t = 48, H is 0.7 and the face at -7.5
  // ends up 12.95 above d.
  const ArtPlacement a{x, d - 11 * H, 1, 0, H};

  shapes::fill_ellipse(x + 0.07f * t, y + 0.3f * t, 0.4f * t, 0.12f * t, Colour{0, 0, 0, 0.3f});
  // The log's side and top are each laid down in ink, larger by u, before their wood. The top's
  // ellipse comes after the side and covers its upper edge.
  shapes::fill_rounded_rect({x - 0.22f * t - u, d - u, 0.44f * t + 2 * u, 0.1f * t + 2 * u}, 4 * u, INK);
  shapes::fill_rounded_rect({x - 0.22f * t, d, 0.44f * t, 0.1f * t}, 4 * u, WOOD);
  shapes::fill_rect(x + 0.07f * t, d + 0.02f * t, 0.13f * t, 0.07f * t, WOOD_DARK);
  const std::array<Point, 2> crack{{{x - 0.14f * t, d + 0.03f * t}, {x - 0.14f * t, d + 0.08f * t}}};
  shapes::stroke_polyline(crack, 1.2f * u, WOOD_DARK);
  shapes::fill_ellipse(x, d, 0.22f * t + u, 0.08f * t + u, INK);
  shapes::fill_ellipse(x, d, 0.22f * t, 0.08f * t, WOOD_LIGHT);
  std::array<Point, 17> ring;
  for (int k = 0; k <= 16; ++k) {
    // Sixteen steps of 22.5° make 360°, so the 17th point meets the first and the open polyline
    // closes.
    const float theta = 22.5f * static_cast<float>(k) * base::DEGREE;
    ring[k] = {x + 0.13f * t * std::cos(theta), d + 0.045f * t * std::sin(theta)};
  }
  shapes::stroke_polyline(ring, u, WOOD_GRAIN);

  // The outline narrows at the waist, so it is filled as three pieces that share edges: 5 and 12
  // join top to waist, 6 and 11 waist to foot. Shadow and face go over them, and the ink line
  // comes after these fills to cover their borders.
  fan(a, 0, -4.5f, mapped(a, {at(1), at(2), at(3), at(4), at(5), at(12), at(13), at(14)}), IRON);
  fan(a, 0.5f, 1.75f, mapped(a, {at(12), at(5), at(6), at(11)}), IRON);
  fan(a, 0.5f, 8.5f, mapped(a, {at(11), at(6), at(7), at(8), at(9), at(10)}), IRON);
  fan(a, 11, -4, mapped(a, {at(5), at(4), at(3), Point{11, -7.5f}, Point{11, -4}}), IRON_SHADOW);
  fan(a, 8.5f, 8.9f, mapped(a, {at(6), at(7), at(8), Point{4, 11}}), IRON_SHADOW);
  fan(a, -13, -5, mapped(a, {at(1), at(2), at(3), Point{15.5f, -5}, Point{-13, -5}, Point{-20, -3.6f}}), IRON_FACE);
  shapes::stroke_closed_polyline(mapped(a, OUTLINE), 1.5f * H, INK);
  stroke(a, {{-12, -6.6f}, {9, -6.6f}}, 1.2f * H, IRON_GLEAM);

  if (use > 0) {
    // With t = 48 the bar reaches from about 14 to 12.2 above d, so it lies across the face's
    // upper edge at 12.95.
    const float c = d - 12.6f * u;
    shapes::fill_rounded_rect({x - 0.09f * t, c - 0.03f * t, 0.16f * t, 0.038f * t}, 1.5f * u,
                              heated(rgb(184, 64, 14), rgb(58, 70, 32), use));
    // At full use the bar comes to (242, 134, 46), the very colour this streak starts from, while
    // the streak rises to (255, 241, 184). The streak therefore stays the brighter of the two.
    shapes::fill_rounded_rect({x - 0.07f * t, c - 0.026f * t, 0.1f * t, 0.014f * t}, u,
                              heated(rgb(242, 134, 46), rgb(13, 107, 138), use));
  }
}

}  // namespace dm::client
