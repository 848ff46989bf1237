/*
 * Paints a round, downy creature with a flower head from back to front, so the order of the
 * drawing calls decides what covers what. The motion is first reduced to a roll angle, a squash
 * factor and a shifted body frame held in Wisp, and later points depend on those three. Shadow and
 * tendrils use the unshifted frame, so they stay behind when the body lunges, sags or bounces.
 * Coordinates are fractions of the scale, with y negative upwards. No state survives the call;
 * repeated motion comes from the clock and the walk phase.
 */
#include <array>
#include <cmath>
#include <vector>

#include "base/angles.hpp"
#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/monsters/wallow.hpp"
#include "client/art/monsters/wallow_parts.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client::wallow {
namespace {

using base::PI;
using base::TWO_PI;
using shapes::Colour;
using shapes::Point;

constexpr Colour GROUND_SHADOW{0.03137255f, 0.039215688f, 0.023529412f, 0.26f};
constexpr Colour DOWN{0.84705883f, 0.81960785f, 0.75686276f, 1};
constexpr Colour DOWN_SHADE{0.74686277f, 0.7207843f, 0.6607843f, 1};
constexpr Colour DOWN_LIGHT{0.9254902f, 0.90588236f, 0.85490197f, 1};
constexpr Colour DOWN_WHITE{0.9843137f, 0.9764706f, 0.9490196f, 1};
constexpr Colour DOWN_STRAND{0.68960786f, 0.66431373f, 0.60588235f, 1};
constexpr Colour BROW{0.67529416f, 0.6501961f, 0.5921569f, 1};
constexpr Colour TENDRIL{0.8156863f, 0.83235294f, 0.72843134f, 1};
constexpr Colour BRACT{0.1764706f, 0.2784314f, 0.15686275f, 1};
constexpr Colour BRACT_LIGHT{0.63529414f, 0.7490196f, 0.47058824f, 1};
constexpr Colour CUP{0.34509805f, 0.47843137f, 0.25490198f, 1};
constexpr Colour CUP_LIGHT{0.4862745f, 0.6117647f, 0.34901962f, 1};
constexpr Colour FLORET{0.5411765f, 0.29803923f, 0.6039216f, 1};
constexpr Colour FLORET_DARK{0.29411766f, 0.15686275f, 0.34509805f, 1};
constexpr Colour FLORET_TIP{0.6901961f, 0.45882353f, 0.7490196f, 1};
constexpr Colour FLORET_DOT{0.8392157f, 0.6509804f, 0.8745098f, 1};

// n is the number of outline points and lobes the number of bulges around them; depth is how far
// the notches cut in, as a fraction of the radii.
struct Ring {
  std::uint32_t n, lobes;
  float depth, rx, ry, cx, cy;
};
// The puff and its fills, outermost first.
const Ring PUFF_RINGS[5] = {
    {102, 17, 0.13f, 0.34f, 0.34f, 0.0f, -0.38f},
    {72, 12, 0.15f, 0.8f * 0.34f, 0.62f * 0.34f, 0.06f, -0.28f},
    {78, 13, 0.14f, 0.78f * 0.34f, 0.74f * 0.34f, -0.02f, -0.4f},
    {60, 10, 0.16f, 0.55f * 0.34f, 0.52f * 0.34f, -0.08f, -0.46f},
    {36, 6, 0.25f, 0.22f * 0.34f, 0.2f * 0.34f, -0.13f, -0.52f},
};
// Matched to PUFF_RINGS by index.
const Colour PUFF_COLOURS[5] = {DOWN, DOWN_SHADE, DOWN, DOWN_LIGHT, DOWN_WHITE};

// Keeps the sign of its input: 3.7 gives 0.7, but -0.25 stays -0.25.
float frac(float v) { return v - std::trunc(v); }

struct Wisp {
  FacingFrame b;
  float p = 1, rho = 0;
  // A point at radius r and angle t around the puff's centre, stretched across and squeezed upright.
  Point puff(float r, float t) const { return {r * p * std::cos(t), -0.38f + (r / p) * std::sin(t)}; }
  Point at(Point q) const { return frame_point(b, q.x, q.y); }
};

void wisp_curve(const FacingFrame& f, Point a, Point c, Point e, float w, const Colour& colour) {
  stroke_frame_curve(f, a.x, a.y, c.x, c.y, e.x, e.y, w, colour);
}

// A curve from p0 to p2 that runs on into a curl. The curl starts straight below its centre at
// radius 0.035, so curl must lie 0.035 above p2 or the line will show a jump.
void tendril(const FacingFrame& g, Point p0, Point p1, Point p2, Point curl) {
  std::array<Point, 23> points;
  for (std::size_t i = 0; i <= 10; ++i) {
    const float t = static_cast<float>(i) / 10, r = 1 - t;
    points[i] = frame_point(g, r * r * p0.x + 2 * t * r * p1.x + t * t * p2.x,
                            r * r * p0.y + 2 * t * r * p1.y + t * t * p2.y);
  }
  // Starts at 1 because step 0 would repeat the curve's last point. The spiral turns through about
  // 306 degrees while its radius shrinks to 55 percent.
  for (std::size_t i = 1; i <= 12; ++i) {
    const float fi = static_cast<float>(i) / 12;
    const float a = PI / 2 - 5.340708f * fi, rad = 0.035f * (1 - 0.45f * fi);
    points[10 + i] = frame_point(g, curl.x + rad * std::cos(a), curl.y + rad * std::sin(a));
  }
  shapes::stroke_polyline(points, 0.012f * g.scale, TENDRIL);
}

}  // namespace

void draw_thistlewisp(const FacingFrame& g, const CreatureMotion& m) {
  const bool moving = m.moving != 0;
  const float a = m.attack_swing, f = m.fall;
  const float ap = std::fmax(a, 0.0f), an = std::fmax(-a, 0.0f);
  const float s = g.scale, u = wallow_line_unit(s);
  // Four bounces to each unit of walk_phase, since the absolute value doubles the sine's two
  // cycles.
  const float bounce = moving ? 0.05f * std::fabs(std::sin(2 * TWO_PI * m.walk_phase)) : 0.0f;
  Wisp w;
  // One full turn takes 2.2 units of walk_phase; a creature at rest goes back to angle 0.
  w.rho = moving ? -TWO_PI * m.walk_phase / 2.2f : 0.0f;
  // A fall of 1 stretches the puff to 1.45. A swing of 1 gives 1.14 and a swing of -0.35 gives
  // 0.94.
  w.p = (1 + 0.45f * f) * (1 + 0.14f * ap - (0.06f / 0.35f) * an);
  const float lunge = 0.12f * ap - (0.04f / 0.35f) * an;
  // Lowers the centre by what flattening takes off the underside. At a fall of 1 the half-height
  // goes from 0.34 to about 0.234 and the sag is about 0.106, so the bottom stays at -0.04. The
  // bounce then lifts the whole body.
  const float sag = 0.34f * (1 - 1 / (1 + 0.45f * f)) - bounce;
  w.b = FacingFrame{g.x + lunge * g.facing * s, g.y + sag * s, g.facing, s};
  const FacingFrame& b = w.b;
  const float k = 0.015f * std::sin(1.7f * m.clock);
  // The flower head sways with the roll instead of turning over with it.
  const float c = 0.035f * std::sin(0.8f * w.rho);
  // The cup's base sits at 93 percent of the puff's upright radius, so the flower comes down with
  // the top as the puff flattens.
  const float yr = -0.38f - 0.3162f / w.p, yb = yr - 0.13f;

  const float rs = 0.36f * w.p * (1 - bounce);
  shapes::fill_ellipse(g.x, g.y, rs * s, 0.12f * rs * s, GROUND_SHADOW);
  if (f < 0.3f) {
    tendril(g, {-0.74f, -0.08f - k}, {-0.58f, -0.07f - k}, {-0.48f, -0.12f - k}, {-0.48f, -0.155f - k});
    tendril(g, {-0.62f, -0.22f + k}, {-0.5f, -0.21f + k}, {-0.425f, -0.26f + k}, {-0.425f, -0.295f + k});
  }
  for (int j = 0; j < 4; ++j) {
    const float fj = static_cast<float>(j);
    // Each seed drifts for one unit of d, then jumps back to its start. The 0.27 steps keep the
    // four from moving together.
    const float d = frac(0.27f * fj + 0.35f * m.clock);
    const float sx = -0.36f - 0.34f * d - 0.05f * fj;
    const float sy = -0.5f - 0.22f * d + 0.1f * static_cast<float>(j % 2) + 0.03f * std::sin(9 * d);
    stroke_frame_curve(b, sx, sy + 0.04f, sx + 0.004f, sy + 0.02f, sx, sy, 0.006f, DOWN);
    ellipse(b, sx, sy + 0.046f, 0.008f, 0.012f, BRACT);
    for (int h = 0; h < 7; ++h) {
      // Seven hairs fan over the upper side, from 18 to 162 degrees.
      const float pa = -PI * (0.1f + 0.8f * static_cast<float>(h) / 6);
      const float ex = sx + 0.05f * std::cos(pa), ey = sy + 0.035f * std::sin(pa);
      stroke_frame_curve(b, sx, sy, sx + 0.5f * (ex - sx), sy + 0.6f * (ey - sy), ex, ey, 0.004f, DOWN_WHITE);
    }
  }
  for (std::uint32_t i = 0; i < 14; ++i) {
    const float t = TWO_PI * static_cast<float>(i) / 14 + w.rho + 0.12f * static_cast<float>(i % 3);
    const float len = 1.2f + 0.12f * ap - 0.07f * static_cast<float>(i % 2);
    // The spike's base lies at 0.2924, inside the puff's deepest notches at about 0.2958, so the
    // puff painted next hides it.
    const std::array<Point, 3> spike{w.at(w.puff(0.2924f, t - 0.07f)), w.at(w.puff(0.34f * len, t)),
                                     w.at(w.puff(0.2924f, t + 0.07f))};
    shapes::stroke_closed_polyline(spike, u, creature_outline_colour);
    fill_polygon(spike, BRACT);
    const Point from = w.puff(0.34f * (len - 0.07f), t), tip = w.puff(0.34f * len, t);
    wisp_curve(b, from, {(from.x + tip.x) / 2, (from.y + tip.y) / 2}, tip, 0.006f, BRACT_LIGHT);
  }
  for (std::size_t r = 0; r < 5; ++r) {
    const Ring& ring = PUFF_RINGS[r];
    std::vector<Point> points(ring.n);
    for (std::uint32_t i = 0; i < ring.n; ++i) {
      const float t = TWO_PI * static_cast<float>(i) / static_cast<float>(ring.n);
      // The factor runs from 1 - depth in a notch to 1 on a lobe, and the root makes the lobes
      // broad and the notches narrow. Subtracting rho turns the pattern with the roll; the outer
      // ring goes from 0.87 to 1.
      const float fac = (1 - ring.depth) +
                        ring.depth * std::sqrt(std::fabs(std::sin((t - w.rho) * static_cast<float>(ring.lobes) / 2)));
      points[i] = frame_point(b, ring.cx + ring.rx * fac * w.p * std::cos(t),
                              ring.cy + ring.ry * fac / w.p * std::sin(t));
    }
    // Stroked before the fill, which then covers the inner half of the line.
    if (r == 0) shapes::stroke_closed_polyline(points, 2 * u, creature_outline_colour);
    fill_polygon_about(points, frame_point(b, ring.cx, ring.cy), PUFF_COLOURS[r]);
  }
  // Short strokes laid nearly across the radius. They turn with rho, which makes the roll visible
  // on the face of the puff.
  for (int j = 0; j < 9; ++j) {
    const float t = TWO_PI * static_cast<float>(j) / 9 + w.rho + 0.4f;
    const float q = 0.34f * (0.42f + 0.15f * static_cast<float>(j % 3));
    const Point mid = w.puff(q, t);
    const float dx = 0.045f * std::cos(t + 1.4f), dy = 0.045f * std::sin(t + 1.4f);
    wisp_curve(b, {mid.x - dx, mid.y - dy}, {mid.x + 0.012f, mid.y + 0.018f}, {mid.x + dx, mid.y + dy}, 0.01f,
               DOWN_STRAND);
  }
  for (int j = 0; j < 30; ++j) {
    // The fringe turns at half the roll's speed.
    const float t = TWO_PI * static_cast<float>(j) / 30 + 0.5f * w.rho;
    wisp_curve(b, w.puff(0.3298f, t), w.puff(0.3604f, t + 0.03f),
               w.puff(0.34f * (1.13f + 0.04f * static_cast<float>(j % 2)), t + 0.06f), 0.005f, DOWN_WHITE);
  }
  {
    const Point base{1.3f * c, yb};
    std::array<Point, 15> tips;
    for (std::size_t i = 0; i < tips.size(); ++i) {
      const float gi = -2.55f + 1.95f * static_cast<float>(i) / 14;
      const float len = 0.13f + 0.025f * static_cast<float>(i % 3);
      tips[i] = {base.x + len * std::cos(gi), base.y + 0.02f + 0.9f * len * std::sin(gi)};
    }
    const Point fb = w.at(base);
    // All outlines go down before the fills, so none cuts across a neighbouring floret.
    for (const Point& t : tips) {
      const Point e = w.at(t);
      draw_capped_line(fb.x, fb.y, e.x, e.y, 0.03f * s + 2 * u, creature_outline_colour);
    }
    for (std::size_t i = 0; i < tips.size(); ++i) {
      const Point e = w.at(tips[i]);
      draw_capped_line(fb.x, fb.y, e.x, e.y, 0.03f * s, i % 3 == 0 ? FLORET_DARK : FLORET);
    }
    for (std::size_t i = 2; i < tips.size(); i += 2) {
      const Point from = w.at({base.x + 0.55f * (tips[i].x - base.x), base.y + 0.55f * (tips[i].y - base.y)});
      const Point e = w.at(tips[i]);
      draw_capped_line(from.x, from.y, e.x, e.y, 0.0135f * s, FLORET_TIP);
      ellipse(b, tips[i].x, tips[i].y, 0.008f, 0.008f, FLORET_DOT);
    }
  }
  // Three curves of three points each. Every curve starts where the one before ended, and the last
  // returns to the first point, so the outline closes.
  const float cup[18] = {c - 0.08f, yb + 0.03f, c - 0.11f, yr - 0.02f, c,         yr + 0.02f,
                         c,         yr + 0.02f, c + 0.11f, yr - 0.02f, c + 0.08f, yb + 0.03f,
                         c + 0.08f, yb + 0.03f, c,         yb + 0.01f, c - 0.08f, yb + 0.03f};
  outlined_points(b, cup, CUP);
  for (int r = 0; r < 2; ++r) {
    for (int col = 0; col < 3 - r; ++col) {
      // The second row has one scale fewer and is shifted by about half a column, so its scales
      // sit over the gaps of the first.
      const float xc = c + 0.055f * static_cast<float>(col - 1) + 0.027f * static_cast<float>(r);
      const float y = yr - 0.03f - 0.045f * static_cast<float>(r);
      const std::array<Point, 3> scale{w.at({xc - 0.03f, y + 0.015f}), w.at({xc + 0.03f, y + 0.015f}),
                                       w.at({xc, y - 0.035f})};
      fill_polygon(scale, (r + col) % 2 == 0 ? CUP_LIGHT : CUP);
      stroke_frame_curve(b, xc - 0.03f, y + 0.015f, xc, y - 0.01f, xc, y - 0.035f, 0.007f, BRACT);
      stroke_frame_curve(b, xc, y - 0.035f, xc + 0.012f, y - 0.05f, xc + 0.03f, y - 0.052f, 0.007f, BRACT_LIGHT);
    }
  }
  // The same place as puff(0.17, -0.32), with the cosine and sine written out. It leaves out rho,
  // so the face stays upright while the down rolls around it.
  const Point e1{0.17f * w.p * 0.94923544f, -0.38f + (0.17f / w.p) * -0.31456655f};
  const Point e2{e1.x + 0.085f, e1.y + 0.018f};
  // Above a fall of 0.4 the open eyes give way to two shallow, downward-bowed lines.
  if (f > 0.4f) {
    wisp_curve(b, {e1.x - 0.034f, e1.y}, {e1.x, e1.y + 0.0204f}, {e1.x + 0.034f, e1.y}, 0.012f,
               creature_outline_colour);
    wisp_curve(b, {e2.x - 0.026f, e2.y}, {e2.x, e2.y + 0.0156f}, {e2.x + 0.026f, e2.y}, 0.012f,
               creature_outline_colour);
  } else {
    for (const auto& [e, r] : {std::pair{e1, 0.034f}, std::pair{e2, 0.026f}}) {
      ellipse(b, e.x, e.y, r, r, creature_outline_colour);
      ellipse(b, e.x - 0.3f * r, e.y - 0.3f * r, 0.35f * r, 0.35f * r, DOWN_WHITE);
    }
  }
  wisp_curve(b, {e1.x - 0.04f, e1.y - 0.06f}, {e1.x, e1.y - 0.052f}, {e1.x + 0.04f, e1.y - 0.035f}, 0.014f, BROW);
  wisp_curve(b, {e1.x + 0.06f, e1.y - 0.03f}, {e1.x + 0.09f, e1.y - 0.035f}, {e1.x + 0.12f, e1.y - 0.02f}, 0.012f,
             BROW);
}

}  // namespace dm::client::wallow
