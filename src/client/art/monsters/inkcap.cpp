/*
 * Three walking mushrooms are drawn over a puddle of ink, followed by a splash of blobs and
 * droplets while an attack is under way. Two inputs shape them: fall, which sinks and widens the
 * caps, raises the ink on them and spreads the puddle, and the positive part of the attack swing.
 * Each mushroom uses one frame for legs and stem and a second, lowered with the fall, for cap,
 * drips and eyes. Parts overlap from back to front, so the order of calls matters. Movement comes
 * from the clock and walk phase alone, with no state kept between calls.
 */
#include <array>
#include <cmath>
#include <vector>

#include "base/angles.hpp"
#include "base/numeric.hpp"
#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/monsters/wallow.hpp"
#include "client/art/monsters/wallow_parts.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client::wallow {
namespace {

using base::TWO_PI;
using shapes::Colour;
using shapes::Point;

constexpr Colour INK{0.11764706f, 0.10980392f, 0.14901961f, 1};
constexpr Colour INK_SHEEN{0.21176471f, 0.2f, 0.2901961f, 1};
constexpr Colour INK_GLINT{0.3529412f, 0.34117648f, 0.46666667f, 1};
constexpr Colour LEG_DARK{0.47843137f, 0.45882353f, 0.41960785f, 1};
constexpr Colour STEM{0.8392157f, 0.8156863f, 0.7607843f, 1};
constexpr Colour STEM_LIGHT{0.92156863f, 0.9019608f, 0.85490197f, 1};
constexpr Colour FOOT{0.36862746f, 0.2901961f, 0.2f, 1};
constexpr Colour GILLS{0.6768628f, 0.6550981f, 0.6072549f, 1};
constexpr Colour CAP_TAN{0.6431373f, 0.5411765f, 0.41568628f, 1};
constexpr Colour CAP_SPOT{0.84705883f, 0.76862746f, 0.6509804f, 1};
constexpr Colour SCALE_UPPER{0.92156863f, 0.9019608f, 0.85490197f, 1};
constexpr Colour SCALE_LOWER{0.80784315f, 0.7882353f, 0.74509805f, 1};
constexpr Colour SCALE_EDGE{0.65882355f, 0.6372549f, 0.5901961f, 1};
constexpr Colour EYE_GLINT{0.9764706f, 0.9647059f, 0.9372549f, 1};
constexpr Colour SPLASH{0.53333336f, 0.5035294f, 0.61803925f, 1};
constexpr Colour DROPLET_DARK{0.2901961f, 0.26666668f, 0.34509805f, 1};
constexpr Colour DROPLET_LIGHT{0.76862746f, 0.7490196f, 0.83137256f, 1};

}  // namespace

// Drawing follows table order, so the last row is painted over the other two wherever they
// overlap.
const InkcapMushroom INKCAP_MUSHROOMS[3] = {
    {-0.26f, 0.26f, -0.68f, 0.12f, 0.024f, 0.5f},
    {0.32f, 0.2f, -0.52f, 0.1f, 0.02f, 0.25f},
    {0.04f, 0.4f, -1.04f, 0.19f, 0.034f, 0.0f},
};

namespace {

// Sideways offsets of a leg's root, bend and foot, in units of half the mushroom's r. The foot is
// 1.4 times as far out as the bend. The flag picks which half of the walk wave lifts the leg.
struct Leg {
  float m0, m1, m2;
  bool up;
};
const Leg LEGS[4] = {{-0.6f, -1.7f, -2.38f, true},
                     {0.5f, 1.8f, 2.52f, false},
                     {-0.15f, -0.8f, -1.12f, true},
                     {0.2f, 0.9f, 1.26f, false}};

// Truncation is towards zero, so the result lies in [0, 1) only for input that is not negative.
float frac(float v) { return v - std::trunc(v); }

void curve(const FacingFrame& f, float x0, float y0, float x1, float y1, float x2, float y2, float w,
           const Colour& colour) {
  stroke_frame_curve(f, x0, y0, x1, y1, x2, y2, w, colour);
}

// Covers the cap with rows of small plates. Row 0 is skipped because the tan top sits there. With
// n of 3 or more the lowest row lies at least 0.8 of a row spacing above yt, since n never exceeds
// the number of spacings that fit.
void scales(const FacingFrame& cf, float x, float yt, float apex, float big_r) {
  const std::int32_t n = inkcap_scale_rows(yt, apex, big_r);
  for (std::int32_t j = 1; j < n; ++j) {
    const float fj = static_cast<float>(j);
    const float yj = apex + (fj + 0.2f) * 0.34f * big_r;
    // Row 1 has four scales and later rows five. The half-width grows with the row, 0.57, 0.69,
    // 0.81 and then 0.9 of the radius, to follow the widening cap.
    const std::int32_t mj = std::min(j, 2) + 3;
    const float wj = std::fmin(0.45f + 0.12f * fj, 0.9f) * big_r;
    // Odd rows shift by half a scale so that gaps do not line up from row to row.
    const float oj = j % 2 == 1 ? 0.5f : 0.0f;
    const Colour& colour = j <= n / 2 ? SCALE_UPPER : SCALE_LOWER;
    for (std::int32_t k = 0; k < mj; ++k) {
      // A repeatable jitter from -0.5 to about 0.39, taken from the indices so that scales do not
      // flicker between frames. For j = 1, k = 0 gives 7 / 9 - 0.5 = 0.28 and k = 1 gives 3 / 9 -
      // 0.5 = -0.17. Values within a row differ because 5 shares no factor with 9.
      const float v = static_cast<float>((5 * k + 7 * j) % 9) / 9 - 0.5f;
      const float xc = x - wj + 2 * wj * (static_cast<float>(k) + oj + 0.3f * v) / static_cast<float>(mj);
      const float yc = yj + 0.08f * big_r * v;
      const float hw = (0.12f + 0.06f * std::fabs(v)) * big_r, hh = (0.1f + 0.04f * v) * big_r;
      const Point q0{xc - hw, yc + 0.3f * hh}, q1{xc + hw, yc + 0.2f * hh}, q2{xc + 0.7f * hw, yc - hh},
          q3{xc + 0.2f * hw, yc - 0.7f * hh};
      const std::array<Point, 4> quad{frame_point(cf, q0.x, q0.y), frame_point(cf, q1.x, q1.y),
                                      frame_point(cf, q2.x, q2.y), frame_point(cf, q3.x, q3.y)};
      fill_polygon(quad, colour);
      curve(cf, q0.x, q0.y, xc, yc + 0.55f * hh, q1.x, q1.y, 0.008f, LEG_DARK);
      curve(cf, q1.x, q1.y, xc + 0.95f * hw, yc - 0.4f * hh, q2.x, q2.y, 0.006f, SCALE_EDGE);
    }
  }
}

// Draws legs, stem and collar in mf, then the cap and what hangs from it in cf. The body sizes of
// the eyes and legs use r, while the cap uses the swollen big_r, so the face does not grow as the
// cap spreads.
void mushroom(const FacingFrame& g, const InkcapMushroom& row, const CreatureMotion& m, float a) {
  const float f = m.fall, s = g.scale, u = wallow_line_unit(s);
  const float x = row.x, h = row.h, r = row.r, e = row.e;
  // row.p shifts the wave so that the mushrooms step at different moments. When not moving, w is 0
  // and the legs stay down.
  const float w = m.moving != 0 ? std::sin(TWO_PI * (row.p + m.walk_phase)) : 0.0f;
  const float up = 0.025f * std::fmax(w, 0.0f), down = 0.025f * std::fmax(-w, 0.0f);
  const FacingFrame mf{g.x + (0.02f * w + 0.02f * a) * g.facing * s, g.y - 0.03f * std::fabs(w) * s, g.facing, s};
  // The cap frame drops by 0.6 * h * f, exactly as much as sb shortens the stem, so the stem's top
  // stays 0.02 above the cap's lower edge, tucked inside it. With h = 0.4 and f = 0.5 both move by
  // 0.12. The two 0.6 factors must change together.
  const FacingFrame cf{mf.x, mf.y + 0.6f * h * f * s, g.facing, s};
  const float big_r = (1 + 0.3f * f + 0.08f * a) * r;
  const float yt = -0.08f - h;
  // The apex sinks up to 55 percent of the way towards the cap's edge, which flattens the cap
  // while big_r widens it.
  const float apex = row.c + 0.55f * f * (yt - row.c);
  const float sb = -0.1f - (1 - 0.6f * f) * h;
  // Depth of the ink on the cap, from 0.28 of the radius at rest to 0.88 fully fallen, where it
  // rises past the gill band, whose top reaches about 0.675.
  const float d = (0.28f + 0.6f * f) * big_r;
  const float ey = yt + 0.005f + 0.38f * r;
  const float ex1 = x - 0.05f * r, ex2 = x + 0.4f * r, ey2 = ey + 0.006f;
  const float rr = big_r;

  for (const Leg& leg : LEGS) {
    const float lift = leg.up ? up : down;
    const float k = 0.5f * r;
    // A wide dark stroke with a narrower pale one over it leaves a dark edge along the leg. The
    // roots lie within the stem's foot and are hidden once the stem is filled.
    curve(mf, x + k * leg.m0, -0.1f, x + k * leg.m1, -0.06f - lift, x + k * leg.m2, -0.01f - lift, 0.018f, LEG_DARK);
    curve(mf, x + k * leg.m0, -0.1f, x + k * leg.m1, -0.065f - lift, x + k * leg.m2, -0.01f - lift, 0.009f, STEM);
    ellipse(mf, x + k * leg.m2, -0.006f - lift, 0.014f, 0.009f, FOOT);
  }
  const float stem[18] = {x - 0.45f * r,   sb,     x - 0.495f * r, -0.25f, x - 0.6075f * r, -0.08f,
                          x - 0.6075f * r, -0.08f, x,              -0.05f, x + 0.6075f * r, -0.08f,
                          x + 0.6075f * r, -0.08f, x + 0.495f * r, -0.25f, x + 0.45f * r,   sb};
  fill_curve_shape(mf, stem, 3, STEM);
  // Centred between the stem's top and -0.1 and sized from that same span, so the highlight
  // shortens with the stem during a fall.
  ellipse(mf, x - 0.2025f * r, (sb - 0.1f) / 2, 0.1125f * r, 0.4f * std::fabs(sb + 0.1f), STEM_LIGHT);
  for (const float x0 : {x - 0.225f * r, x, x + 0.225f * r}) {
    curve(mf, x0, sb + 0.02f, x0 + 0.004f, (sb - 0.08f) / 2, x0, -0.1f, 0.005f, LEG_DARK);
  }
  const float yr = -0.13f - 0.15f * h;
  const float collar[18] = {x - 0.549f * r, yr,         x,              yr - 0.012f, x + 0.549f * r, yr,
                            x + 0.549f * r, yr,         x + 0.5175f * r, yr + 0.018f, x,             yr + 0.02f,
                            x,              yr + 0.02f, x - 0.5175f * r, yr + 0.018f, x - 0.549f * r, yr};
  fill_curve_shape(mf, collar, 3, STEM_LIGHT);

  const float mid = (yt + apex) / 2;
  const float cap[24] = {x - rr,        yt,  x - 1.08f * rr, mid, x - 0.7f * rr, apex + 0.5f * rr,
                         x - 0.7f * rr, apex + 0.5f * rr, x, apex - 0.5f * rr, x + 0.7f * rr, apex + 0.5f * rr,
                         x + 0.7f * rr, apex + 0.5f * rr, x + 1.08f * rr, mid, x + rr, yt,
                         x + rr,        yt,  x, yt + 0.12f * rr, x - rr, yt};
  fill_curve_shape(cf, cap, 4, STEM);
  const float gills[18] = {x - 1.02f * rr, yt - 0.6f * rr, x, yt - 0.75f * rr, x + 1.04f * rr, yt - 0.6f * rr,
                           x + 1.04f * rr, yt - 0.6f * rr, x + 1.02f * rr, yt, x + rr, yt,
                           x + rr,         yt,             x, yt + 0.1f * rr, x - rr, yt};
  filled_points(cf, gills, GILLS);
  const float cap_light[12] = {x - 0.85f * rr, mid + 0.2f * rr, x - 0.9f * rr, mid, x - 0.45f * rr, apex + 0.35f * rr,
                               x - 0.45f * rr, apex + 0.35f * rr, x - 0.4f * rr, mid, x - 0.85f * rr, mid + 0.2f * rr};
  filled_points(cf, cap_light, STEM_LIGHT);
  const float cap_top[12] = {x - 0.55f * rr, apex + 0.45f * rr, x, apex - 0.42f * rr, x + 0.55f * rr, apex + 0.45f * rr,
                             x + 0.55f * rr, apex + 0.45f * rr, x, apex + 0.25f * rr, x - 0.55f * rr, apex + 0.45f * rr};
  filled_points(cf, cap_top, CAP_TAN);
  ellipse(cf, x - 0.2f * rr, apex + 0.05f * rr, 0.15f * rr, 0.08f * rr, CAP_SPOT);
  scales(cf, x, yt, apex, rr);
  const float rim[18] = {x - 1.03f * rr, yt - d, x, yt - d - 0.08f * rr, x + 1.04f * rr, yt - d,
                         x + 1.04f * rr, yt - d, x + 1.04f * rr, yt,   x + rr,         yt,
                         x + rr,         yt,     x, yt + 0.12f * rr,   x - rr,         yt};
  // The ink goes over the lower scales and gills, so it has to follow them; the drips then start
  // from its edge at yt.
  filled_points(cf, rim, INK);
  curve(cf, x - 0.9f * rr, yt - d + 0.02f, x, yt - d - 0.06f * rr, x + 0.9f * rr, yt - d + 0.02f, 0.008f, INK_SHEEN);
  const float drip_x[3] = {x - 0.88f * rr, x - 0.6f * rr, x + 0.92f * rr};
  const float drip_base[3] = {0.4f, 0.22f, 0.32f}, drip_clock[3] = {0, 0.3f, 0.6f};
  for (std::size_t i = 0; i < 3; ++i) {
    // Each drip lengthens by a quarter of the radius over two units of clock, then snaps back, and
    // the offsets stagger the three. At clock = 1 with no fall, the second has frac(0.8) = 0.8,
    // giving 0.2 + 0.22 = 0.42 of the radius.
    const float len = (0.25f * frac(0.5f * m.clock + drip_clock[i]) + drip_base[i] + 0.8f * f) * rr;
    const Point top = frame_point(cf, drip_x[i], yt), end = frame_point(cf, drip_x[i], yt + len);
    // The first line is wider by 2 * u, which leaves a border of u on either side of the ink.
    draw_capped_line(top.x, top.y, end.x, end.y, 0.01f * s + 2 * u, creature_outline_colour);
    draw_capped_line(top.x, top.y, end.x, end.y, 0.01f * s, INK);
    outlined_disc(cf, drip_x[i], yt + len + 0.012f, 0.011f, 0.016f, INK);
    ellipse(cf, drip_x[i] - 0.003f, yt + len + 0.008f, 0.004f, 0.005f, INK_GLINT);
  }
  if (a > 0.4f) {
    curve(cf, ex1 - e, ey, ex1, ey - 0.7f * e, ex1 + e, ey, 0.01f, INK);
    curve(cf, ex2 - 0.8f * e, ey2, ex2, ey2 - 0.56f * e, ex2 + 0.8f * e, ey2, 0.01f, INK);
  }
  ellipse(cf, ex1, ey, e, e, creature_outline_colour);
  ellipse(cf, ex1 - 0.3f * e, ey - 0.3f * e, 0.35f * e, 0.35f * e, EYE_GLINT);
  // The second eye is 0.8 of the first in size, and its glint offsets are scaled to match.
  ellipse(cf, ex2, ey2, 0.8f * e, 0.8f * e, creature_outline_colour);
  ellipse(cf, ex2 - 0.24f * e, ey2 - 0.24f * e, 0.28f * e, 0.28f * e, EYE_GLINT);
  curve(cf, x - 0.3f * r, ey - 1.6f * e, x + 0.15f * r, ey - 2 * e, x + 0.6f * r, ey - 1.5f * e, 0.008f, LEG_DARK);
}

}  // namespace

// Counts how many spacings of 0.34 of the radius fit between apex and cap edge, held to 2 through
// 7. Heights of -0.48 and -1.04 with radius 0.19 give 0.56 / 0.0646 = 8.67, cut to 8 and then
// limited to 7. The caller starts at row 1, so one to six rows are drawn.
std::int32_t inkcap_scale_rows(float stem_top, float apex, float cap_radius) {
  const std::int32_t n = base::saturate_cast<std::int32_t>(std::trunc((stem_top - apex) / (0.34f * cap_radius)));
  if (n < 3) return 2;
  return std::min(n, 7);
}

void draw_inkcap(const FacingFrame& g, const CreatureMotion& m) {
  const float a = std::fmax(m.attack_swing, 0.0f), f = m.fall;
  // Two of the puddle's ellipses widen by up to 80 percent with the fall; the glint keeps its
  // size.
  const float k = 1 + 0.8f * f;
  ellipse(g, 0.12f, -0.01f, 0.26f * k, 0.05f * k, INK);
  ellipse(g, 0.0f, -0.015f, 0.12f * k, 0.022f * k, INK_SHEEN);
  ellipse(g, -0.04f, -0.02f, 0.04f, 0.008f, INK_GLINT);
  for (const InkcapMushroom& row : INKCAP_MUSHROOMS) mushroom(g, row, m, a);
  // Only the splash follows, so a resting or barely started swing ends here.
  if (a <= 0.05f) return;
  struct Lobe {
    float cx, cy, rx, ry;
  };
  // Both the reach and the radii grow with a, so the blobs swell as they fly forward.
  const Lobe lobes[4] = {{0.36f + 0.3f * a, -0.62f, 0.11f * a, 0.0825f * a},
                         {0.36f + 0.4f * a, -0.67f, 0.08f * a, 0.06f * a},
                         {0.36f + 0.24f * a, -0.56f, 0.07f * a, 0.0525f * a},
                         {0.36f + 0.45f * a, -0.58f, 0.06f * a, 0.045f * a}};
  for (const Lobe& l : lobes) {
    std::array<Point, 42> points;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const float t = TWO_PI * static_cast<float>(i) / 42;
      // Seven bumps around the blob, the radius varying from 0.7 to 1. Subtracting the clock turns
      // the bumps around the blob while the 42 sample angles stay fixed.
      const float fac = 0.7f + 0.3f * std::sqrt(std::fabs(std::sin((t - m.clock) * 7 / 2)));
      points[i] = frame_point(g, l.cx + std::cos(t) * fac * l.rx, l.cy + std::sin(t) * fac * l.ry);
    }
    fill_polygon_about(points, frame_point(g, l.cx, l.cy), SPLASH);
  }
  for (int i = 0; i < 22; ++i) {
    // Steps of 2.399 radians, about 137 degrees, scatter the droplets around the centre instead of
    // lining them up on spokes. Their distance cycles through five rings, from 0.05 to 0.25 at a
    // full swing, squashed to 0.6 in height.
    const float t = 2.399f * static_cast<float>(i);
    const float d = 0.05f + 0.05f * a * static_cast<float>(i % 5);
    const float r = 0.008f + 0.006f * static_cast<float>(i % 3);
    ellipse(g, 0.36f + 0.3f * a + d * std::cos(t), -0.62f + 0.6f * d * std::sin(t) + 0.01f * std::sin(t + 3 * m.clock),
            r, r, i % 3 == 0 ? DROPLET_LIGHT : DROPLET_DARK);
  }
}

}  // namespace dm::client::wallow
