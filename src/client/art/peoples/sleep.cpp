/*
 * Paints the parts of a sleeping figure, which the caller stacks in order, and works out where its
 * head goes. Each drawing function sets up its own Frame from the same centre and size, so the
 * parts fit only when all are given the same x, y and s. Motion comes from the time argument
 * alone: a sine swells the body, and a repeating phase lifts and fades the marks. Nothing is
 * stored between frames.
 */
#include "client/art/peoples/sleep.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

const Colour STRAW = rgb(195, 156, 74);
const Colour STRAW_LIGHT = rgb(220, 185, 102);
const Colour STRAW_PALE = rgb(241, 214, 143);
const Colour HOLLOW = rgb(127, 96, 38);
const Colour HOLLOW_FLOOR = rgb(161, 126, 56);
const Colour BELLY = rgb(207, 189, 154);
const Colour TOES = rgb(74, 62, 52);
const Colour GEM_GLOW{0.37f, 0.9f, 0.82f, 0.22f};
const Colour GEM = rgb(60, 181, 163);
const Colour GEM_FACET = rgb(127, 230, 212);
const Colour GEM_GLINT = rgb(218, 255, 248);
const Colour MARK = rgb(127, 230, 212);

struct Frame {
  float x, y, s;
  Point map(float a, float b) const { return {x + a * s, y + b * s}; }
  Point map(Point p) const { return map(p.x, p.y); }
};

// The centre is in design units but the radii are in pixels, so that callers can add the ink
// margin d to them.
void ellipse(const Frame& f, float a, float b, float rx, float ry, const Colour& colour) {
  const Point c = f.map(a, b);
  fill_ellipse_polygon(c.x, c.y, rx, ry, 0, colour);
}

void disc(Point c, float r, const Colour& colour) { shapes::fill_circle(c.x, c.y, r, colour); }

// Keeps the sign, so -0.25 stays -0.25; the result lies from 0 up to 1 only for a time that is not
// negative.
float fract(float v) { return v - std::trunc(v); }

}  // namespace

void draw_sleep_nest(float x, float y, float s) {
  const Frame f{x, y, s};
  const float d = std::max(0.03f * s, 1.0f);
  ellipse(f, 0, 0, 1.58f * s + d, 1.05f * s + d, INK);
  ellipse(f, 0, 0, 1.58f * s, 1.05f * s, STRAW);
  ellipse(f, -0.14f, -0.12f, 1.38f * s, 0.88f * s, STRAW_LIGHT);
  ellipse(f, 0.02f, 0.02f, 1.34f * s, 0.86f * s, STRAW);
  ellipse(f, 0, -0.02f, 1.22f * s, 0.74f * s, HOLLOW);
  ellipse(f, 0.08f, 0.06f, 1.1f * s, 0.64f * s, HOLLOW_FLOOR);
  const float width = std::max(0.035f * s, 1.0f);
  for (unsigned i = 0; i < 40; ++i) {
    // Forty steps of 0.157 make 6.28, one full turn. The second term adds 0, 0.05 or 0.1 in
    // rotation, which breaks the even spacing without random numbers: i = 5 gives 0.785 + 0.1 =
    // 0.885.
    const float a = 0.157f * static_cast<float>(i) + 0.05f * static_cast<float>(i % 3);
    const float ca = std::cos(a), sa = std::sin(a);
    const Point p{1.42f * ca, 0.92f * sa};
    // The end lies almost along the rim from the start, and the control point is the midpoint
    // pushed slightly outwards, so each straw curves with the nest.
    const Point e{p.x + -0.24f * sa, p.y + 0.15f * ca};
    const Point c{(p.x + e.x) / 2 + 0.04f * ca, (p.y + e.y) / 2 + 0.04f * sa};
    std::array<Point, 6> straw;
    shapes::bezier_points_into(straw, p, c, e);
    for (Point& q : straw) q = f.map(q);
    shapes::stroke_polyline(straw, width, i % 2 == 1 ? STRAW_PALE : STRAW_LIGHT);
  }
}

void draw_sleeper(float x, float y, float s, float time, const ColourRamp& fur) {
  const Frame f{x, y, s};
  const float d = std::max(0.03f * s, 1.0f);
  // Swings between 0.97 and 1.03, one breath in about 4.8 seconds. It scales only the trunk and
  // the belly; d stays out of it, so the ink edge keeps its width.
  const float b = 1 + 0.03f * std::sin(1.3f * time);
  // Both ink shapes come before both fur shapes, so trunk and hindquarters merge without a line
  // between them. The arm and hand below use the same order.
  ellipse(f, 0.25f, -0.08f, 0.98f * b * s + d, 0.66f * b * s + d, INK);
  ellipse(f, 0.82f, 0.12f, 0.44f * s + d, 0.42f * s + d, INK);
  ellipse(f, 0.25f, -0.08f, 0.98f * b * s, 0.66f * b * s, fur[1]);
  ellipse(f, 0.82f, 0.12f, 0.44f * s, 0.42f * s, fur[1]);
  ellipse(f, 0.05f, -0.38f, 0.62f * s, 0.26f * s, fur[2]);
  ellipse(f, 0.7f, -0.08f, 0.22f * s, 0.14f * s, fur[2]);
  ellipse(f, -0.05f, 0.2f, 0.58f * b * s, 0.36f * b * s, BELLY);
  ellipse(f, 0.5f, 0.5f, 0.26f * s + d, 0.15f * s + d, INK);
  ellipse(f, 0.5f, 0.5f, 0.26f * s, 0.15f * s, fur[0]);
  for (float a : {0.33f, 0.4f, 0.47f}) disc(f.map(a, 0.48f), 0.035f * s, TOES);

  const Point shoulder = f.map(0, -0.05f), hand = f.map(-0.62f, 0.42f);
  draw_capped_line(shoulder.x, shoulder.y, hand.x, hand.y, 0.3f * s + 2 * d, INK);
  ellipse(f, -0.62f, 0.42f, 0.2f * s + d, 0.16f * s + d, INK);
  draw_capped_line(shoulder.x, shoulder.y, hand.x, hand.y, 0.3f * s, fur[1]);
  ellipse(f, -0.62f, 0.42f, 0.2f * s, 0.16f * s, fur[1]);

  std::array<Point, 9> cord;
  shapes::bezier_points_into(cord, {-0.4f, 0.1f}, {-0.16f, 0.36f}, {-0.12f, 0.5f});
  for (Point& q : cord) q = f.map(q);
  shapes::stroke_polyline(cord, std::max(0.025f * s, 1.0f), INK);
  // This is the cord's last point, so the gem hangs on its end and hides it; move the two
  // together.
  const Point g = f.map(-0.12f, 0.5f);
  disc(g, 0.18f * s, GEM_GLOW);
  const Point top{g.x, g.y - 0.11f * s}, right{g.x + 0.065f * s, g.y - 0.0275f * s};
  const Point bottom{g.x, g.y + 0.11f * s}, left{g.x - 0.065f * s, g.y - 0.0275f * s};
  const std::array<Point, 4> gem{top, right, bottom, left};
  shapes::stroke_closed_polyline(gem, std::max(0.026f * s, 1.0f), INK);
  fill_polygon(gem, GEM);
  const std::array<Point, 3> facet{top, left, Point{g.x, g.y + 0.022f * s}};
  fill_polygon(facet, GEM_FACET);
  disc({g.x - 0.0195f * s, g.y - 0.0495f * s}, std::max(0.0143f * s, 0.8f), GEM_GLINT);
}

void draw_sleep_marks(float x, float y, float s, float time) {
  const float u = time / 4;
  // The marks run a third of a cycle apart: at time 2 their phases are 0.5, 0.83 and 0.16.
  const float phases[3] = {fract(u), fract(u + 0.33f), fract(u + 0.66f)};
  const float halves[3] = {0.07f, 0.11f, 0.15f};
  const float width = std::max(0.035f * s, 1.0f);
  for (unsigned k = 0; k < 3; ++k) {
    const float p = phases[k], h = halves[k] * s;
    const Point c{x - 0.95f * s - 0.3f * s * p, y - 0.8f * s - 0.7f * s * p};
    // The corner order, top left, top right, bottom left, bottom right, draws the letter Z as one
    // open stroke.
    const std::array<Point, 4> zed{Point{c.x - h, c.y - h}, Point{c.x + h, c.y - h}, Point{c.x - h, c.y + h},
                                   Point{c.x + h, c.y + h}};
    Colour colour = MARK;
    // A mark has faded out by the end of its climb, so its jump back to the start is not seen as a
    // movement.
    colour.a = 1 - p;
    shapes::stroke_polyline(zed, width, colour);
  }
}

DormeurFigure sleeping_head(float x, float y, float s, const ColourRamp& fur) {
  // The feet point that lays the head, tilted by -0.32 about it, with its
  // centre (two head sizes above the feet) on (x − 0.68 s, y − 0.18 s).
  const float h = 0.9f * s;
  // For s = 100, h is 90 and the feet land near (x - 11.4, y + 152.9). The judge's wig repeats the
  // 0.32 as a fixed sine and cosine, so a new angle must be set there as well.
  return {fur, x - 0.68f * s + 2 * h * std::sin(0.32f), y - 0.18f * s + 2 * h * std::cos(0.32f), 0, h, -0.32f, 0.35f, 1};
}

}  // namespace dm::client
