/*
 * Paints a goat in side view from design points, with the hooves near y 0 and the head towards
 * positive x; a negative mirror flips it. draw_rock_goat turns the walk phase into a body lift and
 * four leg poses, then paints back to front: shadow, legs, body, tail, far horn, beard, head, near
 * horn, ear and eye. The leg and horn functions build their own GoatPen from the GoatLook they
 * receive, so they need nothing set up beforehand. The overlapping parts of a leg, a horn, the
 * trunk or the head get their ink before their fill, which leaves one outline around the group and
 * no seams inside it.
 */
#include "client/art/peoples/goat.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/peoples/unit_vector.hpp"
#include "client/art/picture_parts.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

// Darkest first. Index 0 paints the far legs, the fringe and the shading, 1 the main coat, 2 the
// lights and 3 a few bright hairs along the back.
const ColourRamp GOAT_COAT{rgb(63, 59, 54), rgb(125, 119, 109), rgb(163, 156, 144), rgb(198, 192, 180)};
const Colour HOOF = rgb(43, 39, 34);
const Colour HORN_FAR = rgb(62, 51, 38);
// Also the shine of the far horn, which is one step darker throughout than the near one.
const Colour HORN_NEAR = rgb(124, 106, 78);
const Colour HORN_SHINE_NEAR = rgb(164, 143, 108);
const Colour BEARD = rgb(230, 225, 214);
const Colour BEARD_STRAND = rgb(216, 208, 191);
const Colour FROST = rgb(247, 244, 236);
const Colour EAR_INSIDE = rgb(201, 154, 140);
const Colour GOAT_EYE = rgb(210, 154, 53);

// Rest pose of a leg and the sign of its swing.
struct LegRow {
  GoatLeg rest;
  bool far;
  float swing;
};
// Far legs come first so that the near ones cover them. The near front and far hind legs share
// swing 1 and the other two -1, so diagonal pairs move together. Near hooves rest 0.02 lower,
// which sets them closer to the viewer.
const std::array<LegRow, 4> GOAT_LEGS{{
    {{{0.24f, -0.52f}, {0.28f, -0.27f}, {0.26f, -0.08f}, {0.25f, 0}}, true, -1},
    {{{-0.27f, -0.55f}, {-0.37f, -0.28f}, {-0.31f, -0.08f}, {-0.3f, 0}}, true, 1},
    {{{0.33f, -0.52f}, {0.37f, -0.26f}, {0.35f, -0.07f}, {0.35f, 0.02f}}, false, 1},
    {{{-0.17f, -0.56f}, {-0.3f, -0.27f}, {-0.23f, -0.07f}, {-0.22f, 0.02f}}, false, -1},
}};

// Runs from the rear along a zigzag, with roots at y -0.46 and tips below it, then up the chest
// and back. The body fill painted later hides the upper part, so mainly the tips show.
const std::array<Point, 21> FRINGE{
    {{-0.48f, -0.64f},  {-0.47f, -0.46f}, {-0.395f, -0.37f}, {-0.35f, -0.46f}, {-0.275f, -0.34f}, {-0.23f, -0.46f},
     {-0.155f, -0.32f}, {-0.1f, -0.46f},  {-0.025f, -0.3f},  {0.03f, -0.46f},  {0.105f, -0.31f},  {0.15f, -0.46f},
     {0.225f, -0.27f},  {0.27f, -0.46f},  {0.345f, -0.23f},  {0.39f, -0.46f},  {0.465f, -0.2f},   {0.53f, -0.22f},
     {0.6f, -0.62f},    {0.58f, -0.94f},  {0.3f, -0.8f}}};
const std::array<Point, 4> NECK{{{0.2f, -0.88f}, {0.4f, -1.14f}, {0.6f, -1.04f}, {0.5f, -0.62f}}};
const std::array<Point, 11> TAIL{{{-0.4f, -0.84f},
                                  {-0.5f, -0.9f},
                                  {-0.58f, -0.99f},
                                  {-0.62f, -1.08f},
                                  {-0.57f, -1.06f},
                                  {-0.59f, -1.14f},
                                  {-0.53f, -1.09f},
                                  {-0.52f, -1.16f},
                                  {-0.48f, -1.07f},
                                  {-0.42f, -0.98f},
                                  {-0.34f, -0.9f}}};
const std::array<Point, 4> TAIL_SHADE{{{-0.42f, -0.86f}, {-0.54f, -0.96f}, {-0.6f, -1.06f}, {-0.5f, -0.94f}}};
const std::array<Point, 6> FORELOCK{
    {{0.5f, -1.22f}, {0.56f, -1.29f}, {0.6f, -1.25f}, {0.65f, -1.23f}, {0.61f, -1.19f}, {0.55f, -1.18f}}};
const std::array<Point, 5> EAR{{{0.5f, -1.18f}, {0.36f, -1.13f}, {0.31f, -1.06f}, {0.37f, -1.04f}, {0.48f, -1.1f}}};
const std::array<Point, 4> EAR_INNER{{{0.47f, -1.15f}, {0.36f, -1.1f}, {0.34f, -1.07f}, {0.45f, -1.11f}}};

// An ellipse of the body: centre, radii (in units) and angle before mirroring.
struct Oval {
  Point c;
  float rx, ry, angle;
};
const std::array<Oval, 3> BODY{
    {{{0, -0.68f}, 0.46f, 0.26f, 0}, {{-0.3f, -0.66f}, 0.24f, 0.27f, 0}, {{0.29f, -0.7f}, 0.2f, 0.25f, 0}}};
const std::array<Oval, 4> BODY_LIGHTS{{{{-0.04f, -0.82f}, 0.34f, 0.08f, 0},
                                       {{-0.36f, -0.78f}, 0.13f, 0.09f, 0.4f},
                                       {{0.26f, -0.84f}, 0.09f, 0.07f, -0.3f},
                                       {{0.38f, -0.98f}, 0.06f, 0.12f, 0.5f}}};

// Holds a reference to the look, so the look must outlive the pen.
struct GoatPen {
  const GoatLook& look;
  float d;  // line unit

  // Only x is mirrored: with mirror -1 and unit 100, a design x of 0.5 lands 50 pixels left of the
  // origin.
  Point map(Point p) const {
    const float u = look.unit;
    return {look.origin.x + look.mirror * p.x * u, look.origin.y + p.y * u};
  }
  // N + 1 points of a design curve.
  template <unsigned N>
  std::array<Point, N + 1> curve(Point p0, Point p1, Point p2) const {
    std::array<Point, N + 1> points;
    shapes::bezier_points_into(points, p0, p1, p2);
    return parts::mapped(*this, points);
  }
  // The ends are design points and are mirrored, but width is in pixels, so callers multiply by
  // the unit themselves.
  void capped(Point a, Point b, float width, const Colour& colour) const {
    const Point p = map(a), q = map(b);
    draw_capped_line(p.x, p.y, q.x, q.y, width, colour);
  }
  // Radii in pixels; the angle is mirrored with the picture. A mirrored
  // ellipse is turned half a turn further: the same ellipse, but its
  // polygon then starts on the left, so an odd number of segments still
  // gives the mirror image of the unmirrored polygon.
  void ellipse(Point c, float rx, float ry, float angle, const Colour& colour) const {
    const Point p = map(c);
    const float turned = look.mirror < 0 ? base::PI - angle : angle * look.mirror;
    fill_ellipse_polygon(p.x, p.y, rx, ry, turned, colour);
  }
  void disc(Point c, float r, const Colour& colour) const {
    const Point p = map(c);
    shapes::fill_circle(p.x, p.y, r, colour);
  }
  // Stroked closed at 2·D, then filled over.
  template <std::size_t N>
  void outlined(const std::array<Point, N>& design, const Colour& colour) const {
    const auto points = parts::mapped(*this, design);
    shapes::stroke_closed_polyline(points, 2 * d, INK);
    fill_polygon(points, colour);
  }
  // Two diamonds of reach g about a design point.
  void frost(Point c, float g) const {
    const Point p = map(c);
    const float m = look.mirror;
    // The shape is the same either way round; the mirror sign only reverses the order of the
    // corners, so a flipped goat lists them as the mirror image of an unflipped one.
    const std::array<Point, 4> across{Point{p.x - m * g, p.y}, Point{p.x, p.y - 0.3f * g}, Point{p.x + m * g, p.y},
                                      Point{p.x, p.y + 0.3f * g}};
    const std::array<Point, 4> up{Point{p.x, p.y - g}, Point{p.x + m * 0.3f * g, p.y}, Point{p.x, p.y + g},
                                  Point{p.x - m * 0.3f * g, p.y}};
    fill_polygon(across, FROST);
    fill_polygon(up, FROST);
  }
};

// At least one pixel: a goat of size 40 has a unit of 18, and 0.028·18, about 0.5, becomes 1.
float goat_line_unit(float u) { return std::max(0.028f * u, 1.0f); }

Point offset(Point p, float dx, float dy) { return {p.x + dx, p.y + dy}; }

}  // namespace

// Takes a finished pose in design units; any swing has already been added by the caller. The far
// flag picks the darkest coat shade and leaves out the highlight.
void draw_goat_leg(const GoatLook& look, const GoatLeg& leg, bool far) {
  const GoatPen pen{look, goat_line_unit(look.unit)};
  const float u = look.unit, d = pen.d, r = 0.15f * u, m = look.mirror;
  const Point joints[4] = {leg.hip, leg.knee, leg.fetlock, leg.hoof};
  const float widths[3] = {r, 0.62f * r, 0.55f * r};
  // The ink of all three segments goes down before any fill. Filling each segment in turn would
  // leave ink from the next one across the knee and fetlock. The extra 2·d shows as a border of d
  // on each side.
  for (unsigned i = 0; i < 3; ++i) pen.capped(joints[i], joints[i + 1], 2 * d + widths[i], INK);
  for (unsigned i = 0; i < 3; ++i) pen.capped(joints[i], joints[i + 1], widths[i], far ? look.ramp[0] : look.ramp[1]);
  if (!far) {
    const Point hip = pen.map(leg.hip), knee = pen.map(leg.knee);
    // Shifts the highlight towards the tail; the mirror factor keeps it on that side when the goat
    // is flipped.
    const float dx = -0.03f * u * m;
    draw_capped_line(hip.x + dx, hip.y, knee.x + dx, knee.y, 0.3f * r, look.ramp[2]);
  }
  const Point h = pen.map(leg.hoof);
  const float b = 0.045f * u;
  const std::array<Point, 4> toe1{Point{h.x - 0.55f * b * m, h.y - 0.06f * u},
                                  Point{h.x + 0.55f * b * m, h.y - 0.06f * u}, Point{h.x + 0.8f * b * m, h.y},
                                  Point{h.x - 0.7f * b * m, h.y}};
  std::array<Point, 4> toe2 = toe1;
  // The first two corners are the top of the toe and move by b, the lower two by 1.4·b, so the
  // second toe splays forward. With a unit of 100, b is 4.5, and the top moves 4.5 pixels and the
  // bottom 6.3.
  for (unsigned i = 0; i < 4; ++i) toe2[i].x += (i < 2 ? b : 1.4f * b) * m;
  for (const auto& toe : {toe1, toe2}) {
    shapes::stroke_closed_polyline(toe, 2 * d, INK);
    fill_polygon(toe, HOOF);
  }
  draw_capped_line(h.x, h.y - 0.06f * u, h.x, h.y - 0.025f * u, 0.3f * d, look.ramp[1]);
}

// A larger shift moves the whole horn back towards the tail, which lets the far horn show behind
// the near one. The curve's 17 points make 16 segments, each with its own width.
void draw_goat_horn(const GoatLook& look, float shift, bool far) {
  const GoatPen pen{look, goat_line_unit(look.unit)};
  const float u = look.unit, d = pen.d, m = look.mirror;
  const auto q = pen.curve<16>({0.52f - shift, -1.2f}, {0.42f - shift, -1.6f}, {0.14f - shift, -1.47f});
  std::array<float, 16> widths;
  // Narrows from 0.13 units at the root to about 0.05 in the last segment; the divisor must match
  // the number of segments.
  for (unsigned k = 0; k < 16; ++k) widths[k] = (0.13f - 0.085f * static_cast<float>(k) / 16) * u;
  for (unsigned k = 0; k < 16; ++k) draw_capped_line(q[k].x, q[k].y, q[k + 1].x, q[k + 1].y, 2 * d + widths[k], INK);
  const Colour& body = far ? HORN_FAR : HORN_NEAR;
  for (unsigned k = 0; k < 16; ++k) draw_capped_line(q[k].x, q[k].y, q[k + 1].x, q[k + 1].y, widths[k], body);
  const Colour& shine = far ? HORN_NEAR : HORN_SHINE_NEAR;
  // Stops after segment 12, so the last three segments towards the tip stay without shine.
  for (unsigned k = 0; k <= 12; ++k) {
    const Point dir = peoples::unit_or_zero(q[k + 1].x - q[k].x, q[k + 1].y - q[k].y);
    // The offset is at right angles to the segment, on the inside of the horn's bend. Mirroring
    // reverses which side that perpendicular falls on, and the mirror factor in o turns it back.
    const float o = 0.25f * widths[k] * m;
    const float ox = o * dir.y, oy = o * -dir.x;
    draw_capped_line(q[k].x + ox, q[k].y + oy, q[k + 1].x + ox, q[k + 1].y + oy, 0.3f * widths[k], shine);
  }
  // Seven ridges, centred on the even points 2 to 14. Each takes its direction from the points
  // before and after its centre, so it crosses the horn squarely even where it bends, and spans
  // the full width there.
  for (unsigned i = 3; i <= 15; i += 2) {
    const Point dir = peoples::unit_or_zero(q[i].x - q[i - 2].x, q[i].y - q[i - 2].y);
    const float half = 0.5f * widths[i - 1];
    const Point c = q[i - 1];
    draw_capped_line(c.x - half * dir.y, c.y + half * dir.x, c.x + half * dir.y, c.y - half * dir.x, 0.45f * d,
                     HORN_FAR);
  }
}

void draw_rock_goat(float x, float y, float mirror, float size, std::optional<float> walk) {
  const float u = 0.45f * size;
  // One full stride for each 1.0 of walk. Without a value the swing is 0 and the rest pose is
  // drawn.
  const float h = walk ? std::sin(base::TWO_PI * *walk) : 0.0f;
  // The body rises at both extremes of the swing, so twice in a stride. The lift goes into the
  // origin, and everything drawn through the look rises with it.
  const GoatLook look{GOAT_COAT, {x, y - 0.025f * u * std::fabs(h)}, mirror, u};
  const GoatPen pen{look, goat_line_unit(u)};
  const float d = pen.d, fur = std::max(0.016f * u, 1.0f);
  const ColourRamp& ramp = look.ramp;

  // Uses y and not the raised origin, so the shadow stays on the ground while the body bobs.
  shapes::fill_ellipse(x, y, 0.6f * u, 0.13f * u, Colour{0, 0, 0, 0.28f});
  for (const LegRow& row : GOAT_LEGS) {
    const float g = row.swing * h, lift = 0.025f * std::fabs(h);
    // Adding lift cancels the raised origin, so a leg with g of 0 or less keeps its hoof at rest
    // height, and a forward-swinging one rises by 0.05·g. At walk 0.25 the near front hoof is 0.1
    // units forward and 0.05 up, while the near hind hoof is 0.1 back and on the ground.
    const float low = lift - 0.05f * std::max(g, 0.0f);
    // The hip stays fixed to the body and the knee moves half as far as the hoof, so the leg bends
    // and does not slide as one piece.
    const GoatLeg leg{row.rest.hip, offset(row.rest.knee, 0.05f * g, lift), offset(row.rest.fetlock, 0.1f * g, low),
                      offset(row.rest.hoof, 0.1f * g, low)};
    draw_goat_leg(look, leg, row.far);
  }

  // Ink for the ovals and neck goes down before their fills, so that trunk and neck share one
  // silhouette. The fringe comes in between: over this ink, but under the coat.
  for (const Oval& o : BODY) pen.ellipse(o.c, o.rx * u + d, o.ry * u + d, o.angle, INK);
  shapes::stroke_closed_polyline(parts::mapped(pen, NECK), 2 * d, INK);
  pen.outlined(FRINGE, ramp[0]);
  for (const Oval& o : BODY) pen.ellipse(o.c, o.rx * u, o.ry * u, o.angle, ramp[1]);
  fill_polygon(parts::mapped(pen, NECK), ramp[1]);
  for (const Oval& o : BODY_LIGHTS) pen.ellipse(o.c, o.rx * u, o.ry * u, o.angle, ramp[2]);

  const auto stripe = pen.curve<12>({-0.4f, -0.86f}, {-0.02f, -0.92f}, {0.3f, -0.92f});
  // Starts 0.045 units wide at the rump and thins to about 0.013 at the shoulder.
  for (unsigned i = 0; i < 12; ++i) {
    const float width = (0.045f - 0.035f * static_cast<float>(i) / 12) * u;
    draw_capped_line(stripe[i].x, stripe[i].y, stripe[i + 1].x, stripe[i + 1].y, width, ramp[0]);
  }
  for (unsigned k = 0; k < 6; ++k) {
    // k % 3 sets the hairs at three heights, -0.66, -0.63 and -0.60, and then repeats, which
    // breaks up the row.
    const Point p0{-0.36f + 0.13f * static_cast<float>(k), -0.66f + 0.03f * static_cast<float>(k % 3)};
    shapes::stroke_polyline(pen.curve<6>(p0, offset(p0, -0.035f, 0.05f), offset(p0, -0.01f, 0.1f)), fur, ramp[0]);
  }
  for (unsigned k = 0; k < 4; ++k) {
    const Point p0{-0.3f + 0.17f * static_cast<float>(k), -0.86f};
    shapes::stroke_polyline(pen.curve<6>(p0, offset(p0, -0.04f, 0.03f), offset(p0, -0.05f, 0.07f)), fur, ramp[3]);
  }
  for (unsigned k = 0; k < 7; ++k) {
    const float kf = static_cast<float>(k);
    // Coat-coloured hairs that run from the lower body over the dark fringe, softening the edge
    // between them. Each hangs 0.02 lower than the one before, the last to y -0.24.
    pen.capped({-0.3f + 0.12f * kf, -0.44f}, {-0.29f + 0.12f * kf, -0.36f + 0.02f * kf}, fur, ramp[1]);
  }

  pen.outlined(TAIL, ramp[1]);
  fill_polygon(parts::mapped(pen, TAIL_SHADE), ramp[0]);
  shapes::stroke_polyline(pen.curve<6>({-0.38f, -0.92f}, {-0.45f, -1.0f}, {-0.5f, -1.08f}), 0.03f * u, ramp[2]);

  // Before the head, which hides its root.
  draw_goat_horn(look, 0.06f, true);

  const auto chin = pen.curve<8>({0.64f, -1.0f}, {0.61f, -0.84f}, {0.68f, -0.7f});
  const auto front = pen.curve<8>({0.71f, -0.73f}, {0.75f, -0.86f}, {0.77f, -0.99f});
  // Two curves of nine points joined into one outline: down the rear edge, then up the front. Both
  // must keep this direction or the polygon would cross itself. The head ovals painted later cover
  // its open top.
  std::array<Point, 18> beard;
  std::copy(chin.begin(), chin.end(), beard.begin());
  std::copy(front.begin(), front.end(), beard.begin() + 9);
  shapes::stroke_closed_polyline(beard, 2 * d, INK);
  fill_polygon(beard, BEARD);
  const Point strands[3][3] = {{{0.66f, -0.97f}, {0.64f, -0.86f}, {0.65f, -0.76f}},
                               {{0.7f, -0.97f}, {0.7f, -0.86f}, {0.69f, -0.76f}},
                               {{0.74f, -0.97f}, {0.76f, -0.86f}, {0.73f, -0.76f}}};
  for (const auto& st : strands) shapes::stroke_polyline(pen.curve<6>(st[0], st[1], st[2]), 0.016f * u, BEARD_STRAND);
  pen.frost({0.7f, -0.84f}, 0.02f * u);
  pen.frost({0.67f, -0.92f}, 0.014f * u);

  // Both ink ovals come before both fills, so skull and muzzle merge without a line between them.
  pen.ellipse({0.56f, -1.13f}, 0.17f * u + d, 0.12f * u + d, -0.5f, INK);
  pen.ellipse({0.72f, -1.02f}, 0.12f * u + d, 0.085f * u + d, -0.5f, INK);
  pen.ellipse({0.56f, -1.13f}, 0.17f * u, 0.12f * u, -0.5f, ramp[1]);
  pen.ellipse({0.72f, -1.02f}, 0.12f * u, 0.085f * u, -0.5f, ramp[1]);
  pen.ellipse({0.53f, -1.18f}, 0.09f * u, 0.045f * u, -0.5f, ramp[2]);
  pen.ellipse({0.7f, -1.06f}, 0.07f * u, 0.03f * u, -0.5f, ramp[2]);

  // After the head, so its root lies on top of the skull; the forelock below then covers where it
  // joins.
  draw_goat_horn(look, 0, false);

  pen.outlined(FORELOCK, ramp[1]);
  pen.capped({0.53f, -1.23f}, {0.59f, -1.25f}, 0.02f * u, ramp[2]);
  shapes::stroke_polyline(pen.curve<5>({0.785f, -1.01f}, {0.805f, -0.995f}, {0.79f, -0.975f}), 0.022f * u, INK);
  shapes::stroke_polyline(pen.curve<5>({0.8f, -0.955f}, {0.76f, -0.945f}, {0.72f, -0.955f}), 0.016f * u, INK);
  pen.disc({0.76f, -1.0f}, 0.011f * u, BEARD_STRAND);
  pen.disc({0.74f, -1.03f}, 0.008f * u, BEARD_STRAND);
  pen.disc({0.78f, -1.04f}, 0.009f * u, BEARD_STRAND);
  pen.frost({0.765f, -1.02f}, 0.014f * u);

  pen.outlined(EAR, ramp[1]);
  fill_polygon(parts::mapped(pen, EAR_INNER), EAR_INSIDE);

  // The ink disc is d/2 larger than the eye and leaves a thin ring. The pupil, lid and glint must
  // follow in this order, since each lies on top of the eye colour.
  pen.disc({0.6f, -1.15f}, 0.042f * u + d / 2, INK);
  pen.disc({0.6f, -1.15f}, 0.042f * u, GOAT_EYE);
  pen.capped({0.57f, -1.15f}, {0.63f, -1.15f}, 0.02f * u, INK);
  shapes::stroke_polyline(pen.curve<6>({0.55f, -1.16f}, {0.6f, -1.2f}, {0.65f, -1.165f}), 0.025f * u, ramp[0]);
  pen.disc({0.585f, -1.165f}, 0.011f * u, FROST);
}

}  // namespace dm::client
