/*
 * Draws one sheep by turning the creature's motion into a small pose, then painting the shadow,
 * the legs and finally the wool and head. Legs are ordered by depth among themselves, and so are
 * the body parts. The pose must be complete first, because the leg, wool and head painters take
 * their positions and outline widths from it. Lengths are fractions of the creature's size, with
 * outlines added on top as multiples of u. Nothing is kept between calls.
 */
#include <array>
#include <cmath>
#include <cstdint>

#include "base/angles.hpp"
#include "client/art/draw.hpp"
#include "client/art/monsters/farm.hpp"
#include "client/art/monsters/kit.hpp"
#include "shapes/prims.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

constexpr Colour WOOL{0.79607844f, 0.7411765f, 0.6117647f, 1.0f};
constexpr Colour WOOL_LIGHT{0.9019608f, 0.85882354f, 0.7529412f, 1.0f};
constexpr Colour FACE{0.16862746f, 0.16470589f, 0.18039216f, 1.0f};
constexpr Colour FACE_LIGHT{0.27450982f, 0.26666668f, 0.2901961f, 1.0f};
constexpr Colour HOOF{0.16862746f, 0.14901961f, 0.13333334f, 1.0f};

enum Part : std::uint8_t { BODY, TAIL, SHEEP_HEAD };

// Forward, side and height offsets on the body, then the radius, as fractions of the size.
struct Puff {
  float f, s, h, r;
};

// Drawn in this order from every side.
constexpr std::array<Puff, 9> PUFFS{{{-0.13f, -0.07f, 0.01f, 0.1f},
                                     {-0.13f, 0.07f, 0.01f, 0.1f},
                                     {0.0f, -0.08f, 0.03f, 0.11f},
                                     {0.0f, 0.08f, 0.03f, 0.11f},
                                     {0.12f, -0.06f, 0.02f, 0.1f},
                                     {0.12f, 0.06f, 0.02f, 0.1f},
                                     {-0.06f, 0.0f, 0.09f, 0.11f},
                                     {0.06f, 0.0f, 0.09f, 0.11f},
                                     {-0.17f, 0.0f, 0.05f, 0.08f}}};

// The pose for one frame. The offsets share the units of the f, side and h they are added to,
// while u is already a screen length.
struct Sheep {
  GroundFrame g;
  float u = 1;
  float c = 1, s = 0;
  float bob = 0, drop = 0, stride = 0, lunge = 0, foot_lunge = 0, dip = 0;

  // Body points go forward in a blow, rise with the gait and sink as it dies.
  Point body(float f, float side, float h) const { return ground_point(g, f + lunge, side, h + bob - drop); }
  // The dip comes on top of the body's own movement, so ears, face, tuft and eyes go down together
  // in a blow.
  Point head(float f, float side, float h) const { return body(f, side, h - dip); }
};

// The top follows the body but the foot ignores bob and drop, so the leg changes length as the
// body moves and its foot stays planted at height -0.18.
void draw_leg(const Sheep& k, float f, float side, float step) {
  const float size = k.g.size;
  const Point top = k.body(f, side, -0.01f);
  const Point foot = ground_point(k.g, f + step + k.foot_lunge, side, -0.18f);
  const Point hoof = ground_point(k.g, f + step + k.foot_lunge, side, -0.18f + 0.025f);
  draw_capped_line(top.x, top.y, foot.x, foot.y, 0.05f * size + 2.2f * k.u, creature_outline_colour);
  draw_capped_line(top.x, top.y, foot.x, foot.y, 0.05f * size, FACE);
  draw_capped_line(hoof.x, hoof.y, foot.x, foot.y, 0.05f * size, HOOF);
}

void draw_wool(const Sheep& k) {
  const float size = k.g.size;
  // Every outline under every fill, so no inner outline shows between puffs.
  for (const Puff& p : PUFFS) {
    const Point c = k.body(p.f, p.s, p.h);
    shapes::fill_circle(c.x, c.y, p.r * size + 1.4f * k.u, creature_outline_colour);
  }
  for (const Puff& p : PUFFS) {
    const Point c = k.body(p.f, p.s, p.h);
    shapes::fill_circle(c.x, c.y, p.r * size, WOOL);
  }
  for (const Puff& p : PUFFS) {
    const Point c = k.body(p.f, p.s, p.h);
    // The light patch stays inside its own puff: its centre lies about 0.48 r out and its radius
    // is 0.5 r, which reaches 0.98 r.
    shapes::fill_circle(c.x + -0.3f * p.r * size, c.y + -0.38f * p.r * size, p.r / 2.0f * size, WOOL_LIGHT);
  }
}

void draw_sheep_head(const Sheep& k) {
  const float size = k.g.size;
  const float hf = 0.24f, hh = 0.05f;
  for (const float side : {0.09f, -0.09f}) {
    const Point ear = k.head(hf - 0.04f, side, hh + 0.04f);
    shapes::fill_ellipse(ear.x, ear.y, 0.05f * size + 1.2f * k.u, 0.025f * size + 1.2f * k.u, creature_outline_colour);
    shapes::fill_ellipse(ear.x, ear.y, 0.05f * size, 0.025f * size, FACE);
  }
  const Point h = k.head(hf, 0.0f, hh);
  shapes::fill_ellipse(h.x, h.y, 0.07f * size + 1.3f * k.u, 0.085f * size + 1.3f * k.u, creature_outline_colour);
  shapes::fill_ellipse(h.x, h.y, 0.07f * size, 0.085f * size, FACE);
  shapes::fill_ellipse(h.x + -0.02f * size, h.y + -0.025f * size, 0.03f * size, 0.03f * size, FACE_LIGHT);
  const Point tuft = k.head(hf - 0.03f, 0.0f, hh + 0.07f);
  shapes::fill_circle(tuft.x, tuft.y, 0.05f * size + 1.2f * k.u, creature_outline_colour);
  shapes::fill_circle(tuft.x, tuft.y, 0.05f * size, WOOL);
  shapes::fill_circle(tuft.x + -0.012f * size, tuft.y + -0.014f * size, 0.022f * size, WOOL_LIGHT);
  // Left (+s) then right; an eye turned away is not drawn.
  for (const float sigma : {-1.0f, 1.0f}) {
    // Facing right (c = 1, s = 0) the left eye scores -0.05 and is skipped while the right one
    // scores 0.05. Facing down the screen both score 0.03 and show; facing up both score -0.03 and
    // vanish.
    if (!(0.03f * k.s + sigma * 0.05f * k.c >= -0.004f)) continue;
    const Point eye = k.head(hf + 0.02f, -sigma * 0.04f, hh + 0.02f);
    shapes::fill_circle(eye.x, eye.y, 0.014f * size, creature_outline_colour);
    shapes::fill_circle(eye.x + -0.004f * size, eye.y + -0.004f * size, 0.005f * size, creature_white);
  }
}

}  // namespace

void draw_sheep(const CreatureBodyInput& in) {
  const CreatureMotion& m = in.motion;
  const bool walking = m.moving == 1;
  const float p = m.walk_phase;
  const float a = m.attack_swing;
  Sheep k;
  k.g = ground_frame(in);
  k.u = in.size / 48.0f;
  k.c = k.g.cos_facing;
  k.s = k.g.sin_facing;
  // Bob ignores the sign of the sine but stride keeps it, so a full gait takes two units of phase:
  // 0.5 gives stride 0.045 and 1.5 gives -0.045, both with bob 0.014.
  k.bob = walking ? 0.014f * std::fabs(std::sin(base::PI * p)) : 0.0f;
  k.drop = 0.204f * m.fall;
  k.stride = walking ? 0.045f * std::sin(base::PI * p) : 0.0f;
  k.lunge = 0.07f * std::max(a, 0.0f) - 0.03f * std::min(a, 0.0f);
  // Feet travel less than the body, so the legs lean into a blow: a swing of 1 moves the body 0.07
  // and the feet 0.028.
  k.foot_lunge = 0.4f * k.lunge;
  k.dip = 0.08f * std::max(a, 0.0f);

  // Placed from the input position rather than the pose, so it stays put while the body lunges and
  // bobs. It is widest when the sheep stands side-on and deepest when it faces up or down the
  // screen.
  shapes::fill_ellipse(in.x + 0.04f * in.size, in.y + 0.22f * in.size, (0.24f + 0.08f * std::fabs(k.c)) * in.size,
                       (0.1f + 0.03f * std::fabs(k.s)) * in.size, SHADOW_COLOUR);

  // Front right, front left, rear right, rear left; diagonal pairs step together.
  struct Leg {
    float f, s, step;
  };
  const std::array<Leg, 4> legs{Leg{0.12f, -0.08f, k.stride}, Leg{0.12f, 0.08f, -k.stride},
                                Leg{-0.12f, -0.08f, -k.stride}, Leg{-0.12f, 0.08f, k.stride}};
  std::array<DepthEntry, 4> leg_order;
  for (std::size_t i = 0; i < legs.size(); ++i) {
    // The entry carries the leg's index, and its depth grows towards the viewer. Facing right, the
    // right legs get 0.08 and the left ones -0.08.
    leg_order[i] = {static_cast<std::uint8_t>(i), 0.0f, legs[i].f * k.s - legs[i].s * k.c};
  }
  sort_by_depth(leg_order);
  for (const DepthEntry& entry : leg_order) draw_leg(k, legs[entry.part].f, legs[entry.part].s, legs[entry.part].step);

  // The tail has no picture of its own; its entry only keeps the order.
  std::array<DepthEntry, 3> parts{DepthEntry{BODY, 0.0f, 0.0f}, DepthEntry{TAIL, 0.0f, -0.2f * k.s},
                                  DepthEntry{SHEEP_HEAD, 0.0f, 0.22f * k.s}};
  // Side-on, s is 0 and all three depths tie, so the order then rests on how sort_by_depth treats
  // equal entries.
  sort_by_depth(parts);
  for (const DepthEntry& part : parts) {
    if (part.part == BODY) draw_wool(k);
    if (part.part == SHEEP_HEAD) draw_sheep_head(k);
  }
}

}  // namespace dm::client
