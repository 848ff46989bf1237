/*
 * Draws the small stone details that figures are assembled from: chips, glowing veins, bevelled
 * blocks, chisel marks, pegs and seams. Each function takes positions in design units, maps them
 * with frame_point and paints at once, keeping no state between calls. Line widths come from
 * stone_line_unit or the frame's scale. Within a piece the widest or darkest layer goes down first
 * and narrower or lighter ones cover its middle, so the order of the strokes matters.
 */
#include "client/art/monsters/trials/stone.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/numeric.hpp"
#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

constexpr Colour STRUT_STONE{0.4627451f, 0.41568628f, 0.38039216f, 1.0f};
constexpr Colour STRUT_RIDGE{0.6f, 0.54509807f, 0.49803922f, 1.0f};
constexpr Colour STRUT_STREAK{0.5882353f, 0.31764707f, 0.16470589f, 1.0f};
constexpr Colour CHISEL{142.0f / 255.0f, 134.0f / 255.0f, 117.0f / 255.0f, 1.0f};

// A t of 0 gives a and 1 gives b; t is not clamped. The result is opaque whatever the alphas of
// the inputs.
Colour mix(const Colour& a, const Colour& b, float t) {
  return {a.r + t * (b.r - a.r), a.g + t * (b.g - a.g), a.b + t * (b.b - a.b), 1.0f};
}

}  // namespace

void fill_chip_grid(const StoneFrame& frame, float cx, float cy, float half_width, float half_height,
                    const Colour& colour_a, const Colour& colour_b) {
  // Aims at cells of about 0.07. The floor of 1 keeps one column even in a tiny rectangle and
  // keeps the division below from dividing by zero; the cells are then stretched to fill the width
  // exactly.
  const auto n = base::saturate_cast<std::uint32_t>(std::max(2.0f * half_width / 0.07f, 1.0f));
  const auto m = base::saturate_cast<std::uint32_t>(std::max(2.0f * half_height / 0.07f, 1.0f));
  const float cell_w = 2.0f * half_width / static_cast<float>(n);
  const float cell_h = 2.0f * half_height / static_cast<float>(m);
  for (std::uint32_t r = 0; r < m; ++r) {
    for (std::uint32_t c = 0; c < n; ++c) {
      // A fixed pattern in steps of 0.2 from -0.4 to 0.4, so chips look scattered yet stay put
      // between frames. Column 1 of row 0 gives 13 % 5 = 3, so j = 0.2: the chip moves 0.06 of a
      // cell right and 0.04 up, and grows to 0.0132.
      const float j = static_cast<float>((13u * c + 7u * r) % 5u) / 5.0f - 0.4f;
      const Point p = frame_point(frame, cx - half_width + (static_cast<float>(c) + 0.5f + 0.3f * j) * cell_w,
                                  cy - half_height + (static_cast<float>(r) + 0.5f - 0.2f * j) * cell_h);
      const float s = (0.012f + 0.006f * j) * frame.scale;
      shapes::fill_triangle(p.x - s, p.y, p.x, p.y - s, p.x + s, p.y + 0.2f * s,
                            (c + r) % 3u == 0 ? colour_b : colour_a);
    }
  }
}

void draw_glow_vein(const StoneFrame& frame, float x0, float y0, float x1, float y1, float bend, float width) {
  const Point p0 = frame_point(frame, x0, y0);
  const Point p2 = frame_point(frame, x1, y1);
  const float dx = p2.x - p0.x, dy = p2.y - p0.y;
  const float len = std::sqrt(dx * dx + dy * dy);
  Point n{};
  // A vein whose ends coincide keeps a zero normal instead of dividing by zero.
  if (len > 0.0f) n = {-dy / len, dx / len};
  // The control point sits beside the midpoint, and a quadratic curve reaches only half that far.
  // A bend of 0.1 at scale 100 puts the control 10 units out and the middle of the vein 5.
  const Point p1{(p0.x + p2.x) * 0.5f + bend * frame.scale * n.x, (p0.y + p2.y) * 0.5f + bend * frame.scale * n.y};
  std::array<Point, 9> line;
  shapes::bezier_points_into(line, p0, p1, p2);
  const float w = width * frame.scale;
  const float u = stone_line_unit(frame.scale);
  shapes::stroke_polyline(line, 3.0f * w, vein_glow_colour);
  shapes::stroke_polyline(line, w + 1.2f * u, creature_outline_colour);
  shapes::stroke_polyline(line, w, vein_body_colour);
  shapes::stroke_polyline(line, 0.4f * w, vein_core_colour);
}

std::vector<Point> draw_bevelled_stone(const StoneFrame& frame, const std::array<Point, 7>& corners, std::size_t count,
                                       float shade) {
  // Keeps the loops inside the seven-entry array and gives at least four corners; entries from
  // count on are ignored.
  count = std::clamp<std::size_t>(count, 4, 7);
  std::vector<Point> outer(count);
  Point g{};
  for (std::size_t i = 0; i < count; ++i) {
    outer[i] = frame_point(frame, corners[i].x, corners[i].y);
    g.x += outer[i].x;
    g.y += outer[i].y;
  }
  g.x /= static_cast<float>(count);
  g.y /= static_cast<float>(count);
  std::vector<Point> inner(count);
  const float inset = 0.035f * frame.scale;
  for (std::size_t i = 0; i < count; ++i) {
    const float dx = g.x - outer[i].x, dy = g.y - outer[i].y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // Each corner moves a fixed distance toward the mean, so the bevel does not widen with the
    // block. Corners should lie farther than 0.035 from the mean, or they pass it. A corner
    // exactly on the mean stays put, avoiding a division by zero.
    inner[i] = len > 0.0f ? Point{outer[i].x + inset * dx / len, outer[i].y + inset * dy / len} : outer[i];
  }
  const Colour body = mix(block_light_stone, block_dark_stone, 0.45f * shade);
  const Colour shadow = mix(body, block_dark_stone, 0.35f);
  const Colour lit = mix(block_highlight, body, 0.4f * shade);
  const float u = stone_line_unit(frame.scale);
  shapes::stroke_closed_polyline(outer, 2.0f * u, creature_outline_colour);
  fill_polygon(outer, body);
  for (std::size_t i = 1; i <= count; ++i) {
    // The modulo makes the last edge run back to corner 0 and close the ring.
    const std::size_t a = i - 1, b = i % count;
    const float ex = outer[b].x - outer[a].x, ey = outer[b].y - outer[a].y;
    const float len = std::sqrt(ex * ex + ey * ey);
    Point o{};
    if (len > 0.0f) o = {ey / len, -ex / len};
    const float mx = (outer[a].x + outer[b].x) * 0.5f - g.x, my = (outer[a].y + outer[b].y) * 0.5f - g.y;
    // Turns the edge normal away from the centre, so corners may be listed in either direction.
    if (o.x * mx + o.y * my < 0.0f) o = {-o.x, -o.y};
    // Light comes from the upper left. A top edge, normal (0, -1), gives 0.707 and is lit; a right
    // edge, normal (1, 0), gives -0.707 and is darkest; a normal to the upper right gives 0 and
    // takes the middle tone.
    const float f = o.x * -0.70710677f + o.y * -0.70710677f;
    const Colour& facet = f > 0.25f ? lit : (f < -0.25f ? block_dark_stone : shadow);
    shapes::fill_quad(outer[a], outer[b], inner[b], inner[a], facet);
  }
  fill_polygon(inner, body);
  return outer;
}

void hatch_ellipse(const StoneFrame& frame, float cx, float cy, float half_width, float half_height, float lean) {
  const float rows = std::round(2.0f * half_height / 0.045f);
  // At least one row, so the row height p is finite. half_height itself is a divisor below and
  // must be greater than zero.
  const std::uint32_t n = std::max(base::saturate_cast<std::uint32_t>(rows), 1u);
  const float p = 2.0f * half_height / static_cast<float>(n);
  const float t = 0.15f * stone_line_unit(frame.scale);
  const float norm = std::sqrt(lean * lean + 1.0f);
  // A mark is 0.03 long along (lean, -1): a lean of 0 points straight up, 1 leans 45 degrees to
  // the right.
  const float ex = 0.03f * frame.scale * lean / norm, ey = 0.03f * frame.scale * -1.0f / norm;
  for (std::uint32_t i = 0; i < n; ++i) {
    const float y = cy - half_height + (static_cast<float>(i) + 0.5f) * p;
    const float q = (y - cy) / half_height;
    // Half the ellipse's width at this row. With half_width 0.11 the widest row is 0.22 across,
    // and 0.22 / 0.04 = 5.5 gives five marks. The max guards the root against a slightly negative
    // value from rounding.
    const float w = half_width * std::sqrt(std::max(1.0f - q * q, 0.0f));
    const auto k = base::saturate_cast<std::uint32_t>(std::floor(2.0f * w / 0.04f));
    for (std::uint32_t j = 0; j < k; ++j) {
      const float x = cx - w + (static_cast<float>(j) + 0.5f) * 0.04f + (i % 2u == 1u ? 0.015f : 0.0f);
      const Point s = frame_point(frame, x, y);
      draw_capped_line(s.x, s.y, s.x + ex, s.y + ey, 2.0f * t, CHISEL);
    }
  }
}

void draw_stone_peg(const StoneFrame& frame, float cx, float cy, float angle) {
  const float ca = std::cos(angle), sa = std::sin(angle);
  // Turns a point of the peg about its centre before mapping it, so outline, ridge and streak all
  // rotate together.
  const auto at = [&](float along, float across) {
    return frame_point(frame, cx + along * ca - across * sa, cy + along * sa + across * ca);
  };
  constexpr std::array<Point, 8> SHAPE{{{-0.07f, -0.025f},
                                        {-0.04f, -0.012f},
                                        {0.04f, -0.012f},
                                        {0.07f, -0.025f},
                                        {0.07f, 0.025f},
                                        {0.04f, 0.012f},
                                        {-0.04f, 0.012f},
                                        {-0.07f, 0.025f}}};
  std::array<Point, 8> outline;
  for (std::size_t i = 0; i < SHAPE.size(); ++i) outline[i] = at(SHAPE[i].x, SHAPE[i].y);
  const float u = stone_line_unit(frame.scale);
  shapes::stroke_closed_polyline(outline, u, creature_outline_colour);
  fill_polygon(outline, STRUT_STONE);
  const Point r0 = at(-0.06f, -0.012f), r1 = at(0.06f, -0.012f);
  draw_capped_line(r0.x, r0.y, r1.x, r1.y, 0.3f * u, STRUT_RIDGE);
  const Point s0 = at(0.02f, 0.02f), s1 = at(0.03f, 0.07f);
  draw_capped_line(s0.x, s0.y, s1.x, s1.y, 0.6f * u, STRUT_STREAK);
}

void stroke_seam(const StoneFrame& frame, const std::array<Point, 4>& points, std::size_t count) {
  count = std::clamp<std::size_t>(count, 3, 4);
  std::array<Point, 4> line;
  for (std::size_t i = 0; i < count; ++i) line[i] = frame_point(frame, points[i].x, points[i].y);
  // The span covers just the mapped points; with a count of 3 the fourth entry of line is not
  // filled and must not be stroked.
  const std::span<const Point> seam(line.data(), count);
  const float u = stone_line_unit(frame.scale);
  shapes::stroke_polyline(seam, 1.6f * u, creature_outline_colour);
  shapes::stroke_polyline(seam, 0.6f * u, vein_core_colour);
}

}  // namespace dm::client
