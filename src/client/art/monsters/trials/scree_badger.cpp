/*
 * Paints a badger in profile from flat shapes, back to front: ground shadow, far legs, tail, body,
 * fur strokes, stone plates, near legs, then the head and its details. Later shapes cover earlier
 * ones, so the order of the calls is the depth order. The motion input is first turned into one
 * FacingFrame. Point tables are in design units, where x grows toward the snout and a more
 * negative y is higher, and frame_point takes them to the screen. Radii and stroke widths are
 * multiplied by the scale before they reach the shape calls.
 */
#include "client/art/monsters/trials/scree_badger.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/angles.hpp"
#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/monsters/kit.hpp"
#include "client/art/monsters/trials/badger_pieces.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

constexpr Colour FUR{0.4627451f, 0.4392157f, 0.41568628f, 1.0f};
constexpr Colour FUR_LIGHT{0.83137256f, 0.8156863f, 0.78431374f, 1.0f};
constexpr Colour DARK{0.10980392f, 0.101960786f, 0.09411765f, 1.0f};
constexpr Colour BACK_BAND{0.5803922f, 0.5568628f, 0.5254902f, 1.0f};
constexpr Colour WHITE{0.9254902f, 0.9098039f, 0.8745098f, 1.0f};
constexpr Colour PLATE_SHADOW{0.18431373f, 0.16470589f, 0.14901961f, 1.0f};
constexpr Colour PLATE_DARK{0.21960784f, 0.20392157f, 0.18431373f, 1.0f};
constexpr Colour PLATE_LIGHT{0.42352942f, 0.4f, 0.37254903f, 1.0f};
constexpr Colour PLATE_GLINT{0.5803922f, 0.5529412f, 0.5176471f, 1.0f};
constexpr Colour FACE_LINE{0.5411765f, 0.52156866f, 0.49411765f, 1.0f};
constexpr Colour EYE_GLINT{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Colour TEETH{0.8784314f, 0.827451f, 0.6901961f, 1.0f};

struct Plate {
  float x;
  float y;
  float r;
  // Radians, applied on the screen after the centre has been mapped, so a plate's outline is not
  // mirrored when the badger turns; only its place is.
  float angle;
};

// Transcribed once from the badger's design, in drawing order.
static const std::array<Plate, 10> PLATES{{{-0.56f, -0.68f, 0.05f, 0.3f},
                                           {-0.42f, -0.74f, 0.04f, -0.4f},
                                           {-0.26f, -0.76f, 0.055f, 0.1f},
                                           {-0.1f, -0.74f, 0.04f, 0.6f},
                                           {0.06f, -0.7f, 0.05f, -0.2f},
                                           {0.2f, -0.65f, 0.035f, 0.4f},
                                           {-0.34f, -0.6f, 0.03f, 0.8f},
                                           {-0.02f, -0.6f, 0.035f, -0.6f},
                                           {-0.5f, -0.52f, 0.03f, 0.2f},
                                           {0.12f, -0.52f, 0.028f, 0.9f}}};
// One loop from the rump out to the ragged tip and back. The screen copy in draw_scree_badger
// takes its size of eight separately, so both must change together.
static const std::array<Point, 8> TAIL{{{-0.7f, -0.52f}, {-0.82f, -0.55f}, {-0.88f, -0.51f}, {-0.85f, -0.48f},
                                        {-0.9f, -0.45f}, {-0.84f, -0.42f}, {-0.86f, -0.38f}, {-0.72f, -0.4f}}};

// A quadratic edge in design units from p0 to p2, with p1 as the control point.
// jagged_curve_points roughens it, and side is handed on to that call.
struct Jag {
  Point p0;
  Point p1;
  Point p2;
  float side;
};
// Each edge starts where the one before ends: over the back, down the chest, then rearward along
// the underside. The closing line from (-0.7, -0.24) to (-0.76, -0.42) forms the rump. A shared
// endpoint has to be moved in both of its edges or the outline gets a step.
static const std::array<Jag, 4> BODY_EDGES{{{{-0.76f, -0.42f}, {-0.62f, -0.74f}, {-0.3f, -0.8f}, -1.0f},
                                            {{-0.3f, -0.8f}, {0.1f, -0.72f}, {0.5f, -0.56f}, -1.0f},
                                            {{0.5f, -0.56f}, {0.52f, -0.3f}, {0.38f, -0.2f}, 1.0f},
                                            {{0.38f, -0.2f}, {-0.1f, -0.16f}, {-0.7f, -0.24f}, 1.0f}}};

// n points of the curve p0, p1, p2 (design units) on the screen, appended to `out`.
void arc(const FacingFrame& f, Point p0, Point p1, Point p2, std::size_t n, std::vector<Point>& out) {
  std::vector<Point> points(n);
  shapes::bezier_points_into(points, frame_point(f, p0.x, p0.y), frame_point(f, p1.x, p1.y),
                             frame_point(f, p2.x, p2.y));
  out.insert(out.end(), points.begin(), points.end());
}

std::vector<Point> arc(const FacingFrame& f, Point p0, Point p1, Point p2, std::size_t n) {
  std::vector<Point> out;
  arc(f, p0, p1, p2, n, out);
  return out;
}

void append_jag(const BadgerFrame& badger, const Jag& jag, std::vector<Point>& out) {
  const std::vector<Point> edge =
      jagged_curve_points(badger, jag.p0.x, jag.p0.y, jag.p1.x, jag.p1.y, jag.p2.x, jag.p2.y, jag.side);
  out.insert(out.end(), edge.begin(), edge.end());
}

// Only the centre is in design units. rx and ry are screen lengths, so callers can add the outline
// width b to them directly.
void ellipse_at(const FacingFrame& f, Point design, float rx, float ry, const Colour& colour) {
  const Point p = frame_point(f, design.x, design.y);
  shapes::fill_ellipse(p.x, p.y, rx, ry, colour);
}

void circle_at(const FacingFrame& f, Point design, float radius, const Colour& colour) {
  const Point p = frame_point(f, design.x, design.y);
  shapes::fill_circle(p.x, p.y, radius, colour);
}

// Foot lift for one diagonal pair of legs. A negative v gives zero, which keeps that pair down for
// half the cycle. With v as the sine and k as the absolute cosine, the peak is 0.05 * 0.5 = 0.025,
// at an eighth of a cycle.
float lift(float v, float k) { return std::max(v, 0.0f) * 0.05f * k; }

void draw_plate(const FacingFrame& f, std::size_t i, float b) {
  const Plate& plate = PLATES[i];
  const float U = f.scale;
  const Point p = frame_point(f, plate.x, plate.y);
  shapes::fill_ellipse(p.x, p.y + 0.25f * plate.r * U, 1.4f * plate.r * U, 0.7f * plate.r * U, PLATE_SHADOW);
  std::array<Point, 5> corners;
  for (std::size_t k = 0; k < corners.size(); ++k) {
    // Even plates get long corners 0, 2 and 4, odd plates 1 and 3, so neighbouring plates differ
    // in shape without extra data.
    const bool long_corner = (k % 2 == 0) == (i % 2 == 0);
    const float g = long_corner ? 1.0f : 0.72f;
    const float a = plate.angle + static_cast<float>(k) * base::TWO_PI / 5.0f;
    corners[k] = {p.x + std::cos(a) * g * plate.r * U, p.y + 0.8f * std::sin(a) * g * plate.r * U};
  }
  shapes::stroke_closed_polyline(corners, 1.4f * b, creature_outline_colour);
  fill_polygon(corners, i % 3 == 0 ? PLATE_DARK : PLATE_LIGHT);
  // Screen y grows downward, so the smallest y is the topmost corner; a tie keeps the first. The
  // glint spans from there to a short line just above the centre.
  std::size_t top = 0;
  for (std::size_t k = 1; k < corners.size(); ++k) {
    if (corners[k].y < corners[top].y) top = k;
  }
  const std::array<Point, 3> glint{corners[top], Point{p.x - 0.4f * plate.r * U, p.y - 0.1f * plate.r * U},
                                   Point{p.x + 0.4f * plate.r * U, p.y - 0.1f * plate.r * U}};
  fill_polygon(glint, PLATE_GLINT);
}

}  // namespace

void draw_scree_badger(const CreatureBodyInput& input) {
  const CreatureMotion& motion = input.motion;
  const float size = input.size;
  // A NaN cosine fails the test and looks left.
  const float d = std::cos(input.facing) >= 0.0f ? 1.0f : -1.0f;
  // The lunge starts late in the swing: up to 0.55 gives 0, 0.775 gives 0.5, and 1.0 gives the
  // full shift of 0.12 of the size.
  const float t = std::clamp((motion.attack_swing - 0.55f) / 0.45f, 0.0f, 1.0f);
  const bool moving = motion.moving == 1;
  // The absolute sine at double rate makes four small hops per walk cycle, each 0.02 of the size
  // at its peak, touching down at phases 0, 0.25, 0.5 and 0.75.
  const float bob = moving ? -0.02f * size * std::abs(std::sin(2.0f * base::TWO_PI * motion.walk_phase)) : 0.0f;
  const Point c{input.x + d * 0.12f * size * t, input.y + 0.28f * size + bob};
  const float U = 0.6f * size;
  const float b = wallow_line_unit(U);
  const FacingFrame f{c.x, c.y, d, U};
  const BadgerFrame badger{motion.moving, motion.walk_phase, f};

  const float S = moving ? std::sin(base::TWO_PI * motion.walk_phase) : 0.0f;
  const float K = moving ? std::abs(std::cos(base::TWO_PI * motion.walk_phase)) : 0.0f;
  // S and -S cannot both be positive, so at most one of the two diagonal pairs is off the ground.
  const float up = lift(S, K), down = lift(-S, K);
  // Three points per leg, from body to foot. Near fore and far hind swing with +S and lift by up;
  // far fore and near hind swing with -S and lift by down, which gives a trot. The middle joint
  // takes about half of the foot's movement. Near feet rest 0.02 lower than far ones for depth.
  const LegJoints far_fore{0.38f, -0.36f, 0.5f - 0.05f * S, -0.16f - 0.5f * down, 0.56f - 0.11f * S, -down};
  const LegJoints far_hind{-0.42f, -0.36f, -0.5f + 0.05f * S, -0.18f - 0.5f * up, -0.44f + 0.11f * S, -up};
  const LegJoints near_fore{0.28f, -0.34f, 0.4f + 0.05f * S, -0.14f - 0.5f * up, 0.46f + 0.11f * S, 0.02f - up};
  const LegJoints near_hind{-0.52f, -0.36f, -0.62f - 0.05f * S, -0.17f - 0.5f * down, -0.55f - 0.11f * S, 0.02f - down};

  shapes::fill_ellipse(c.x + 0.05f * d * U, c.y, 0.85f * U, 0.13f * U, creature_shadow);
  draw_clawed_leg(badger, far_fore, 1);
  draw_clawed_leg(badger, far_hind, 1);

  std::array<Point, 8> tail;
  for (std::size_t i = 0; i < tail.size(); ++i) tail[i] = frame_point(f, TAIL[i].x, TAIL[i].y);
  shapes::stroke_closed_polyline(tail, 2.0f * b, creature_outline_colour);
  fill_polygon(tail, FUR);
  shapes::stroke_polyline(arc(f, {-0.73f, -0.5f}, {-0.8f, -0.51f}, {-0.85f, -0.49f}, 6), 0.018f * U, FUR_LIGHT);

  std::vector<Point> body;
  for (const Jag& jag : BODY_EDGES) {
    // Only spares reallocations; the insert in append_jag still grows the vector if an edge brings
    // more points.
    body.reserve(body.size() + 15);
    append_jag(badger, jag, body);
  }
  shapes::stroke_closed_polyline(body, 2.0f * b, creature_outline_colour);
  fill_polygon(body, FUR);

  std::vector<Point> belly;
  // The ragged upper edge runs from rear to front, so the points after it must run from front to
  // rear to close the loop without crossing.
  append_jag(badger, {{-0.7f, -0.4f}, {-0.1f, -0.38f}, {0.46f, -0.42f}, -1.0f}, belly);
  for (const Point p : {Point{0.5f, -0.3f}, Point{0.38f, -0.2f}, Point{-0.1f, -0.16f}, Point{-0.7f, -0.24f}})
    belly.push_back(frame_point(f, p.x, p.y));
  fill_polygon(belly, DARK);

  // The upper arc runs forward and the lower one back, both into one vector, so together they
  // bound the band. Head and mask are built the same way.
  std::vector<Point> band = arc(f, {-0.6f, -0.68f}, {-0.2f, -0.78f}, {0.3f, -0.64f}, 11);
  arc(f, {0.2f, -0.58f}, {-0.2f, -0.66f}, {-0.55f, -0.6f}, 11, band);
  fill_polygon(band, BACK_BAND);

  for (std::uint32_t j = 0; j < 4; ++j) {
    std::uint32_t k = 5 * j;
    for (std::uint32_t col = 0; col < 10; ++col, k += 3) {
      // A repeatable scatter from 0 to 6/7: in row 0, columns 0 to 3 give 0, 3/7, 6/7 and 2/7.
      // Being fixed, the fur does not flicker between frames.
      const float fk = static_cast<float>(k % 7) / 7.0f;
      const float px = 0.03f * fk + 0.12f * static_cast<float>(col) - 0.64f + (j % 2 == 1 ? 0.05f : 0.0f);
      // Keeps strokes off the neck. Column 9 starts at 0.44 and is dropped in each row; row 3 ends
      // after column 6.
      if (px > 0.4f || (j == 3 && px > 0.2f)) continue;
      const float len = 0.025f + 0.025f * fk;
      // The squared term bends each row into an arch that is highest near x = -0.2, following the
      // back.
      const float py = 0.02f * fk + 0.03f * (px + 0.2f) * (px + 0.2f) + 0.08f * static_cast<float>(j) - 0.71f;
      shapes::stroke_polyline(arc(f, {px, py}, {px - 0.6f * len, py + 0.2f * len}, {px - len, py + 0.7f * len}, 5),
                              0.011f * U, FUR_LIGHT);
    }
  }

  for (const float x : {0.16f, 0.21f, 0.26f}) {
    const Point a = frame_point(f, x, -0.62f), e = frame_point(f, x + 0.07f, -0.5f);
    draw_capped_line(a.x, a.y, e.x, e.y, 0.012f * U, WHITE);
  }
  // Plates go over the fur strokes but under the near legs.
  for (std::size_t i = 0; i < PLATES.size(); ++i) draw_plate(f, i, b);

  draw_clawed_leg(badger, near_fore, 0);
  draw_clawed_leg(badger, near_hind, 0);

  // The ear comes before the head, whose fill then hides the ear's lower part.
  ellipse_at(f, {0.46f, -0.63f}, 0.055f * U + b, 0.045f * U + b, creature_outline_colour);
  ellipse_at(f, {0.46f, -0.63f}, 0.055f * U, 0.045f * U, WHITE);
  ellipse_at(f, {0.466f, -0.622f}, 0.04f * U, 0.032f * U, DARK);

  std::vector<Point> head = arc(f, {0.4f, -0.6f}, {0.6f, -0.66f}, {0.92f, -0.42f}, 11);
  arc(f, {0.95f, -0.36f}, {0.78f, -0.24f}, {0.42f, -0.25f}, 11, head);
  shapes::stroke_closed_polyline(head, 2.0f * b, creature_outline_colour);
  fill_polygon(head, WHITE);

  std::vector<Point> mask = arc(f, {0.9f, -0.42f}, {0.72f, -0.53f}, {0.48f, -0.6f}, 9);
  arc(f, {0.45f, -0.46f}, {0.68f, -0.4f}, {0.9f, -0.38f}, 9, mask);
  fill_polygon(mask, DARK);

  shapes::stroke_polyline(arc(f, {0.5f, -0.58f}, {0.68f, -0.52f}, {0.86f, -0.42f}, 7), 0.012f * U, FACE_LINE);
  shapes::stroke_polyline(arc(f, {0.5f, -0.31f}, {0.68f, -0.31f}, {0.84f, -0.34f}, 7), 0.018f * U, FACE_LINE);

  circle_at(f, {0.68f, -0.47f}, 0.028f * U, creature_outline_colour);
  circle_at(f, {0.688f, -0.478f}, 0.009f * U, EYE_GLINT);

  ellipse_at(f, {0.95f, -0.38f}, 0.04f * U + b, 0.034f * U + b, creature_outline_colour);
  ellipse_at(f, {0.95f, -0.38f}, 0.04f * U, 0.034f * U, DARK);
  circle_at(f, {0.938f, -0.392f}, 0.01f * U, FACE_LINE);

  shapes::stroke_polyline(arc(f, {0.92f, -0.31f}, {0.82f, -0.28f}, {0.7f, -0.31f}, 7), 0.8f * b,
                          creature_outline_colour);

  // Each tooth is a triangle 0.024 wide hanging from y = -0.305. The front one is the longest,
  // with its tip at -0.26.
  for (const auto& [cx, h] : {std::pair{0.89f, 0.045f}, std::pair{0.825f, 0.03f}, std::pair{0.76f, 0.03f}}) {
    const Point p0 = frame_point(f, cx - 0.012f, -0.305f), p1 = frame_point(f, cx + 0.012f, -0.305f),
                p2 = frame_point(f, cx, -0.305f + h);
    shapes::fill_triangle(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, TEETH);
  }
}

}  // namespace dm::client
