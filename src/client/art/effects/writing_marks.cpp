/*
 * Turns one progress value into a small animated picture of a sheet being written on.
 * writing_phase works out how far the picture has got and where the pen's tip is.
 * draw_writing_mark asks it for that and paints from back to front: sheet, strokes, discs, hands,
 * then pen or tick. Both build the same Geometry from the same formula, so a change to one must be
 * made in the other or the pen leaves its line. Nothing is kept between calls.
 */
#include "client/art/effects/writing_marks.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

constexpr Colour SHEET{0.7882353f, 0.6117647f, 0.39215687f, 1};
constexpr Colour SHEET_FACE{0.95686275f, 0.9019608f, 0.76862746f, 1};
constexpr Colour INK_LINE{0.22745098f, 0.16470589f, 0.10980392f, 1};
constexpr Colour SKIN{0.91764706f, 0.7254902f, 0.5568628f, 1};
constexpr Colour PEN{0.2784314f, 0.1882353f, 0.105882354f, 1};
constexpr Colour DISC{230 / 255.0f, 210 / 255.0f, 164 / 255.0f, 1};
constexpr Colour TICK{0.72156864f, 0.15686275f, 0.18039216f, 1};

// A stroke runs from a to b down the sheet (-1 towards the top, 1 towards the bottom) and from c
// to d across it, both straight in progress.
struct Stroke {
  float a, b, c, d;
};
constexpr std::array<Stroke, 4> STROKES{{{0.75f, -0.8f, -0.85f, -0.15f},
                                         {0.8f, -0.75f, -0.45f, 0.2f},
                                         {0.55f, 0.15f, 0.55f, 0.55f},
                                         {0.15f, 0.15f, 0.4f, 0.7f}}};
constexpr std::array<float, 3> DISC_R{2.6f, 2.0f, 1.4f};
constexpr std::array<float, 3> DISC_Y{0, -2.1f, -3.9f};

// f is the sheet's centre, U its half width at the bottom edge, V its half height and s the scale
// for line widths. A ts of 48 gives U 8.16, V 5.52 and s 1.
struct Geometry {
  Point f;
  float U, V, s;
};

Point stroke_tip(const Geometry& g, const Stroke& k, float p) {
  const float j = k.a * (1 - p) + k.b * p;
  // The factor 0.95 + 0.05j below is 0.9 at j = -1 and 1 at j = 1, the ratio of the sheet's top
  // and bottom widths, so strokes narrow with it.
  const float K = 0.74f * g.U * (k.c * (1 - p) + k.d * p);
  return {g.f.x + (0.95f + 0.05f * j) * K, g.f.y + 0.7f * j * g.V};
}

Point disc_centre(const Geometry& g, std::size_t k, float ts) {
  return {g.f.x - 0.023965f * ts, g.f.y + 0.004025f * ts + DISC_Y[k] * g.s};
}

void hand(Point at, float s) {
  shapes::fill_circle(at.x, at.y, 2.6f * s, INK);
  shapes::fill_circle(at.x, at.y, 1.9f * s, SKIN);
}

}  // namespace

WritingPhase writing_phase(Point feet, float t, float ts) {
  WritingPhase out;
  const Geometry g{{feet.x, feet.y + 0.13f * ts}, 0.17f * ts, 0.115f * ts, ts / 48};
  // The strokes share the first 0.8 of the progress, 0.2 each. At t = 0.5, w is 2.5: two strokes
  // are whole, the third is half drawn and the fourth has not begun.
  const float w = 4 * std::min(t / 0.8f, 1.0f);
  // At t = 0 the loop stops at once, so this gives the pen its place.
  out.writing_point = stroke_tip(g, STROKES[0], 0);
  for (unsigned k = 0; k < STROKES.size(); ++k) {
    const float gk = std::clamp(w - static_cast<float>(k), 0.0f, 1.0f);
    if (!(gk > 0)) break;
    out.strokes = k + 1;
    out.writing_point = stroke_tip(g, STROKES[k], gk);
  }
  if (t > 0.8f) {
    // Rounding up shows the first disc as soon as t passes 0.8. At t = 0.87 the product is about
    // 1.4, so two discs show; from 0.95 all three do.
    out.discs = static_cast<unsigned>(std::ceil(3 * std::min((t - 0.8f) / 0.15f, 1.0f)));
    out.writing_point = disc_centre(g, 0, ts);
  }
  out.pen = t < 1;
  return out;
}

void draw_writing_mark(Point feet, float t, float ts) {
  // Written as a negation so that a NaN, which fails every comparison, returns as well.
  if (!(t >= 0)) return;
  const Geometry g{{feet.x, feet.y + 0.13f * ts}, 0.17f * ts, 0.115f * ts, ts / 48};
  const Point f = g.f;
  const float U = g.U, V = g.V, s = g.s;
  std::array<Point, 4> sheet{Point{f.x - 0.9f * U, f.y - V}, Point{f.x + 0.9f * U, f.y - V}, Point{f.x + U, f.y + V},
                             Point{f.x - U, f.y + V}};
  // The outline goes down first, and the fill then covers whatever part of it lies inside the
  // sheet.
  shapes::stroke_closed_polyline(sheet, 2 * s, INK);
  fill_polygon(sheet, SHEET);
  // Shrinks the corners in place towards the centre, leaving a border of SHEET; the outer corners
  // are gone after this.
  for (Point& c : sheet) c = {f.x + 0.84f * (c.x - f.x), f.y + 0.84f * (c.y - f.y)};
  fill_polygon(sheet, SHEET_FACE);

  const WritingPhase phase = writing_phase(feet, t, ts);
  const float w = 4 * std::min(t / 0.8f, 1.0f);
  for (unsigned k = 0; k < phase.strokes; ++k) {
    const float gk = std::clamp(w - static_cast<float>(k), 0.0f, 1.0f);
    const Point a = stroke_tip(g, STROKES[k], 0), b = stroke_tip(g, STROKES[k], gk);
    draw_capped_line(a.x, a.y, b.x, b.y, 0.9f * s, INK_LINE);
  }
  for (std::size_t k = 0; k < phase.discs; ++k) {
    const Point c = disc_centre(g, k, ts);
    std::array<Point, 10> rim{};
    for (std::size_t i = 0; i < rim.size(); ++i) {
      const float a = static_cast<float>(36 * i) * std::numbers::pi_v<float> / 180;
      rim[i] = {c.x + DISC_R[k] * s * std::cos(a), c.y + 0.6f * DISC_R[k] * s * std::sin(a)};
    }
    shapes::ShapeMesh mesh;
    // The dot's radius is half the rim line's width, so it rounds each joint between two lines.
    const float dot = 0.4f * s;
    for (std::size_t i = 0; i < rim.size(); ++i) {
      shapes::write_line(mesh, rim[i], rim[(i + 1) % rim.size()], 0.8f * s, INK_LINE);
      shapes::write_regular_polygon(mesh, rim[i].x, rim[i].y, dot, shapes::circle_sides(dot), 0, INK_LINE);
    }
    for (std::size_t i = 0; i < rim.size(); ++i) shapes::write_triangle(mesh, c, rim[i], rim[(i + 1) % rim.size()], DISC);
    shapes::push_mesh(mesh);
  }
  hand({f.x - U, f.y + 0.4f * V}, s);
  if (phase.pen) {
    const Point P = phase.writing_point;
    draw_capped_line(P.x, P.y, P.x + 6 * s, P.y - 6.5f * s, 1.9f * s, INK);
    draw_capped_line(P.x, P.y, P.x + 6 * s, P.y - 6.5f * s, 1.1f * s, PEN);
    hand({P.x + 5 * s, P.y - 4 * s}, s);
  } else {
    // The point stroke_tip's mapping gives for 0.62 across and j = -0.62: 0.74 * 0.62 = 0.4588 and
    // 0.95 - 0.031 = 0.919.
    const float x0 = f.x + (U * 0.45880002f) * 0.91899997f, y0 = f.y - 0.434f * V;
    draw_capped_line(x0 - 2.2f * s, y0 - 0.2f * s, x0 - 0.6f * s, y0 + 1.8f * s, 1.3f * s, TICK);
    draw_capped_line(x0 - 0.6f * s, y0 + 1.8f * s, x0 + 2.6f * s, y0 - 2.4f * s, 1.3f * s, TICK);
    hand({f.x + 1.05f * U, f.y + 0.6f * V}, s);
  }
}

}  // namespace dm::client
