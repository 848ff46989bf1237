/*
 * Shows what flies up when a worker strikes a node or station. draw_work_strike finds the target's
 * art, has strike_particles fill a list for the strike's present age, and draws that list in
 * order. Nothing is simulated from frame to frame: positions, colours and lifetimes are recomputed
 * from the age and from strike_noise, which gives the same numbers for the same seed, particle
 * index and salt. The seed must therefore stay fixed for the life of a strike, or its particles
 * would jump.
 */
#include "client/art/effects/work_strikes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "client/art/draw.hpp"
#include "client/art/nodes/node_art.hpp"
#include "client/art/stations/station_art_table.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;
using P = StrikeParticle;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Point turn(Point v, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The unit vector, or zero when its length has no usable reciprocal.
Point unit_or_zero(float x, float y) {
  // A zero length gives an infinite reciprocal and an infinite length gives zero; neither is a
  // normal number, so both end as the zero vector. A worker exactly on the centre thus yields no
  // direction instead of NaN.
  const float inv = 1.0f / std::sqrt(x * x + y * y);
  if (!std::isnormal(inv)) return {0, 0};
  return {x * inv, y * inv};
}

Colour with_alpha(float r, float g, float b, float a) { return {r, g, b, a}; }

// The flight of a thrown chip, with v its upward speed, g the pull, and ground and hand_y as
// screen heights. The chip starts at the hand, so its height at age 0 is the drop from hand to
// ground line.
struct Ballistic {
  float g, v, ground, hand_y;
  // The chip's time and height above the ground line at this age.
  std::pair<float, float> at(float age) const {
    const float drop = ground - hand_y;
    // The positive root of drop + v t - g t² / 2 = 0, the moment of landing. In tiles, g = 7, v =
    // 1.4 and drop = 0.3 give about 0.55 s.
    const float T = (v + std::sqrt(v * v + 2 * g * drop)) / g;
    // Time stops at landing. Callers multiply drift and spin by the returned t, so a landed chip
    // also stops sliding and turning.
    const float t = std::isnan(age) ? T : std::min(age, T);
    return {t, std::max(0.0f, drop + v * t - g * t * t / 2)};
  }
};

// Throws four wood chips from the hand towards the worker and, on some strikes, lets one leaf
// drift down from the crown. Chips last 0.75 s and fade over the final 0.2 s.
void tree_particles(std::vector<P>& out, const WorkStrike& st, const TreeArt& tree, Point C, Point H, Point D,
                    float ts) {
  const float age = st.age;
  const std::uint32_t seed = st.seed;
  if (age < 0.75f) {
    const float fade = clamp01((0.75f - age) / 0.2f);
    const float G = C.y + 0.3f * ts;
    for (std::uint32_t i = 0; i < 4; ++i) {
      // Each salt gives a separate number for the same chip. Using one salt for two properties
      // would tie them together, such as fast chips all spinning one way.
      const auto u = [&](std::uint32_t salt) { return strike_noise(seed, i, salt); };
      // Spreads the throw by up to one radian either side of the direction to the worker.
      const Point R = turn(D, 2 * (u(0x67C1D21C) - 0.5f));
      const float h = 0.5f + 0.6f * u(0xBDBF999D);
      const float v = (1.2f + 0.7f * u(0x13BD611E)) * ts;
      const float spin = u(0xBFB8F020) < 0.5f ? -14.0f : 14.0f;
      const float start = 2 * std::numbers::pi_v<float> * u(0x69BB289F);
      const auto [t, height] = Ballistic{7 * ts, v, G, H.y}.at(age);
      P p;
      p.kind = P::WoodChip;
      p.x = H.x + R.x * h * ts * t;
      // Sideways drift moves the chip's spot on the ground and the height lifts it from there. At
      // age 0 the height equals G - H.y, so the chip starts exactly at the hand.
      p.y = G + R.y * h * ts * t - height;
      p.angle = start + spin * t;
      const Colour& bark = tree.trunk[2];
      p.colour = (i % 2 == 0) ? with_alpha(bark.r, bark.g, bark.b, fade)
                              : with_alpha(0.5803922f, 0.41568628f, 0.24313726f, fade);
      out.push_back(p);
    }
  }
  // About 45 in 100 seeds drop a leaf. The draw does not depend on age, so a leaf neither appears
  // nor vanishes partway through.
  if (age < 1.3f && strike_noise(seed, 0, 0x15B6B7A1) < 0.45f) {
    const float sway = std::sin(static_cast<float>(seed) + 5 * age);
    P p;
    p.kind = P::Leaf;
    p.angle = 0.8f * sway;
    // The same sway moves the leaf sideways and tilts it, so it leans with its swing.
    p.x = C.x + (0.18f * D.x + 0.2f * (strike_noise(seed, 0, 0x6BB47F22) - 0.5f)) * ts + 0.07f * ts * sway +
          0.12f * D.x * ts * age;
    // Falls 0.4 tiles a second and rests 0.32 tiles below the centre. From a crown scale of 0.5 it
    // lands after about 1.1 s; from a scale of 1 it fades out still falling.
    p.y = std::min(C.y + 0.32f * ts, C.y - 0.25f * tree.crown_scale * ts + 0.4f * ts * age);
    const Colour& leaf = tree.leaves[2];
    p.colour = with_alpha(leaf.r, leaf.g, leaf.b, clamp01((1.3f - age) / 0.3f));
    out.push_back(p);
  }
}

// A streak between two moments of a spark thrown from the hand.
P spark(Point H, Point dir, float speed, float fall, float age, float life, Colour rgb) {
  const auto at = [&](float t) { return Point{H.x + t * speed * dir.x, H.y + t * speed * dir.y + fall * t * t}; };
  // The tail is where the spark was 0.03 s earlier, held at the throw, so the streak grows out of
  // the hand at first.
  const Point tail = at(std::max(age - 0.03f, 0.0f));
  const Point head = at(age);
  P p;
  p.kind = P::SparkStreak;
  p.x1 = tail.x, p.y1 = tail.y, p.x = head.x, p.y = head.y;
  // Reaches zero at the end of life; callers skip sparks whose age is not below life, which keeps
  // alpha positive.
  p.colour = with_alpha(rgb.r, rgb.g, rgb.b, 1 - age / life);
  return p;
}

P flash(Point at, float radius, float alpha) {
  P p;
  p.kind = P::Flash;
  p.x = at.x, p.y = at.y, p.radius = radius;
  p.colour = with_alpha(1, 0.9529412f, 0.76862746f, alpha);
  return p;
}

// Gives a brief flash, three sparks and three stone chips, all starting from the hand point. The
// flash is pushed first so that it lies beneath the others.
void rock_particles(std::vector<P>& out, const WorkStrike& st, Point H, Point D, float ts) {
  const float age = st.age, s = ts / 48;
  const std::uint32_t seed = st.seed;
  if (age < 0.08f) out.push_back(flash(H, (2 + 5 * age / 0.08f) * s, 0.7f * (1 - age / 0.08f)));
  // Lifts the spray above the direction to the worker: a worker directly to the right, (1, 0),
  // gives about (0.74, -0.67), up and to the right.
  const Point B = unit_or_zero(D.x, D.y - 0.9f);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const auto u = [&](std::uint32_t salt) { return strike_noise(seed, i, salt); };
    const float life = 0.15f + 0.08f * u(0x0BD80712);
    if (!(age < life)) continue;
    const Point dir = turn(B, 1.8f * (u(0x61D5CE93) - 0.5f));
    const float speed = (2.6f + 1.4f * u(0xB7D39614)) * ts;
    out.push_back(spark(H, dir, speed, 2 * ts, age, life, {0.9490196f, 0.7882353f, 0.29803923f, 1}));
  }
  if (age < 0.55f) {
    const float alpha = clamp01((0.55f - age) / 0.15f);
    // This ground line is measured from the hand, not the tile centre, so the drop is 0.12 tiles
    // wherever the strike lands. The slowest chips land after about 0.45 s; the fastest are still
    // in the air when they fade out at 0.55 s.
    const float G = H.y + 0.12f * ts;
    for (std::uint32_t i = 0; i < 3; ++i) {
      const auto u = [&](std::uint32_t salt) { return strike_noise(seed, i, salt); };
      const Point R = turn(D, 1.8f * (u(0x0DD15D95) - 0.5f));
      const float v = (1.3f + 0.7f * u(0xB9CCEC97)) * ts;
      const float size = (2.2f + 1.2f * u(0x0FCAB418)) * s;
      const float h = 0.6f + 0.6f * u(0x63CF2516);
      const auto [t, height] = Ballistic{7 * ts, v, G, H.y}.at(age);
      P p;
      p.kind = P::StoneChip;
      p.radius = size;
      // With i below 3, the factor 7 keeps the seeds of consecutive strikes from overlapping, so
      // their chips do not repeat outlines.
      p.shape_seed = 7 * seed + i;
      p.x = H.x + R.x * h * ts * t;
      p.y = G + R.y * h * ts * t - height;
      p.colour = (i % 2 == 0) ? with_alpha(0.42352942f, 0.4f, 0.37254903f, alpha)
                              : with_alpha(0.5803922f, 0.5529412f, 0.5176471f, alpha);
      out.push_back(p);
    }
  }
}

// Spreads one ripple on the water and throws droplets. A net cast gets seven drops and a ripple
// growing to 0.27 tiles across its half-width; other poses get three slower drops and a ripple of
// 0.19.
void shoal_particles(std::vector<P>& out, const WorkStrike& st, const ShoalArt& shoal, Point H, float ts) {
  const float age = st.age, s = ts / 48;
  const bool big = shoal.pose == WorkPose::NetCast;
  if (age < 0.6f) {
    const float p = age / 0.6f, r = big ? 0.22f : 0.14f;
    P q;
    q.kind = P::Ripple;
    q.x = H.x, q.y = H.y + 0.02f * ts;
    q.rx = (0.05f + r * p) * ts;
    q.ry = (0.025f + 0.5f * r * p) * ts;
    q.colour = with_alpha(0.89411765f, 0.94509804f, 0.96862745f, 0.7f * (1 - p));
    out.push_back(q);
  }
  const std::uint32_t count = big ? 7 : 3;
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto u = [&](std::uint32_t salt) { return strike_noise(st.seed, i, salt); };
    const float life = 0.35f + 0.15f * u(0x67C1D21C);
    if (!(age < life)) continue;
    const float a = 2.4f * (u(0xBDBF999D) - 0.5f);
    const float speed = (1.1f + 0.9f * u(0x13BD611E)) * ts * (big ? 1.0f : 0.6f);
    P q;
    q.kind = P::Droplet;
    q.x = H.x + age * speed * std::sin(a);
    // The minus sign sends drops upwards, within 1.2 radians of vertical, and the squared term
    // pulls them back down.
    q.y = H.y + age * speed * -std::cos(a) + 3.2f * ts * age * age;
    q.radius = (1.3f + u(0x69BB289F)) * s;
    q.colour = with_alpha(0.89411765f, 0.94509804f, 0.96862745f, clamp01((life - age) / 0.15f));
    out.push_back(q);
  }
}

// Sends n embers up from around base, scattered across a width of spread tiles and starting rise
// tiles above it. They climb 0.55 to 1 tile a second, wobble slightly, and live 0.6 to 1.1 s,
// fading over the last 0.3 s.
void fire_particles(std::vector<P>& out, const WorkStrike& st, Point base, std::uint32_t n, float spread,
                    float rise, float ts) {
  const float age = st.age, s = ts / 48;
  for (std::uint32_t i = 0; i < n; ++i) {
    const auto u = [&](std::uint32_t salt) { return strike_noise(st.seed, i, salt); };
    const float life = 0.6f + 0.5f * u(0xC3AB9D26);
    if (!(age < life)) continue;
    P p;
    p.kind = P::Ember;
    p.x = base.x + (0.03f * std::sin(static_cast<float>(i) + 7 * age) + spread * (u(0x19A964A7) - 0.5f)) * ts;
    p.y = base.y - (rise + (0.55f + 0.45f * u(0x6FA72C28)) * age) * ts;
    p.radius = (1.1f + 0.8f * u(0xC5A4F3A9)) * s;
    const float alpha = clamp01((life - age) / 0.3f);
    p.colour = (i % 2 == 0) ? with_alpha(1, 0.7607843f, 0.2901961f, alpha) : with_alpha(1, 0.6039216f, 0.23529412f, alpha);
    out.push_back(p);
  }
}

void anvil_particles(std::vector<P>& out, const WorkStrike& st, Point H, Point D, float ts) {
  const float age = st.age, s = ts / 48;
  if (age < 0.08f) out.push_back(flash(H, (2 + 6 * age / 0.08f) * s, 0.75f * (1 - age / 0.08f)));
  const Point B = unit_or_zero(0.5f * D.x, 1);
  for (std::uint32_t i = 0; i < 5; ++i) {
    const auto u = [&](std::uint32_t salt) { return strike_noise(st.seed, i, salt); };
    const float life = 0.16f + 0.12f * u(0x0BD80712);
    if (!(age < life)) continue;
    const float a = 2.8f * (u(0x61D5CE93) - 0.5f);
    // Turns (B.x, -B.y) by a, so the fan is centred upwards with a lean towards the worker. With
    // the worker to the right and a = 0 the spark flies along about (0.45, -0.89).
    const Point dir{B.x * std::cos(a) + B.y * std::sin(a), B.x * std::sin(a) - B.y * std::cos(a)};
    const float speed = (2.2f + 1.8f * u(0xB7D39614)) * ts;
    const Colour rgb = (i % 2 == 0) ? Colour{1, 0.6039216f, 0.23529412f, 1} : Colour{0.9490196f, 0.7882353f, 0.29803923f, 1};
    out.push_back(spark(H, dir, speed, 3 * ts, age, life, rgb));
  }
}

}  // namespace

// Finds the art that decides the kind of particles. A null station, or a target without art, gives
// no value, and draw_work_strike then draws nothing.
std::optional<WorkTarget> strike_target(const WorkStrike& strike) {
  if (strike.target_kind == 1) {
    if (strike.station == nullptr) return std::nullopt;
    if (const auto kind = station_art_kind_of(*strike.station)) return WorkTarget{*kind};
    return std::nullopt;
  }
  if (const NodeArt* art = node_art_of(strike.node)) return WorkTarget{*art};
  return std::nullopt;
}

// Hashes the three inputs to a number from 0 up to but not including 1. Unsigned wrap-around is
// part of the mixing. The last step leaves 24 bits, which a float holds exactly, so scaling by
// 2^-24 cannot round up to 1.
float strike_noise(std::uint32_t seed, std::uint32_t i, std::uint32_t salt) {
  std::uint32_t h = (seed * 0x165667B1u) ^ (i * 0x27D4EB2Fu) ^ salt;
  h ^= h >> 15;
  h *= 0x85EBCA77u;
  h ^= h >> 13;
  h *= 0xC2B2AE3Du;
  return static_cast<float>((h >> 8) ^ (h >> 24)) * 0x1p-24f;
}

void strike_particles(std::vector<StrikeParticle>& out, const WorkStrike& strike, const WorkTarget& target,
                      Point C, Point W, float ts) {
  // Cleared before the age test, so a reused list does not keep particles from an earlier strike
  // when this one shows nothing.
  out.clear();
  // A strike is seen only from the moment it lands (a NaN age never).
  if (!(strike.age >= 0)) return;
  const Point H = work_hand_offset(target, C.x, C.y, W.x, W.y, ts);
  // Points from the target's centre to the worker, the way chips are thrown; zero when the two
  // coincide.
  const Point D = unit_or_zero(W.x - C.x, W.y - C.y);
  if (const StationArtKind* kind = std::get_if<StationArtKind>(&target)) {
    switch (*kind) {
      // Fires place embers by the station's centre and ignore the hand, while the anvil's sparks
      // start at the hand.
      case StationArtKind::Furnace: fire_particles(out, strike, {C.x, C.y + 0.16f * ts}, 4, 0.24f, 0.05f, ts); break;
      case StationArtKind::Campfire:
      case StationArtKind::Hearth: fire_particles(out, strike, {C.x, C.y + 0.06f * ts}, 5, 0.26f, 0.08f, ts); break;
      case StationArtKind::Anvil: anvil_particles(out, strike, H, D, ts); break;
      case StationArtKind::ArcheryBench: case StationArtKind::AlchemyTable: case StationArtKind::Lectern:
      case StationArtKind::DraftingTable: break;
    }
    // Needed because std::get<NodeArt> below would throw for a station.
    return;
  }
  const NodeArt& node = std::get<NodeArt>(target);
  if (const TreeArt* tree = std::get_if<TreeArt>(&node.payload)) {
    tree_particles(out, strike, *tree, C, H, D, ts);
  } else if (std::holds_alternative<RockArt>(node.payload)) {
    rock_particles(out, strike, H, D, ts);
  } else {
    // Whatever is neither tree nor rock must be a shoal here; a new payload type needs its own
    // branch, or std::get throws.
    shoal_particles(out, strike, std::get<ShoalArt>(node.payload), H, ts);
  }
}

void draw_strike_particle(const StrikeParticle& p, float ts) {
  const float s = ts / 48;
  switch (p.kind) {
    case P::WoodChip: {
      static constexpr std::array<Point, 4> RECT{{{-2.4f, -1.3f}, {2.4f, -1.3f}, {2.4f, 1.3f}, {-2.4f, 1.3f}}};
      std::array<Point, 4> q{};
      for (std::size_t k = 0; k < q.size(); ++k) {
        // The corners are turned around the chip's own centre in units of s and then moved into
        // place, so the chip spins without shifting.
        const Point r = turn(RECT[k], p.angle);
        q[k] = {p.x + r.x * s, p.y + r.y * s};
      }
      shapes::fill_polygon_fan(p.x, p.y, q, p.colour);
      break;
    }
    case P::StoneChip: {
      std::array<Point, 3> q{};
      blob_points_into(q, p.x, p.y, p.radius, 0.85f * p.radius, p.shape_seed);
      shapes::fill_polygon_fan(p.x, p.y, q, p.colour);
      break;
    }
    case P::SparkStreak: {
      const std::array<Point, 2> line{Point{p.x1, p.y1}, Point{p.x, p.y}};
      shapes::stroke_polyline(line, 1.6f * s, p.colour);
      // A pale head over the streak's front end, sharing its alpha so that both fade together.
      shapes::fill_circle(p.x, p.y, 0.9f * s, {1, 0.9843137f, 0.9019608f, p.colour.a});
      break;
    }
    case P::Flash:
    case P::Ember:
    case P::Droplet: shapes::fill_circle(p.x, p.y, p.radius, p.colour); break;
    case P::Leaf: {
      std::array<Point, 10> q{};
      for (std::size_t k = 0; k < q.size(); ++k) {
        // Ten points 36 degrees apart on an ellipse twice as long as it is high, then turned by
        // the leaf's tilt.
        const float a = static_cast<float>(36 * k) * std::numbers::pi_v<float> / 180;
        const Point r = turn({2.8f * std::cos(a), 1.4f * std::sin(a)}, p.angle);
        q[k] = {p.x + r.x * s, p.y + r.y * s};
      }
      shapes::fill_polygon_fan(p.x, p.y, q, p.colour);
      break;
    }
    case P::Ripple: {
      // 25 points 15 degrees apart run from 0 to 360, so the last meets the first and the open
      // polyline closes into a ring.
      std::array<Point, 25> q{};
      for (std::size_t k = 0; k < q.size(); ++k) {
        const float a = static_cast<float>(15 * k) * std::numbers::pi_v<float> / 180;
        q[k] = {p.x + p.rx * std::cos(a), p.y + p.ry * std::sin(a)};
      }
      shapes::stroke_polyline(q, 1.8f * s, p.colour);
      break;
    }
  }
}

void draw_work_strike(const WorkStrike& strike, Point centre, Point worker, float tile) {
  const std::optional<WorkTarget> target = strike_target(strike);
  if (!target) return;
  std::vector<StrikeParticle> particles;
  strike_particles(particles, strike, *target, centre, worker, tile);
  for (const StrikeParticle& p : particles) draw_strike_particle(p, tile);
}

}  // namespace dm::client
