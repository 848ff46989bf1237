/*
 * Draws a cow in one call, turning gait, blow and death into offsets in units of its size and
 * painting flat shapes from far to near. After the shadow come the four legs sorted by depth, then
 * tail, body and head sorted the same way; the head in turn sorts its ears, muzzle and eyes. One
 * working state is filled before the legs are drawn, and the part functions only read it. Torso,
 * tail and head share the lunge, the bob and the death drop, while the feet stay at ground height
 * and the legs bridge the difference.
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

constexpr Colour COW_HIDE{0.9137255f, 0.8980392f, 0.8627451f, 1.0f};
constexpr Colour HIDE_LIGHT{0.972549f, 0.9647059f, 0.9411765f, 1.0f};
constexpr Colour COW_LEG{0.84705883f, 0.8235294f, 0.7764706f, 1.0f};
constexpr Colour HOOF{0.16862746f, 0.14901961f, 0.13333334f, 1.0f};
constexpr Colour PATCH{0.14901961f, 0.13725491f, 0.12156863f, 1.0f};
constexpr Colour HEAD_LIGHT{0.2901961f, 0.26666668f, 0.23529412f, 1.0f};
constexpr Colour EAR{0.22745098f, 0.20784314f, 0.18431373f, 1.0f};
constexpr Colour PINK{0.9098039f, 0.6392157f, 0.65882355f, 1.0f};
constexpr Colour MUZZLE_LIGHT{0.95686275f, 0.76862746f, 0.76862746f, 1.0f};
constexpr Colour NOSTRIL{0.65882355f, 0.3764706f, 0.41568628f, 1.0f};
constexpr Colour HORN_LIGHT{1.0f, 0.98039216f, 0.9411765f, 1.0f};

enum CowPart : std::uint8_t { COW_BODY, COW_TAIL, COW_HEAD, EAR_PART, MUZZLE, COW_EYE };

struct Cow {
  GroundFrame g;
  float u = 1;
  float c = 1, s = 0;
  float a = 0;
  float bob = 0, drop = 0, stride = 0, lunge = 0, swish = 0;
  float hf = 0, hh = 0;  // the head centre, a body point

  // Body points go forward in a blow, rise with the gait and sink as it dies.
  Point body(float f, float side, float h) const { return ground_point(g, f + lunge, side, h + bob - drop); }
  // hf and hh already contain the lunge, the bob and the drop, so head points skip body(), which
  // would apply all three twice.
  Point head(float df, float ds, float dh) const { return ground_point(g, hf + df, ds, hh + dh); }
};

// The top moves with the torso, but the knee and foot take only the step and 0.4 of the lunge,
// with no bob or drop. At a full blow the torso goes 0.08 forward and the feet 0.032, so the legs
// lean into it.
void draw_cow_leg(const Cow& k, float f, float side, float step) {
  const float size = k.g.size;
  const Point top = k.body(f, side, 0.04f);
  const float foot_f = f + step + 0.4f * k.lunge;
  const Point foot = ground_point(k.g, foot_f, side, -0.18f);
  const Point knee = ground_point(k.g, foot_f, side, -0.18f + 0.04f);
  // One dark line runs the whole length of the leg, so hide and hoof share an outline and no dark
  // edge crosses at the knee.
  draw_capped_line(top.x, top.y, foot.x, foot.y, 0.085f * size + 2.4f * k.u, creature_outline_colour);
  {
    shapes::ScratchMesh mesh;
    shapes::write_line(mesh.mesh(), top, knee, 0.085f * size, COW_LEG);
    mesh.push();
  }
  draw_capped_line(knee.x, knee.y, foot.x, foot.y, 0.085f * size, HOOF);
}

void draw_cow_body(const Cow& k) {
  const float size = k.g.size;
  const Point rear = k.body(-0.17f, 0.0f, 0.09f);
  const Point front = k.body(0.15f, 0.0f, 0.09f - 0.03f * std::max(k.a, 0.0f));
  // The torso gets thicker as the cow turns end-on, where its length is foreshortened: at size 48
  // it is 14.4 pixels thick from the side and 17.76 from the front or back.
  const float w = (0.3f + 0.07f * std::fabs(k.s)) * size;
  draw_capped_line(rear.x, rear.y, front.x, front.y, w + 2.6f * k.u, creature_outline_colour);
  draw_capped_line(rear.x, rear.y, front.x, front.y, w, COW_HIDE);
  const Point shift{-0.08f * w, -0.2f * w};
  const Point h0 = point_mix(rear, front, 0.18f);
  const Point h1 = point_mix(rear, front, 0.82f);
  draw_capped_line(h0.x + shift.x, h0.y + shift.y, h1.x + shift.x, h1.y + shift.y, 0.42f * w, HIDE_LIGHT);
  struct Patch {
    float f, s, h, rx;
  };
  constexpr Patch PATCHES[] = {
      {-0.09f, -0.03f, 0.11f, 0.075f}, {0.07f, 0.04f, 0.11f, 0.06f}, {-0.18f, 0.02f, 0.11f, 0.05f},
      {0.13f, -0.05f, 0.11f, 0.04f}};
  for (const Patch& patch : PATCHES) {
    const Point at = k.body(patch.f, patch.s, patch.h);
    const float rx = patch.rx * size;
    shapes::fill_ellipse(at.x, at.y, rx, 0.78f * rx, PATCH);
  }
}

void draw_cow_tail(const Cow& k) {
  const float size = k.g.size;
  std::array<Point, 9> tail;
  // The root stays on the centre line while the control point swings by 0.035 and the end by
  // 0.056, so the tail bends more towards its tip. The swing follows the clock, not the gait, and
  // so goes on while the cow stands, once in about 3 seconds.
  shapes::bezier_points_into(tail, k.body(-0.22f, 0.0f, 0.15f), k.body(-0.3f, -0.035f * k.swish, 0.07f),
                             k.body(-0.27f, -0.056f * k.swish, -0.07f));
  shapes::stroke_polyline(tail, 0.03f * size + 2.0f * k.u, creature_outline_colour);
  shapes::stroke_polyline(tail, 0.03f * size, COW_LEG);
  const Point tip = tail.back();
  shapes::fill_circle(tip.x, tip.y, 0.035f * size + k.u, creature_outline_colour);
  shapes::fill_circle(tip.x, tip.y, 0.035f * size, PATCH);
}

void draw_ear(const Cow& k, float sigma) {
  const float size = k.g.size;
  // sigma is +1 for the cow's right, but body points count left as positive; hence the minus sign
  // here and in draw_eye.
  const Point e = k.head(-0.03f, -0.11f * sigma, 0.06f);
  shapes::fill_circle(e.x, e.y, 0.045f * size + 1.2f * k.u, creature_outline_colour);
  shapes::fill_ellipse(e.x, e.y, 0.045f * size, 0.03f * size, EAR);
}

void draw_head_shape(const Cow& k) {
  const float size = k.g.size;
  const Point h = k.head(0.0f, 0.0f, 0.0f);
  shapes::fill_ellipse(h.x, h.y, 0.105f * size + 1.3f * k.u, 0.095f * size + 1.3f * k.u, creature_outline_colour);
  shapes::fill_ellipse(h.x, h.y, 0.105f * size, 0.095f * size, PATCH);
  shapes::fill_ellipse(h.x + -0.025f * size, h.y + -0.03f * size, 0.05f * size, 0.035f * size, HEAD_LIGHT);
}

// The nostrils belong to the muzzle and are not sorted on their own: looking away, the muzzle is
// painted before the head, which covers all of it.
void draw_muzzle(const Cow& k) {
  const float size = k.g.size;
  const float mf = k.hf + 0.07f;
  const float mh = k.hh + -0.035f;
  const Point m = ground_point(k.g, mf, 0.0f, mh);
  shapes::fill_ellipse(m.x, m.y, 0.07f * size + 1.2f * k.u, 0.05f * size + 1.2f * k.u, creature_outline_colour);
  shapes::fill_ellipse(m.x, m.y, 0.07f * size, 0.05f * size, PINK);
  shapes::fill_ellipse(m.x + -0.015f * size, m.y + -0.015f * size, 0.03f * size, 0.018f * size, MUZZLE_LIGHT);
  for (const float side : {0.03f, -0.03f}) {
    const Point n = ground_point(k.g, mf + 0.015f, side, mh + -0.005f);
    shapes::fill_circle(n.x, n.y, 0.011f * size, NOSTRIL);
  }
}

void draw_eye(const Cow& k, float sigma) {
  const float size = k.g.size;
  const Point e = k.head(0.03f, -0.055f * sigma, 0.02f);
  shapes::fill_circle(e.x, e.y, 0.017f * size, creature_outline_colour);
  shapes::fill_circle(e.x + -0.005f * size, e.y + -0.005f * size, 0.006f * size, creature_white);
}

void draw_horn(const Cow& k, float mirror) {
  const float size = k.g.size;
  std::array<Point, 7> horn;
  shapes::bezier_points_into(horn, k.head(-0.02f, 0.06f * mirror, 0.07f), k.head(-0.02f, 0.13f * mirror, 0.09f),
                             k.head(0.0f, 0.12f * mirror, 0.15f));
  shapes::stroke_polyline(horn, 0.03f * size + 2.0f * k.u, creature_outline_colour);
  shapes::stroke_polyline(horn, 0.03f * size, creature_horn);
  shapes::fill_circle(horn[2].x, horn[2].y - 0.005f * size, 0.008f * size, HORN_LIGHT);
}

void draw_cow_head(const Cow& k) {
  std::array<DepthEntry, 6> features;
  std::size_t n = 0;
  for (const float sigma : {-1.0f, 1.0f}) {
    // The −0.05 keeps the ears behind the head when seen end-on: looking towards the viewer both
    // keys are about −0.07, looking away about −0.03, and the head is at 0. From the side they
    // part: at facing 0 the left ear gets −0.16 and the right 0.06.
    features[n++] = {EAR_PART, sigma, -0.05f - 0.02f * k.s + 0.11f * sigma * k.c};
  }
  features[n++] = {COW_HEAD, 0.0f, 0.0f};
  features[n++] = {MUZZLE, 0.0f, 0.07f * k.s};
  for (const float sigma : {-1.0f, 1.0f}) {
    if (0.03f * k.s + 0.05f * sigma * k.c >= -0.004f) {
      features[n++] = {COW_EYE, sigma, 0.01f + 0.03f * k.s + 0.05f * sigma * k.c};
    }
  }
  sort_by_depth(std::span<DepthEntry>(features.data(), n));
  for (std::size_t i = 0; i < n; ++i) {
    switch (features[i].part) {
      case EAR_PART: draw_ear(k, features[i].side); break;
      case COW_HEAD: draw_head_shape(k); break;
      case MUZZLE: draw_muzzle(k); break;
      default: draw_eye(k, features[i].side);
    }
  }
  // The horns take no part in the sort and lie over the other head features at every facing.
  draw_horn(k, 1.0f);
  draw_horn(k, -1.0f);
}

}  // namespace

void draw_cow(const CreatureBodyInput& in) {
  const CreatureMotion& m = in.motion;
  const bool walking = m.moving == 1;
  const float p = m.walk_phase;
  Cow k;
  k.g = ground_frame(in);
  k.u = in.size / 48.0f;
  k.c = k.g.cos_facing;
  k.s = k.g.sin_facing;
  k.a = m.attack_swing;
  k.bob = walking ? 0.012f * std::fabs(std::sin(base::PI * p)) : 0.0f;
  k.drop = 0.294f * m.fall;
  k.stride = walking ? 0.05f * std::sin(base::PI * p) : 0.0f;
  k.lunge = 0.08f * std::max(k.a, 0.0f) - 0.03f * std::min(k.a, 0.0f);
  k.swish = std::sin(2.1f * m.clock);
  const float dip = 0.1f * std::max(k.a, 0.0f);
  // The lunge has to be known by now. At a full blow, standing still, the head centre goes to 0.27
  // + 0.08 = 0.35 forward and 0.17 − 0.1 = 0.07 high.
  k.hf = 0.27f + k.lunge;
  k.hh = 0.17f - dip + k.bob - k.drop;

  // The shadow follows the outline of the turned body: 0.39 by 0.11 seen from the side, 0.27 by
  // 0.15 end-on.
  shapes::fill_ellipse(in.x + 0.04f * in.size, in.y + 0.22f * in.size,
                       (0.27f + 0.12f * std::fabs(k.c)) * in.size, (0.11f + 0.04f * std::fabs(k.s)) * in.size,
                       SHADOW_COLOUR);

  // Front right, front left, rear right, rear left; diagonal pairs step together.
  struct Leg {
    float f, s, step;
  };
  const std::array<Leg, 4> legs{Leg{0.15f, -0.1f, k.stride}, Leg{0.15f, 0.1f, -k.stride},
                                Leg{-0.15f, -0.1f, -k.stride}, Leg{-0.15f, 0.1f, k.stride}};
  std::array<DepthEntry, 4> leg_order;
  for (std::size_t i = 0; i < legs.size(); ++i) {
    // The key is forward × sin − left × cos, larger being nearer. Looking right, both left legs
    // get −0.1 and both right legs 0.1, and the stable sort keeps front before rear within each
    // pair. part carries the index that leads back to the leg after sorting.
    leg_order[i] = {static_cast<std::uint8_t>(i), 0.0f, legs[i].f * k.s - legs[i].s * k.c};
  }
  sort_by_depth(leg_order);
  for (const DepthEntry& entry : leg_order) {
    const Leg& leg = legs[entry.part];
    draw_cow_leg(k, leg.f, leg.s, leg.step);
  }

  if (std::fabs(k.c) > 0.35f) {
    const Point udder = k.body(-0.06f, 0.0f, 0.01f);
    shapes::fill_ellipse(udder.x, udder.y, 0.045f * in.size, 0.03f * in.size, PINK);
  }

  // The zero bias keeps the centre-line keys at +0 when the cow looks sideways.
  std::array<DepthEntry, 3> parts{DepthEntry{COW_BODY, 0.0f, 0.0f}, DepthEntry{COW_TAIL, 0.0f, -0.24f * k.s + 0.0f},
                                  DepthEntry{COW_HEAD, 0.0f, 0.27f * k.s + 0.0f}};
  // Looking towards the viewer this gives tail, body, head; looking away, head, body, tail.
  sort_by_depth(parts);
  for (const DepthEntry& part : parts) {
    switch (part.part) {
      case COW_BODY: draw_cow_body(k); break;
      case COW_TAIL: draw_cow_tail(k); break;
      default: draw_cow_head(k);
    }
  }
}

}  // namespace dm::client
