/*
 * Draws one skill's icon in a 56-unit box whose origin is the icon's centre. The entry function at
 * the end turns the size into a scale, builds the root IconFrame and picks a drawing by kind; some
 * kinds go straight to shared pictures. A drawing maps its points through the frame, takes its
 * line widths from w(), and may open an inner frame for a part that is moved, turned or resized.
 * Shapes are painted back to front, so the order of calls inside a drawing decides what hides
 * what.
 */
#include "client/art/skills/skill_icons.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/picture_parts.hpp"
#include "client/art/weapons.hpp"

namespace dm::client {
namespace {

using namespace parts;
using shapes::Colour;
using shapes::Point;

using base::DEGREE;
using base::PI;

// Icon units (s = size / 56 about the centre), optionally inside a frame
// (ox, oy; a; k) whose widths count in units of `wk` (normally k).
struct IconFrame {
  float x = 0, y = 0, s = 1;
  // The defaults make the inner frame do nothing, so a frame built from x, y and s alone works in
  // plain icon units.
  float ox = 0, oy = 0, c = 1, sn = 0, k = 1, wk = 1;

  // The inner frame is applied first, then the icon's own centre and scale.
  Point map(float px, float py) const {
    const float ix = ox + k * (c * px - sn * py);
    const float iy = oy + k * (sn * px + c * py);
    return {x + s * ix, y + s * iy};
  }
  Point map(Point p) const { return map(p.x, p.y); }
  float w(float width) const { return width * wk * s; }

  // The new inner frame replaces the current one and is not combined with it, so calling this on a
  // frame that is already framed drops the first move and turn. The values follow the order of the
  // fields above.
  IconFrame framed(float fx, float fy, float angle, float scale) const {
    return {x, y, s, fx, fy, std::cos(angle), std::sin(angle), scale, scale};
  }
  // A picture's placement given in icon units; its unit u is scale · s.
  ArtPlacement placement(float px, float py, float angle, float scale) const {
    // Uses just the icon's centre and scale and ignores any inner frame, so the position is always
    // in root icon units. Callers that also pass a unit u give scale · s again, to keep line
    // widths in step.
    return ArtPlacement::at(x + s * px, y + s * py, angle, scale * s);
  }
};

// The shield, axe and pickaxe icons take their colours from here by slot, so the order matters:
// the axe and pickaxe read the first three as collar, head and highlight.
const std::array<Colour, 6> WOOD{rgb(110, 68, 25), rgb(176, 118, 52), rgb(226, 174, 104),
                                 rgb(242, 205, 138), rgb(46, 26, 14),   rgb(85, 51, 29)};
const ColourRamp LIGHT_WOOD{rgb(94, 58, 26), rgb(168, 116, 60), rgb(212, 160, 102), rgb(240, 204, 148)};
const ColourRamp BLUE_CRYSTAL{rgb(31, 63, 143), rgb(79, 143, 240), rgb(156, 198, 255), rgb(255, 255, 255)};
const ColourRamp STEEL{rgb(59, 64, 71), rgb(133, 141, 151), rgb(194, 200, 207), rgb(232, 235, 238)};
const ColourRamp COPPER_ORE{rgb(124, 54, 18), rgb(201, 104, 44), rgb(242, 168, 98), rgb(247, 201, 154)};

const Colour STEEL_MID = rgb(133, 141, 151), STEEL_LIGHT = rgb(194, 200, 207), STEEL_SHINE = rgb(232, 235, 238);
const Colour GOLD_DARK = rgb(122, 79, 14), GOLD = rgb(211, 154, 34), GOLD_LIGHT = rgb(242, 201, 76);
const Colour RED = rgb(200, 52, 58);
const Colour SHAFT = rgb(168, 116, 60), SHAFT_LIGHT = rgb(212, 160, 102);
const Colour FEATHER = rgb(247, 244, 236);
const Colour BROWN = rgb(74, 47, 28);
const Colour INK_FAINT = with_alpha(INK, 0.35f);

// A polygon given in frame units: fan from a frame point, then an optional outline.
template <std::size_t N>
void filled(const IconFrame& f, const Point (&points)[N], Point from, const Colour& colour, float outline = 0) {
  const std::array<Point, N> screen = mapped(f, points);
  // The fan joins `from` to the edges of the polygon, so `from` has to see every corner from
  // inside, which matters for shapes with a notch.
  fan(f, from.x, from.y, screen, colour);
  if (outline > 0) shapes::stroke_closed_polyline(screen, f.w(outline), INK);
}

void capped(const IconFrame& f, Point a, Point b, float width, const Colour& colour) {
  const Point p = f.map(a), q = f.map(b);
  draw_capped_line(p.x, p.y, q.x, q.y, f.w(width), colour);
}

// The shaft highlight: from 0.9A + 0.1B to 0.2A + 0.8B, moved up and left
// along the icon axes by half a width unit.
void shaft_highlight(const IconFrame& f, Point a, Point b, float width, const Colour& colour) {
  // The points are mapped to the screen before the shift, so the highlight moves up and left
  // however the shaft is turned. In archery the shaft from -16 to 18 gets a highlight from -12.6
  // to 11.2.
  const Point pa = f.map(a), pb = f.map(b);
  const float off = -0.5f * f.wk * f.s;
  const Point p{0.9f * pa.x + 0.1f * pb.x + off, 0.9f * pa.y + 0.1f * pb.y + off};
  const Point q{0.2f * pa.x + 0.8f * pb.x + off, 0.2f * pa.y + 0.8f * pb.y + off};
  draw_capped_line(p.x, p.y, q.x, q.y, f.w(width), colour);
}

void hitpoints(const IconFrame& f) {
  std::array<Point, 32> heart, light;
  // The heart takes a screen centre and the icon scale, not the frame, so an inner turn or scale
  // would not reach its outline. This drawing expects the root frame.
  heart_points_into(heart, 0, f.map(0, 1), 1.2f, f.s);
  shapes::fill_polygon_fan(f.map(0, 1).x, f.map(0, 1).y, heart, RED);
  heart_points_into(light, 0, f.map(-3, -2.5f), 0.62f, f.s);
  fan(f, -3, -2.5f, light, rgb(233, 103, 95));
  shapes::stroke_closed_polyline(heart, f.w(1.6f), INK);
  disc(f, -9, -6, f.w(2.2f), rgb(248, 193, 182));
}

// The sword stands upright with its tip at y = -25.5. Grip, guard and pommel are drawn in that
// order because each covers a joint: the guard spans 0.9 to 4.7, over the blade's foot at 1.5 and
// the grip's top at 4.6.
void sword(const IconFrame& f) {
  filled(f, {{-3.4f, 1.5f}, {-3.4f, -19}, {0, -25.5f}, {3.4f, -19}, {3.4f, 1.5f}}, {0, -10}, STEEL_MID);
  filled(f, {{-3.4f, 1.5f}, {-3.4f, -19}, {0, -25.5f}, {0, -19}, {0, 1.5f}}, {-1.5f, -10}, STEEL_LIGHT);
  stroke(f, {{0.3f, -0.5f}, {0.3f, -18}}, f.w(1.1f), rgb(59, 64, 71));
  shapes::stroke_closed_polyline(mapped(f, {{-3.4f, 1.5f}, {-3.4f, -19}, {0, -25.5f}, {3.4f, -19}, {3.4f, 1.5f}}),
                                 f.w(1.3f), INK);
  stroke(f, {{-2.1f, -3}, {-2.1f, -16}}, f.w(0.9f), STEEL_SHINE);
  const auto grip = rounded_outline(f, 1.8f, 5, 1.4f, 0, 9.6f);
  fan(f, 0, 9.6f, grip, BROWN);
  for (float wy : {6.6f, 9.0f, 11.4f}) stroke(f, {{-1.6f, wy}, {1.6f, wy + 1}}, f.w(0.9f), rgb(110, 74, 44));
  shapes::stroke_closed_polyline(grip, f.w(1.1f), INK);
  const auto guard = rounded_outline(f, 8.4f, 1.9f, 1.52f, 0, 2.8f);
  fan(f, 0, 2.8f, guard, STEEL_MID);
  // The light line sits 0.35 of the half height above the guard's centre: 2.8 - 0.35 × 1.9 =
  // 2.135.
  stroke(f, {{-7.2f, 2.135f}, {7.2f, 2.135f}}, f.w(0.9f), STEEL_LIGHT);
  shapes::stroke_closed_polyline(guard, f.w(1.2f), INK);
  disc(f, 0, 16.5f, f.w(3.5f), INK);
  disc(f, 0, 16.5f, f.w(2.6f), STEEL_MID);
  // The gleam is derived from the pommel's radius of 2.6: moved by 0.35 × 2.6 = 0.91 up and left,
  // with a radius of 0.42 × 2.6 = 1.092.
  disc(f, -0.91f, 15.59f, f.w(1.092f), STEEL_SHINE);
}

void melee(const IconFrame& f) {
  // Both swords turn about the same point, just above the guard, so the blades cross there and the
  // second lies on top. At this scale the tips reach about 13.6 units to the side and 18 up,
  // inside the box's 28.
  sword(f.framed(0, 1, -0.62f, 0.92f));
  sword(f.framed(0, 1, 0.62f, 0.92f));
}

void magic(const IconFrame& f) {
  std::array<Colour, 8> palette;
  std::copy(LIGHT_WOOD.begin(), LIGHT_WOOD.end(), palette.begin());
  // The wand gets both materials in one palette: slots 0 to 3 are wood and 4 to 7 are crystal.
  std::copy(BLUE_CRYSTAL.begin(), BLUE_CRYSTAL.end(), palette.begin() + 4);
  draw_wand(f.placement(-3, 3, -0.78f, 0.95f), 0.95f * f.s, palette);
  std::array<Point, 10> star;
  for (int j = 0; j < 10; ++j) {
    const float angle = (-90.0f + 36.0f * static_cast<float>(j)) * DEGREE;
    // Even corners are the star's points and odd ones its notches. The first is at -90°, straight
    // up, at (11, -19); the next is at -54° with radius 3, near (12.8, -13.4).
    const float radius = j % 2 == 0 ? 8.0f : 3.0f;
    star[j] = f.map(11 + radius * std::cos(angle), -11 + radius * std::sin(angle));
  }
  fan(f, 11, -11, star, rgb(156, 198, 255));
  shapes::stroke_closed_polyline(star, f.w(1.1f), INK);
}

void ranged(const IconFrame& f) {
  draw_bow(f.placement(-2, 1, 0.78f, 1.05f), 1.05f * f.s, LIGHT_WOOD, 0.6f);
  // Same place, angle and scale as the bow, so the arrow stays lined up with it. Change both
  // together.
  IconFrame arrow = f.framed(-2, 1, 0.78f, 1.05f);
  // Set below k, which is 1.05, so the arrow's lines come out thinner than its shape alone would
  // give.
  arrow.wk = 0.85f;
  capped(arrow, {-21, 0}, {5, 0}, 4, INK);
  // The narrower shaft over the ink leaves a rim of (4 - 1.8) / 2 = 1.1 width units on each side.
  capped(arrow, {-21, 0}, {5, 0}, 1.8f, SHAFT);
  shaft_highlight(arrow, {-21, 0}, {5, 0}, 0.72f, SHAFT_LIGHT);
  filled(arrow, {{-20, 0}, {-23, -3.6f}, {-15, -3.4f}, {-13, 0}}, {-18, -1.5f}, FEATHER, 0.9f);
  filled(arrow, {{-20, 0}, {-23, 3.6f}, {-15, 3.4f}, {-13, 0}}, {-18, 1.5f}, rgb(217, 210, 194), 0.9f);
  const auto head = mapped(arrow, {{14, 0}, {4, -4.5f}, {5.5f, 0}, {4, 4.5f}});
  // The head has a notch at x = 5.5, so the fan's centre must lie in front of it; 7 does.
  fan(arrow, 7, 0, head, STEEL_MID);
  filled(arrow, {{14, 0}, {4, -4.5f}, {5.5f, 0}}, {8, -1.5f}, STEEL_LIGHT);
  shapes::stroke_closed_polyline(head, arrow.w(1.1f), INK);
}

void archery(const IconFrame& f) {
  const IconFrame a = f.framed(0, 0, -0.78f, 1.25f);
  capped(a, {-16, 0}, {18, 0}, 4.6f, INK);
  capped(a, {-16, 0}, {18, 0}, 2.4f, SHAFT);
  shaft_highlight(a, {-16, 0}, {18, 0}, 0.96f, SHAFT_LIGHT);
  for (float side : {1.0f, -1.0f}) {
    // side −1 is the lower vane: the upper one mirrored.
    filled(a, {{-12, 0}, {-16, -7 * side}, {-2, -6.5f * side}, {3, 0}}, {-6, -3 * side},
           side > 0 ? FEATHER : rgb(226, 220, 203), 1.1f);
    for (float bx : {-9.0f, -5.0f, -1.0f}) stroke(a, {{bx, -1 * side}, {bx - 2, -5 * side}}, a.w(0.8f), INK_FAINT);
  }
  // Drawn after the shaft and over its tail end, so the end at x = -16 does not show.
  filled(a, {{-18, -2}, {-16, -2}, {-16, 2}, {-18, 2}}, {-17, 0}, RED, 0.9f);
  disc(a, 7, 0, a.w(1.6f), BROWN);
}

void alchemy(const IconFrame& f) {
  const IconFrame p = f.framed(-4, 4, -0.2f, 1);
  const auto page = mapped(p, {{-13, -15}, {11, -15}, {11, 15}, {-13, 15}});
  fan(p, -1, 0, page, rgb(230, 210, 164));
  filled(p, {{-13, -15}, {11, -15}, {11, -10}, {-13, -10}}, {-1, -12.5f}, rgb(244, 230, 196));
  shapes::stroke_closed_polyline(page, p.w(1.2f), INK);
  disc(p, -1, 3, p.w(8), rgb(156, 198, 255, 0.3f));
  stroke(p, {{-7, -3}, {-1, 2}, {-5, 4}, {3, 10}}, p.w(2), rgb(79, 143, 240));
  // The crystal's line width is not scaled by its placement, so it is multiplied by the icon scale
  // here.
  draw_crystal(f.placement(10, -10, -1.15f, 1), {11, 4.4f, 1 * f.s}, BLUE_CRYSTAL);
}

// Points from From° to To° in steps of 15°.
template <int From, int To>
std::array<Point, (To - From) / 15 + 1> ellipse_points(const IconFrame& f, float cx, float cy, float rx, float ry) {
  // Both ends are included: 0 to 360 gives 25 points, the last on top of the first, so even an
  // open polyline closes. The span must be a multiple of 15, or the last point falls short of To.
  std::array<Point, (To - From) / 15 + 1> points;
  for (std::size_t k = 0; k < points.size(); ++k) {
    const float theta = static_cast<float>(From + 15 * static_cast<int>(k)) * DEGREE;
    points[k] = f.map(cx + rx * std::cos(theta), cy + ry * std::sin(theta));
  }
  return points;
}

void fishing(const IconFrame& f) {
  const Colour water = rgb(75, 141, 198), paint = rgb(244, 241, 230);
  // Seen at a slant, the ripples are 0.34 as high as they are wide: 24 × 0.34 = 8.16 and 16 × 0.34
  // = 5.44.
  shapes::stroke_polyline(ellipse_points<0, 360>(f, 2, 11, 24, 8.16f), f.w(2.2f), with_alpha(water, 0.4f));
  shapes::stroke_polyline(ellipse_points<0, 360>(f, 2, 11, 16, 5.44f), f.w(2.2f), with_alpha(water, 0.75f));
  shapes::stroke_polyline(curve<8>(f, {2, -18}, {-8, -27}, {-22, -23}), f.w(1.3f), {0.933f, 0.925f, 0.886f, 0.9f});
  // The whole stick, round ends included, is drawn in ink before the paint goes over it. Finishing
  // one piece at a time would leave ink across the joints.
  for (const auto& [width, colour] : {std::pair{3.4f, INK}, std::pair{1.8f, paint}}) {
    stroke(f, {{2, -5}, {2, -18}}, f.w(width), colour);
    disc(f, 2, -5, f.w(width / 2), colour);
    disc(f, 2, -18, f.w(width / 2), colour);
  }
  disc(f, 2, 3, f.w(11.5f), INK);
  disc(f, 2, 3, f.w(10), paint);
  // 180° to 360° is the upper half on screen, because y grows downwards. Its flat side passes
  // through the fan's centre, so the fill ends cleanly at the float's middle.
  fan(f, 2, 3, ellipse_points<180, 360>(f, 2, 3, 10, 10), rgb(217, 80, 63));
  disc(f, -2, -1.5f, f.w(2.4f), with_alpha(WHITE, 0.75f));
  const Point w = f.map(2, 11.5f);
  // Covers y from 7.3 to 15.7 and so hides the bottom of the float, which reaches 14.5. Drawn
  // earlier, it would leave the float lying on top of the water.
  shapes::fill_ellipse(w.x, w.y, f.w(14), f.w(4.2f), water);
  std::array<Point, 9> surface;
  for (int j = 0; j <= 8; ++j) {
    const float jx = 3.0f * static_cast<float>(j);
    // The water line dips from y = 8.5 in the middle to 10 at both ends, for x from -10 to 14.
    surface[j] = f.map(-10 + jx, 8.5f + 1.5f * (((jx - 12) / 12) * ((jx - 12) / 12)));
  }
  shapes::stroke_polyline(surface, f.w(1.6f), rgb(228, 241, 247));
}

// The anvil's points and colours are the same numbers as in stations/anvil.cpp, written out again
// here. A change to the anvil's shape needs both places to keep the icon like the station.
void smithing(const IconFrame& f) {
  const IconFrame a = f.framed(1, 6, 0, 0.95f);
  const Colour iron = rgb(71, 78, 87), shade = rgb(34, 38, 43);
  // The whole outline is too bent for one fan, so top, waist and foot are filled apart without
  // outlines. They share edges, and one ink line around all three follows later.
  filled(a, {{-23, -4.5f}, {-13, -7.5f}, {16, -7.5f}, {16.5f, -2}, {8, -1.5f}, {-7, -1.5f}, {-13, -2}, {-17, -2.6f}},
         {0, -4.5f}, iron);
  filled(a, {{-7, -1.5f}, {8, -1.5f}, {6, 5}, {-5, 5}}, {0.5f, 1.75f}, iron);
  filled(a, {{-5, 5}, {6, 5}, {12, 8.5f}, {12, 11}, {-11, 11}, {-11, 8.5f}}, {0.5f, 8.5f}, iron);
  filled(a, {{8, -1.5f}, {16.5f, -2}, {16, -7.5f}, {11, -7.5f}, {11, -4}}, {11, -4}, shade);
  filled(a, {{6, 5}, {12, 8.5f}, {12, 11}, {4, 11}}, {8.5f, 8.9f}, shade);
  filled(a, {{-23, -4.5f}, {-13, -7.5f}, {16, -7.5f}, {15.5f, -5}, {-13, -5}, {-20, -3.6f}}, {-13, -5},
         rgb(115, 124, 135));
  shapes::stroke_closed_polyline(mapped(a, {{-23, -4.5f}, {-13, -7.5f}, {16, -7.5f}, {16.5f, -2}, {8, -1.5f}, {6, 5},
                                            {12, 8.5f}, {12, 11}, {-11, 11}, {-11, 8.5f}, {-5, 5}, {-7, -1.5f},
                                            {-13, -2}, {-17, -2.6f}}),
                                 a.w(1.5f), INK);
  stroke(a, {{-12, -6.6f}, {9, -6.6f}}, a.w(1.2f), rgb(179, 187, 196));
  draw_hammer(f.placement(6, -8, -0.75f, 0.62f), 0.62f * f.s, STEEL);
}

void rounded_box(const IconFrame& f, float rx, float ry, float rw, float rh, float radius, const Colour& colour) {
  // Just the top left corner is mapped and the rectangle stays level, so this fits frames that are
  // not turned.
  const Point p = f.map(rx, ry);
  shapes::fill_rounded_rect({p.x, p.y, f.w(rw), f.w(rh)}, f.w(radius), colour);
}

void cooking(const IconFrame& f) {
  const Colour metal = rgb(89, 98, 108);
  for (const auto& [ex, q] : {std::pair{-9.0f, 3.2f}, std::pair{0.0f, 3.8f}, std::pair{9.0f, 3.2f}}) {
    disc(f, ex, 21, f.w(q + 1.2f), INK);
    disc(f, ex, 21, f.w(q), rgb(255, 154, 60));
    disc(f, ex - 0.8f, 21 - 1, f.w(0.45f * q), rgb(255, 241, 184));
  }
  std::array<Point, 17> bowl;
  // Running from π to 0 with y downwards traces the lower half of an ellipse, from the left rim to
  // the right. The straight top at y = -3 is later hidden by the rim bar, which covers -7 to -1.
  arc_points_into(bowl, 0, PI, 0, 16, f.map(0, -3), {16, 17}, f.s);
  fan(f, 0, 3, bowl, rgb(58, 64, 72));
  std::array<Point, 9> outer, inner;
  arc_points_into(outer, 0, 0, 1.1f, 8, f.map(0, -3), {16, 17}, f.s);
  // The inner arc is smaller and its centre lies 3 units to the right, so the shade is a crescent
  // along the pot's lower right. Both arcs have nine points for the band to join.
  arc_points_into(inner, 0, 0, 1.1f, 8, f.map(3, -3), {11, 13}, f.s);
  shapes::fill_band(outer, inner, rgb(27, 30, 34));
  const Point sheen = f.map(-7, 3);
  shapes::fill_ellipse(sheen.x, sheen.y, f.w(5.5f), f.w(3.8f), metal);
  shapes::stroke_closed_polyline(bowl, f.w(1.8f), INK);
  // These are left edges: with a width of 7 the handles cover -22.5 to -15.5 and 15.5 to 22.5,
  // evenly on both sides. The rim bar, drawn next, covers their inner ends.
  for (float hx : {-22.5f, 15.5f}) {
    rounded_box(f, hx, -2, 7, 4, 2, INK);
    rounded_box(f, hx + 1, -1.2f, 5, 2.4f, 1.2f, metal);
  }
  rounded_box(f, -19, -7, 38, 6, 3, INK);
  rounded_box(f, -18, -6.2f, 36, 4.4f, 2.2f, metal);
  for (float x0 : {-7.0f, 1.0f, 9.0f}) {
    // The middle wisp bends the opposite way to its neighbours.
    const float b = x0 == 1.0f ? 4.0f : -4.0f;
    const auto lower = curve<6>(f, {x0, -9}, {x0 + b, -15}, {x0, -20});
    const auto upper = curve<6>(f, {x0, -20}, {x0 - b, -25}, {x0, -30});
    std::array<Point, 13> wisp;
    std::copy(lower.begin(), lower.end(), wisp.begin());
    // A curve of 6 steps has 7 points. The second half starts where the first ends, at (x0, -20),
    // so that point is skipped: 7 + 6 = 13.
    std::copy(upper.begin() + 1, upper.end(), wisp.begin() + 7);
    shapes::stroke_polyline(wisp, f.w(2.2f), {0.925f, 0.918f, 0.894f, 0.8f});
  }
}

void cartography(const IconFrame& f) {
  const Colour ink_brown = rgb(58, 42, 28);
  filled(f, {{-19, -15}, {15, -19}, {19, 13}, {-15, 18}}, {0, 0}, rgb(244, 230, 196), 1.4f);
  filled(f, {{-18, -14}, {-4, -16}, {-7, -8}, {-16, -2}}, {-12, -10}, rgb(188, 207, 201));
  stroke(f, {{-4, -16}, {-7, -8}, {-16, -2}}, f.w(1.3f), ink_brown);
  for (const Point& r : {Point{-10, 9}, Point{-5, 6.5f}, Point{0, 4}, Point{5, 1.5f}, Point{10, -1}}) {
    disc(f, r.x, r.y, f.w(1), ink_brown);
  }
  disc(f, 9, 8, f.w(10.5f), INK);
  disc(f, 9, 8, f.w(9.2f), rgb(176, 118, 52));
  // The light disc is moved up and left and then covered by the face, so it shows as a crescent:
  // on the left it reaches x = 1 and the face 2.8, on the right 15 against 15.2.
  disc(f, 8, 7, f.w(7), rgb(226, 174, 104));
  disc(f, 9, 8, f.w(6.2f), rgb(255, 250, 240));
  filled(f, {{9, 2.5f}, {10.6f, 8}, {7.4f, 8}}, {9, 6}, RED);
  filled(f, {{9, 13.5f}, {10.6f, 8}, {7.4f, 8}}, {9, 10}, INK);
  // The hub goes on last and hides the line at y = 8 where the needle's halves meet.
  disc(f, 9, 8, f.w(1.1f), rgb(110, 68, 25));
}

void trading(const IconFrame& f) {
  // The ends of a beam 18 units to each side of (0, -15), turned by 0.14 radians. The left end
  // comes to about (-17.8, -12.5) and the right to (17.8, -17.5), so the coin's side hangs lower.
  // The pans follow with fixed heights of 4 and 0.
  const Point l{-18 * std::cos(0.14f), -15 + 18 * std::sin(0.14f)};
  const Point r{18 * std::cos(0.14f), -15 - 18 * std::sin(0.14f)};
  const Point base = f.map(0, 18), base_top = f.map(0, 17);
  shapes::fill_ellipse(base.x, base.y, f.w(12), f.w(3.5f), INK);
  shapes::fill_ellipse(base_top.x, base_top.y, f.w(11), f.w(3), GOLD_DARK);
  filled(f, {{-1.8f, -16}, {1.8f, -16}, {2.6f, 17}, {-2.6f, 17}}, {0, 0}, GOLD, 1.3f);
  stroke(f, {l, r}, f.w(4.2f), INK);
  stroke(f, {l, r}, f.w(2.4f), GOLD_LIGHT);
  disc(f, 0, -16.5f, f.w(3), INK);
  disc(f, 0, -16.5f, f.w(2), GOLD_LIGHT);
  // The half discs take the icon's centre and scale instead of a frame, so they too need the root
  // frame.
  const Point origin{f.x, f.y};

  stroke(f, {l, {l.x - 8, 4}}, f.w(1), INK);
  stroke(f, {l, {l.x + 8, 4}}, f.w(1), INK);
  const Point coin = f.map(l.x, 0.5f);
  draw_coin(coin.x, coin.y, 0.5f * f.s, 10.5f);
  // The pan comes after its load, so the load's lower part sits behind it. The other side keeps
  // the same order.
  fill_half_disc(origin, f.s, l.x, 4, 9.5f, 5, INK);
  fill_half_disc(origin, f.s, l.x, 4, 8.3f, 3.9f, GOLD);
  stroke(f, {{l.x - 9.5f, 4}, {l.x + 9.5f, 4}}, f.w(1.4f), INK);

  stroke(f, {r, {r.x - 8, 0}}, f.w(1), INK);
  stroke(f, {r, {r.x + 8, 0}}, f.w(1), INK);
  const Point ore = f.map(r.x, -4.5f);
  draw_ore(ore.x, ore.y, 0.36f * f.s, COPPER_ORE, 3);
  fill_half_disc(origin, f.s, r.x, 0, 9.5f, 5, INK);
  fill_half_disc(origin, f.s, r.x, 0, 8.3f, 3.9f, GOLD);
  stroke(f, {{r.x - 9.5f, 0}, {r.x + 9.5f, 0}}, f.w(1.4f), INK);
}

}  // namespace

void draw_skill_icon(std::uint8_t kind, float x, float y, float size) {
  const IconFrame f{x, y, size / 56.0f};
  // The numbers are positions in the skill table, so reordering that table means reordering these
  // cases too.
  switch (kind) {
    case 0: return hitpoints(f);
    case 1: return melee(f);
    case 2: return draw_shield(f.placement(0, 0, 0, 1.05f), 1.05f * f.s, WOOD);
    case 3: return magic(f);
    case 4: return ranged(f);
    case 5: return archery(f);
    case 6: return alchemy(f);
    case 7: return draw_axe(x, y, f.s, WOOD);
    case 8: return draw_pickaxe(x, y, f.s, WOOD);
    case 9: return fishing(f);
    case 10: return smithing(f);
    case 11: return cooking(f);
    case 12: return cartography(f);
    case 13: return trading(f);
    default: return;  // not a skill
  }
}

}  // namespace dm::client
