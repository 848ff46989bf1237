/*
 * Paints a sleeping figure in layers from back to front: nest, body, sash, ring and key, then the
 * head with its wig, and last the gold dots and the sleep marks. The shared sleep functions draw
 * the nest, body and marks and supply the head's figure, and the code here adds the dress. Nothing
 * is kept between calls, and time reaches only the body and the marks. Outlined pieces lay down a
 * wider ink shape before their colour, so the order of the calls is what makes the outlines.
 */
#include "client/art/peoples/judge.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "client/art/draw.hpp"
#include "client/art/peoples/dormeur.hpp"
#include "client/art/peoples/people_parts.hpp"
#include "client/art/peoples/sleep.hpp"
#include "client/art/peoples/unit_vector.hpp"
#include "client/art/pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

// The same ramp goes to the body and to the head, so their fur matches.
const ColourRamp JUDGE_FUR{rgb(84, 80, 74), rgb(141, 135, 126), rgb(170, 164, 154), rgb(201, 195, 184)};
const Colour SASH_LIGHT = rgb(155, 64, 68);
const Colour RING_GOLD = rgb(176, 138, 56);
const Colour KEY_IRON = rgb(118, 106, 97);
const Colour KEY_RUST = rgb(150, 81, 42);
const Colour KEY_SHINE = rgb(153, 139, 127);
const Colour KEY_STAIN = rgb(184, 112, 64);
const Colour CURL = rgb(214, 208, 194);
const Colour CURL_LIGHT = rgb(236, 231, 220);
const Colour CURL_RING = rgb(143, 137, 124);
const Colour DOT_GOLD = rgb(217, 168, 98);

// Two numbers placing a disc, and its radius, in units of s.
struct Spot {
  float a, b, radius;
};
// Along the key from its bow (a fraction of the way to its end) and across it.
const std::array<Spot, 3> KEY_STAINS{{{0.34f, 0.01f, 0.028f}, {0.52f, -0.012f, 0.022f}, {0.86f, 0.012f, 0.026f}}};
// Offsets from the bow's centre (0.085 s at 0.4, 2.3 and 4.4 radians) and radii.
const std::array<Spot, 3> KEY_STUDS{
    {{0.07829019f, 0.03310056f, 0.032f}, {-0.056633458f, 0.06338495f, 0.026f}, {-0.026123287f, -0.08088618f, 0.034f}}};
// Gold dots in the straw: centre and radius in units of s.
const std::array<Spot, 5> STRAW_DOTS{{{-1.02f, 0.62f, 0.035f},
                                      {-0.9f, 0.7f, 0.028f},
                                      {-1.0f, 0.72f, 0.022f},
                                      {-0.8f, 0.62f, 0.03f},
                                      {-0.76f, 0.76f, 0.02f}}};

void disc(Point c, float r, const Colour& colour) { shapes::fill_circle(c.x, c.y, r, colour); }
Point plus(Point a, Point b, float k) { return {a.x + k * b.x, a.y + k * b.y}; }

// A point of the tilted head's frame, (p, q) in units of w from its feet.
struct HeadFrame {
  Point feet;
  float w;
  Point map(float p, float q) const {
    // Cosine and sine of 0.32, the tilt that sleeping_head gives the figure; change both together
    // or the wig slides off the head. With w = 100 the point (0, -2) lands about 62.9 to the left
    // of the feet and 189.8 above them.
    constexpr float C = 0.94923544f, N = 0.31456655f;
    const float a = p * w, b = q * w;
    return {feet.x + (a * C + b * N), feet.y + (-a * N + b * C)};
  }
};

void wig_curl(Point c, float rx, float ry, float dw) {
  fill_ellipse_polygon(c.x, c.y, rx + dw, ry + dw, 0, INK);
  fill_ellipse_polygon(c.x, c.y, rx, ry, 0, CURL);
  fill_ellipse_polygon(c.x - 0.25f * rx, c.y - 0.25f * rx, 0.6f * rx, 0.6f * ry, 0, CURL_LIGHT);
  shapes::draw_ellipse_outline(c.x + 0.1f * rx, c.y + 0.1f * rx, 0.34f * rx, 0.34f * ry, 0.8f * dw, CURL_RING);
}

void draw_key(float x, float y, float s, float d) {
  const Point start{x + 0.4f * s, y + 0.42f * s}, end{x + 0.16f * s, y + 0.84f * s};
  // u runs along the key towards its bits, n and m to either side of it. At size zero all three
  // are zero vectors, so no NaN reaches the drawing.
  const Point u = peoples::unit_or_zero(end.x - start.x, end.y - start.y);
  const Point n{-u.y, u.x}, m{u.y, -u.x};
  const Point bow = plus(start, u, 0.1f * s);
  const Point bits[2] = {plus(end, u, -0.02f * s), plus(end, u, -0.14f * s)};
  const float shaft = 0.075f * s;
  // All the ink goes down before the iron, so no dark line crosses the joints of bow, shaft and
  // bits. A stroke's width grows by 2 * d because it spreads to both sides, a radius by d alone.
  disc(bow, 0.12f * s + d, INK);
  peoples::capped(bow, end, shaft + 2 * d, INK);
  for (const Point& b : bits) peoples::capped(b, plus(b, n, 0.14f * s), shaft + 2 * d, INK);
  disc(bow, 0.12f * s, KEY_IRON);
  peoples::capped(bow, end, shaft, KEY_IRON);
  for (const Point& b : bits) peoples::capped(b, plus(b, n, 0.14f * s), shaft, KEY_RUST);
  const Point shaft_vector{end.x - bow.x, end.y - bow.y};
  peoples::capped(plus(bow, shaft_vector, 0.72f), end, shaft, KEY_RUST);
  // The shine starts at the bow's rim, 0.12 s from its centre, and keeps to the side away from the
  // bits.
  peoples::capped(plus(plus(bow, u, 0.12f * s), m, 0.015f * s), plus(end, m, 0.015f * s), 0.02f * s, KEY_SHINE);
  for (const Spot& st : KEY_STAINS) disc(plus(plus(bow, shaft_vector, st.a), n, st.b * s), st.radius * s, KEY_STAIN);
  for (const Spot& st : KEY_STUDS) disc({bow.x + st.a * s, bow.y + st.b * s}, st.radius * s, KEY_RUST);
  disc(bow, 0.05f * s, INK);
}

}  // namespace

void draw_sleeping_judge(float x, float y, float size, float time) {
  const float s = size, d = std::max(0.03f * s, 1.0f);
  draw_sleep_nest(x, y, s);
  draw_sleeper(x, y, s, time, JUDGE_FUR);

  std::array<Point, 15> sash, light;
  shapes::bezier_points_into(sash, {x + 0.5f * s, y - 0.7f * s}, {x + 0.74f * s, y - 0.1f * s},
                             {x + 0.3f * s, y + 0.52f * s});
  shapes::bezier_points_into(light, {x + 0.45f * s, y - 0.68f * s}, {x + 0.68f * s, y - 0.1f * s},
                             {x + 0.25f * s, y + 0.48f * s});
  shapes::stroke_polyline(sash, 0.2f * s + 2 * d, INK);
  shapes::stroke_polyline(sash, 0.2f * s, peoples::SASH);
  shapes::stroke_polyline(light, 0.045f * s, SASH_LIGHT);

  const Point ring{x + 0.42f * s, y + 0.34f * s};
  // Both minimum widths take over below a size of 40, where they still leave 0.7 pixels of ink on
  // each side of the gold.
  shapes::draw_ellipse_outline(ring.x, ring.y, 0.1f * s, 0.1f * s, std::max(0.075f * s, 3.0f), INK);
  shapes::draw_ellipse_outline(ring.x, ring.y, 0.1f * s, 0.1f * s, std::max(0.04f * s, 1.6f), RING_GOLD);
  draw_key(x, y, s, d);

  const DormeurFigure head = sleeping_head(x, y, s, JUDGE_FUR);
  draw_dormeur_head(head);
  const HeadFrame hf{{head.x, head.y}, head.size};
  const float w = head.size, dw = std::max(0.03f * w, 1.0f);
  for (float side : {-1.0f, 1.0f}) {
    for (unsigned k = 0; k < 4; ++k) {
      const float kf = static_cast<float>(k);
      // For k = 0 to 3 the curls go down the side at q = -2.12, -1.92, -1.72 and -1.52, with p =
      // 0.58, 0.54, 0.54 and 0.58, so the column bends in at its middle.
      wig_curl(hf.map(side * (0.52f + 0.04f * std::fabs(kf - 1.5f)), 0.2f * kf - 2.12f), 0.15f * w, 0.129f * w, dw);
    }
  }
  // Outer curls come first, so each inner one overlaps its neighbour and the middle one lies on
  // top. The square makes an arch: q is -2.24 at h = 2 and -2.42 at h = 0.
  for (float h : {-2.0f, 2.0f, -1.0f, 1.0f, 0.0f}) {
    wig_curl(hf.map(0.21f * h, 0.045f * (h * h) - 2.42f), 0.17f * w, 0.1462f * w, dw);
  }
  for (const Spot& dot : STRAW_DOTS) {
    const Point c{x + dot.a * s, y + dot.b * s};
    disc(c, dot.radius * s + 1, INK);
    disc(c, dot.radius * s, DOT_GOLD);
  }
  draw_sleep_marks(x, y, s, time);
}

}  // namespace dm::client
