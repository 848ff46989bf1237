/*
 * Paints a stone block with crystals on top, a hunched stone figure to the left in front of it,
 * and a wedge with its shaft on the ground. draw_rough_hewn_figure makes one frame from position,
 * size and walk, then draws strictly from back to front, so moving a call changes what hides what.
 * The pose affects only the sideways sway and whether the eye is drawn. The helpers take shapes in
 * frame units, but line widths in pixels.
 */
#include "client/art/monsters/trials/rough_hewn.hpp"

#include <array>
#include <cmath>
#include <initializer_list>
#include <span>

#include "base/angles.hpp"
#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/monsters/kit.hpp"
#include "client/art/monsters/trials/stone.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

constexpr Colour FRONT_FACE{0.7137255f, 0.6745098f, 0.5921569f, 1.0f};
constexpr Colour LIGHT_CHIPS{0.8235294f, 0.7882353f, 0.70980394f, 1.0f};
constexpr Colour SIDE_FACE{0.43529412f, 0.40392157f, 0.3529412f, 1.0f};
constexpr Colour DARK_CHIPS{0.5745098f, 0.5392157f, 0.47254902f, 1.0f};
constexpr Colour STUDS{0.22823529f, 0.21098039f, 0.17647058f, 1.0f};
constexpr Colour CRACKS{0.7058824f, 0.3254902f, 0.18431373f, 1.0f};
constexpr Colour FACE_PLATE{0.61627454f, 0.57980394f, 0.5084314f, 1.0f};
constexpr Colour SPARKLE{0.85490197f, 1.0f, 0.972549f, 1.0f};
constexpr Colour SHAFT{0.41960785f, 0.27058825f, 0.15294118f, 1.0f};
constexpr Colour WEDGE{0.7882353f, 0.6117647f, 0.39215687f, 1.0f};
constexpr Colour WEDGE_HIGHLIGHT{0.67764705f, 0.5094118f, 0.32039216f, 1.0f};
constexpr Colour STRUT_STONE{0.4627451f, 0.41568628f, 0.38039216f, 1.0f};
constexpr Colour STRUT_RIDGE{0.6f, 0.54509807f, 0.49803922f, 1.0f};

// base and length are in frame units; angle is in radians from straight up, positive leaning to
// the right.
struct Crystal {
  Point base;
  float angle;
  float length;
};

// Transcribed once from the figure's design.
static const std::array<Point, 7> BLOCK_FRONT{
    {{-0.1f, 0.0f}, {-0.12f, -0.75f}, {-0.05f, -1.48f}, {0.45f, -1.52f}, {1.02f, -1.47f}, {1.0f, -0.7f}, {1.03f, 0.0f}}};
// Repeats three corners of BLOCK_FRONT and two of BLOCK_SIDE exactly, sharing (1.02, -1.47) with
// both. A shared corner has to be changed in each table, or the faces come apart.
static const std::array<Point, 5> BLOCK_TOP{
    {{-0.05f, -1.48f}, {0.12f, -1.7f}, {1.18f, -1.68f}, {1.02f, -1.47f}, {0.45f, -1.52f}}};
static const std::array<Point, 6> BLOCK_SIDE{
    {{1.03f, 0.0f}, {1.0f, -0.7f}, {1.02f, -1.47f}, {1.18f, -1.68f}, {1.2f, -0.85f}, {1.18f, -0.16f}}};
static const std::array<Crystal, 4> CRYSTALS{{{{0.82f, -1.56f}, 0.5f, 0.42f},
                                              {{0.7f, -1.58f}, -0.1f, 0.5f},
                                              {{0.95f, -1.55f}, 0.9f, 0.3f},
                                              {{0.62f, -1.56f}, -0.5f, 0.28f}}};
static const std::array<Point, 7> TORSO{
    {{-0.28f, -0.82f}, {-0.46f, -1.26f}, {-0.34f, -1.66f}, {0.0f, -1.88f}, {0.32f, -1.78f}, {0.22f, -1.25f}, {0.02f, -0.86f}}};
// Six real corners; the empty seventh only fills the array, and the count of 6 passed when drawing
// leaves it out. HAND and HEAD are laid out the same way.
static const std::array<Point, 7> ARM{
    {{-0.42f, -1.28f}, {-0.86f, -0.86f}, {-0.98f, -0.4f}, {-0.78f, -0.36f}, {-0.66f, -0.78f}, {-0.3f, -1.06f}, {}}};
static const std::array<Point, 7> HAND{
    {{-1.18f, -0.38f}, {-1.2f, -0.12f}, {-1.06f, 0.0f}, {-0.78f, 0.0f}, {-0.68f, -0.18f}, {-0.74f, -0.4f}, {}}};
static const std::array<Point, 7> HEAD{
    {{-0.72f, -1.3f}, {-0.7f, -1.58f}, {-0.48f, -1.7f}, {-0.3f, -1.6f}, {-0.3f, -1.32f}, {-0.5f, -1.22f}, {}}};
// Shares its two corners at x = -0.3 with HEAD, so the plate ends flush with the head's right
// edge.
static const std::array<Point, 5> FACE{{{-0.5f, -1.68f}, {-0.3f, -1.6f}, {-0.3f, -1.32f}, {-0.48f, -1.23f}, {-0.45f, -1.45f}}};
static const std::array<Point, 4> WEDGE_SHAPE{{{-0.5f, 0.02f}, {-0.52f, -0.12f}, {-0.36f, -0.14f}, {-0.34f, 0.0f}}};
static const std::array<Point, 4> HEAD_SEAM{{{-0.48f, -1.7f}, {-0.46f, -1.52f}, {-0.5f, -1.38f}, {-0.47f, -1.24f}}};

// design may hold at most seven points, the size of the buffer, and nothing checks this. The fill
// follows the stroke and covers the part of the line that falls inside the shape.
void outlined(const StoneFrame& f, std::span<const Point> design, float width, const Colour& fill) {
  std::array<Point, 7> points;
  for (std::size_t i = 0; i < design.size(); ++i) points[i] = frame_point(f, design[i].x, design[i].y);
  const std::span<const Point> screen(points.data(), design.size());
  shapes::stroke_closed_polyline(screen, width, creature_outline_colour);
  fill_polygon(screen, fill);
}

void circle(const StoneFrame& f, Point c, float radius, const Colour& colour) {
  const Point p = frame_point(f, c.x, c.y);
  shapes::fill_circle(p.x, p.y, radius * f.scale, colour);
}

// Converts the control points before sampling, so the nine samples are already on screen, and
// width is not scaled by the frame.
void curve(const StoneFrame& f, Point p0, Point p1, Point p2, float width, const Colour& colour) {
  std::array<Point, 9> line;
  shapes::bezier_points_into(line, frame_point(f, p0.x, p0.y), frame_point(f, p1.x, p1.y), frame_point(f, p2.x, p2.y));
  shapes::stroke_polyline(line, width, colour);
}

// Moves a by k times b; draw_crystal uses it to step along a crystal's axis or across its width.
Point plus(Point a, Point b, float k) { return {a.x + k * b.x, a.y + k * b.y}; }

void draw_crystal(const StoneFrame& f, const Crystal& c, float u) {
  // d points along the crystal and w across it. An angle of 0.5 gives d of about (0.48, -0.88), so
  // a length of 0.42 from (0.82, -1.56) puts the tip near (1.02, -1.93).
  const Point d{std::sin(c.angle), -std::cos(c.angle)};
  // The half width grows with the square root of the length, so short crystals look stouter:
  // length 0.4 gives 0.05, and 0.28 still gives about 0.042.
  const float half = std::sqrt(c.length / 0.4f) * 0.05f;
  const Point w{half * std::cos(c.angle), half * std::sin(c.angle)};
  const Point s = plus(c.base, d, 0.72f * c.length), t = plus(c.base, d, c.length);
  // The sides run parallel up to 0.72 of the length and then close to the tip t.
  const std::array<Point, 5> outline{plus(c.base, w, -1), plus(s, w, -1), t, plus(s, w, 1), plus(c.base, w, 1)};
  outlined(f, outline, u, vein_body_colour);
  // Covers the left side only, folding in to a point on the axis at 0.6 of the length, so the
  // crystal seems to have an edge down its front.
  const std::array<Point, 4> facet_design{plus(c.base, w, -1), plus(s, w, -1), t, plus(c.base, d, 0.6f * c.length)};
  std::array<Point, 4> facet;
  for (std::size_t i = 0; i < facet.size(); ++i) facet[i] = frame_point(f, facet_design[i].x, facet_design[i].y);
  fill_polygon(facet, vein_core_colour);
  circle(f, plus(plus(s, w, -1), d, 0.05f * c.length), 0.012f, SPARKLE);
}

}  // namespace

void draw_rough_hewn_figure(float x, float y, float size, const RoughHewnPose& pose) {
  // Sways the figure sideways by up to 0.03 of its size, and only when moving is exactly 1.
  const float b = pose.moving == 1 ? 0.03f * std::sin(base::TWO_PI * pose.walk_phase) : 0.0f;
  const StoneFrame f{x + b * size, y, size};
  const float u = stone_line_unit(size);

  // Uses x without the sway, so the shadow stays put while the stones rock above it.
  shapes::fill_ellipse(x + 0.2f * size, y + 0.02f * size, 1.25f * size, 0.22f * size, creature_shadow);
  outlined(f, BLOCK_FRONT, 2 * u, FRONT_FACE);
  outlined(f, BLOCK_TOP, 2 * u, LIGHT_CHIPS);
  outlined(f, BLOCK_SIDE, 2 * u, SIDE_FACE);
  fill_chip_grid(f, 0.45f, -0.75f, 0.5f, 0.65f, DARK_CHIPS, LIGHT_CHIPS);
  fill_chip_grid(f, 1.1f, -0.85f, 0.06f, 0.6f, creature_outline_colour, FRONT_FACE);
  for (int k = 0; k < 6; ++k) {
    // Six studs down the edge between the front and side faces, from y = -0.12 up to -1.32.
    const Point stud = frame_point(f, 1.015f, -0.12f - 0.24f * static_cast<float>(k));
    shapes::fill_ellipse(stud.x, stud.y, 0.014f * size, 0.05f * size, STUDS);
  }
  // The ridge in design units, so the teeth can stand on its samples.
  std::array<Point, 9> ridge;
  shapes::bezier_points_into(ridge, {0.2f, -1.6f}, {0.65f, -1.56f}, {1.1f, -1.62f});
  std::array<Point, 9> ridge_screen;
  for (std::size_t i = 0; i < ridge.size(); ++i) ridge_screen[i] = frame_point(f, ridge[i].x, ridge[i].y);
  shapes::stroke_polyline(ridge_screen, 0.7f * u, creature_outline_colour);
  // Every second sample carries a tooth, ending with the last one, 8. Changing the number of
  // samples means changing these indices. A tooth is 0.05 wide at its foot, 0.024 at its top and
  // 0.08 high.
  for (const std::size_t i : {2u, 4u, 6u, 8u}) {
    const Point s = ridge[i];
    const std::array<Point, 4> tooth{
        {{s.x - 0.025f, s.y}, {s.x + 0.025f, s.y}, {s.x + 0.012f, s.y - 0.08f}, {s.x - 0.012f, s.y - 0.08f}}};
    outlined(f, tooth, u, STRUT_STONE);
    stroke_frame_capped(f, {s.x - 0.012f, s.y - 0.08f}, {s.x + 0.012f, s.y - 0.08f}, 0.4f * u, STRUT_RIDGE);
  }
  curve(f, {0.05f, -1.05f}, {0.35f, -0.95f}, {0.55f, -0.6f}, 0.5f * u, CRACKS);
  // Starts at the end point of the curve above, so the two read as one long crack.
  curve(f, {0.55f, -0.6f}, {0.5f, -0.3f}, {0.62f, -0.05f}, 0.5f * u, CRACKS);
  curve(f, {0.05f, -0.62f}, {0.2f, -0.4f}, {0.18f, -0.05f}, 0.5f * u, CRACKS);
  stroke_frame_capped(f, {0.25f, -0.75f}, {0.32f, -0.7f}, 0.5f * u, CRACKS);
  // Lies behind the crystals, so the glow shows around and between them.
  circle(f, {0.78f, -1.62f}, 0.22f, vein_glow_colour);
  for (const Crystal& c : CRYSTALS) draw_crystal(f, c, u);
  // Both veins start inside the torso's outline and end on the block. Drawn before the torso, they
  // lose their left ends under it and seem to come out from behind.
  draw_glow_vein(f, -0.05f, -1.2f, 0.2f, -1.05f, 0.04f, 0.02f);
  draw_glow_vein(f, -0.08f, -0.9f, 0.15f, -0.8f, -0.03f, 0.018f);
  (void)draw_bevelled_stone(f, TORSO, 7, 0);
  hatch_ellipse(f, -0.12f, -1.45f, 0.14f, 0.18f, 0.5f);
  fill_chip_grid(f, 0.16f, -1.15f, 0.06f, 0.25f, DARK_CHIPS, LIGHT_CHIPS);
  draw_stone_peg(f, 0.12f, -1.62f, 1.2f);
  (void)draw_bevelled_stone(f, ARM, 6, 0);
  hatch_ellipse(f, -0.72f, -0.72f, 0.06f, 0.16f, 0.2f);
  (void)draw_bevelled_stone(f, HAND, 6, 0);
  // The finger lines need the finished hand beneath them, just as the hand has to cover the end of
  // the arm.
  stroke_frame_capped(f, {-1.08f, -0.3f}, {-1.06f, -0.04f}, 0.5f * u, creature_outline_colour);
  stroke_frame_capped(f, {-0.98f, -0.3f}, {-0.96f, -0.04f}, 0.5f * u, creature_outline_colour);
  stroke_frame_capped(f, {-0.88f, -0.3f}, {-0.86f, -0.04f}, 0.5f * u, creature_outline_colour);
  (void)draw_bevelled_stone(f, HEAD, 6, 0);
  outlined(f, FACE, u, FACE_PLATE);
  fill_chip_grid(f, -0.38f, -1.45f, 0.06f, 0.16f, creature_outline_colour, LIGHT_CHIPS);
  stroke_frame_capped(f, {-0.7f, -1.52f}, {-0.5f, -1.56f}, 0.05f * size, LIGHT_CHIPS);
  stroke_frame_capped(f, {-0.7f, -1.5f}, {-0.5f, -1.54f}, 0.35f * u, SIDE_FACE);
  // Only the eye depends on the view. Its circles go from the widest to the smallest, each leaving
  // a ring of the one before, with the sparkle set slightly up and to the left.
  if (!pose.back_view) {
    circle(f, {-0.6f, -1.45f}, 0.072f, vein_glow_colour);
    circle(f, {-0.6f, -1.45f}, 0.04f, creature_outline_colour);
    circle(f, {-0.6f, -1.45f}, 0.0248f, vein_body_colour);
    circle(f, {-0.606f, -1.456f}, 0.012f, SPARKLE);
  }
  stroke_frame_capped(f, {-0.68f, -1.32f}, {-0.54f, -1.31f}, 0.6f * u, creature_outline_colour);
  stroke_seam(f, HEAD_SEAM, 4);
  // The same line drawn twice: the dark one is 2 * u wider, so a rim of width u stays visible on
  // each side of the shaft.
  stroke_frame_capped(f, {-0.38f, -0.03f}, {-0.1f, -0.12f}, 0.03f * size + 2 * u, creature_outline_colour);
  stroke_frame_capped(f, {-0.38f, -0.03f}, {-0.1f, -0.12f}, 0.03f * size, SHAFT);
  // Follows the shaft to cover its left end, which makes the shaft seem to enter the wedge.
  outlined(f, WEDGE_SHAPE, 2 * u, WEDGE);
  stroke_frame_capped(f, {-0.48f, -0.1f}, {-0.38f, -0.12f}, 0.3f * u, WEDGE_HIGHLIGHT);
  stroke_frame_capped(f, {-0.48f, 0.01f}, {-0.49f, -0.13f}, 0.6f * u, STRUT_STONE);
  stroke_frame_capped(f, {-0.38f, 0.01f}, {-0.39f, -0.13f}, 0.6f * u, STRUT_STONE);
}

}  // namespace dm::client
