/*
 * Lays boats out in fractions of a BoatFrame's length and beam, so one recipe serves every
 * heading. boat_frame makes the frame from a pixel footprint; a floating boat then starts with
 * draw_boat_hull, and its cargo, rig and sail are painted over that. Points given through f.at
 * turn with the boat, whereas offsets added straight to x or y, and the radii of ovals, stay fixed
 * to the screen.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "client/art/decor/outlying/frame.hpp"
#include "client/art/decor/outlying/harbour.hpp"
#include "client/art/decor/outlying/harbour_parts.hpp"
#include "client/art/geometry.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

}  // namespace

namespace harbour_colours {
namespace {

void inked_boat_outline(std::span<const Point> points, const Colour& colour, float iw) {
  inked_polygon(points, colour, iw);
}

// Entries 0 to 12 run from stern to bow on the normal's side and 13 to 25 run back on the other,
// so the points go once round the hull.
std::array<Point, 26> hull_outline(const BoatFrame& f, float fullness) {
  std::array<Point, 26> out;
  for (int i = 0; i <= 12; ++i) {
    const float g = static_cast<float>(i) / 12 - 0.5f;
    // The floor keeps the stern half at least 0.55 × 0.48 = 0.264 beam wide to each side, for a
    // blunt stern; the bow half has none and closes to a point.
    const float m = g < 0 ? 0.55f : 0.0f;
    // The inner max guards pow against a slightly negative base, which would give NaN with a
    // fractional exponent. A lower fullness makes a fuller hull: at g = 0.25 the base is 0.75, and
    // the power 0.35 gives about 0.90 where 0.7 gives about 0.82.
    const float hw = std::max(std::pow(std::max(1 - (2 * g) * (2 * g), 0.0f), fullness), m) * 0.48f * f.beam;
    const float u = 0.98f * g * f.length;
    out[static_cast<std::size_t>(i)] = f.at(u, hw);
    out[static_cast<std::size_t>(25 - i)] = f.at(u, -hw);
  }
  return out;
}

template <std::size_t N>
std::array<Point, N> scaled(const std::array<Point, N>& points, Point about, float k) {
  std::array<Point, N> out;
  for (std::size_t i = 0; i < N; ++i)
    out[i] = {about.x + k * (points[i].x - about.x), about.y + k * (points[i].y - about.y)};
  return out;
}

}  // namespace
}  // namespace harbour_colours

BoatFrame boat_frame(float x, float y, float w_px, float h_px, bool turned) {
  using namespace harbour_colours;
  const float s = turned ? -1.0f : 1.0f;
  BoatFrame f;
  f.origin = {x + w_px / 2, y + h_px / 2};
  if (w_px >= h_px) {
    f.axis = {s, 0};
    f.length = w_px;
    f.beam = h_px;
  } else {
    f.axis = {0, s};
    f.length = h_px;
    f.beam = w_px;
  }
  // Derived from the axis, so turning a boat rotates it by half a turn and does not mirror it.
  // With y downwards, axis (1, 0) gives normal (0, 1), and axis (0, 1) gives (-1, 0).
  f.normal = {-f.axis.y, f.axis.x};
  return f;
}

void draw_boat_hull(const BoatFrame& f, float fullness, const Colour& trim, float tile) {
  using namespace harbour_colours;
  const float iw = ink_width(tile);
  shapes::fill_ellipse(f.origin.x, f.origin.y + 0.08f * f.beam, 0.56f * std::max(f.length, f.beam), 0.62f * f.beam,
                       WATER_SHADOW);
  const std::array<Point, 26> outline = hull_outline(f, fullness);
  // Half of this stroke lies inside the outline and is covered by the fill, which leaves iw of ink
  // outside.
  shapes::stroke_closed_polyline(outline, 2 * iw, INK);
  fill_polygon(outline, WOOD_DARK);
  // An open stroke: the edge from the last point back to the first, across the stern, gets no
  // trim.
  shapes::stroke_polyline(outline, 0.07f * tile, trim);
  fill_polygon(scaled(outline, f.origin, 0.8f), HOLD);
  fill_polygon(scaled(outline, f.origin, 0.44f), HOLD_BOARD);
}

// mast is a fraction of the length from the centre, positive towards the bow. Callers paint the
// yard, mast or sail afterwards, which covers the spot where the ropes meet.
void draw_boat_rig(const BoatFrame& f, float mast, float tile) {
  using namespace harbour_colours;
  const Point foot = f.at(mast * f.length, 0);
  const float width = std::max(0.025f * tile, 0.8f);
  const float side = 0.46f * f.beam;
  const Point ends[] = {f.at(0.48f * f.length, 0), f.at(-0.45f * f.length, 0.3f * f.beam),
                        f.at(-0.45f * f.length, -0.3f * f.beam),
                        {foot.x + side * f.normal.x, foot.y + side * f.normal.y},
                        {foot.x - side * f.normal.x, foot.y - side * f.normal.y}};
  for (const Point end : ends) {
    const std::array<Point, 2> rope{foot, end};
    shapes::stroke_polyline(rope, width, ROPE);
  }
}

namespace harbour_art {

void draw_rowboat(const BoatFrame& f, std::uint32_t seed, float T) {
  using namespace harbour_colours;
  const float iw = ink_width(T);
  const float L = f.length, B = f.beam;
  draw_boat_hull(f, 0.7f, TRIMS[seed % 3], T);
  for (const float u : {-0.15f, 0.18f}) {
    const std::array<Point, 2> thwart{f.at(u * L, -0.32f * B), f.at(u * L, 0.32f * B)};
    shapes::stroke_polyline(thwart, 0.08f * T, WOOD);
  }
  stick(f.at(-0.3f * L, -0.12f * B), f.at(0.32f * L, -0.192f * B), 0.05f * T, WOOD_DARK, WOOD, iw);
  stick(f.at(-0.3f * L, 0.12f * B), f.at(0.32f * L, 0.192f * B), 0.05f * T, WOOD_DARK, WOOD, iw);
}

void draw_fishing_boat(const BoatFrame& f, std::uint32_t seed, float T) {
  using namespace harbour_colours;
  const float iw = ink_width(T);
  const float L = f.length, B = f.beam;
  // The shift by one separates the trims of the two boat kinds: seed 3 makes a rowboat blue and a
  // fishing boat red.
  draw_boat_hull(f, 0.6f, TRIMS[(seed + 1) % 3], T);
  lit_oval(f.at(0.25f * L, 0), 0.4f * T, 0.3f * T, NET, NET_LIT, iw);
  const Point floats[] = {f.at(0.12f * L, 0.2f * B), f.at(0.2f * L, 0.08f * B), f.at(0.28f * L, -0.04f * B),
                          f.at(0.36f * L, -0.16f * B)};
  for (const Point p : floats) shapes::fill_circle(p.x, p.y, 0.05f * T, FLOAT_YELLOW);
  stick(f.at(-0.05f * L, -0.38f * B), f.at(-0.05f * L, 0.38f * B), 0.1f * T, CANVAS, CANVAS_LIT, iw);
  inked_disc(f.at(-0.05f * L, 0), 0.09f * T, WOOD, iw);
}

void draw_cog(const BoatFrame& f, float T) {
  using namespace harbour_colours;
  const float iw = ink_width(T);
  const float L = f.length, B = f.beam;
  draw_boat_hull(f, 0.35f, TRIM_RED, T);
  const std::array<Point, 4> castle{f.at(-0.48f * L, -0.36f * B), f.at(-0.3f * L, -0.38f * B),
                                    f.at(-0.3f * L, 0.38f * B), f.at(-0.48f * L, 0.36f * B)};
  inked_boat_outline(castle, WOOD_DARK, iw);
  const std::array<Point, 3> castle_lit{castle[0], castle[1], castle[2]};
  fill_polygon(castle_lit, WOOD);
  for (const Point p : {f.at(0.15f * L, -0.18f * B), f.at(0.2f * L, 0.12f * B), f.at(0.28f * L, -0.05f * B)})
    lit_oval(p, 0.16f * T, 0.16f * T, BARREL, BARREL_LIT, iw);
  draw_boat_rig(f, 0, T);
  stick(f.at(0, -0.55f * B), f.at(0, 0.55f * B), 0.16f * T, CANVAS, CANVAS_LIT, iw);
  inked_disc(f.origin, 0.12f * T, WOOD, iw);
  // The pennant streams to screen right whichever way the cog lies.
  const Point stern = f.at(-0.5f * L, 0);
  const std::array<Point, 3> pennant{stern, {stern.x + 0.5f * T, stern.y - 0.3f * T},
                                     {stern.x + 0.45f * T, stern.y + 0.05f * T}};
  inked_boat_outline(pennant, PENNANT, iw);
}

void draw_sea_ship(const BoatFrame& f, float T, float time) {
  using namespace harbour_colours;
  const float iw = ink_width(T);
  const float L = f.length, B = f.beam;
  draw_boat_hull(f, 0.45f, SALMON, T);
  // The hull's tip lies at 0.49 L, so this kite from 0.42 to 0.56 straddles it and juts out 0.07 L
  // ahead.
  const std::array<Point, 4> figurehead{f.at(0.47f * L, -0.12f * B), f.at(0.56f * L, 0), f.at(0.47f * L, 0.12f * B),
                                        f.at(0.42f * L, 0)};
  inked_boat_outline(figurehead, TEAL, iw);
  const Point eye = f.at(0.49f * L, -0.05f * B);
  shapes::fill_circle(eye.x, eye.y, 0.04f * T, INK);
  draw_boat_rig(f, -0.05f, T);
  // One corner moves: its v swings between -0.50 and -0.42 beam, once in 2π / 0.8, about 7.9 units
  // of time.
  const std::array<Point, 4> sail{f.at(-0.22f * L, -0.5f * B),
                                  f.at(0.18f * L, (-0.46f + 0.04f * std::sin(0.8f * time)) * B),
                                  f.at(0.12f * L, 0.5f * B), f.at(-0.28f * L, 0.48f * B)};
  inked_boat_outline(sail, CANVAS, iw);
  for (const float v : {-0.3f, 0.0f, 0.3f}) {
    const std::array<Point, 2> stripe{f.at(-0.24f * L, v * B), f.at(0.15f * L, (v + 0.02f) * B)};
    shapes::stroke_polyline(stripe, 0.12f * T, TEAL);
  }
  // Heads and tails are offset in screen pixels, so the figures stay upright whichever way the
  // ship lies.
  for (const Point p : {f.at(0.3f * L, 0.15f * B), f.at(-0.38f * L, -0.1f * B), f.at(0.36f * L, -0.2f * B)}) {
    lit_oval(p, 0.13f * T, 0.17f * T, FUR, FUR_LIT, iw);
    lit_oval({p.x, p.y - 0.18f * T}, 0.09f * T, 0.08f * T, FUR, FUR_LIT, iw);
    const std::array<Point, 2> tail{Point{p.x, p.y + 0.15f * T}, {p.x + 0.08f * T, p.y + 0.32f * T}};
    shapes::stroke_polyline(tail, 0.06f * T, FUR_DARK);
  }
}

void draw_hull_frame(const BoatFrame& f, float T) {
  using namespace harbour_colours;
  const float iw = ink_width(T);
  const float L = f.length, B = f.beam;
  stick(f.at(-0.48f * L, 0), f.at(0.5f * L, 0), 0.14f * T, WOOD_DARK, WOOD, iw);
  for (int i = 0; i <= 10; ++i) {
    const float t = 0.085f * static_cast<float>(i) - 0.42f;
    // t runs from -0.42 to 0.43 and never reaches ±0.5, so r stays positive: about 0.13 beam at i
    // = 0 and 0.45 at i = 5.
    const float r = 0.45f * (1 - (2 * t) * (2 * t)) * B;
    Point control = f.at((t + 0.02f) * L, 0);
    // Lifted on the screen and not along the normal, so the ribs bow upwards in either lie of the
    // boat.
    control.y -= 0.5f * T;
    std::array<Point, 9> rib;
    shapes::bezier_points_into(rib, f.at(t * L, -r), control, f.at(t * L, r));
    shapes::stroke_polyline(rib, 0.1f * T + 2 * iw, INK);
    shapes::stroke_polyline(rib, 0.1f * T, i <= 4 ? WOOD : TIMBER_LIT);
  }
  for (const float v : {0.3f, 0.38f}) {
    const std::array<Point, 2> plank{f.at(-0.4f * L, v * B), f.at(0.05f * L, v * B)};
    shapes::stroke_polyline(plank, 0.12f * T, WOOD_DARK);
  }
  // The props stand at 0.55 beam, outside the widest rib at 0.45, and rise straight up the screen.
  for (const float u : {-0.35f, 0.0f, 0.35f}) {
    const Point foot = f.at(u * L, 0.55f * B);
    stick(foot, {foot.x, foot.y - 0.9f * T}, 0.07f * T, TIMBER, TIMBER_LIT, iw);
  }
}

}  // namespace harbour_art
}  // namespace dm::client
