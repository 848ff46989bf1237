/*
 * Draws a four-legged, shelled creature that can face any direction, from shaded ellipsoids and
 * capped strokes placed through one shared view. draw_ironshell_tortoise turns the motion input
 * into an Ironshell value, which the head and shell helpers read but do not change. Paint order
 * stands in for depth: the shadow goes first, then the legs sorted by depth, then head and shell
 * in an order set by the facing. Lengths are fractions of the creature's size, and line widths
 * follow u, which is 1 at size 48.
 */
#include "client/art/monsters/ironshell_tortoise.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/draw.hpp"
#include "client/art/monsters/ellipsoids.hpp"
#include "client/art/monsters/kit.hpp"
#include "shapes/prims.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

constexpr Colour SKIN{0.4862745f, 0.4862745f, 0.28235295f, 1.0f};
constexpr Colour SKIN_LIGHT{0.6509804f, 0.6509804f, 0.44705883f, 1.0f};
constexpr EllipsoidColours SHELL{{{0.16862746f, 0.1882353f, 0.17254902f, 1.0f},
                                  {0.36078432f, 0.4f, 0.36862746f, 1.0f},
                                  {0.5294118f, 0.5764706f, 0.5411765f, 1.0f},
                                  {0.7294118f, 0.7764706f, 0.7372549f, 1.0f}}};
constexpr EllipsoidColours TORTOISE_HEAD{{{0.24705882f, 0.2509804f, 0.14117648f, 1.0f},
                                          {0.4862745f, 0.4862745f, 0.28235295f, 1.0f},
                                          {0.6509804f, 0.6509804f, 0.44705883f, 1.0f},
                                          {0.8156863f, 0.8156863f, 0.6431373f, 1.0f}}};
constexpr Colour PLATE_LINE = SHELL[0];
constexpr Colour TORTOISE_SPOT{0.72156864f, 0.39215687f, 0.22745098f, 0.8f};

struct TortoiseLeg {
  float f, r, sign;
};

// The fore leg of one side swings with the hind leg of the other.
constexpr std::array<TortoiseLeg, 4> TORTOISE_LEGS{
    {{0.12f, 0.14f, 1}, {0.12f, -0.14f, -1}, {-0.12f, 0.14f, -1}, {-0.12f, -0.14f, 1}}};

struct ShellPoint {
  Point at;
  bool shows = false;
};

struct Ironshell {
  EllipsoidView view;
  float size = 48;
  float u = 1;
  float c = 1, n = 0;
  float fall = 0;
  float fh = 0.3f;
  Ellipsoid shell;

  // f forward, r to the right, h above the ground 0.2 below the anchor.
  Point at(float f, float r, float h) const { return view_point(view, f, r, h); }
  // polar is measured from the crown and azimuth around it, so the three products form a unit
  // direction. A point counts as shown only when it faces the viewer by more than 0.05, which
  // drops points on the very edge of the dome.
  ShellPoint on_shell(float polar, float azimuth) const {
    const float sp = std::sin(polar);
    const EllipsoidSample s =
        surface_sample(shell, view, sp * std::cos(azimuth), sp * std::sin(azimuth), std::cos(polar));
    return {{s.x, s.y}, viewer_facing(s) > 0.05f};
  }
};

// A line with one hidden end is dropped whole, not clipped, so no plate edge is drawn across the
// dome to a point on its far side.
void plate_line(const ShellPoint& a, const ShellPoint& b, float width) {
  if (a.shows && b.shows) draw_capped_line(a.at.x, a.at.y, b.at.x, b.at.y, width, PLATE_LINE);
}

void draw_shell(const Ironshell& k) {
  draw_shaded_ellipsoid(k.view, k.shell, SHELL, 1);
  std::array<ShellPoint, 6> hexagon, below;
  for (std::size_t i = 0; i < hexagon.size(); ++i) {
    // The six corners stand 60 degrees apart. The first, at 0.5, falls about halfway between the
    // rim points at 0.25 and 0.77, so the spokes meet the rim near the middle of its segments.
    const float azimuth = 0.5f + static_cast<float>(i) * base::PI / 3.0f;
    hexagon[i] = k.on_shell(0.5f, azimuth);
    below[i] = k.on_shell(1.15f, azimuth);
  }
  std::array<ShellPoint, 12> rim;
  for (std::size_t i = 0; i < rim.size(); ++i)
    rim[i] = k.on_shell(1.15f, 0.25f + static_cast<float>(i) * base::PI / 6.0f);
  // Below size 40 the scaled width would drop under 1, so it is held there.
  const float thin = std::max(1.2f * k.u, 1.0f);
  for (std::size_t i = 0; i < hexagon.size(); ++i) {
    plate_line(hexagon[i], hexagon[(i + 1) % hexagon.size()], std::max(1.4f * k.u, 1.0f));
  }
  for (std::size_t i = 0; i < rim.size(); ++i) plate_line(rim[i], rim[(i + 1) % rim.size()], thin);
  for (std::size_t i = 0; i < hexagon.size(); ++i) plate_line(hexagon[i], below[i], thin);
  // Polar 0.85 lies between the hexagon (0.5) and the rim (1.15), and the four azimuths fall in
  // four different side plates.
  for (const float azimuth : {1.3f, 2.4f, 3.5f, 4.6f}) {
    const ShellPoint spot = k.on_shell(0.85f, azimuth);
    if (spot.shows) shapes::fill_circle(spot.at.x, spot.at.y, 1.4f * k.u, TORTOISE_SPOT);
  }
}

void draw_tortoise_head(const Ironshell& k) {
  draw_limb_stroke(k.at(0.15f, 0.0f, 0.09f), k.at(k.fh - 0.03f, 0.0f, 0.11f), 0.075f * k.size, k.u, SKIN, SKIN_LIGHT);
  draw_shaded_ellipsoid(k.view, {k.fh, 0.0f, 0.11f, 0.075f, 0.06f, 0.055f, 0, 0, 0, 0, 0}, TORTOISE_HEAD, 0);
  // The test uses the eye's depth toward the viewer. With c = 1 and n = 0 the eye at -0.035 falls
  // below -0.02 and is skipped, while the one at 0.035 is drawn.
  for (const float r : {-0.035f, 0.035f}) {
    // An eye turned away is hidden, except end-on.
    if (std::fabs(k.n) < 0.9f && !((k.fh + 0.03f) * k.n + r * k.c >= -0.02f)) continue;
    const Point eye = k.at(k.fh + 0.03f, r, 0.135f);
    shapes::fill_circle(eye.x, eye.y, 0.022f * k.size, creature_outline_colour);
    shapes::fill_circle(eye.x + -0.006f * k.size, eye.y + -0.008f * k.size, 0.007f * k.size, creature_white);
  }
}

}  // namespace

void draw_ironshell_tortoise(const CreatureBodyInput& in) {
  const CreatureMotion& m = in.motion;
  Ironshell k;
  k.size = in.size;
  k.u = in.size / 48.0f;
  k.c = std::cos(in.facing);
  k.n = std::sin(in.facing);
  k.view = {in.x, in.y + 0.2f * in.size, k.c, k.n, in.size};
  k.fall = m.fall;
  // fmax: a swing that is not a number counts as none.
  k.fh = 0.3f - 0.08f * k.fall + 0.07f * std::fmax(m.attack_swing, 0.0f) - 0.03f * std::fmax(-m.attack_swing, 0.0f);
  // As fall goes from 0 to 1 the third value drops from 0.05 to 0.025 and the sixth from 0.17 to
  // 0.119, so the dome settles lower and flatter.
  k.shell = {0, 0, 0.05f * (1.0f - 0.5f * k.fall), 0.25f, 0.21f, 0.17f * (1.0f - 0.3f * k.fall), 0, 0, 0, 0, 0};
  const float swing = m.moving == 1 ? 0.035f * std::sin(base::PI * m.walk_phase) : 0.0f;

  shapes::fill_ellipse(in.x + 0.02f * in.size, in.y + 0.21f * in.size, 0.28f * in.size, 0.154f * in.size,
                       SHADOW_COLOUR);

  std::array<DepthEntry, 4> order;
  for (std::size_t i = 0; i < TORTOISE_LEGS.size(); ++i) {
    // The key grows toward the viewer: with n = 0 and c = 1 the legs at r = 0.14 get 0.14 and the
    // others -0.14. The index is stored too, so the leg can be found again after sorting.
    order[i] = {static_cast<std::uint8_t>(i), 0.0f, TORTOISE_LEGS[i].f * k.n + TORTOISE_LEGS[i].r * k.c};
  }
  sort_by_depth(order);
  const float hip = 0.08f * (1.0f - k.fall);
  for (const DepthEntry& entry : order) {
    const TortoiseLeg& leg = TORTOISE_LEGS[entry.part];
    // Only the foot takes the swing; the hip stays put, so the leg pivots there. At a fall of 1
    // the hip height is 0 and the legs lie flat.
    draw_limb_stroke(k.at(leg.f, 0.9f * leg.r, hip), k.at(leg.f + leg.sign * swing, 1.12f * leg.r, 0.005f),
                     0.08f * in.size, k.u, SKIN, SKIN_LIGHT);
  }

  // Looking away, the head hides behind the shell.
  if (0.27f * k.n < 0.0f) {
    draw_tortoise_head(k);
    draw_shell(k);
  } else {
    // An exactly sideways facing (n = 0) lands here too, with the head on top.
    draw_shell(k);
    draw_tortoise_head(k);
  }
}

}  // namespace dm::client
