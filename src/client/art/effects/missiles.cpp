/*
 * Draws ranged attacks at a given progress between two screen points. draw_missile first has
 * missile_path work out where the shot leaves, where it lands, and its point and heading now; the
 * kind then selects a painter that works around that point in units of s, a 48th of a tile. Motion
 * along the path comes from progress, while flicker, wobble and hopping come from the clock, and
 * no state is kept between frames. Colours come from the item's picture when it has a fitting one,
 * otherwise from the fixed ramps here.
 */
#include "client/art/effects/missiles.hpp"

#include <array>
#include <cmath>
#include <numbers>

#include "base/angles.hpp"
#include "base/numeric.hpp"
#include "client/art/creature_kinds.hpp"
#include "client/art/draw.hpp"
#include "client/art/effects/effect_pieces.hpp"
#include "client/art/geometry.hpp"
#include "client/art/items/arrow.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

using base::PI;

// Scales (x, y) to length one. A zero length makes 0/0, which is NaN, so the finiteness test
// catches it without a separate check, and the caller's fallback is returned.
Point unit_or(float x, float y, Point fallback) {
  const float len = std::sqrt(x * x + y * y);
  const float ux = x / len, uy = y / len;
  if (!std::isfinite(ux) || !std::isfinite(uy)) return fallback;
  return {ux, uy};
}

// How high a kind's arc rises at mid-flight, as a share of the straight distance: 0.16 over 200
// pixels lifts the missile 32 pixels. The kinds that break out fly straight, and the trail in
// spell_bolt depends on that for SpellBolt.
float arc_factor(MissileKind kind) {
  switch (kind) {
    case MissileKind::Arrow:
    case MissileKind::PlainArrow: return 0.05f;
    case MissileKind::PuffBall:
    case MissileKind::StoneClod: return 0.16f;
    case MissileKind::Acorn: return 0.12f;
    case MissileKind::QuillVolley: return 0.02f;
    case MissileKind::SpellBolt: case MissileKind::SporeCloud: case MissileKind::RumbleWave: break;
  }
  return 0;
}

// Stands in when an Arrow's item is null or has no Arrows picture. Ramps here run from dark to
// light, and the painters pick shades by index, so the order matters.
constexpr ColourRamp DEFAULT_ARROW{{{0.43137255f, 0.26666668f, 0.09803922f, 1},
                                    {0.6901961f, 0.4627451f, 0.2039216f, 1},
                                    {0.8862745f, 0.68235296f, 0.40784314f, 1},
                                    {0.9490196f, 0.8039216f, 0.5411765f, 1}}};
constexpr ColourRamp PLAIN_ARROW{{{0.23137255f, 0.2509804f, 0.2784314f, 1},
                                  {0.52156866f, 0.5529412f, 0.5921569f, 1},
                                  {0.7607843f, 0.78431374f, 0.8117647f, 1},
                                  {0.9098039f, 0.92156863f, 0.93333334f, 1}}};
// A spell cast from no scroll picture: pale blue and white.
constexpr ColourRamp DEFAULT_SPELL{{{0.30980393f, 0.56078434f, 0.9411765f, 1},
                                    {0.30980393f, 0.56078434f, 0.9411765f, 1},
                                    {0.6117647f, 0.7764706f, 1, 1},
                                    {1, 1, 1, 1}}};
constexpr Colour QUILL{0.8117647f, 0.654902f, 0.45882353f, 1};
constexpr Colour QUILL_RIB{0.47843137f, 0.3529412f, 0.20392157f, 1};

// Paints one of three looks at the path's current point. u points along the heading and v lies
// across it, so trails are laid out along -u and follow the bolt's direction. Look 1 is the first
// branch, look 2 the second, and anything else falls to the last.
void spell_bolt(const Missile& m, const MissilePath& path, float s, float T) {
  const SpellLook look = spell_look(m.item);
  const Colour &c1 = look.colours[1], &c2 = look.colours[2], &c3 = look.colours[3];
  const Point P = path.at;
  const Point u{std::cos(path.theta), std::sin(path.theta)}, v{-u.y, u.x};
  if (look.look == 1) {
    // Runs from the far end towards the bolt so that the larger, stronger puffs cover the faint
    // ones. At k = 8 the puff is 33.6 s behind with radius 1.7 s and alpha 0.06; at k = 1 it is
    // 4.2 s behind with radius 5.9 s and alpha 0.375.
    for (int k = 8; k >= 1; --k) {
      const float fk = static_cast<float>(k);
      shapes::fill_circle(P.x - 4.2f * fk * s * u.x, P.y - 4.2f * fk * s * u.y, (6.5f - 0.6f * fk) * s,
                          alpha_of(c2, 0.42f - 0.045f * fk));
    }
    shapes::fill_circle(P.x, P.y, 13 * s, alpha_of(c2, 0.3f));
    for (int j = 0; j < 4; ++j) {
      const float a = 5 * T + static_cast<float>(j) * PI / 2;
      const std::array<Point, 2> ray{P, Point{P.x + 11 * s * std::cos(a), P.y + 11 * s * std::sin(a)}};
      shapes::stroke_polyline(ray, 1.6f * s, alpha_of(c3, 0.8f));
    }
    // Painted from the largest circle to the smallest, which leaves a rim of ink 1.1 s wide; the
    // last one is shifted up and left as a highlight.
    shapes::fill_circle(P.x, P.y, 7.6f * s, INK);
    shapes::fill_circle(P.x, P.y, 6.5f * s, c1);
    shapes::fill_circle(P.x, P.y, 4 * s, c2);
    shapes::fill_circle(P.x - 1.3f * s, P.y - 1.3f * s, 2.2f * s, c3);
  } else if (look.look == 2) {
    for (int k = 6; k >= 1; --k) {
      const float fk = static_cast<float>(k);
      shapes::fill_circle(P.x - 4 * fk * s * u.x, P.y - 4 * fk * s * u.y, (7 - 0.7f * fk) * s,
                          alpha_of(c2, 0.32f - 0.04f * fk));
    }
    shapes::fill_circle(P.x, P.y, 11 * s, alpha_of(c1, 0.25f));
    // Crumbs fall out of the trail: from the first to the fourth they lie 12 s to 30 s behind, sag
    // 2 s to 8 s and shrink from radius 1.7 s to 0.8 s.
    for (int j = 1; j <= 4; ++j) {
      const float fj = static_cast<float>(j);
      shapes::fill_circle(P.x - (6 + 6 * fj) * s * u.x, P.y - (6 + 6 * fj) * s * u.y + 2 * fj * s,
                          (2 - 0.3f * fj) * s, DUST);
    }
    const SplinterStyle style{look.colours, s};
    // Turns an offset given along and across the heading into a screen point, so the cluster keeps
    // its arrangement whichever way the bolt flies.
    const auto at = [&](float a, float b) { return Point{P.x + a * s * u.x + b * s * v.x, P.y + a * s * u.y + b * s * v.y}; };
    const Point p1 = at(1.5f, 0), p2 = at(-4.5f, -4.5f), p3 = at(-3.5f, 4.5f), p4 = at(4, -5);
    // The fourth argument changes with T at a different rate for each shard, two up and two down,
    // so they do not move in step.
    draw_splinter_shard(p1.x, p1.y, 7.5f * s, 1.5f + 4 * T, style);
    draw_splinter_shard(p2.x, p2.y, 5.5f * s, -4.5f - 5.6f * T, style);
    draw_splinter_shard(p3.x, p3.y, 5 * s, -3.5f + 7.2f * T, style);
    draw_splinter_shard(p4.x, p4.y, 4 * s, 4 - 8.8f * T, style);
  } else {
    for (int k = 5; k >= 1; --k) {
      const float fk = static_cast<float>(k);
      // Trail beads sit at earlier progress values, held at the start point: at progress 0.07 the
      // bead for k = 5 would be at -0.105 and stays at 0 instead of appearing behind the shooter.
      const float q = std::max(m.progress - 0.035f * fk, 0.0f);
      // Bolts fly straight, so the trail lies on the line.
      const Point at{path.start.x + (path.end.x - path.start.x) * q, path.start.y + (path.end.y - path.start.y) * q};
      // The sideways swing depends on both place and time, so the trail is a wave that also
      // ripples while the bolt moves.
      const float wave = 2.5f * s * std::sin((9 * q + 7 * T) * PI);
      shapes::fill_circle(at.x + wave * v.x, at.y + wave * v.y, (5 - 0.7f * fk) * s, alpha_of(c2, 0.5f - 0.08f * fk));
    }
    shapes::fill_circle(P.x, P.y, 9 * s, alpha_of(c2, 0.35f));
    const std::int64_t frame = base::saturate_cast<std::int64_t>(std::floor(12 * T));
    // Steps through five outlines, twelve steps a second. C++ gives a negative remainder for a
    // negative frame, so 5 is added before the second modulo: frame -1 becomes shape 4.
    const auto shape = static_cast<std::uint32_t>(((frame % 5) + 5) % 5);
    std::array<Point, 7> head{};
    blob_points_into(head, P.x, P.y, 6 * s, 6 * s, shape);
    shapes::fill_polygon_fan(P.x, P.y, head, c1);
    shapes::stroke_closed_polyline(head, 1.1f * s, INK);
    shapes::fill_circle(P.x - 1.2f * s, P.y - 1.2f * s, 2.4f * s, c3);
  }
}

// Draws five stones turning as one body around P. The angle comes from progress, so the clod makes
// exactly one turn per flight however long the flight lasts.
void stone_clod(Point P, float p, float s) {
  struct Stone {
    float x, y, size;
    std::uint32_t seed;
  };
  static constexpr std::array<Stone, 5> STONES{
      {{0, 0, 8, 1}, {-6.5f, 4, 5.4f, 2}, {6, 3.5f, 5, 3}, {1, -6, 4.6f, 4}, {-5, -4, 3.6f, 5}}};
  const float a = 2 * PI * p, c = std::cos(a), sn = std::sin(a);
  for (const Stone& st : STONES) {
    const Point C{P.x + (st.x * c - st.y * sn) * s, P.y + (st.x * sn + st.y * c) * s};
    std::array<Point, 6> corners{};
    blob_points_into(corners, C.x, C.y, st.size * s, st.size * s, st.seed);
    // The outline goes down before the fill, which then covers its inner half. Later stones
    // overlap earlier ones, so the order of the table sets the stacking.
    shapes::stroke_closed_polyline(corners, 1.1f * s, INK);
    // The seed sets both the outline and the colour: odd seeds get the redder brown, even ones the
    // darker.
    const Colour fill = st.seed % 2 == 1 ? Colour{132 / 255.0f, 73 / 255.0f, 42 / 255.0f, 1}
                                         : Colour{74 / 255.0f, 47 / 255.0f, 38 / 255.0f, 1};
    shapes::fill_polygon_fan(C.x, C.y, corners, fill);
  }
  // Not turned with the stones, so the light appears to stay in one place while the clod tumbles.
  shapes::fill_circle(P.x - 2.2f * s, P.y - 2.6f * s, 2.4f * s, {0.8862745f, 0.6431373f, 0.4f, 1});
}

void quill_volley(Point P, float theta, float s) {
  // Corners in units of s, x along the heading and y across it. The first corner of each dart is
  // its front tip and the second is where the rib starts, so reordering corners would misplace the
  // rib.
  static constexpr std::array<std::array<Point, 4>, 3> DARTS{{
      {{{3.89f, -3.757f}, {-2.943f, -1.091f}, {-4.964f, -2.146f}, {-2.505f, -3.711f}}},
      {{{-0.5f, 0}, {-6.1f, 1.4f}, {-7.5f, 0}, {-5.4f, -1.1f}}},
      {{{3.814f, 3.834f}, {-3.52f, 3.776f}, {-5.006f, 2.046f}, {-2.142f, 1.505f}}},
  }};
  const Point u{std::cos(theta), std::sin(theta)}, v{-u.y, u.x};
  for (const auto& dart : DARTS) {
    std::array<Point, 4> q{};
    for (std::size_t i = 0; i < q.size(); ++i) {
      q[i] = {P.x + dart[i].x * s * u.x + dart[i].y * s * v.x, P.y + dart[i].x * s * u.y + dart[i].y * s * v.y};
    }
    shapes::stroke_closed_polyline(q, s, INK);
    fill_polygon(q, QUILL);
    const std::array<Point, 2> rib{q[1], q[0]};
    shapes::stroke_polyline(rib, 0.8f * s, QUILL_RIB);
  }
}

// Draws three half-ellipses bulging forwards along the ground with pebbles hopping over them. The
// direction is used just for left or right; a shot straight up or down, with dir.x at 0, faces
// right.
void rumble_wave(Point P, Point dir, float s, float ts, float T) {
  const float f = dir.x < 0 ? -1.0f : 1.0f;
  const float y0 = P.y + 0.24f * ts;
  for (int i = 0; i < 3; ++i) {
    const float fi = static_cast<float>(i);
    // Later arcs trail further back and get smaller, paler in tint and thinner: the first is 4 s
    // behind P with rx 7.7 s, the third 16 s behind with rx 4.9 s.
    const float cx = P.x + f * -(4 + 6 * fi) * s;
    const float rx = 0.7f * (11 - 2 * fi) * s, ry = 0.45f * (11 - 2 * fi) * s;
    const float k = 0.6f - 0.2f * fi;
    const Colour colour{0.47843137f + k * 0.109803945f, 0.38039216f + k * 0.09411764f, 0.27450982f + k * 0.07843137f, 1};
    std::array<Point, 9> arc{};
    for (std::size_t j = 0; j < arc.size(); ++j) {
      const float a = -PI / 2 + static_cast<float>(j) * PI / 8;
      arc[j] = {cx + f * rx * std::cos(a), y0 + ry * std::sin(a)};
    }
    shapes::stroke_polyline(arc, (3.2f - 0.8f * fi) * s, colour);
  }
  static constexpr std::array<float, 3> PEBBLE_X{2, -2, -6};
  for (int j = 0; j < 3; ++j) {
    // The absolute sine makes the pebbles bounce between 3 s and 7 s above the ground line, and
    // the offset of 2 per pebble keeps them out of step.
    shapes::fill_circle(P.x + f * PEBBLE_X[static_cast<std::size_t>(j)] * s,
                        y0 + (-3 - 4 * std::fabs(std::sin(9 * T + 2 * static_cast<float>(j)))) * s, 1.2f * s,
                        {0.36862746f, 0.2901961f, 0.2f, 1});
  }
}

}  // namespace

float hit_height(const game::MonsterDef* creature) {
  if (creature == nullptr) return PERSON_HIT_HEIGHT;
  const CreatureKind kind = creature_kind_by_name(creature->key);
  // A kind past the end of the table takes its last entry, 0.28, rather than reading out of
  // bounds. New creature kinds therefore need their entry inserted before that last one.
  return HIT_HEIGHT[kind < HIT_HEIGHT.size() ? kind : HIT_HEIGHT.size() - 1];
}

std::optional<ColourRamp> picture_colours(const game::ItemDef* item, ItemArtTag tag) {
  if (item == nullptr) return std::nullopt;
  const ItemArt* art = item_art_of(*item);
  if (art == nullptr || art->tag != tag) return std::nullopt;
  // A picture holds either a single ramp or a pair; of a pair the first ramp is taken. Other
  // payloads count as having no colours.
  if (const auto* ramp = std::get_if<ColourRamp>(&art->payload)) return *ramp;
  if (const auto* pair = std::get_if<RampPair>(&art->payload)) return pair->first;
  return std::nullopt;
}

SpellLook spell_look(const game::ItemDef* scroll) {
  const std::optional<ColourRamp> colours = picture_colours(scroll, ItemArtTag::SpellScroll);
  if (!colours) return {0, DEFAULT_SPELL};
  // Having colours proves that the scroll and its art are not null, so both can be read here
  // without another check. A sub-kind above 2 falls back to look 0.
  const std::uint8_t sub = item_art_of(*scroll)->sub_kind;
  return {static_cast<std::uint8_t>(sub <= 2 ? sub : 0), *colours};
}

// Works out the whole path from the two ground points. A creature's shot leaves a quarter tile
// towards the target at its hit height; a person's leaves from a point near the body that depends
// on the facing and on whether a spell is cast.
MissilePath missile_path(const Missile& m, Point A, Point B, float ts) {
  MissilePath out;
  const Point dir = unit_or(B.x - A.x, B.y - A.y, {1, 0});
  out.dir = dir;
  if (m.shooter != nullptr) {
    const float h = hit_height(m.shooter);
    out.start = {A.x + 0.25f * ts * dir.x, A.y + 0.25f * ts * dir.y - h * ts};
  } else {
    // Flattens the vertical part before renormalising: a direction of (0.6, 0.8) becomes about
    // (0.73, 0.68). A facing counts as sideways when its x part exceeds 0.25 in size.
    const Point d = unit_or(dir.x, 0.7f * dir.y, {0, 0});
    const bool side = std::fabs(d.x) > 0.25f;
    const float sign_x = d.x > 0 ? 1.0f : -1.0f;
    if (m.kind == MissileKind::SpellBolt) {
      // Chooses the side of the body the bolt leaves from. For a mostly vertical facing this sign
      // is the opposite of the one used for other missiles below.
      const float g = side ? sign_x : (d.y > 0 ? -1.0f : 1.0f);
      // Tilts the facing upwards, as screen y grows downwards, and pushes the start a further 0.27
      // tiles along that tilt.
      const Point n = unit_or(d.x, d.y - 0.25f, {0, -1});
      out.start = {A.x + ts * (0.13f * g + 0.3f * d.x + 0.27f * n.x), A.y + ts * (-0.1f + 0.28f * d.y + 0.27f * n.y)};
    } else {
      const float g = side ? sign_x : (d.y > 0 ? 1.0f : -1.0f);
      // The side shift fades as the facing turns sideways and is zero when it is fully left or
      // right.
      out.start = {A.x + ts * (0.33f * d.x + 0.05f * g * (1 - std::fabs(d.x))), A.y + ts * (0.28f * d.y - 0.04f)};
    }
  }
  out.end = {B.x, B.y - hit_height(m.target) * ts};
  const float p = m.progress, a = arc_factor(m.kind);
  const float ex = out.end.x - out.start.x, ey = out.end.y - out.start.y;
  const float len = std::sqrt(ex * ex + ey * ey);
  // A parabola over the straight line, zero at both ends and highest, a times len, at p = 0.5.
  out.at = {out.start.x + ex * p, out.start.y + ey * p - 4 * a * len * p * (1 - p)};
  // The heading is the slope of that curve, its derivative by p. A level acorn shot starts about
  // 26 degrees upwards, is level halfway and comes down at the same angle. If the curve above
  // changes, this must change with it.
  out.theta = std::atan2(ey - 4 * a * len * (1 - 2 * p), ex);
  return out;
}

void draw_missile(const Missile& m, Point from, Point to, float ts, float time) {
  // Written as a negated range so that a NaN progress is refused too.
  if (!(m.progress >= 0 && m.progress <= 1)) return;
  const float s = ts / 48;
  const MissilePath path = missile_path(m, from, to, ts);
  const Point P = path.at;
  switch (m.kind) {
    case MissileKind::Arrow:
    case MissileKind::PlainArrow: {
      ColourRamp style = PLAIN_ARROW;
      if (m.kind == MissileKind::Arrow) style = picture_colours(m.item, ItemArtTag::Arrows).value_or(DEFAULT_ARROW);
      const float c = std::cos(path.theta), sn = std::sin(path.theta);
      // The placement's origin lies 18 s behind the flight point along the heading, matching the
      // 18 passed as the last argument; change both together.
      draw_arrow(ArtPlacement{P.x - 18 * s * c, P.y - 18 * s * sn, c, sn, s}, s, style, 18);
      break;
    }
    case MissileKind::SpellBolt: spell_bolt(m, path, s, time); break;
    case MissileKind::PuffBall: {
      static constexpr std::array<Point, 4> LOBES{{{0, 0}, {-3.5f, 2}, {3, 2.5f}, {0.5f, -3}}};
      static constexpr std::array<float, 4> OUTER{6.8f, 5.1f, 4.9f, 4.7f};
      static constexpr std::array<float, 4> INNER{5.5f, 3.8f, 3.6f, 3.4f};
      // All ink circles go down before any cream one, so the inner circles hide the ink where
      // lobes overlap and just a shared outer rim of 1.3 s remains.
      for (std::size_t i = 0; i < 4; ++i) shapes::fill_circle(P.x + LOBES[i].x * s, P.y + LOBES[i].y * s, OUTER[i] * s, INK);
      for (std::size_t i = 0; i < 4; ++i) {
        shapes::fill_circle(P.x + LOBES[i].x * s, P.y + LOBES[i].y * s, INNER[i] * s, {0.9372549f, 0.90588236f, 0.83137256f, 1});
      }
      shapes::fill_circle(P.x - 1.5f * s, P.y - 2 * s, 2 * s, {1, 1, 1, 1});
      shapes::fill_circle(P.x + 2 * s, P.y + 5 * s, 1.8f * s, {0.9137255f, 0.65882355f, 0.21960784f, 1});
      break;
    }
    case MissileKind::StoneClod: stone_clod(P, m.progress, s); break;
    case MissileKind::Acorn: {
      // One and a half turns over the flight. Nut and cap are set on opposite sides of P, 1.5 s
      // and 3 s away, so they circle it together.
      const float w = 1.5f * 2 * PI * m.progress;
      const float c = std::cos(w - PI / 2), sn = std::sin(w - PI / 2);
      draw_acorn_nut(P.x + 1.5f * s * c, P.y + 1.5f * s * sn, w, s);
      draw_acorn_cap(P.x - 3 * s * c, P.y - 3 * s * sn, w, s);
      break;
    }
    case MissileKind::QuillVolley: quill_volley(P, path.theta, s); break;
    case MissileKind::SporeCloud:
      // The cloud bobs by 2 s with time, while its size grows from 5 s to 9 s with progress.
      draw_spore_cloud(P.x, P.y + 2 * s * std::sin(7 * time), (5 + 4 * m.progress) * s, time, s);
      break;
    case MissileKind::RumbleWave: rumble_wave(P, path.dir, s, ts, time); break;
  }
}

}  // namespace dm::client
