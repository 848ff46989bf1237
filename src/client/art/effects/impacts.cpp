/*
 * Draws the short burst where a missile lands, computed afresh from its age on each call with
 * nothing kept between frames. draw_impact checks the kind and age, turns the tile size into a
 * scale where a 48 pixel tile is 1, raises the point to the target's hit height and picks one
 * picture. The pictures take progress from 0 to 1: pieces move outwards along a ring or fan, a
 * squared term pulls some of them down, and shrinking or fading ends them.
 */
#include "client/art/effects/impacts.hpp"

#include <array>
#include <cmath>
#include <numbers>

#include "base/angles.hpp"
#include "client/art/draw.hpp"
#include "client/art/effects/effect_pieces.hpp"
#include "client/art/geometry.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

using base::PI;

Point polar(Point P, float r, float b) { return {P.x + r * std::cos(b), P.y + r * std::sin(b)}; }

void spark_ring(Point P, float rx, float width, const Colour& colour) {
  // 25 points at 15 degree steps repeat the first at 360 degrees, which closes the ring although
  // the stroke is an open one.
  std::array<Point, 25> ring{};
  for (std::size_t k = 0; k < ring.size(); ++k) {
    const float a = static_cast<float>(15 * k) * PI / 180;
    ring[k] = {P.x + rx * std::cos(a), P.y + 0.8f * rx * std::sin(a)};
  }
  shapes::stroke_polyline(ring, width, colour);
}

void spell_impact(const Impact& im, Point P, float s) {
  const SpellLook look = spell_look(im.item);
  const Colour &c0 = look.colours[0], &c1 = look.colours[1], &c2 = look.colours[2], &c3 = look.colours[3];
  (void)c0;
  // Reaches 1 at 0.45, the duration impact_duration gives kind 1; change both together, or the
  // fades end early or go negative.
  const float u = im.age / 0.45f;
  if (look.look == 1) {
    shapes::fill_circle(P.x, P.y, (12 + 26 * u) * s, alpha_of(c2, 0.45f * (1 - u)));
    std::array<Point, 16> star{};
    const float R = (1 - 0.4f * u) * (14 + 18 * u) * s;
    // Repeated over 16 points, this gives four long rays and four shorter ones at 0.6, with deep
    // notches between them. The radius R grows from 14 to about 19 units while the star turns by
    // 0.6 radians.
    static constexpr std::array<float, 4> F{1, 0.18f, 0.6f, 0.18f};
    for (std::size_t k = 0; k < star.size(); ++k) {
      star[k] = polar(P, R * F[k % 4], 0.6f * u + static_cast<float>(k) * PI / 8);
    }
    shapes::fill_polygon_fan(P.x, P.y, star, alpha_of(c3, 1 - u));
    spark_ring(P, (10 + 28 * u) * s, 3.2f * (1 - u) * s, alpha_of(c1, 1 - u));
    if (u > 0.2f) {
      // The second ring starts late and restarts progress over the time left: u = 0.6 gives v =
      // 0.5.
      const float v = (u - 0.2f) / 0.8f;
      const float rx = (8 + 40 * v) * s;
      shapes::draw_ellipse_outline(P.x, P.y, rx, 0.8f * rx, 1.4f * (1 - v) * s, alpha_of(c2, 1 - v));
    }
    static constexpr std::array<float, 3> RISE{24, 42, 60};
    for (int k = 0; k < 8; ++k) {
      const float b = 0.2f + static_cast<float>(k) * PI / 4;
      // Sparks also climb by 24, 42 or 60 units depending on k, so they leave the circle at three
      // speeds.
      const Point at = polar(P, (5 + 14 * u) * s, b);
      shapes::fill_circle(at.x, at.y - RISE[static_cast<std::size_t>(k % 3)] * u * s,
                          (k % 2 == 0 ? 1.8f : 1.2f) * (1 - u) * s, c3);
    }
  } else if (look.look == 2) {
    const float rx = (10 + 22 * u) * s;
    shapes::fill_ellipse(P.x, P.y + 5 * s, rx, 0.5f * rx, alpha_of(DUST, 0.5f * (1 - u)));
    shapes::fill_ellipse(P.x, P.y + 2 * s, 0.7f * rx, 0.4f * rx, alpha_of(DUST, 0.35f * (1 - u)));
    if (u < 0.3f) {
      shapes::fill_circle(P.x, P.y, (6 + 12 * u) * s, alpha_of(c2, 0.7f * (1 - u / 0.3f)));
      shapes::fill_circle(P.x, P.y, (3 + 5 * u) * s, alpha_of(c3, 1 - u / 0.3f));
    }
    if (1 - u > 0.05f) {
      static constexpr std::array<float, 5> L{5.5f, 4.8f, 4.1f, 5.5f, 4.8f};
      const SplinterStyle style{look.colours, s};
      for (std::size_t k = 0; k < L.size(); ++k) {
        const float b = 0.4f + 2 * PI * static_cast<float>(k) / 5;
        const Point at = polar(P, (5 + 24 * u) * s, b);
        // The squared term acts as gravity: a splinter has dropped 5.5 units at half time and 22
        // by the end, while it spins and shrinks to half its length.
        draw_splinter_shard(at.x, at.y + 22 * u * u * s, L[k] * (1 - 0.5f * u) * s, b + 5 * u, style);
      }
    }
    for (int k = 0; k < 9; ++k) {
      const Point at = polar(P, (7 + 20 * u) * s, 0.15f + 2 * PI * static_cast<float>(k) / 9);
      shapes::fill_circle(at.x, at.y + 12 * u * u * s, 1.5f * (1 - u) * s, DUST);
    }
  } else {
    if (u < 0.3f) shapes::fill_circle(P.x, P.y, (6 + 12 * u) * s, alpha_of(c3, 0.9f * (1 - u / 0.3f)));
    spark_ring(P, (8 + 22 * u) * s, 2.4f * (1 - u) * s, alpha_of(c2, 1 - u));
    if (u < 0.65f) {
      // The first number is a fraction of the bolt's length, the second a sideways offset in
      // units. Only the length grows with u, from 10 units, so the zigzag gets longer but not
      // wider.
      static constexpr std::array<Point, 5> BOLT{{{0, 0}, {0.25f, 0.75f}, {0.5f, -1}, {0.75f, 2.25f}, {1, -2}}};
      const float L = (10 + 20 * u) * s;
      for (int j = 0; j < 5; ++j) {
        const float a = 0.3f + 2 * PI * static_cast<float>(j) / 5;
        const Point e{std::cos(a), std::sin(a)}, n{-e.y, e.x};
        std::array<Point, 5> bolt{};
        for (std::size_t i = 0; i < bolt.size(); ++i) {
          bolt[i] = {P.x + BOLT[i].x * L * e.x + BOLT[i].y * s * n.x, P.y + BOLT[i].x * L * e.y + BOLT[i].y * s * n.y};
        }
        // The alpha reaches 0 exactly at the 0.65 cutoff above, so the bolts don't vanish with a
        // jump.
        shapes::stroke_polyline(bolt, 2.6f * s, alpha_of(c2, 1 - u / 0.65f));
        shapes::stroke_polyline(bolt, s, alpha_of(c3, 1 - u / 0.65f));
      }
    }
    for (int k = 0; k < 6; ++k) {
      const Point at = polar(P, (6 + 22 * u) * s, 0.9f + static_cast<float>(k) * PI / 3);
      shapes::fill_circle(at.x, at.y + 10 * u * u * s, 2 * (1 - u) * s, c3);
    }
  }
}

void puff_impact(Point P, float q, float s) {
  const float d = (5 + 16 * q) * s;
  for (int j = 0; j < 7; ++j) {
    // Spreads the seven puffs from 18 to 162 degrees above the horizontal, with j = 3 straight up.
    const float a = -(18 + 24 * static_cast<float>(j)) * PI / 180;
    const Point c{P.x + d * std::cos(a), P.y + 0.8f * d * std::sin(a) + 10 * q * q * s};
    const float r = (0.6f + 2.6f * (1 - q)) * s;
    // The ink disc is one unit larger and drawn first, leaving a rim. At q = 1 the puff still has
    // a radius of 0.6 units, so it ends by being dropped rather than by shrinking away.
    shapes::fill_circle(c.x, c.y, r + s, INK);
    shapes::fill_circle(c.x, c.y, r,
                        j % 2 == 0 ? Colour{0.9137255f, 0.65882355f, 0.21960784f, 1}
                                   : Colour{0.9372549f, 0.90588236f, 0.83137256f, 1});
  }
}

void clod_impact(Point P, float q, float s) {
  const float d = (4 + 18 * q) * s;
  for (std::uint32_t j = 0; j < 6; ++j) {
    const float a = -PI * (0.05f + 0.18f * static_cast<float>(j));
    const Point C{P.x + d * std::cos(a), P.y + 0.7f * d * std::sin(a) + 14 * q * q * s};
    const float r = (2.4f * (1 - 0.5f * q) + 0.5f) * s;
    std::array<Point, 5> corners{};
    // Seeding with j gives each clod its own outline and keeps it the same from frame to frame.
    blob_points_into(corners, C.x, C.y, r, r, j);
    shapes::fill_polygon_fan(C.x, C.y, corners,
                             j % 2 == 0 ? Colour{0.2901961f, 0.18431373f, 0.14901961f, 1}
                                        : Colour{0.5176471f, 0.28627452f, 0.16470589f, 1});
    shapes::stroke_closed_polyline(corners, s, INK);
  }
}

void acorn_impact(Point P, float q, float s) {
  // Nut and cap part to opposite sides and spin in opposite directions. The nut rises about 1.6
  // units and ends 6 below its start; the cap peaks at 4 units at q = 0.5 and is back level at q =
  // 1.
  draw_acorn_nut(P.x - 8 * q * s, P.y + (-10 * q + 16 * q * q) * s, -4 * q, s);
  draw_acorn_cap(P.x + 10 * q * s, P.y + (-16 * q + 16 * q * q) * s, 5 * q, s);
  for (const float deg : {-27.0f, -69.0f, -111.0f, -153.0f}) {
    const Point w{std::cos(deg * PI / 180), std::sin(deg * PI / 180)};
    const std::array<Point, 2> ray{Point{P.x + (3 + 6 * q) * s * w.x, P.y + (3 + 6 * q) * s * w.y},
                                   Point{P.x + (6 + 10 * q) * s * w.x, P.y + (6 + 10 * q) * s * w.y}};
    shapes::stroke_polyline(ray, 1.2f * s, {0.8784314f, 0.6901961f, 0.4392157f, 1});
  }
}

void quill_impact(Point P, float q, float s) {
  const float d = (4 + 18 * q) * s;
  for (int j = 0; j < 5; ++j) {
    const float a = -PI * (0.08f + 0.21f * static_cast<float>(j));
    const Point C{P.x + d * std::cos(a), P.y + 0.7f * d * std::sin(a) + 14 * q * q * s};
    const float b = a + 6 * q;
    const Point e{std::cos(b), std::sin(b)}, n{-e.y, e.x};
    const float L = 6 - 3 * q;
    // Corners run tip, one side, tail, other side. The side offsets don't depend on L, so the
    // quill shortens from 6 units to 3 without getting thinner.
    const std::array<Point, 4> quill{
        Point{C.x + 0.5f * L * s * e.x, C.y + 0.5f * L * s * e.y},
        Point{C.x + 1.4f * s * n.x - 0.3f * L * s * e.x, C.y + 1.4f * s * n.y - 0.3f * L * s * e.y},
        Point{C.x - 0.5f * L * s * e.x, C.y - 0.5f * L * s * e.y},
        Point{C.x - 1.1f * s * n.x - 0.2f * L * s * e.x, C.y - 1.1f * s * n.y - 0.2f * L * s * e.y}};
    shapes::stroke_closed_polyline(quill, s, INK);
    fill_polygon(quill, {0.8117647f, 0.654902f, 0.45882353f, 1});
    const std::array<Point, 2> rib{quill[1], quill[0]};
    shapes::stroke_polyline(rib, 0.8f * s, {0.47843137f, 0.3529412f, 0.20392157f, 1});
  }
}

void spore_impact(Point P, float q, float s) {
  // The radius swells from 9 units to about 11.6 at q = 0.8, then eases back to 11.4.
  draw_spore_cloud(P.x, P.y, (1 - 0.4f * q) * (9 + 10 * q) * s, 3 * q, s);
  for (int k = 0; k < 8; ++k) {
    const Point at = polar(P, (6 + 16 * q) * s, 0.3f + static_cast<float>(k) * PI / 4);
    shapes::fill_circle(at.x, at.y, (1.6f - 0.8f * q) * s, {0.2901961f, 0.26666668f, 0.34509805f, 1});
  }
}

void rumble_impact(Point P, float q, float s, float ts) {
  // Centres the rumble 0.24 tiles below the hit point. The ring is flattened to look as if it lies
  // on the ground, and needs no repeated point because its stroke is closed.
  const Point G{P.x, P.y + 0.24f * ts};
  std::array<Point, 20> ring{};
  for (std::size_t k = 0; k < ring.size(); ++k) {
    const float a = static_cast<float>(18 * k) * PI / 180;
    ring[k] = {G.x + (6 + 20 * q) * s * std::cos(a), G.y + (2.5f + 7 * q) * s * std::sin(a)};
  }
  shapes::stroke_closed_polyline(ring, (2.6f - 1.6f * q) * s, {0.53333336f, 0.42745098f, 0.3137255f, 1});
  for (int k = 0; k < 6; ++k) {
    const float a = (18 + 28.8f * static_cast<float>(k)) * PI / 180;
    // The minus sign sends the pebbles upwards, and the extra 6q lifts them further clear of the
    // ring as it spreads.
    shapes::fill_circle(G.x + (6 + 20 * q) * std::cos(a) * s, G.y + (-(5 + 14 * q) * std::sin(a) - 6 * q) * s,
                        (1.8f - q) * s, {0.36862746f, 0.2901961f, 0.2f, 1});
  }
}

}  // namespace

// A result of 0 means the kind has no impact picture; draw_impact then returns at once, even at
// age 0.
float impact_duration(std::uint64_t kind) {
  if (kind == 1) return 0.45f;
  if (kind == 0 || kind == 3 || kind > 8) return 0;
  return 0.5f;
}

void draw_impact(const Impact& im, Point at, float ts) {
  const float duration = impact_duration(im.kind);
  // Written as a negated condition so that a NaN age, which fails every comparison, is rejected
  // too.
  if (!(duration > 0 && im.age >= 0 && im.age <= duration)) return;
  const float s = ts / 48;
  const Point P{at.x, at.y - hit_height(im.target) * ts};
  // Runs from 0 to 1 over the 0.5 duration of the other kinds; spell_impact ignores it and derives
  // its own progress from the age.
  const float q = 2 * im.age;
  switch (im.kind) {
    case 1: spell_impact(im, P, s); break;
    case 2: puff_impact(P, q, s); break;
    case 4: clod_impact(P, q, s); break;
    case 5: acorn_impact(P, q, s); break;
    case 6: quill_impact(P, q, s); break;
    case 7: spore_impact(P, q, s); break;
    case 8: rumble_impact(P, q, s, ts); break;
    default: break;
  }
}

}  // namespace dm::client
