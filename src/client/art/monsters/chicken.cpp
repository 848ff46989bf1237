/*
 * Draws a chicken in one call: the pose is turned into offsets in units of the creature's size,
 * and flat shapes are then layered from far to near. The shadow goes down first, then the two
 * legs, then tail, body and head in order of depth, and the head sorts its own features the same
 * way. One working state is filled before the first leg is drawn and only read after that. Many
 * outlines are a larger dark shape under the coloured one, so the dark shape has to go first.
 */
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/draw.hpp"
#include "client/art/monsters/farm.hpp"
#include "client/art/monsters/kit.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

constexpr Colour PLUMAGE{0.89411765f, 0.87058824f, 0.8156863f, 1.0f};
constexpr Colour PLUMAGE_LIGHT{0.96862745f, 0.95686275f, 0.9254902f, 1.0f};
constexpr Colour FEATHER_LINE{0.56078434f, 0.5294118f, 0.47843137f, 1.0f};
constexpr Colour LEG{0.8784314f, 0.5647059f, 0.18039216f, 1.0f};
constexpr Colour LEG_DARK{0.6039216f, 0.35686275f, 0.0627451f, 1.0f};
constexpr Colour COMB_RED{0.8509804f, 0.3137255f, 0.24705882f, 1.0f};
constexpr Colour BEAK{0.9098039f, 0.64705884f, 0.1882353f, 1.0f};

enum ChickenPart : std::uint8_t { BODY, TAIL, HEAD, BEAK_PART, EYE };

struct Chicken {
  GroundFrame g;
  float u = 1;
  float c = 1, s = 0;  // cos and sin of the facing
  float a = 0;         // the blow
  float bob = 0, drop = 0, stride = 0;
  float hf = 0, hh = 0;  // the head centre's forward and height

  // Everything above the feet rises with the gait and sinks as it dies.
  Point raised(float f, float side, float h) const { return ground_point(g, f, side, h + bob - drop); }
  // hh already holds the bob and the drop, so head points skip raised(), which would count both
  // twice.
  Point head(float df, float ds, float dh) const { return ground_point(g, hf + df, ds, hh + dh); }
};

Point average(std::span<const Point> points) {
  float x = 0, y = 0;
  for (const Point& p : points) {
    x += p.x;
    y += p.y;
  }
  const auto n = static_cast<float>(points.size());
  return {x / n, y / n};
}

// A positive side is the chicken's left. The hip follows the bob and the drop while the foot keeps
// its height of −0.2, so the leg changes length instead of leaving the ground.
void draw_chicken_leg(const Chicken& k, float side, float step) {
  const float size = k.g.size;
  const Point hip = k.raised(0.0f, side, -0.05f);
  const Point foot = ground_point(k.g, step, side, -0.2f);
  draw_capped_line(hip.x, hip.y, foot.x, foot.y, 0.022f * size + 1.6f * k.u, LEG_DARK);
  draw_capped_line(hip.x, hip.y, foot.x, foot.y, 0.022f * size, LEG);
  for (const float toe : {0.025f, 0.0f, -0.025f}) {
    const Point tip = ground_point(k.g, step + 0.04f, side + toe, -0.2f);
    draw_capped_line(foot.x, foot.y, tip.x, tip.y, 0.015f * size, LEG_DARK);
  }
}

void draw_chicken_body(const Chicken& k) {
  const float size = k.g.size;
  const float lean = std::max(k.a, 0.0f);
  const Point rear = k.raised(-0.06f, 0.0f, 0.025f + 0.03f * lean);
  const Point front = k.raised(0.05f, 0.0f, 0.01f - 0.04f * lean);
  draw_capped_line(rear.x, rear.y, front.x, front.y, 0.22f * size + 2.6f * k.u, creature_outline_colour);
  draw_capped_line(rear.x, rear.y, front.x, front.y, 0.22f * size, PLUMAGE);
  // The shift and the width below are shares of the 0.22 body width: 0.08 left, 0.2 up and 0.42
  // wide (0.22 × 0.42 = 0.0924). They have to be worked out again if that width changes.
  const Point shift{-0.0176f * size, -0.044f * size};
  const Point h0 = point_mix(rear, front, 0.18f);
  const Point h1 = point_mix(rear, front, 0.82f);
  draw_capped_line(h0.x + shift.x, h0.y + shift.y, h1.x + shift.x, h1.y + shift.y, 0.0924f * size, PLUMAGE_LIGHT);
  std::array<Point, 9> wing;
  shapes::bezier_points_into(wing, k.raised(0.045f, 0.0f, 0.05f), k.raised(-0.03f, 0.0f, -0.06f),
                             k.raised(-0.09f, 0.0f, 0.02f));
  shapes::stroke_polyline(wing, 1.4f * k.u, FEATHER_LINE);
}

void draw_chicken_tail(const Chicken& k) {
  const std::array<Point, 5> tail{k.raised(-0.05f, 0.035f, 0.05f), k.raised(-0.14f, 0.045f, 0.16f),
                                  k.raised(-0.12f, 0.0f, 0.2f), k.raised(-0.14f, -0.045f, 0.16f),
                                  k.raised(-0.05f, -0.035f, 0.05f)};
  const Point centre = average(tail);
  shapes::fill_polygon_fan(centre.x, centre.y, tail, PLUMAGE);
  shapes::stroke_closed_polyline(tail, 1.3f * k.u, creature_outline_colour);
  const std::array<Point, 2> feather{k.raised(-0.07f, 0.0f, 0.08f), k.raised(-0.12f, 0.01f, 0.17f)};
  shapes::stroke_polyline(feather, 1.1f * k.u, FEATHER_LINE);
}

void draw_head_ball(const Chicken& k) {
  const float size = k.g.size;
  const Point h = k.head(0.0f, 0.0f, 0.0f);
  shapes::fill_circle(h.x, h.y, 0.062f * size + 1.3f * k.u, creature_outline_colour);
  shapes::fill_circle(h.x, h.y, 0.062f * size, PLUMAGE_LIGHT);
  shapes::fill_circle(h.x + -0.018f * size, h.y + -0.02f * size, 0.022f * size, creature_white);
  const std::array<Point, 3> comb{k.head(-0.03f, 0.0f, 0.06f), k.head(0.0f, 0.0f, 0.072f),
                                  k.head(0.03f, 0.0f, 0.06f)};
  // All the dark discs go first; drawn disc by disc, one outline would cut into the red of its
  // neighbour.
  for (const Point& p : comb) shapes::fill_circle(p.x, p.y, 0.022f * size + k.u, creature_outline_colour);
  for (const Point& p : comb) shapes::fill_circle(p.x, p.y, 0.022f * size, COMB_RED);
}

void draw_beak(const Chicken& k) {
  const float size = k.g.size;
  std::array<Point, 4> beak;
  std::size_t n = 0;
  // The side view's three corners lie on the centre line, so seen end-on they would share one
  // screen x and collapse into a line. Within about 17 degrees of end-on, where |cos| is 0.3 or
  // less, a four-cornered beak with some width takes over.
  if (std::fabs(k.c) > 0.3f) {  // seen from the side
    beak = {k.head(0.05f, 0.0f, 0.012f), k.head(0.105f, 0.0f, -0.012f), k.head(0.05f, 0.0f, -0.03f), Point{}};
    n = 3;
  } else {
    beak = {k.head(0.05f, 0.02f, -0.01f), k.head(0.105f, 0.0f, -0.012f), k.head(0.05f, -0.02f, -0.01f),
            k.head(0.05f, 0.0f, 0.012f)};
    n = 4;
  }
  // Only the first n corners count: in the side view the fourth is a filler that would spoil both
  // the centre and the outline.
  const std::span<const Point> points(beak.data(), n);
  const Point centre = average(points);
  shapes::fill_polygon_fan(centre.x, centre.y, points, BEAK);
  shapes::stroke_closed_polyline(points, 1.1f * k.u, creature_outline_colour);
  const Point wattle = k.head(0.045f, 0.0f, -0.06f);
  shapes::fill_circle(wattle.x, wattle.y, 0.02f * size + k.u, creature_outline_colour);
  shapes::fill_ellipse(wattle.x, wattle.y, 0.018f * size, 0.024f * size, COMB_RED);
}

void draw_chicken_head(const Chicken& k) {
  std::array<DepthEntry, 4> features;
  std::size_t n = 0;
  features[n++] = {HEAD, 0.0f, 0.0f};
  features[n++] = {BEAK_PART, 0.0f, 0.06f * k.s};
  // An eye is listed while its side is turned to the viewer, with 0.004 of slack. At facing 0 the
  // left eye gives −0.035 and is left out, while the right gives 0.035 and stays. At pi/2 both
  // give 0.03; looking straight away both give −0.03 and neither is drawn.
  if (0.03f * k.s - 0.035f * k.c >= -0.004f) features[n++] = {EYE, -1.0f, 0.01f + 0.02f * k.s - 0.035f * k.c};
  if (0.03f * k.s + 0.035f * k.c >= -0.004f) features[n++] = {EYE, 1.0f, 0.01f + 0.02f * k.s + 0.035f * k.c};
  sort_by_depth(std::span<DepthEntry>(features.data(), n));
  for (std::size_t i = 0; i < n; ++i) {
    switch (features[i].part) {
      case HEAD: draw_head_ball(k); break;
      case BEAK_PART: draw_beak(k); break;
      default: {
        const Point eye = k.head(0.02f, -0.036f * features[i].side, 0.012f);
        shapes::fill_circle(eye.x, eye.y, 0.012f * k.g.size, creature_outline_colour);
      }
    }
  }
}

}  // namespace

void draw_chicken(const CreatureBodyInput& in) {
  const CreatureMotion& m = in.motion;
  const bool walking = m.moving == 1;
  const float p = m.walk_phase;
  Chicken k;
  k.g = ground_frame(in);
  k.u = in.size / 48.0f;
  k.c = k.g.cos_facing;
  k.s = k.g.sin_facing;
  k.a = m.attack_swing;
  // The stride takes 2 units of walk phase for a full cycle, while the bob and the walking nod
  // repeat every unit. At p = 0.5 the stride is 0.04, the bob peaks at 0.012 and the nod passes
  // through zero.
  k.bob = walking ? 0.012f * std::fabs(std::sin(base::PI * p)) : 0.0f;
  k.drop = 0.189f * m.fall;
  k.stride = walking ? 0.04f * std::sin(base::PI * p) : 0.0f;
  const float nod = walking ? 0.025f * std::sin(base::TWO_PI * p) : 0.01f * std::sin(1.7f * m.clock);
  const float peck = 0.08f * std::max(k.a, 0.0f) - 0.03f * std::min(k.a, 0.0f);
  const float dip = 0.17f * std::max(k.a, 0.0f);
  k.hf = 0.09f + peck + nod;
  k.hh = 0.14f - dip + k.bob - k.drop;

  shapes::fill_ellipse(in.x + 0.03f * in.size, in.y + 0.215f * in.size, 0.14f * in.size, 0.055f * in.size,
                       SHADOW_COLOUR);

  // The far leg first.
  std::array<DepthEntry, 2> legs{DepthEntry{0, 0.035f, -0.035f * k.c}, DepthEntry{0, -0.035f, 0.035f * k.c}};
  sort_by_depth(legs);
  // The left leg takes −stride and the right one +stride, so they swing in opposition. Both come
  // before the body, which then covers the hips.
  for (const DepthEntry& leg : legs) draw_chicken_leg(k, leg.side, leg.side > 0.0f ? -k.stride : k.stride);

  // Parts on the centre line get the zero bias, so at facing 0 their keys
  // are all +0 and the list order holds.
  std::array<DepthEntry, 3> parts{DepthEntry{BODY, 0.0f, 0.0f}, DepthEntry{TAIL, 0.0f, -0.1f * k.s + 0.0f},
                                  DepthEntry{HEAD, 0.0f, 0.09f * k.s + 0.0f}};
  // Looking towards the viewer the keys are −0.1, 0 and 0.09, which gives tail, body, head;
  // looking away the order is reversed and the tail ends on top.
  sort_by_depth(parts);
  for (const DepthEntry& part : parts) {
    switch (part.part) {
      case BODY: draw_chicken_body(k); break;
      case TAIL: draw_chicken_tail(k); break;
      default: draw_chicken_head(k);
    }
  }
}

}  // namespace dm::client
