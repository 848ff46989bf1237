/*
 * Paints a rock as stacked flat shapes, back to front: ground shadow, boulder, lit copies of its
 * outline, then ore. The art's glow flag picks between a plain boulder with scattered nuggets and
 * a dark one with a vein and a fan of crystals. Sizes follow the tile side t, with s = t / 48 as
 * the stroke unit. The seed fixes outline and scatter, so a rock looks the same from frame to
 * frame, while time moves just the seam's glow and twinkle. A spent rock keeps its seed's outline
 * but loses its nuggets, or has its crystals cut to stubs.
 */
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/draw.hpp"
#include "client/art/hash.hpp"
#include "client/art/nodes/kinds.hpp"
#include "client/art/picture_parts.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client::node_kinds {
namespace {

using parts::with_alpha;
using shapes::Colour;
using shapes::Point;

constexpr Colour ROCK_SHADOW{0, 0, 0, 0.3f};
constexpr Colour PLAIN_LIGHT = rgb(191, 184, 174);
constexpr Colour SEAM_INK = rgb(35, 38, 46);
constexpr Colour SEAM_BODY = rgb(74, 79, 92);
constexpr Colour SEAM_FACE = rgb(107, 113, 128);
constexpr Colour SEAM_LIGHT = rgb(154, 160, 173);

// The boulder's outline shrunk by f about its centre c and moved to `to`,
// filled as a fan from there.
template <std::size_t N>
void fill_copy(const std::array<Point, N>& outline, Point c, float f, Point to, const Colour& colour) {
  std::array<Point, N> copy;
  // Scaling the offsets keeps each bump in its own direction, so a patch of light echoes the
  // boulder's shape. With f = 0.62 a point 10 right of c lands 6.2 right of `to`.
  for (std::size_t i = 0; i < N; ++i) copy[i] = {to.x + f * (outline[i].x - c.x), to.y + f * (outline[i].y - c.y)};
  shapes::fill_polygon_fan(to.x, to.y, copy, colour);
}

void draw_plain(const RockArt& rock, float x, float y, float t, bool spent, std::uint32_t seed) {
  const float s = t / 48;
  const Point c{x, y + 0.06f * t};
  std::array<Point, 8> boulder;
  blob_points_into(boulder, c.x, c.y, 0.38f * t, 0.3f * t, seed);
  shapes::fill_ellipse(x + 0.07f * t, y + 0.27f * t, 0.4f * t, 0.12f * t, ROCK_SHADOW);
  shapes::fill_polygon_fan(c.x, c.y, boulder, spent ? mix(rock.stone[1], rock.stone[0], 0.25f) : rock.stone[1]);
  shapes::stroke_closed_polyline(boulder, 2 * s, rock.stone[0]);
  // Both lit copies shift up and left while the ground shadow lies down and right, which sets the
  // side the light comes from. The smaller copy goes second, or the larger would cover it.
  fill_copy(boulder, c, 0.62f, {x - 0.07f * t, y - 0.03f * t},
            spent ? mix(rock.stone[2], rock.stone[0], 0.2f) : rock.stone[2]);
  fill_copy(boulder, c, 0.28f, {x - 0.12f * t, y - 0.08f * t}, with_alpha(PLAIN_LIGHT, spent ? 0.4f : 0.8f));

  // The crack takes the place of the ore, and the return keeps nuggets off a spent rock.
  if (spent) {
    const std::array<Point, 3> crack{Point{x - 0.10f * t, y + 0.01f * t}, {x, y + 0.10f * t},
                                     {x + 0.12f * t, y + 0.08f * t}};
    shapes::stroke_polyline(crack, 1.4f * s, rock.stone[0]);
    return;
  }
  // Each quantity hashes k with its own constant, so angle, distance and size vary independently
  // of each other. A draw of 0.5 puts d at 0.145 t.
  for (std::uint32_t k = 0; k < 5; ++k) {
    const float a = base::TWO_PI * seed_unit(seed, family(0x816B36C3u, k));
    const float d = (0.06f + 0.17f * seed_unit(seed, family(0xD768FE44u, k))) * t;
    const Point n{c.x + 1.1f * d * std::cos(a), c.y + 0.8f * d * std::sin(a)};
    const float r = (0.045f + 0.03f * seed_unit(seed, family(0x2D66C5C5u, k))) * t;
    std::array<Point, 5> nugget;
    // Five nuggets per rock and a step of ten keep neighbouring seeds apart: seed 3 uses 30 to 34,
    // seed 4 uses 40 to 44.
    blob_points_into(nugget, n.x, n.y, r, 0.85f * r, 10 * seed + k);
    shapes::fill_polygon_fan(n.x, n.y, nugget, rock.ore[1]);
    shapes::stroke_closed_polyline(nugget, s, rock.ore[0]);
    shapes::fill_circle(n.x - 0.3f * r, n.y - 0.35f * r, 0.35f * r, rock.ore[2]);
  }
}

// Tilt, anchor offsets in tiles, length factor and shade of each crystal of
// the seam's fan, in drawing order.
struct CrystalRow {
  float tilt, x, y, length, shade;
};
// Row order is depth order: the steep outer crystals lie at the back, the full-length one stands
// before them, and two short ones overlap its foot. A negative tilt leans left.
constexpr std::array<CrystalRow, 9> SEAM_CRYSTALS{{
    {-1.05f, -0.27f, 0.12f, 0.45f, 0.6f},
    {1.0f, 0.28f, 0.10f, 0.40f, 0.6f},
    {-0.75f, -0.15f, 0, 0.60f, 1.0f},
    {0.70f, 0.15f, 0, 0.65f, 1.0f},
    {-0.28f, -0.06f, 0, 0.90f, 0.8f},
    {0.32f, 0.07f, 0, 0.80f, 0.7f},
    {0.02f, 0, 0, 1.0f, 0.45f},
    {-0.5f, -0.1f, 0.01f, 0.5f, 0.1f},
    {0.55f, 0.11f, 0.01f, 0.45f, 0},
}};

struct Shard {
  float x, y, angle, length;
};
constexpr std::array<Shard, 3> FOOT_SHARDS{
    Shard{-0.24f, 0.25f, 0.3f, 4}, {0.20f, 0.27f, -0.5f, 3.5f}, {0.28f, 0.29f, 0.9f, 3}};

void draw_seam(const RockArt& rock, float x, float y, float t, bool spent, float time, std::uint32_t seed) {
  const float s = t / 48;
  // g swings between 0 and 1, and the seed shifts its phase so that rocks side by side need not
  // pulse together.
  const float g = 0.5f + 0.5f * std::sin(static_cast<float>(seed) + 1.6f * time);
  const Point c{x, y + 0.08f * t};
  std::array<Point, 9> boulder;
  blob_points_into(boulder, c.x, c.y, 0.4f * t, 0.3f * t, seed);
  shapes::fill_ellipse(x + 0.07f * t, y + 0.28f * t, 0.42f * t, 0.12f * t, ROCK_SHADOW);
  // The halo goes down before the boulder so that the stone covers its lower part. Its radius runs
  // from 0.42 t to 0.45 t and its alpha from 0.1 to 0.18.
  if (!spent) shapes::fill_circle(x, y - 0.18f * t, (0.42f + 0.03f * g) * t, with_alpha(rock.ore[2], 0.1f + 0.08f * g));
  shapes::fill_polygon_fan(c.x, c.y, boulder, spent ? mix(SEAM_BODY, SEAM_INK, 0.3f) : SEAM_BODY);
  shapes::stroke_closed_polyline(boulder, 2 * s, SEAM_INK);
  fill_copy(boulder, c, 0.58f, {x - 0.09f * t, y}, SEAM_FACE);
  fill_copy(boulder, c, 0.22f, {x - 0.13f * t, y - 0.05f * t}, with_alpha(SEAM_LIGHT, 0.7f));
  const std::array<Point, 3> crack{Point{x - 0.12f * t, y - 0.08f * t}, {x - 0.02f * t, y - 0.02f * t},
                                   {x + 0.10f * t, y - 0.07f * t}};
  shapes::stroke_polyline(crack, 3 * s, SEAM_INK);

  const std::array<Point, 6> vein{Point{x - 0.30f * t, y + 0.20f * t}, {x - 0.20f * t, y + 0.14f * t},
                                  {x - 0.16f * t, y + 0.18f * t},      {x - 0.07f * t, y + 0.07f * t},
                                  {x + 0.02f * t, y + 0.10f * t},      {x + 0.04f * t, y - 0.01f * t}};
  if (spent) {
    shapes::stroke_polyline(vein, 1.4f * s, SEAM_INK);
  } else {
    // Three strokes follow one path from widest to thinest, a faint glow, the ore and a bright
    // core; in another order the wide ones would bury the core.
    shapes::stroke_polyline(vein, (4 + 1.5f * g) * s, with_alpha(rock.ore[2], 0.35f));
    shapes::stroke_polyline(vein, 1.8f * s, rock.ore[1]);
    shapes::stroke_polyline(vein, 0.7f * s, rock.ore[3]);
  }

  for (std::uint32_t k = 0; k < SEAM_CRYSTALS.size(); ++k) {
    const CrystalRow& row = SEAM_CRYSTALS[k];
    // The seed tilts a crystal but never moves its butt off the anchor.
    const float theta = row.tilt + 0.25f * (seed_unit(seed, family(0xD96254C7u, k)) - 0.5f);
    // A tilt of 0 gives (0, -1), straight up the screen, as y grows downwards.
    const Point d{std::sin(theta), -std::cos(theta)};
    const Point a{x - 0.02f * t + row.x * t, y - 0.05f * t + (row.y + 0.02f * row.shade) * t};
    // Stubs share one length whatever their row says. At t = 48 the full-length crystal has l =
    // 14.4 and w = 5.23, a stub l = 3.17 and w = 2.09.
    const float l = spent ? 0.066f * t : 0.3f * row.length * t;
    const float w = 0.28f * l + 1.2f * s;
    const float shade = 0.45f * row.shade;
    ColourRamp ramp;
    if (spent)
      ramp = {Colour{}, mix(rock.ore[1], SEAM_BODY, 0.65f), mix(rock.ore[2], SEAM_FACE, 0.65f),
              mix(rock.ore[2], SEAM_FACE, 0.4f)};
    else
      ramp = {Colour{}, mix(rock.ore[1], rock.ore[0], shade), mix(rock.ore[2], rock.ore[1], shade),
              mix(rock.ore[3], rock.ore[2], shade)};
    // The pose sits l along the crystal's own direction from its anchor, so a change of tilt
    // swings it about the anchor.
    const ArtPlacement pose{a.x + l * d.x, a.y + l * d.y, d.x, d.y, 1};
    draw_crystal(pose, {l, w, s}, ramp);
  }
  if (spent) return;

  for (const Shard& shard : FOOT_SHARDS) {
    // Shard lengths are in units of s, which the pose carries; the crystals above pass 1 because
    // their lengths are already multiplied by t.
    const ArtPlacement pose{x + shard.x * t, y + shard.y * t, std::cos(shard.angle), std::sin(shard.angle), s};
    draw_crystal(pose, {shard.length, 1.6f, s}, rock.ore);
  }

  const float g2 = 0.5f + 0.5f * std::sin(0.9f * (time + static_cast<float>(seed)));
  // Cubing keeps v near 0 for much of the cycle, so the star comes as a short flash: g2 = 0.5
  // gives just 0.125, and below about 0.37 nothing is drawn.
  const float v = g2 * g2 * g2;
  if (v < 0.05f) return;
  const float r = (2 + 4 * v) * s;
  const Point centre{x - 0.02f * t, y - 0.63f * t};
  std::array<Point, 8> star;
  for (std::size_t i = 0; i < star.size(); ++i) {
    const float angle = static_cast<float>(i) * 45.0f * base::DEGREE;
    // Long and short radii alternate every 45 degrees, which makes a star of four points.
    const float radius = i % 2 == 0 ? r : 0.3f * r;
    star[i] = {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
  }
  shapes::fill_polygon_fan(centre.x, centre.y, star, with_alpha(rock.ore[3], v));
}

}  // namespace

void draw_rock(const RockArt& rock, float x, float y, float tile, bool spent, float time, std::uint32_t seed) {
  // The plain rock takes no time, so it stands still.
  if (rock.glow)
    draw_seam(rock, x, y, tile, spent, time, seed);
  else
    draw_plain(rock, x, y, tile, spent, seed);
}

}  // namespace dm::client::node_kinds
