/*
 * Draws the padlock, ladder and stair posts as layers, mostly a wider dark shape with a lighter
 * one on top so that a dark rim remains. Sizes are fractions of the tile or of the padlock's unit,
 * so the pictures scale with the zoom, while floors keep thin lines visible. The ladder works out
 * its rail offsets and end heights once and passes the same values to the rungs and the rails,
 * which is what keeps them joined.
 */
#include "client/art/draw/passages.hpp"

#include <algorithm>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/draw/flames.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

constexpr Colour DARK{0.09019608f, 0.08235294f, 0.05882353f, 1};
constexpr Colour STEEL{0.52156866f, 0.5529412f, 0.5921569f, 1};
constexpr Colour LIGHT_STEEL{0.7607843f, 0.78431374f, 0.8117647f, 1};
constexpr Colour RUNG_WOOD{0.7254902f, 0.5294118f, 0.29803923f, 1};
constexpr Colour RAIL_WOOD{0.6117647f, 0.41568628f, 0.21960784f, 1};
constexpr Colour OPENING{0.043137256f, 0.039215688f, 0.03529412f, 0.75f};
constexpr Colour POST_LOWER{0.5411765f, 0.50980395f, 0.45490196f, 1};
constexpr Colour POST_UPPER{0.6666667f, 0.63529414f, 0.5764706f, 1};

Colour with_alpha(Colour c, float a) {
  c.a = a;
  return c;
}

void draw_rungs(const std::array<RailOffsets, 2>& rails, const PassagePlace& p, float y0, float y1) {
  const float width = std::max(2.6f * p.k, 1.0f);
  for (int i = 0; i < 6; ++i) {
    const float t = (static_cast<float>(i) + 0.5f) / 6.0f;
    const float y = y0 + (y1 - y0) * t;
    const float xa = (rails[0].foot + (rails[0].top - rails[0].foot) * t) * p.s + p.x;
    const float xb = (rails[1].foot + (rails[1].top - rails[1].foot) * t) * p.s + p.x;
    // Rungs above 0.6 of the height fade towards the top: the fourth, at t = 0.583, is solid, the
    // fifth, at 0.75, has alpha 0.625 and the last, at 0.917, about 0.21.
    const Colour c = t > 0.6f ? with_alpha(RUNG_WOOD, std::clamp((1.0f - t) * 2.5f, 0.0f, 1.0f)) : RUNG_WOOD;
    shapes::draw_line(xa, y, xb, y, width, c);
  }
}

// A face's rectangle from x0..x1 and between two heights, filled and kept
// for its outline.
std::array<Point, 4> face(float x0, float x1, float ya, float yb) {
  return {Point{x0, ya}, Point{x1, ya}, Point{x1, yb}, Point{x0, yb}};
}

}  // namespace

PassagePlace passage_place(float x, float y, float s, std::uint8_t rotation) {
  // A 24 pixel tile gives k = 0.5 and a line width of 0.8, since 0.7 is below the floor. k itself
  // has no floor, so its users set their own.
  return PassagePlace{x, y, s, std::max(1.4f * s / 48.0f, 0.8f), s / 48.0f, rotation};
}

void draw_padlock(float x, float y, float size) {
  const float u = size / 16.0f;
  std::array<Point, 13> shackle;
  shackle[0] = {x - 3.8f * u, y - 0.5f * u};
  // Sweeps from 180 degrees to 0 in steps of 18, over the top because y grows downwards. The
  // radius equals the legs' distance from the centre, so the arc meets them without a kink. The
  // legs end inside the body, which is drawn later and hides their ends.
  for (int i = 0; i <= 10; ++i) {
    const float a = static_cast<float>(180 - 18 * i) * base::DEGREE;
    shackle[1 + i] = {x + 3.8f * u * std::cos(a), y - 2.5f * u - 3.8f * u * std::sin(a)};
  }
  shackle[12] = {x + 3.8f * u, y - 0.5f * u};
  shapes::stroke_polyline(shackle, 4.4f * u, DARK);
  shapes::stroke_polyline(shackle, 2.2f * u, LIGHT_STEEL);
  shapes::fill_rounded_rect({x - 6.2f * u, y - 1.6f * u, 12.4f * u, 9.6f * u}, 1.8f * u, DARK);
  // The steel plate is inset by 1.3u on every side, and its corner radius shrinks by the same
  // amount to keep the rim even.
  shapes::fill_rounded_rect({x - 4.9f * u, y - 0.3f * u, 9.8f * u, 7.0f * u}, std::max(1.8f * u - 1.3f * u, 0.0f),
                            STEEL);
  shapes::fill_rect(x - 4.9f * u, y - 0.3f * u, 2.6f * u, 7.0f * u, LIGHT_STEEL);
  shapes::fill_circle(x + 0.8f * u, y + 2.6f * u, 1.35f * u, DARK);
  shapes::draw_line(x + 0.8f * u, y + 2.6f * u, x + 0.8f * u, y + 5.2f * u, 1.5f * u, DARK);
}

void draw_ladder(const PassagePlace& p, bool no_opening) {
  const std::uint8_t r = p.rotation;
  // Rotations 1 and 3 lean the ladder right and left; for the others dir is 0, which also centres
  // the opening.
  const float dir = r == 1 ? 1.0f : r == 3 ? -1.0f : 0.0f;
  std::array<RailOffsets, 2> rails;
  if (r == 1 || r == 3) {
    rails = {RailOffsets{0.0f, 0.32f * dir}, RailOffsets{0.1f * dir, 0.42f * dir}};
  } else {
    rails = {RailOffsets{-0.17f, -0.17f}, RailOffsets{0.17f, 0.17f}};
  }
  const float y0 = p.y + (r == 2 ? 0.38f : 0.22f) * p.s;
  const float y1 = y0 - 1.5f * p.s;
  // Rotation 2 starts lower and paints its rungs over the rails; otherwise the rails cover the
  // rung ends.
  if (r == 2) {
    draw_ladder_rails(rails, p.x, p.s, p.k, y0, y1);
    draw_rungs(rails, p, y0, y1);
  } else {
    draw_rungs(rails, p, y0, y1);
    draw_ladder_rails(rails, p.x, p.s, p.k, y0, y1);
  }
  if (!no_opening) shapes::fill_ellipse(p.x + dir * 0.36f * p.s, y1 + 0.04f * p.s, 0.32f * p.s, 0.12f * p.s, OPENING);
}

void draw_ladder_rails(const std::array<RailOffsets, 2>& rails, float x, float s, float k, float y0, float y1) {
  for (const RailOffsets& rail : rails) {
    const Point f{x + rail.foot * s, y0};
    const Point t{x + rail.top * s, y1};
    shapes::draw_line(f.x, f.y, t.x, t.y, std::max(4.4f * k, 1.6f), with_alpha(DARK, 0.9f));
    const float w = std::max(2.6f * k, 1.0f);
    // The joint lies 7/15 of the way down from the top. Above it a quad fades the wood in from
    // alpha 0, and below it a solid line of the same width takes over; the dark line behind runs
    // the full length.
    const Point m{t.x + (f.x - t.x) * 0.46666667f, t.y + (f.y - t.y) * 0.46666667f};
    fill_gradient_quad({Point{t.x - w / 2, t.y}, Point{t.x + w / 2, t.y}, Point{m.x + w / 2, m.y}, Point{m.x - w / 2, m.y}},
                       {with_alpha(RAIL_WOOD, 0), with_alpha(RAIL_WOOD, 0), RAIL_WOOD, RAIL_WOOD});
    shapes::draw_line(f.x, f.y, m.x, m.y, w, RAIL_WOOD);
  }
}

void draw_stair_sides(const PassagePlace& p, float width) {
  const float s = p.s;
  // The two faces of a post share an edge in both cases. For rotation 0 the lower one spans 0.27
  // to 0.44 tiles below the centre and the upper one goes on from there to 1.05 above. Otherwise
  // the lower starts 0.17 above the centre and the upper spans 0.17 to 0.61 above, so change these
  // offsets together.
  const float d = p.rotation == 0 ? 0.44f : -0.44f;
  const float lower_top = p.y + (p.rotation == 0 ? 0.27f : -0.17f) * s;
  const float lower_bottom = p.y + 0.44f * s;
  const float upper_a = p.y + (d - 0.17f) * s;
  const float upper_b = p.y - (0.61f + d) * s;
  const Colour outline = with_alpha(DARK, 0.85f);
  for (const auto& [x0, x1] : {std::array<float, 2>{p.x - 0.47f * s, p.x - 0.38f * s},
                               std::array<float, 2>{p.x + 0.38f * s, p.x + 0.47f * s}}) {
    const std::array<Point, 4> lower = face(x0, x1, lower_top, lower_bottom);
    const std::array<Point, 4> upper = face(x0, x1, upper_a, upper_b);
    shapes::fill_quad(lower[0], lower[1], lower[2], lower[3], POST_LOWER);
    shapes::fill_quad(upper[0], upper[1], upper[2], upper[3], POST_UPPER);
    shapes::stroke_closed_polyline(lower, width, outline);
    shapes::stroke_closed_polyline(upper, width, outline);
  }
}

}  // namespace dm::client
