/*
 * Draws a creature made of five stacked stones that slide from a standing tower into a heap as it
 * falls. The stone centres are blended once for the veins, crown and face, and again inside
 * cairn_stone_places, which also decides the painting order; both must get the same fall and sway
 * or the details leave their stones. Rear pebbles, veins and rear arms are painted before the
 * stones, and the front arms and pebbles after them. Positions are in units of U, measured from a
 * ground point that carries lunge and bob.
 */
#include "client/art/monsters/trials/cairn.hpp"

#include <algorithm>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/draw.hpp"
#include "client/art/monsters/kit.hpp"
#include "client/art/monsters/trials/cairn_pieces.hpp"
#include "client/art/monsters/trials/stone.hpp"
#include "shapes/prims.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

struct BodyStone {
  Point standing;  // x before the sway
  Point fallen;
  float rx;
  float ry;
  std::uint8_t mark;
};

static const std::array<BodyStone, 5> BODY_STONES{{{{0.0f, -0.16f}, {0.0f, -0.16f}, 0.54f, 0.16f, 0},
                                                   {{0.07f, -0.56f}, {-0.3f, -0.24f}, 0.41f, 0.2f, 1},
                                                   {{-0.04f, -0.98f}, {0.33f, -0.19f}, 0.35f, 0.19f, 2},
                                                   {{0.08f, -1.37f}, {-0.05f, -0.19f}, 0.27f, 0.15f, 1},
                                                   {{0.03f, -1.72f}, {0.12f, -0.17f}, 0.22f, 0.17f, 0}}};

// Offsets are taken from the centre of the top stone, so the crown follows its sway.
struct CrownPebble {
  float dx;
  float dy;
  float rx;
  float ry;
  std::uint32_t index;
};
static const std::array<CrownPebble, 3> CROWN{{{-0.07f, -0.19f, 0.065f, 0.04875f, 9},
                                              {0.07f, -0.2f, 0.055f, 0.041249998f, 10},
                                              {0.0f, -0.28f, 0.05f, 0.0375f, 11}}};

constexpr Colour BROW_LIGHT{0.8235294f, 0.7882353f, 0.70980394f, 1.0f};
constexpr Colour BROW_SHADE{0.43529412f, 0.40392157f, 0.3529412f, 1.0f};
constexpr Colour EYE_GLOW{0.37f, 0.9f, 0.82f, 0.22f};
constexpr Colour EYE_IRIS{0.23529412f, 0.70980394f, 0.6392157f, 1.0f};
constexpr Colour CAIRN_EYE_GLINT{0.85490197f, 1.0f, 0.972549f, 1.0f};

// Sway is multiplied by the stone's index, so the base stays still and the top moves four times as
// far as stone 1. With r = 0.5 and no sway, stone 1 is at (-0.115, -0.40). At r = 1 the sway
// cancels out and the fallen place remains.
std::array<Point, 5> stone_centres(float r, float sway) {
  std::array<Point, 5> out;
  for (std::size_t k = 0; k < out.size(); ++k) {
    const BodyStone& s = BODY_STONES[k];
    const float sx = s.standing.x + static_cast<float>(k) * sway;
    out[k] = {sx + (s.fallen.x - sx) * r, s.standing.y + (s.fallen.y - s.standing.y) * r};
  }
  return out;
}

void cairn_capped(const StoneFrame& f, float x0, float y0, float x1, float y1, float width, const Colour& colour) {
  const Point a = frame_point(f, x0, y0), b = frame_point(f, x1, y1);
  draw_capped_line(a.x, a.y, b.x, b.y, width, colour);
}

}  // namespace

std::array<CairnStonePlace, 5> cairn_stone_places(float fall, float sway) {
  const float r = std::clamp(fall, 0.0f, 1.0f);
  const std::array<Point, 5> centres = stone_centres(r, sway);
  std::array<CairnStonePlace, 5> out;
  for (std::uint32_t k = 0; k < 5; ++k) out[k] = {k, centres[k].x, centres[k].y};
  // A standing stack keeps index order, bottom to top. Once it collapses, the stones highest on
  // the screen go first and lower ones overlap them: fully fallen, stone 1 leads, then 2 and 3,
  // then 4, with the base last.
  if (r >= 0.3f) {
    // Stable insertion sort by height, so equal heights keep index order.
    for (std::size_t i = 1; i < out.size(); ++i) {
      for (std::size_t j = i; j > 0 && float_total_less(out[j].y, out[j - 1].y); --j) std::swap(out[j], out[j - 1]);
    }
  }
  return out;
}

void draw_cairn(const CreatureBodyInput& input) {
  const CreatureMotion& motion = input.motion;
  const float size = input.size;
  // The lunge starts late in the swing: nothing up to 0.55, half at 0.775 and the full 0.14 of the
  // size at 1.
  const float t = std::clamp((motion.attack_swing - 0.55f) / 0.45f, 0.0f, 1.0f);
  const float cf = std::cos(input.facing), sf = std::sin(input.facing);
  const float wave = std::sin(base::TWO_PI * motion.walk_phase);
  const bool moving = motion.moving == 1;
  // Two rises to each unit of walk_phase, while the sway below keeps the sign of the wave and goes
  // left and right once.
  const float bob = moving ? -0.05f * size * std::abs(wave) : 0.0f;
  const Point o{input.x + cf * 0.14f * size * t, input.y + 0.42f * size + sf * 0.14f * size * t + bob};
  const float U = 0.58f * size;
  const StoneFrame f{o.x, o.y, U};
  const float r = std::clamp(motion.fall, 0.0f, 1.0f);
  const float sway = moving ? 0.03f * wave : 0.0f;
  const bool looking_away = sf < -0.3f;
  const std::array<Point, 5> c = stone_centres(r, sway);
  const bool standing = r < 0.3f;

  shapes::fill_ellipse(o.x, o.y, (0.66f + 0.2f * r) * U, 0.15f * U, creature_shadow);
  if (standing) {
    draw_glowing_pebbles(f, 1);
    // Three veins bridge each gap between neighbours. Their ends reach into both stones, to 0.75
    // of the half-height, so the stones painted later can cover them.
    for (std::size_t i = 0; i < 4; ++i) {
      const BodyStone& lower = BODY_STONES[i];
      const BodyStone& upper = BODY_STONES[i + 1];
      for (const float k : {-1.0f, 0.0f, 1.0f}) {
        draw_glow_vein(f, c[i].x + k * 0.42000002f * upper.rx, c[i].y - 0.75f * lower.ry,
                       c[i + 1].x + k * 0.48000002f * upper.rx, c[i + 1].y + 0.75f * upper.ry, 0.03f * k, 0.016f);
      }
    }
    draw_cairn_arms(f, 1, motion);
  }
  for (const CairnStonePlace& place : cairn_stone_places(motion.fall, sway)) {
    const BodyStone& s = BODY_STONES[place.index];
    draw_cairn_stone(f, place.x, place.y, s.rx, s.ry, place.index, s.mark);
  }
  if (motion.fall < 0.3f) {
    for (const CrownPebble& p : CROWN) draw_cairn_stone(f, c[4].x + p.dx, c[4].y + p.dy, p.rx, p.ry, p.index, 0);
  }
  // The face goes as soon as the fall begins, well before the crown does at 0.3.
  if (motion.fall <= 0.0f && !looking_away) {
    const float fx = c[4].x + 0.04f * cf, fy = c[4].y;
    const float u = stone_line_unit(U);
    cairn_capped(f, fx - 0.12f, fy - 0.06f, fx + 0.13f, fy - 0.07f, 0.035f * U, BROW_LIGHT);
    cairn_capped(f, fx - 0.12f, fy - 0.04f, fx + 0.13f, fy - 0.05f, 0.4f * u, BROW_SHADE);
    for (const Point eye : {Point{fx - 0.06f, fy}, Point{fx + 0.07f, fy - 0.005f}}) {
      const Point e = frame_point(f, eye.x, eye.y);
      // Layers shrink from glow to glint, so each leaves a rim of the one beneath it.
      shapes::fill_circle(e.x, e.y, 0.053999998f * U, EYE_GLOW);
      shapes::fill_circle(e.x, e.y, 0.03f * U, creature_outline_colour);
      shapes::fill_circle(e.x, e.y, 0.0186f * U, EYE_IRIS);
      shapes::fill_circle(e.x - 0.0045000003f * U, e.y - 0.0045000003f * U, 0.009000001f * U, CAIRN_EYE_GLINT);
    }
    cairn_capped(f, fx - 0.04f, fy + 0.09f, fx + 0.06f, fy + 0.085f, 0.5f * u, creature_outline_colour);
  }
  // Front arms are drawn at every stage of the fall, unlike the rear ones, which need a standing
  // stack.
  draw_cairn_arms(f, 0, motion);
  if (standing) draw_glowing_pebbles(f, 0);
}

}  // namespace dm::client
