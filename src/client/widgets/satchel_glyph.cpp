/*
 * Paints a satchel centred on the given point as a stack of flat shapes, from the strap at the
 * back to the buckle and stud in front. Later shapes hide the edges of earlier ones, so the order
 * of the calls matters.
 */
#include "client/widgets/satchel_glyph.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "client/art/geometry.hpp"
#include "client/widgets/inset.hpp"
#include "client/widgets/palette.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;
using shapes::Rect;

inline constexpr Colour SATCHEL_DARK{0.0901961f, 0.0823529f, 0.0588235f, 1};
inline constexpr Colour LEATHER{0.541176f, 0.352941f, 0.180392f, 1};
inline constexpr Colour LEATHER_LIGHT{0.690196f, 0.478431f, 0.258824f, 1};
inline constexpr Colour LEATHER_SHADOW{0.290196f, 0.172549f, 0.0784314f, 1};
inline constexpr Colour STUD{0.839216f, 0.643137f, 0.407843f, 1};

}  // namespace

void draw_button_glyph(float x, float y, float size) {
  // The shapes are set out on a grid of 56 units to the size; at size 56 a unit is one logical
  // unit.
  const float m = size / 56;
  const auto at = [&](float dx, float dy) { return Point{x + dx * m, y + dy * m}; };
  // The strap arches over the bag.
  std::array<Point, 11> strap;
  // Eleven points make ten segments of a half ellipse, from (-11, -4) over the top at (0, -17) to
  // (11, -4).
  for (std::size_t i = 0; i < strap.size(); ++i) {
    const float a = 3.14159265f * static_cast<float>(i) / 10.0f;
    strap[i] = at(-11 * std::cos(a), -4 - 13 * std::sin(a));
  }
  // The wider dark stroke goes first and shows as a 1.1 unit border on both sides of the leather.
  shapes::stroke_polyline(strap, 4.4f * m, SATCHEL_DARK);
  shapes::stroke_polyline(strap, 2.2f * m, LEATHER);
  const std::array<Point, 8> body{at(-16, -4), at(16, -4), at(17, 2),  at(16, 13),
                                  at(12, 17),  at(-12, 17), at(-16, 13), at(-17, 2)};
  fill_polygon(body, LEATHER);
  const std::array<Point, 5> flap{at(-16, -4), at(16, -4), at(15, 5), at(0, 8), at(-15, 5)};
  fill_polygon(flap, LEATHER_LIGHT);
  // The middle point dips half a unit below the bag's bottom edge at 17; the rim stroke, drawn
  // later and reaching 17.7, covers it.
  const std::array<Point, 5> shade{at(-15, 12), at(15, 12), at(12, 17), at(0, 17.5f), at(-12, 17)};
  fill_polygon(shade, LEATHER_SHADOW);
  std::array<Point, 9> rim;
  std::copy(body.begin(), body.end(), rim.begin());
  // The polyline is stroked open, so the first point is repeated to close the outline; the
  // pocket's rim does the same.
  rim[8] = body[0];
  shapes::stroke_polyline(rim, 1.4f * m, SATCHEL_DARK);
  const std::array<Point, 2> strap_line{at(-15, 5), at(15, 5)};
  shapes::stroke_polyline(strap_line, 1.1f * m, LEATHER_SHADOW);
  const std::array<Point, 5> pocket{at(-8, 7), at(8, 7), at(8, 14), at(0, 15), at(-8, 14)};
  fill_polygon(pocket, LEATHER);
  const std::array<Point, 6> pocket_rim{pocket[0], pocket[1], pocket[2], pocket[3], pocket[4], pocket[0]};
  shapes::stroke_polyline(pocket_rim, 1.4f * m, SATCHEL_DARK);
  const std::array<Point, 2> seam{at(-7, 9.5f), at(7, 9.5f)};
  shapes::stroke_polyline(seam, 1.6f * m, LEATHER_LIGHT);
  // Spans y from 1.5 to 8.6, so it covers the flap's tip at 8 and the middle of the pocket's top
  // edge at 7.
  const Rect buckle{x - 4.15f * m, y + 1.5f * m, 8.3f * m, 7.1f * m};
  shapes::fill_rounded_rect(buckle, 1.5f * m, SATCHEL_DARK);
  // The inner radius is the outer 1.5 less the 1.1 inset, which keeps the border even round the
  // corners.
  shapes::fill_rounded_rect(inset(buckle, 1.1f * m), 0.4f * m, palette::GOLD);
  shapes::fill_circle(x - 12 * m, y + 2 * m, 1.3f * m, STUD);
}

}  // namespace dm::client
