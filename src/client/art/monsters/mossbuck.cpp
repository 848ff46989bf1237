/*
 * Draws an antlered, moss-covered animal as layers painted from back to front through two frames.
 * The frame o carries the body and its walking bob, and hd shifts the head relative to it
 * according to the attack swing. The far legs and antler go first, then the body, the moss and its
 * plants, then the head, and finally the near antler and legs. moss_band_edge gives the moss
 * band's shape as a pure function of position along the back, so its ragged edge stays the same
 * from frame to frame.
 */
#include <array>
#include <cmath>
#include <vector>

#include "base/angles.hpp"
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

constexpr Colour COAT{0.42352942f, 0.32941177f, 0.24313726f, 1};
constexpr Colour COAT_LIGHT{0.5411765f, 0.4392157f, 0.3254902f, 1};
constexpr Colour COAT_DARK{0.23137255f, 0.17254902f, 0.1254902f, 1};
constexpr Colour MOSSBUCK_BELLY{0.7882353f, 0.72156864f, 0.6039216f, 1};
constexpr Colour CREAM{0.8784314f, 0.8235294f, 0.7137255f, 1};
constexpr Colour NOSE_GLINT{0.6509804f, 0.54509807f, 0.41568628f, 1};
constexpr Colour MOSS_DEEP{0.2401961f, 0.35450983f, 0.16647059f, 1};
constexpr Colour MOSS_MID{0.42745098f, 0.57254905f, 0.27058825f, 1};
constexpr Colour MOSS_BRIGHT{0.57254905f, 0.7137255f, 0.39607844f, 1};
constexpr Colour MOSS_STRAND{0.16470589f, 0.2509804f, 0.1254902f, 1};
constexpr Colour LICHEN{0.62352943f, 0.68235296f, 0.5176471f, 1};
constexpr Colour LICHEN_DOT{0.84705883f, 0.8901961f, 0.7607843f, 1};
constexpr Colour PETAL{0.9490196f, 0.85882354f, 0.47843137f, 1};
constexpr Colour FLOWER_HEART{0.6901961f, 0.5411765f, 0.16470589f, 1};

const float MOSSBUCK_BODY[42] = {-0.44f, -0.5f,  -0.52f, -0.72f, -0.3f,  -0.76f, -0.3f,  -0.76f, 0.1f,   -0.8f,  0.3f,
                                 -0.74f, 0.3f,   -0.74f, 0.4f,   -0.86f, 0.46f,  -0.96f, 0.46f,  -0.96f, 0.56f,  -0.92f,
                                 0.52f,  -0.82f, 0.52f,  -0.82f, 0.44f,  -0.62f, 0.3f,   -0.44f, 0.3f,   -0.44f, 0.0f,
                                 -0.42f, -0.2f,  -0.46f, -0.2f,  -0.46f, -0.36f, -0.42f, -0.44f, -0.5f};
const float MOSSBUCK_BELLY_SHAPE[12] = {-0.2f, -0.47f, 0.0f, -0.43f, 0.28f, -0.46f,
                                        0.28f, -0.46f, 0.1f, -0.52f, -0.2f, -0.51f};
const float CHEST[12] = {0.5f, -0.84f, 0.44f, -0.66f, 0.33f, -0.5f, 0.33f, -0.5f, 0.4f, -0.64f, 0.46f, -0.8f};
// Four segments of six floats, a count draw_mossbuck passes by hand to fill_curve_shape.
// Shortening the table without lowering that count stops the program.
const float MOSSBUCK_HEAD[24] = {0.44f, -0.98f, 0.54f, -1.05f, 0.64f, -0.99f, 0.64f, -0.99f,
                                 0.76f, -0.92f, 0.79f, -0.86f, 0.79f, -0.86f, 0.7f,  -0.8f,
                                 0.52f, -0.84f, 0.52f, -0.84f, 0.46f, -0.88f, 0.44f, -0.98f};
const float BROW_LIGHT[12] = {0.5f, -0.99f, 0.58f, -1.03f, 0.68f, -0.97f, 0.68f, -0.97f, 0.58f, -0.98f, 0.5f, -0.96f};
const float MUZZLE[12] = {0.58f, -0.83f, 0.7f, -0.8f, 0.77f, -0.85f, 0.77f, -0.85f, 0.68f, -0.85f, 0.58f, -0.86f};
const float MOSSBUCK_EAR[12] = {0.48f, -0.98f, 0.4f,  -1.08f, 0.34f, -1.08f,
                                0.34f, -1.08f, 0.38f, -1.02f, 0.47f, -0.95f};

// A lobed ellipse: n outline points shared among the lobes, notches cut to 1 - depth of the
// radius, and phase in radians turning the notches around the centre.
struct Blob {
  std::uint32_t n, lobes;
  float depth, phase, cx, cy, rx, ry;
};
const Blob CUSHION{72, 12, 0.4f, 0, -0.06f, -0.69f, 0.34f, 0.035f};
// There are six points a lobe, and the phase of -0.3 is close to four point steps, so the notches
// still fall almost on sample points and stay sharp.
const Blob CREST{84, 14, 0.5f, -0.3f, -0.1f, -0.81f, 0.28f, 0.03f};
const Blob TUFTS[3] = {{36, 6, 0.35f, 0, -0.3f, -0.79f, 0.04f, 0.028f},
                       {36, 6, 0.35f, 0, 0.02f, -0.84f, 0.045f, 0.0315f},
                       {36, 6, 0.35f, 0, 0.2f, -0.81f, 0.035f, 0.0245f}};
const Point LICHEN_AT[3] = {{-0.34f, -0.66f}, {0.12f, -0.65f}, {0.26f, -0.7f}};
const Point STRANDS[4] = {{-0.3378f, -0.6748f}, {-0.1403f, -0.6375f}, {0.0019f, -0.6778f}, {0.1678f, -0.6835f}};
const Point FLOWERS[4] = {{-0.24f, -0.83f}, {-0.02f, -0.88f}, {0.08f, -0.8f}, {0.26f, -0.84f}};

void blob(const FacingFrame& f, const Blob& b, const Colour& colour) {
  std::vector<Point> points(b.n);
  for (std::uint32_t i = 0; i < b.n; ++i) {
    const float t = TWO_PI * static_cast<float>(i) / static_cast<float>(b.n);
    const float k =
        (1 - b.depth) + b.depth * std::sqrt(std::fabs(std::sin((t + b.phase) * static_cast<float>(b.lobes) / 2)));
    points[i] = frame_point(f, b.cx + std::cos(t) * k * b.rx, b.cy + std::sin(t) * k * b.ry);
  }
  fill_polygon_about(points, frame_point(f, b.cx, b.cy), colour);
}

}  // namespace

// The moss band's two edges at station t of the back.
MossBandEdge moss_band_edge(float t) {
  // The centre line arches along the back: y is -0.73 at t = 0, about -0.804 at 0.5 and -0.749 at
  // 1, where more negative is higher.
  const float c = -0.73f + 0.075f * std::sin(-2.8902655f * t);
  const float top = c - 0.015f - 0.012f * std::fabs(std::sin(13 * t)) - 0.022f * std::sqrt(std::fabs(std::sin(37 * t)));
  // sin(PI * t) can round to just below zero at t = 1, and a negative base with the exponent 0.6
  // would give NaN, so it is held at 0.
  const float b = std::pow(std::fmax(std::sin(PI * t), 0.0f), 0.6f);
  const float r1 = std::fmax(std::sin(17 * t + 1.3f), 0.0f), r2 = std::fmax(std::sin(31 * t), 0.0f);
  // The hang tapers with b. At the ends the edge is 0.02 below the centre line, while in the
  // middle it hangs at least 0.14. The squared half-waves add up to 0.072 more as uneven drips.
  const float bottom = c + 0.02f + b * (0.12f + 0.045f * (0.6f * r1 * r1 + r2 * r2));
  return {-0.47f + 0.79f * t, c, top, bottom};
}

void draw_mossbuck(const FacingFrame& g, const CreatureMotion& m) {
  const bool moving = m.moving != 0;
  const float a = m.attack_swing;
  const float s = g.scale, u = wallow_line_unit(s);
  const float gait = moving ? std::fabs(std::sin(2 * TWO_PI * m.walk_phase)) : 0.0f;
  const FacingFrame o{g.x, g.y - 0.014f * gait * s, g.facing, s};
  // A forward swing counts in full, and a wind-up of -0.35 maps to -0.5.
  const float h = std::fmax(a, 0.0f) - (0.5f / 0.35f) * std::fmax(-a, 0.0f);
  const float n = 0.02f * gait - 0.06f * h;
  // Standing still, h = 1 lifts the head by 0.11 and pushes it 0.02 forward; h = -0.5 lowers it by
  // 0.055 and pulls it back 0.01. The x shift is multiplied by facing here because a frame's
  // origin is in screen units and is not mirrored.
  const FacingFrame hd{o.x + 0.02f * h * g.facing * s, o.y + (n - 0.05f * h) * s, g.facing, s};
  const auto walk = static_cast<std::int32_t>(moving);

  // Diagonal legs share a sign: this hind leg and the last fore leg take 1, the other two -1.
  // Unlike the head, all four follow the body frame o, bob included.
  draw_hind_leg(o, walk, m.walk_phase, -0.28f, 1, 1);
  draw_fore_leg(o, walk, m.walk_phase, 0.26f, -1, 1);
  draw_mossy_antler(o, n, h, 1);
  outlined_disc(o, -0.48f, -0.66f, 0.04f, 0.06f, CREAM);
  outlined_points(o, MOSSBUCK_BODY, COAT);
  filled_points(o, MOSSBUCK_BELLY_SHAPE, MOSSBUCK_BELLY);
  filled_points(o, CHEST, CREAM);
  stroke_frame_curve(o, -0.38f, -0.66f, -0.44f, -0.56f, -0.36f, -0.46f, 0.016f, COAT_DARK);
  stroke_frame_curve(o, 0.24f, -0.68f, 0.18f, -0.58f, 0.24f, -0.48f, 0.014f, COAT_DARK);
  stroke_frame_curve(o, 0.36f, -0.82f, 0.44f, -0.9f, 0.46f, -0.94f, 0.014f, COAT_LIGHT);
  {
    // 33 stations give 32 strips. The outline is stroked once around the whole band, then the
    // strips are filled over it, so no dark seams show between them. Narrow four-cornered strips
    // also avoid filling the ragged, concave outline as one polygon.
    std::array<Point, 33> top, bottom;
    for (std::size_t i = 0; i < top.size(); ++i) {
      const MossBandEdge e = moss_band_edge(static_cast<float>(i) / 32);
      top[i] = frame_point(o, e.x, e.top);
      bottom[i] = frame_point(o, e.x, e.bottom);
    }
    shapes::stroke_closed_polyline(join_outline_sides(top, bottom), 2 * u, creature_outline_colour);
    for (std::size_t i = 0; i + 1 < top.size(); ++i) {
      const std::array<Point, 4> quad{top[i], top[i + 1], bottom[i + 1], bottom[i]};
      fill_polygon(quad, MOSS);
    }
  }
  for (const Point& p : STRANDS) {
    stroke_frame_curve(o, p.x, p.y, p.x + 0.014f, p.y + 0.03f, p.x + 0.004f, p.y + 0.05f, 0.01f, MOSS_STRAND);
  }
  // Dark, middle and bright tones are stacked in that order, so the moss appears to catch light
  // toward the top.
  blob(o, CUSHION, MOSS_DEEP);
  blob(o, CREST, MOSS_MID);
  for (const Blob& t : TUFTS) blob(o, t, MOSS_BRIGHT);
  for (const Point& p : LICHEN_AT) {
    blob(o, {30, 5, 0.45f, 0, p.x, p.y, 0.03f, 0.022f}, LICHEN);
    ellipse(o, p.x - 0.006f, p.y - 0.005f, 0.01f, 0.007f, LICHEN_DOT);
  }
  draw_fern_frond(o, -0.16f, -0.84f, 0.6f);
  draw_fern_frond(o, 0.16f, -0.86f, -0.4f);
  for (const Point& p : FLOWERS) {
    // Five petals stand 72 degrees apart at 0.011 from the centre. Neighbours are about 0.013
    // apart with a radius of 0.008, so they overlap, and the heart drawn last covers the middle.
    for (int k = 0; k < 5; ++k) {
      const float t = TWO_PI * static_cast<float>(k) / 5;
      ellipse(o, p.x + 0.011f * std::cos(t), p.y + 0.011f * std::sin(t), 0.008f, 0.008f, PETAL);
    }
    ellipse(o, p.x, p.y, 0.006f, 0.006f, FLOWER_HEART);
  }
  // The head comes after the body so that it covers the top of the neck. What sits on it also uses
  // hd and so moves with it, except the antlers, which take o together with n and h.
  fill_curve_shape(hd, MOSSBUCK_HEAD, 4, COAT);
  filled_points(hd, BROW_LIGHT, COAT_LIGHT);
  filled_points(hd, MUZZLE, MOSSBUCK_BELLY);
  outlined_disc(hd, 0.775f, -0.885f, 0.028f, 0.024f, creature_outline_colour);
  ellipse(hd, 0.77f, -0.893f, 0.009f, 0.006f, NOSE_GLINT);
  stroke_frame_curve(hd, 0.7f, -0.845f, 0.74f, -0.84f, 0.77f, -0.85f, 0.008f, creature_outline_colour);
  fill_curve_shape(hd, MOSSBUCK_EAR, 2, COAT);
  stroke_frame_curve(hd, 0.46f, -0.98f, 0.41f, -1.04f, 0.37f, -1.06f, 0.014f, CREAM);
  ellipse(hd, 0.59f, -0.96f, 0.024f, 0.024f, creature_outline_colour);
  ellipse(hd, 0.59f - 0.0072f, -0.96f - 0.0072f, 0.0084f, 0.0084f, NOSE_GLINT);
  stroke_frame_curve(hd, 0.615f, -0.95f, 0.66f, -0.935f, 0.7f, -0.92f, 0.008f, COAT_DARK);
  draw_mossy_antler(o, n, h, 0);
  draw_fore_leg(o, walk, m.walk_phase, 0.19f, 1, 0);
  draw_hind_leg(o, walk, m.walk_phase, -0.36f, -1, 0);
}

}  // namespace dm::client::wallow
