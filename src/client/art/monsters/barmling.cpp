/*
 * Draws a soft dome creature from its motion state. draw_barmling turns swing, walk phase, clock
 * and fall into one posed ellipsoid, then paints shadow, dome, bubbles, face, foam cap and
 * splashes in that order, since each lies over the ones before. The helpers place their parts
 * through the same view and body, so they follow its lean and squash. Lengths are fractions of the
 * creature's size, and `u`, a forty-eighth of it, sets line widths, mostly with a lower limit so
 * that small creatures keep visible lines.
 */
#include "client/art/monsters/barmling.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/angles.hpp"
#include "client/art/draw.hpp"
#include "client/art/monsters/kit.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

constexpr EllipsoidColours BARM{{{0.41568628f, 0.22745098f, 0.047058824f, 1.0f},
                                 {0.7607843f, 0.47843137f, 0.10980392f, 1.0f},
                                 {0.9137255f, 0.65882355f, 0.21960784f, 1.0f},
                                 {1.0f, 0.8392157f, 0.47843137f, 1.0f}}};
constexpr Colour BARM_LIGHT = BARM[2];
constexpr Colour BARM_SHINE = BARM[3];
constexpr Colour BUBBLE_GLINT{1.0f, 0.9647059f, 0.8627451f, 1.0f};
constexpr Colour MOUTH{0.22745098f, 0.101960786f, 0.023529412f, 1.0f};
constexpr Colour FOAM{0.9372549f, 0.90588236f, 0.83137256f, 1.0f};
constexpr Colour FOAM_LIGHT{0.9843137f, 0.9647059f, 0.91764706f, 1.0f};

// Where a bubble is in its rise at clock 0, its share of the distance from the axis forward and to
// the right, and its size from 0 to 1.
struct Bubble {
  float phase, forward, right, size;
};

constexpr std::array<Bubble, 6> BUBBLES{{{0.03f, 0.35f, -0.4f, 0.2f},
                                         {0.21f, -0.1f, 0.6f, 0.8f},
                                         {0.37f, 0.6f, 0.1f, 0.5f},
                                         {0.52f, 0.1f, -0.8f, 0.3f},
                                         {0.71f, 0.45f, 0.5f, 0.9f},
                                         {0.86f, -0.2f, -0.2f, 0.6f}}};

// Ahead, sideways and up as ground_point takes them. The dome's foot is at height -0.2, so h =
// -0.1 is 0.1 above it.
struct Splash {
  float f, s, h;
  Colour fill;
};

constexpr std::array<Splash, 6> SPLASHES{{{0.355f, 0.12f, -0.1f, FOAM},
                                          {0.435f, -0.08f, -0.04f, BARM_LIGHT},
                                          {0.535f, 0.03f, -0.12f, BARM_LIGHT},
                                          {0.395f, -0.15f, -0.15f, FOAM},
                                          {0.495f, 0.17f, -0.07f, BARM_LIGHT},
                                          {0.595f, -0.1f, -0.16f, BARM_LIGHT}}};

struct FoamBubble {
  float cos, sin, radius;
};

// Seven round the ring at 0.3 + k × 2π/7, their (cos, sin) as stored.
constexpr std::array<FoamBubble, 7> FOAM_RING{{{0.9553365f, 0.29552022f, 0.066f},
                                               {0.36459547f, 0.931166f, 0.061f},
                                               {-0.50069344f, 0.86562467f, 0.07f},
                                               {-0.98894984f, 0.14825037f, 0.063f},
                                               {-0.7325069f, -0.6807596f, 0.068f},
                                               {0.07552911f, -0.9971436f, 0.06f},
                                               {0.82668984f, -0.5626579f, 0.065f}}};
constexpr float FOAM_TOP_RADIUS = 0.072f;

void draw_bubbles(const EllipsoidView& view, const Ellipsoid& body, float clock, float fall, float u) {
  const float rx = body.radius_x, rz = body.radius_z;
  for (const Bubble& b : BUBBLES) {
    const float t = 0.3f * clock + b.phase;
    // The fraction of t, so each bubble starts again at the bottom after 1 / 0.3, about 3.3, units
    // of clock.
    const float climb = t - std::trunc(t);
    const float z = rz * (0.1f + 0.72f * climb);
    // The distance from the axis shrinks with the dome's width at height z, which keeps the bubble
    // inside. Halfway through the climb z is 0.46 rz, so rho is 0.62 × 0.89 rx, about 0.55 rx.
    const float rho = 0.62f * rx * std::sqrt(std::max(1.0f - (z / rz) * (z / rz), 0.0f));
    // Only the bubbles on the viewer's half of the dome.
    if (!(b.forward * view.s + b.right * view.c >= 0.0f)) continue;
    const Point c = posed_point(body, view, body.centre_x + rho * b.forward, rho * b.right, z);
    const float k = (0.011f + 0.011f * b.size) * view.scale * (1.0f - fall);
    // 24 steps of 15 degrees make a full turn; the 25th point repeats the first and closes the
    // open polyline.
    std::array<Point, 25> ring;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const float angle = static_cast<float>(i) * 15.0f * base::DEGREE;
      ring[i] = {c.x + k * std::cos(angle), c.y + k * std::sin(angle)};
    }
    shapes::stroke_polyline(ring, std::max(1.1f * u, 0.7f), BARM_SHINE);
    shapes::fill_circle(c.x - 0.35f * k, c.y - 0.35f * k, 0.35f * k, BUBBLE_GLINT);
  }
}

void draw_face(const EllipsoidView& view, const Ellipsoid& body, float a_plus, float a_minus, float fall, float u) {
  const float size = view.scale;
  for (const float side : {-0.28062952f, 0.28062952f}) {
    // The three numbers form a unit direction, 30 degrees up and about 19 degrees to either side
    // of straight ahead.
    const EllipsoidSample eye = surface_sample(body, view, 0.8192968f, side, 0.49999997f);
    if (!(viewer_facing(eye) >= 0.15f)) continue;
    // The eyes shut to a line early in the fall and through the stronger half of a blow.
    if (fall > 0.15f || a_plus > 0.5f) {
      draw_capped_line(eye.x - 0.022f * size, eye.y, eye.x + 0.022f * size, eye.y, std::max(1.6f * u, 1.0f),
                       creature_outline_colour);
    } else {
      shapes::fill_ellipse(eye.x, eye.y, 0.024f * size, 0.034f * size, creature_outline_colour);
      shapes::fill_circle(eye.x - 0.008f * size, eye.y - 0.012f * size, 0.009f * size, creature_white);
    }
  }
  const EllipsoidSample mouth = surface_sample(body, view, 0.95510083f, 0.0f, 0.2962809f);
  if (!(viewer_facing(mouth) > 0.2f)) return;
  const float mx = mouth.x, my = mouth.y - 0.004f * size;
  // Open both while striking and while drawing back, with a different threshold for each.
  if (a_plus > 0.2f || a_minus > 0.3f) {
    shapes::fill_ellipse(mx, my, 0.018f * size, 0.022f * size, MOUTH);
  } else {
    std::array<Point, 7> smile;
    shapes::bezier_points_into(smile, {mx - 0.022f * size, my}, {mx, my + 0.016f * size}, {mx + 0.022f * size, my});
    shapes::stroke_polyline(smile, std::max(1.3f * u, 1.0f), creature_outline_colour);
  }
}

}  // namespace

void draw_foam_cap(const EllipsoidView& view, const Ellipsoid& body, float fall) {
  const float rx = body.radius_x, rz = body.radius_z, e = body.centre_x;
  const float u = view.scale / 48.0f;
  const float ring = 0.45f * rx;
  // 0.893 is the square root of 1 - 0.45 squared: the height of the dome's surface at the ring's
  // radius, plus a small lift.
  const float ring_z = 0.89302856f * rz + 0.01f;
  const float shrink = 1.0f - fall;

  struct Foam {
    Ellipsoid shape;
    std::vector<Point> hull;
    std::vector<Point> lit;
    Point shine{};
    bool has_shine = false;
  };
  std::array<Foam, 8> foam;
  std::array<DepthEntry, 8> order;
  // Carrying over the body's pivot, roll and pitch makes the foam lean with the dome as one piece.
  const auto bubble = [&](float x, float y, float z, float r) {
    return Ellipsoid{
        x,         y,         z, r * shrink, r * shrink, 0.75f * r * shrink, body.pivot_x, body.pivot_y, body.pivot_z,
        body.roll, body.pitch};
  };
  for (std::size_t k = 0; k < FOAM_RING.size(); ++k) {
    const FoamBubble& b = FOAM_RING[k];
    foam[k].shape = bubble(e + ring * b.cos, ring * b.sin, ring_z, b.radius);
  }
  foam[7].shape = bubble(e, 0.0f, rz + 0.02f, FOAM_TOP_RADIUS);
  for (std::size_t k = 0; k < foam.size(); ++k) {
    // The key grows towards the viewer, so after the sort the farthest bubble comes first and the
    // nearest last.
    order[k] = {static_cast<std::uint8_t>(k), 0.0f, foam[k].shape.centre_x * view.s + foam[k].shape.centre_y * view.c};
  }
  sort_by_depth(order);

  for (Foam& f : foam) {
    std::vector<Point> kept, lit;
    float brightest = 0.0f;
    for (const EllipsoidSample& s : ellipsoid_samples(f.shape, view, 0, 6, 14)) {
      if (!(viewer_facing(s) > 0.05f)) continue;
      kept.push_back({s.x, s.y});
      const float light = light_facing(s);
      if (light > 0.5f) lit.push_back({s.x, s.y});
      // The first kept sample becomes the shine whatever its light, so a bubble turned away from
      // the light still has one.
      if (!f.has_shine || light >= brightest) {
        f.shine = {s.x, s.y};
        f.has_shine = true;
        brightest = light;
      }
    }
    f.hull = convex_hull(std::move(kept));
    f.lit = convex_hull(std::move(lit));
  }
  // Every outline before any fill, so the bubbles merge into one cap.
  for (const DepthEntry& entry : order) {
    shapes::stroke_closed_polyline(foam[entry.part].hull, std::max(3.0f * u, 2.0f), creature_outline_colour);
  }
  for (const DepthEntry& entry : order) {
    const Foam& f = foam[entry.part];
    // Fewer than three hull points enclose no area to fill.
    if (f.hull.size() < 3) continue;
    fill_fan_from_average(f.hull, FOAM);
    fill_fan_from_average(f.lit, FOAM_LIGHT);
  }
  const Foam& nearest = foam[order.back().part];
  if (nearest.has_shine) {
    const float r = std::max(0.012f * view.scale, 1.0f);
    shapes::fill_ellipse(nearest.shine.x, nearest.shine.y, r, r, creature_white);
  }
}

void draw_barmling(const CreatureBodyInput& in) {
  const CreatureMotion& m = in.motion;
  const float size = in.size;
  const float u = size / 48.0f;
  const float fall = m.fall;
  const float a_plus = std::max(m.attack_swing, 0.0f);
  // Negative swing is the wind-up: -0.35 gives a_minus 1. At most one of a_plus and a_minus is
  // above zero.
  const float a_minus = std::max(-m.attack_swing, 0.0f) / 0.35f;
  const float gait = m.moving == 1 ? std::sin(base::TWO_PI * m.walk_phase) : 0.0f;
  const float breath = std::sin(2.3f * m.clock);
  // Width and height change in opposite directions, so the dome squashes and stretches. Leaving
  // out breath and gait, it is 0.235 by 0.33 at rest, 0.275 by 0.23 in a full blow and 0.21 by
  // 0.41 in a full wind-up.
  const float w = 0.235f - 0.0048f * breath - 0.02f * gait - 0.025f * a_minus + 0.04f * a_plus;
  const float h = 0.33f + 0.012f * breath + 0.035f * gait + 0.08f * a_minus - 0.1f * a_plus;
  const float hop_lean = m.moving != 0 ? 0.1f + 0.06f * gait : 0.0f;
  const float lean = (hop_lean + 0.32f * a_plus - 0.2f * a_minus) * (1.0f - fall);
  const float shove = 0.07f * a_plus;

  const GroundFrame g = ground_frame(in);
  // The dome stands on the ground 0.2 below the anchor; it widens and flattens as it dies.
  const EllipsoidView view{in.x, in.y + 0.2f * size, g.cos_facing, g.sin_facing, size};
  const float rx = w * (1.0f + 0.5f * fall);
  // The pivot moves forward with the centre, so the lean turns the dome about the middle of its
  // foot. At fall 1 it is half as wide again and has 18% of its height.
  const Ellipsoid body{shove, 0.0f, 0.0f, rx, rx, h * (1.0f - 0.82f * fall), shove, 0.0f, 0.0f, lean, 0.0f};

  const Point shadow = ground_point(g, shove, 0.0f, -0.22f);
  const float shadow_rx = (w * (1.0f + 0.5f * fall) + 0.05f) * size;
  shapes::fill_ellipse(shadow.x + 0.03f * size, shadow.y, shadow_rx, 0.55f * shadow_rx, SHADOW_COLOUR);
  draw_shaded_ellipsoid(view, body, BARM, 1);
  draw_bubbles(view, body, m.clock, fall, u);
  // The face goes before the foam as the dome flattens, leaving it bare from a fall of 0.8 on.
  if (fall < 0.6f) draw_face(view, body, a_plus, a_minus, fall, u);
  if (fall < 0.8f) draw_foam_cap(view, body, fall);
  // The drops appear only at the peak of the blow, about 0.1 further ahead than their stored
  // place.
  if (m.attack_swing > 0.9f) {
    const float reach = 0.11f * a_plus - 0.025f * a_minus;
    for (const Splash& s : SPLASHES) {
      const Point at = ground_point(g, s.f + reach, s.s, s.h);
      shapes::fill_circle(at.x, at.y, 0.022f * size + u, creature_outline_colour);
      shapes::fill_circle(at.x, at.y, 0.022f * size, s.fill);
    }
  }
}

}  // namespace dm::client
