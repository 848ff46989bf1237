/*
 * Draws a big furred figure standing on (x, y), in four variants that differ in fur, clothes,
 * carried things and head wear. draw_dormeur fills one DormeurFigure and passes it to the part
 * functions from back to front, since depth comes from the drawing order alone. Each part that
 * takes the figure builds its own DormeurFrame from it, which scales and tilts design offsets
 * around the ground point, with negative y upwards. The turn slides the front details sideways and
 * decides which arm and ear lie behind. No state is kept between calls.
 */
#include "client/art/peoples/dormeur.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "base/numeric.hpp"
#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/peoples/people_parts.hpp"
#include "client/art/picture_parts.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

// In both ramps entry 0 shades the feet and the far arm and ear, entry 1 is the main coat, and
// entry 2 gives the lit patches and the braids.
const ColourRamp ELDER_FUR{rgb(84, 80, 74), rgb(141, 135, 126), rgb(170, 164, 154), rgb(201, 195, 184)};
const ColourRamp BROWN_FUR{rgb(58, 50, 43), rgb(109, 97, 82), rgb(140, 127, 108), rgb(170, 157, 136)};

const Colour BELLY_PATCH = rgb(207, 189, 154);
const Colour FINGERS = rgb(74, 62, 52);
const Colour MUZZLE = rgb(226, 212, 180);

const Colour APRON = rgb(107, 68, 38);
const Colour APRON_LIGHT = rgb(135, 89, 58);
const Colour DARK_LEATHER = rgb(58, 36, 20);
const Colour WOOD = rgb(122, 78, 42);
const Colour WOOD_LIGHT = rgb(150, 101, 58);
const Colour WOOD_DARK = rgb(74, 44, 22);
const Colour DORMEUR_IRON = rgb(47, 42, 37);
const Colour GOLD = rgb(176, 138, 56);
const Colour BRASS = rgb(212, 176, 88);
const Colour DORMEUR_STONE = rgb(60, 181, 163);
const Colour STONE_LIGHT = rgb(127, 230, 212);
const Colour STONE_GLINT = rgb(218, 255, 248);
// The low alpha lets the chest show through the glow.
const Colour STONE_GLOW{0.37f, 0.9f, 0.82f, 0.22f};
const Colour DORMEUR_PAPER = rgb(220, 203, 156);
const Colour PAPER_LIGHT = rgb(239, 227, 191);
const Colour PAPER_INK = rgb(141, 122, 80);

const Colour SASH_STRIPE = rgb(155, 64, 68);
const Colour STAFF = rgb(106, 74, 42);
const Colour STAFF_KNOB = rgb(135, 101, 61);
const Colour HAT_BRIM = rgb(31, 42, 36);
const Colour HAT_CROWN = rgb(52, 70, 60);
const Colour HAT_LIGHT = rgb(74, 96, 82);
const Colour FEATHER = rgb(233, 225, 204);
const std::array<Colour, 3> BRAID_BEADS{rgb(217, 164, 65), rgb(94, 163, 199), rgb(194, 86, 75)};
const Colour MONOCLE_CHAIN = rgb(106, 80, 32);
// Mostly clear, so the eye drawn earlier with the head stays visible behind the lens.
const Colour LENS{0.85f, 0.95f, 1, 0.28f};
const Colour LENS_GLINT{1, 1, 1, 0.8f};

// The antiquary's tags: hanging point (x at turn 0, how far it follows the
// turn, y), lean and size factor; four from the ears, four from the chest.
struct TagRow {
  float x, follow, y, lean, m;
};
// The ear tags follow the turn by 0.14 because the head centre moves by 0.1 and the ear tip by
// another 0.04; the chest tags use the 0.1 of the pendant chain's upper ends. Changing one of
// those factors makes the tags drift off what they hang from.
const std::array<TagRow, 8> ANTIQUARY_TAGS{{{-0.64f, 0.14f, -1.58f, -0.04f, 1.35f},
                                            {-0.67f, 0.14f, -1.86f, -0.05f, 1},
                                            {0.64f, 0.14f, -1.58f, 0.04f, 1.35f},
                                            {0.67f, 0.14f, -1.86f, 0.05f, 1},
                                            {-0.3f, 0.1f, -1.42f, 0.02f, 1},
                                            {-0.06f, 0.1f, -1.37f, 0.02f, 1},
                                            {0.2f, 0.1f, -1.42f, 0.02f, 1},
                                            {0.4f, 0.1f, -1.37f, 0.02f, 1}}};

// Offsets in units of s from an origin, turned by the figure's tilt.
struct DormeurFrame {
  Point origin;
  float s, c, n;

  // Scales first, then rotates about `from`, which is already in pixels. With y pointing down a
  // positive tilt turns clockwise: at a quarter turn the offset (0, -2) lands two sizes to the
  // right.
  Point at(Point from, float a, float b) const {
    const float px = a * s, py = b * s;
    return {from.x + (px * c - py * n), from.y + (px * n + py * c)};
  }
  Point map(float a, float b) const { return at(origin, a, b); }
  Point map(Point p) const { return map(p.x, p.y); }
};

DormeurFrame frame_of(const DormeurFigure& fig) {
  return {{fig.x, fig.y}, fig.size, std::cos(fig.tilt), std::sin(fig.tilt)};
}

// The outline width in pixels, never below 1: size 60 gives 1.8, while size 20 gives 1 instead of
// 0.6.
float line_unit(float s) { return std::max(0.03f * s, 1.0f); }

// A tilted ellipse of radii (rx, ry) pixels.
void ellipse(const DormeurFigure& fig, Point c, float rx, float ry, const Colour& colour) {
  fill_ellipse_polygon(c.x, c.y, rx, ry, fig.tilt, colour);
}

// An axis-aligned ellipse of design radii, its ink outline first when asked.
void flat_ellipse(Point c, float s, float t, float rx, float ry, const Colour& colour, bool outlined) {
  // The rim t is added after scaling, so it is equally wide for large and small ellipses.
  if (outlined) shapes::fill_ellipse(c.x, c.y, rx * s + t, ry * s + t, INK);
  shapes::fill_ellipse(c.x, c.y, rx * s, ry * s, colour);
}

// Unlike flat_ellipse this takes a radius already in pixels, so callers multiply by s themselves.
void flat_circle(Point c, float r, float t, const Colour& colour) {
  shapes::fill_circle(c.x, c.y, r + t, INK);
  shapes::fill_circle(c.x, c.y, r, colour);
}

// An outlined polygon: ink stroke of `outline` first, the fill over it.
void outlined_polygon(std::span<const Point> points, float outline, const Colour& colour) {
  // The fill hides the inner half of the stroke, which is why callers pass 2 * t to match the rim
  // t of the ellipses.
  shapes::stroke_closed_polyline(points, outline, INK);
  fill_polygon(points, colour);
}

// A quadratic curve of design points, sampled at N + 1 parameters, mapped
// from `from`.
template <unsigned N>
std::array<Point, N + 1> curve(const DormeurFrame& f, Point from, Point p0, Point p1, Point p2) {
  // The curve is sampled in design units and mapped afterwards; scaling and rotating keep a
  // quadratic curve's shape, so this equals mapping its three control points first.
  std::array<Point, N + 1> points;
  shapes::bezier_points_into(points, p0, p1, p2);
  for (Point& p : points) p = f.at(from, p.x, p.y);
  return points;
}

// The anchor for the face, ears and head wear. At turn 0.7 it moves 0.07 of the size sideways.
Point head_centre(const DormeurFigure& fig, const DormeurFrame& f) { return f.map(0.1f * fig.turn, -2); }

void draw_apron(const DormeurFrame& f, float tau, float s, float t) {
  const float dx = 0.12f * tau;
  std::array<Point, 13> outline;
  outline[0] = f.map(-0.36f + dx, -1.32f);
  outline[1] = f.map(0.36f + dx, -1.32f);
  // The hem runs from right to left so that it joins the top edge, drawn left to right, without
  // crossing itself. q goes from 1 to -1, which puts the corners at y = -0.42 and the middle
  // lower, at -0.27.
  for (unsigned k = 0; k <= 10; ++k) {
    const float x = 0.62f - 0.124f * static_cast<float>(k);
    const float q = x / 0.62f;
    outline[2 + k] = f.map(x + dx, -0.27f - 0.15f * (q * q));
  }
  outlined_polygon(outline, 2 * t, APRON);
  const std::array<Point, 4> light{f.map(-0.36f + dx, -1.32f), f.map(-0.1f + dx, -1.32f), f.map(-0.5f + dx, -0.6f),
                                   f.map(-0.6f + dx, -0.45f)};
  fill_polygon(light, APRON_LIGHT);
  const std::array<Point, 4> pocket{f.map(-0.18f + dx, -0.82f), f.map(0.18f + dx, -0.82f), f.map(0.16f + dx, -0.58f),
                                    f.map(-0.16f + dx, -0.58f)};
  shapes::stroke_closed_polyline(pocket, t, DARK_LEATHER);
  for (float side : {-1.0f, 1.0f}) {
    // The straps start at -1.3, just inside the top edge at -1.32, so they overlap the cloth and
    // leave no gap.
    const std::array<Point, 2> strap{f.map(0.34f * side + dx, -1.3f), f.map(0.3f * side + dx, -1.75f)};
    shapes::stroke_polyline(strap, 0.07f * s, DARK_LEATHER);
  }
}

void draw_sash_and_keys(const DormeurFrame& f, float tau, float s, float t) {
  const float dx = 0.1f * tau;
  // The corners are the line from (-0.56, -1.78) to (0.62, -0.5) moved 0.1 to either side at right
  // angles. The stripe lies 0.04 from that line, so moving the sash means working out both again.
  const std::array<Point, 4> sash{f.map(-0.6335f + dx, -1.7122f), f.map(0.5465f + dx, -0.4322f),
                                  f.map(0.6935f + dx, -0.5678f), f.map(-0.4865f + dx, -1.8478f)};
  outlined_polygon(sash, 2 * t, peoples::SASH);
  peoples::capped(f.map(-0.5894f + dx, -1.7529f), f.map(0.5906f + dx, -0.4729f), 0.03f * s, SASH_STRIPE);
  const Point ring = f.map(-0.5f + dx, -0.55f);
  shapes::draw_ellipse_outline(ring.x, ring.y, 0.14f * s, 0.14f * s, 1.6f * t, INK);
  shapes::draw_ellipse_outline(ring.x, ring.y, 0.11f * s, 0.11f * s, 0.035f * s, GOLD);
  // The keys hang from the lower part of the ring, at angles 0.6 to 2.4. The first starts on the
  // right and drifts left by 0.06, the last does the reverse, so their ends bunch within about
  // 0.05.
  for (unsigned k = 0; k < 5; ++k) {
    const float a = 0.6f + 0.45f * static_cast<float>(k);
    const float ax = -0.5f + dx + 0.11f * std::cos(a), ay = -0.55f + 0.11f * std::sin(a);
    const Point start = f.map(ax, ay);
    const Point end = f.map(ax + 0.03f * (static_cast<float>(k) - 2), ay + 0.2f);
    peoples::capped(start, end, 2.5f * t, INK);
    peoples::capped(start, end, 1.2f * t, BRASS);
    shapes::fill_circle(end.x, end.y, 1.4f * t, GOLD);
  }
}

void draw_cask(const DormeurFrame& f, float t) {
  // Half the cask's width at height y: 0.26 at both ends, -1.35 and -0.69, and 0.299 at the
  // middle, -1.02.
  auto bulge = [](float y) {
    const float q = (y + 1.02f) / 0.33f;
    return 0.26f + 0.039f * (1 - q * q);
  };
  std::array<Point, 18> outline;
  for (unsigned k = 0; k <= 8; ++k) {
    const float y = -1.35f + 0.0825f * static_cast<float>(k);
    outline[k] = f.map(0.98f - bulge(y), y);
  }
  // Goes back up the right side, so the eighteen points run round the cask in one loop.
  for (unsigned k = 0; k <= 8; ++k) {
    const float y = -1.35f + 0.0825f * static_cast<float>(8 - k);
    outline[9 + k] = f.map(0.98f + bulge(y), y);
  }
  outlined_polygon(outline, 2 * t, WOOD);
  fill_polygon(
      parts::mapped(f, std::array<Point, 4>{{{0.72f, -1.35f}, {0.902f, -1.35f}, {0.876f, -0.69f}, {0.72f, -0.69f}}}),
      WOOD_LIGHT);
  // The hoops lie 0.1815 above and below the middle. They span the full 0.299 to either side,
  // while the staves there are about 0.287 wide, so the ends stand out slightly.
  for (float y0 : {-1.2015f, -0.8385f}) {
    std::array<Point, 9> hoop;
    for (unsigned k = 0; k <= 8; ++k) {
      const float x = 0.681f + 0.07475f * static_cast<float>(k);
      const float q = (x - 0.98f) / 0.299f;
      hoop[k] = f.map(x, y0 + 0.0198f * (1 - q * q));
    }
    shapes::stroke_polyline(hoop, 1.6f * t, DORMEUR_IRON);
  }
  const Point top = f.map(0.98f, -1.35f);
  // The radius 0.26 equals bulge at the top edge, so the lid ends at the cask's corners.
  shapes::fill_ellipse(top.x, top.y, 0.26f * f.s, 0.065f * f.s, WOOD_DARK);
}

void draw_staff(const DormeurFrame& f, float s, float t) {
  // The foot lies 0.02 below the ground point, and the knob is drawn last to cover the staff's
  // upper end.
  const Point foot = f.map(0.92f, 0.02f), head = f.map(0.84f, -2);
  peoples::capped(foot, head, 0.11f * s + 2 * t, INK);
  peoples::capped(foot, head, 0.11f * s, STAFF);
  flat_ellipse(head, s, t, 0.1f, 0.09f, STAFF_KNOB, true);
}

void draw_cabinet(const DormeurFrame& f, float s, float t) {
  outlined_polygon(
      parts::mapped(f, std::array<Point, 4>{{{0.62f, -1.38f}, {1.3f, -1.38f}, {1.3f, -0.58f}, {0.62f, -0.58f}}}), 2 * t,
      WOOD);
  fill_polygon(
      parts::mapped(f, std::array<Point, 4>{{{0.62f, -1.38f}, {0.722f, -1.38f}, {0.722f, -0.58f}, {0.62f, -0.58f}}}),
      WOOD_LIGHT);
  // Three drawers of 0.192 and four gaps of 0.056 fill the height of 0.8 exactly, so a change in
  // one measure needs the others adjusted.
  for (unsigned i = 0; i < 3; ++i) {
    const float step = 0.248f * static_cast<float>(i);
    const float top = -1.324f + step, bottom = -1.132f + step;
    shapes::stroke_closed_polyline(
        parts::mapped(f, std::array<Point, 4>{{{0.6812f, top}, {1.2388f, top}, {1.2388f, bottom}, {0.6812f, bottom}}}),
        t, WOOD_DARK);
    const Point knob = f.map(0.96f, -1.228f + step);
    shapes::fill_circle(knob.x, knob.y, 0.034f * s, BRASS);
  }
  // This is the lowest drawer's knob: -1.228 + 2 × 0.248 = -0.732.
  const Point hook = f.map(0.96f, -0.732f);
  draw_dormeur_tag(s, hook.x, hook.y, 0.05f, 1.2f);
}

void draw_hat(const DormeurFrame& f, Point head, float s, float t) {
  flat_ellipse(f.at(head, -0.06f, -0.44f), s, t, 0.42f, 0.09f, HAT_BRIM, true);
  // The crown covers the middle of the brim, and the band drawn later lies across the place where
  // they meet.
  flat_ellipse(f.at(head, -0.06f, -0.56f), s, t, 0.25f, 0.2f, HAT_CROWN, true);
  flat_ellipse(f.at(head, -0.14f, -0.62f), s, t, 0.1f, 0.08f, HAT_LIGHT, false);
  const std::array<Point, 2> band{f.at(head, -0.3f, -0.48f), f.at(head, 0.18f, -0.48f)};
  shapes::stroke_polyline(band, 0.05f * s, GOLD);
  const auto feather = curve<10>(f, head, {0.12f, -0.54f}, {0.44f, -0.84f}, {0.3f, -1.06f});
  shapes::stroke_polyline(feather, 0.07f * s + 2 * t, INK);
  shapes::stroke_polyline(feather, 0.07f * s, FEATHER);
}

void draw_braids(const DormeurFigure& fig, const DormeurFrame& f, Point head, float s, float t) {
  for (float side : {-1.0f, 1.0f}) {
    const float x = 0.34f * side;
    // The tufts are 0.12 apart but 0.14 high, so each overlaps the one above and the braid has no
    // gaps.
    for (float y : {0.18f, 0.3f, 0.42f, 0.54f}) flat_ellipse(f.at(head, x, y), s, t, 0.055f, 0.07f, fig.fur[2], true);
    const float ys[3] = {0.68f, 0.78f, 0.88f};
    for (unsigned i = 0; i < 3; ++i) flat_circle(f.at(head, x, ys[i]), 0.06f * s, t, BRAID_BEADS[i]);
  }
}

void draw_monocle(const DormeurFrame& f, Point head, float tau, float s, float t) {
  // Must match the right eye in draw_dormeur_head, which sits at 0.22 * turn + 0.21 and -0.1 from
  // the head centre; otherwise the lens slips off the eye.
  const Point eye = f.at(head, 0.22f * tau + 0.21f, -0.1f);
  const auto chain = curve<10>(f, eye, {0, 0}, {0.39f, 0.4f}, {0.09f, 0.7f});
  shapes::stroke_polyline(chain, std::max(0.8f * t, 0.9f), MONOCLE_CHAIN);
  shapes::fill_circle(eye.x, eye.y, 0.17f * s, LENS);
  shapes::draw_ellipse_outline(eye.x, eye.y, 0.17f * s, 0.17f * s, 0.06f * s + 1.4f * t, INK);
  shapes::draw_ellipse_outline(eye.x, eye.y, 0.17f * s, 0.17f * s, 0.06f * s, BRASS);
  const std::array<Point, 2> glint{f.at(eye, -0.08f, -0.05f), f.at(eye, -0.02f, -0.1f)};
  shapes::stroke_polyline(glint, 0.03f * s, LENS_GLINT);
}

}  // namespace

// Rounds the angle to the nearest eighth of a circle and looks up the sideways turn, positive to
// the right. The mask wraps whole circles and negative steps: -π/4 gives -1, which becomes entry 7
// and so 0.4. Entries 2 and 6 are both 0, so facing up and down look alike.
float dormeur_turn(float facing) {
  static constexpr std::array<float, 8> TURNS{0.7f, 0.4f, 0, -0.4f, -0.7f, -0.4f, 0, 0.4f};
  const auto d = base::saturate_cast<std::int32_t>(std::round(facing / (base::PI / 4)));
  return TURNS[static_cast<std::uint32_t>(d) & 7u];
}

// Variants above 3 are accepted and give the brown figure with the small pendant, but without
// garment, carried thing or head wear.
void draw_dormeur(std::uint8_t variant, float x, float y, float turn, float size) {
  const DormeurFigure fig{variant == 2 ? ELDER_FUR : BROWN_FUR, x, y, turn, size, 0, 0, 1};
  shapes::fill_ellipse(x, y, size, 0.3f * size, Colour{0, 0, 0, 0.28f});
  // The turn table gives 0, ±0.4 or ±0.7, so 0.1 separates the front view from the side views.
  const bool side_view = std::fabs(turn) > 0.1f;
  // The far arm is on the side opposite the turn and goes first, so that the body covers it.
  if (side_view) draw_dormeur_arm(fig, turn > 0 ? -1.0f : 1.0f, true);
  draw_dormeur_body(fig);
  draw_dormeur_garment(fig, variant);
  draw_dormeur_pendant(fig, variant == 2);
  // Comes after the body but before the near arm, which therefore passes in front of the carried
  // thing.
  draw_dormeur_held(fig, variant);
  if (side_view) {
    draw_dormeur_arm(fig, turn > 0 ? 1.0f : -1.0f, false);
  } else {
    draw_dormeur_arm(fig, -1, false);
    draw_dormeur_arm(fig, 1, false);
  }
  // After the arms and the pendant, so the head lies over the shoulders and the tops of the chain.
  draw_dormeur_head(fig);

  const DormeurFrame f = frame_of(fig);
  const float t = line_unit(size);
  const Point head = head_centre(fig, f);
  switch (variant) {
    case 1:
      draw_hat(f, head, size, t);
      break;
    case 2:
      draw_braids(fig, f, head, size, t);
      break;
    case 3:
      draw_monocle(f, head, turn, size, t);
      // For the first tag at turn 0.7, x is -0.64 + 0.14 × 0.7 = -0.542.
      for (const TagRow& row : ANTIQUARY_TAGS) {
        const Point hook = f.map(row.x + row.follow * turn, row.y);
        draw_dormeur_tag(size, hook.x, hook.y, row.lean, row.m);
      }
      break;
    default:
      break;
  }
}

void draw_dormeur_body(const DormeurFigure& fig) {
  const DormeurFrame f = frame_of(fig);
  // The girth widens the belly and its patch alone; chest, feet and limbs keep their size, and 1
  // gives the design shape.
  const float s = fig.size, t = line_unit(s), g = fig.girth;
  const Point feet[2] = {f.map(-0.38f, -0.2f), f.map(0.38f, -0.2f)};
  const Point belly = f.map(0, -0.82f), chest = f.map(0, -1.45f);
  // All ink ellipses come before any fur, so the fills hide the rims where the parts overlap and
  // one outline runs round the whole body. Inking and filling part by part would leave lines
  // across it.
  for (const Point& p : feet) ellipse(fig, p, 0.28f * s + t, 0.24f * s + t, INK);
  ellipse(fig, belly, 0.86f * g * s + t, 0.78f * g * s + t, INK);
  ellipse(fig, chest, 0.7f * s + t, 0.6f * s + t, INK);
  for (const Point& p : feet) ellipse(fig, p, 0.28f * s, 0.24f * s, fig.fur[0]);
  ellipse(fig, belly, 0.86f * g * s, 0.78f * g * s, fig.fur[1]);
  ellipse(fig, chest, 0.7f * s, 0.6f * s, fig.fur[1]);
  ellipse(fig, f.map(-0.3f, -1.6f), 0.34f * s, 0.28f * s, fig.fur[2]);
  ellipse(fig, f.map(-0.46f, -0.98f), 0.2f * s, 0.34f * s, fig.fur[2]);
  ellipse(fig, f.map(0.14f * fig.turn, -0.86f), 0.56f * g * s, 0.56f * g * s, BELLY_PATCH);
}

void draw_dormeur_arm(const DormeurFigure& fig, float side, bool far) {
  const DormeurFrame f = frame_of(fig);
  const float s = fig.size, t = line_unit(s);
  // Pulls the far arm towards the middle as the figure turns: at turn 0.7 by 0.196, so its
  // shoulder sits 0.364 out instead of 0.56. The near arm stays where it is.
  const float in = far ? 0.28f * std::fabs(fig.turn) : 0.0f;
  const float sx = side * (0.56f - in), ex = side * (0.84f - in), px = side * (0.74f - in);
  const Point shoulder = f.map(sx, -1.62f), elbow = f.map(ex, -1.15f), hand = f.map(px, -0.7f);
  peoples::capped(shoulder, elbow, 0.3f * s + 2 * t, INK);
  peoples::capped(elbow, hand, 0.3f * s + 2 * t, INK);
  ellipse(fig, hand, 0.19f * s + t, 0.17f * s + t, INK);
  const Colour& fur = far ? fig.fur[0] : fig.fur[1];
  peoples::capped(shoulder, elbow, 0.3f * s, fur);
  peoples::capped(elbow, hand, 0.3f * s, fur);
  ellipse(fig, hand, 0.19f * s, 0.17f * s, fur);
  // The light falls from the left, so just a near left arm gets the streak, moved 0.06 outwards.
  if (side < 0 && !far) peoples::capped(f.map(sx - 0.06f, -1.62f), f.map(ex - 0.06f, -1.15f), 0.105f * s, fig.fur[2]);
  for (float dx : {-0.07f, 0.0f, 0.07f}) {
    const Point p = f.map(px + dx, -0.7f + 0.08f);
    shapes::fill_circle(p.x, p.y, 0.035f * s, FINGERS);
  }
}

void draw_dormeur_head(const DormeurFigure& fig) {
  const DormeurFrame f = frame_of(fig);
  const float s = fig.size, t = line_unit(s), tau = fig.turn;
  const Point head = head_centre(fig, f);
  const float far_side = tau > 0 ? -1.0f : 1.0f;
  const bool side_view = std::fabs(tau) > 0.1f;
  // Goes before the head so that the head hides its root.
  if (side_view) draw_dormeur_ear(fig, head.x, head.y, far_side, true);
  ellipse(fig, head, 0.52f * s + t, 0.46f * s + t, INK);
  const Point tufts[3][3] = {{{-0.07f, -0.4f}, {-0.17f, -0.56f}, {-0.15f, -0.6f}},
                             {{0, -0.4f}, {-0.04f, -0.56f}, {0.04f, -0.6f}},
                             {{0.07f, -0.4f}, {0.09f, -0.56f}, {0.23f, -0.6f}}};
  // The tufts start at -0.4, inside the head's radius of 0.46. Drawing them between the head's ink
  // and its fill hides their roots and leaves the ends sticking out.
  for (const auto& tuft : tufts) {
    const auto points = curve<6>(f, head, tuft[0], tuft[1], tuft[2]);
    shapes::stroke_polyline(points, 0.1f * s + 2 * t, INK);
    shapes::stroke_polyline(points, 0.1f * s, fig.fur[1]);
  }
  ellipse(fig, head, 0.52f * s, 0.46f * s, fig.fur[1]);
  ellipse(fig, f.at(head, -0.16f, -0.14f), 0.3f * s, 0.22f * s, fig.fur[2]);
  if (side_view) {
    draw_dormeur_ear(fig, head.x, head.y, -far_side, false);
  } else {
    draw_dormeur_ear(fig, head.x, head.y, -1, false);
    draw_dormeur_ear(fig, head.x, head.y, 1, false);
  }

  // The face slides within the head, on top of the head's own shift: at turn 0.7 it is 0.154 plus
  // 0.07.
  const float face = 0.22f * tau;
  const Point muzzle = f.at(head, face, 0.14f);
  // The muzzle is inked over the finished head, so its rim stays visible, unlike those between the
  // body parts.
  ellipse(fig, muzzle, 0.27f * s + t, 0.19f * s + t, INK);
  ellipse(fig, muzzle, 0.27f * s, 0.19f * s, MUZZLE);
  ellipse(fig, f.at(head, face, 0.06f), 0.1f * s, 0.065f * s, INK);
  const Point glint = f.at(head, face - 0.03f, 0.04f);
  shapes::fill_circle(glint.x, glint.y, 0.02f * s, MUZZLE);

  std::array<Point, 9> mouth;
  for (unsigned k = 0; k <= 8; ++k) {
    const float x = face - 0.1f + 0.025f * static_cast<float>(k);
    const float q = (x - face) / 0.1f;
    // The middle is at 0.21 and the corners are higher, at 0.17, which makes a smile.
    mouth[k] = f.at(head, x, 0.21f - 0.04f * (q * q));
  }
  shapes::stroke_polyline(mouth, 1.2f * t, INK);
  for (float c : {-0.21f, 0.21f}) {
    std::array<Point, 9> eye;
    for (unsigned k = 0; k <= 8; ++k) {
      const float x = face + c - 0.08f + 0.02f * static_cast<float>(k);
      const float q = (x - face - c) / 0.08f;
      // The eye is a line arched upwards, from -0.1 at its ends to -0.135 in the middle.
      eye[k] = f.at(head, x, -0.1f - 0.035f * (1 - q * q));
    }
    shapes::stroke_polyline(eye, 1.5f * t, INK);
  }
}

// The ear lift moves the tip out and up: at 0 it hangs at x 0.66, y 0.46 from the head centre, at
// 1 it stands out at 1.06, -0.04. hx and hy are in pixels, while side is -1 for left and 1 for
// right.
void draw_dormeur_ear(const DormeurFigure& fig, float hx, float hy, float side, bool far) {
  const DormeurFrame f = frame_of(fig);
  const float s = fig.size, t = line_unit(s), tau = fig.turn, e = fig.ear_lift;
  const Point head{hx, hy};
  const Point root{0.46f * side + 0.06f * tau, -0.2f};
  const Point tip{side * (0.66f + 0.4f * e) + 0.04f * tau, 0.46f - 0.5f * e};
  const Point inner{0.3f * side + 0.06f * tau, -0.3f};
  const Point c1{side * (0.78f + 0.25f * e), 0.05f - 0.3f * e};
  const Point c2{side * (0.46f + 0.3f * e), 0.2f - 0.35f * e};
  const Point c3{side * (0.56f + 0.3f * e), 0.12f - 0.4f * e};
  std::array<Point, 21> outline;
  const auto outer = curve<10>(f, head, root, c1, tip);
  const auto back = curve<10>(f, head, tip, c2, inner);
  std::copy(outer.begin(), outer.end(), outline.begin());
  // Skips the first point of the second curve, which repeats the tip: 11 + 10 points fill the 21.
  std::copy(back.begin() + 1, back.end(), outline.begin() + 11);
  shapes::stroke_closed_polyline(outline, 2 * t, INK);
  fill_polygon(outline, far ? fig.fur[0] : fig.fur[1]);
  if (!far) shapes::stroke_polyline(curve<8>(f, head, inner, c3, tip), 0.06f * s, fig.fur[0]);
}

// Variants 2 and 3 wear no garment and pass through without drawing.
void draw_dormeur_garment(const DormeurFigure& fig, std::uint8_t variant) {
  const DormeurFrame f = frame_of(fig);
  const float s = fig.size, t = line_unit(s);
  if (variant == 0) draw_apron(f, fig.turn, s, t);
  if (variant == 1) draw_sash_and_keys(f, fig.turn, s, t);
}

void draw_dormeur_pendant(const DormeurFigure& fig, bool large) {
  const DormeurFrame f = frame_of(fig);
  const float s = fig.size, tau = fig.turn;
  // The large stone is just taller; its width is the same.
  const float w = 0.065f, h = large ? 0.15f : 0.11f;
  const Point stone{0.12f * tau, -1.28f};
  for (float side : {-1.0f, 1.0f}) {
    const auto chain =
        curve<8>(f, f.origin, {0.26f * side + 0.1f * tau, -1.62f}, {0.18f * side + 0.11f * tau, -1.36f}, stone);
    shapes::stroke_polyline(chain, std::max(0.025f * s, 1.0f), INK);
  }
  const Point p = f.map(stone);
  shapes::fill_circle(p.x, p.y, 0.18f * s, STONE_GLOW);
  // Runs top, right, bottom, left, with the side corners a quarter of h above the centre. The
  // facet reuses entries 0 and 3, so this order must stay.
  const std::array<Point, 4> diamond{f.at(p, 0, -h), f.at(p, w, -0.25f * h), f.at(p, 0, h), f.at(p, -w, -0.25f * h)};
  outlined_polygon(diamond, std::max(0.026f * s, 1.0f), DORMEUR_STONE);
  const std::array<Point, 3> facet{diamond[0], diamond[3], f.at(p, 0, 0.2f * h)};
  fill_polygon(facet, STONE_LIGHT);
  const Point glint = f.at(p, -0.3f * w, -0.45f * h);
  shapes::fill_circle(glint.x, glint.y, std::max(0.22f * w * s, 0.8f), STONE_GLINT);
}

// The carried things keep their place on the right whatever the turn. Variant 1 carries nothing,
// since its keys belong to the garment.
void draw_dormeur_held(const DormeurFigure& fig, std::uint8_t variant) {
  const DormeurFrame f = frame_of(fig);
  const float s = fig.size, t = line_unit(s);
  if (variant == 0) draw_cask(f, t);
  if (variant == 2) draw_staff(f, s, t);
  if (variant == 3) draw_cabinet(f, s, t);
}

// Hangs a paper tag from the pixel point (x, y) without a frame, so it does not tilt with the
// figure. m scales the tag but not its line widths. With s = 50, m = 1.2 and lean 0.05, u is 60
// and the tag's top lies 3 right of and 9.6 below the hook.
void draw_dormeur_tag(float s, float x, float y, float lean, float m) {
  const float t = line_unit(s), u = s * m;
  const Point top{x + lean * u, y + 0.16f * u};
  auto at = [&](float a, float b) { return Point{top.x + a * u, top.y + b * u}; };
  const std::array<Point, 2> string{Point{x, y}, top};
  shapes::stroke_polyline(string, std::max(0.6f * t, 0.8f), DORMEUR_IRON);
  const std::array<Point, 5> tag{top, at(0.075f, 0.05f), at(0.075f + 0.4f * lean, 0.2f),
                                 at(-0.075f + 0.4f * lean, 0.2f), at(-0.075f, 0.05f)};
  shapes::stroke_closed_polyline(tag, 1.6f * t, INK);
  fill_polygon(tag, DORMEUR_PAPER);
  const std::array<Point, 4> light{top, at(-0.075f, 0.05f), at(-0.075f + 0.4f * lean, 0.2f), at(0.4f * lean, 0.2f)};
  fill_polygon(light, PAPER_LIGHT);
  // The line sits 0.11 down a tag 0.2 long whose foot shifts by 0.4 * lean, so its own shift is
  // 0.4 × 0.11 / 0.2 = 0.22 times the lean.
  const std::array<Point, 2> writing{at(-0.045f + 0.22f * lean, 0.11f), at(0.045f + 0.22f * lean, 0.11f)};
  shapes::stroke_polyline(writing, std::max(0.5f * t, 0.7f), PAPER_INK);
  const Point hole = at(0, 0.05f);
  shapes::fill_circle(hole.x, hole.y, std::max(0.5f * t, 0.7f), INK);
}

}  // namespace dm::client
