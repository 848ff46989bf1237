/*
 * Draws the foothills' mine works and picks the drawer for each foothills kind. A drawer gives its
 * points as offsets in tiles, and the _at helpers turn them into pixels through the FootFrame they
 * are handed, which carries the position, scale, ink width and seed. Shapes are painted back to
 * front, so the order of calls decides what hides what. Small irregularities come from numbered
 * draws, f.u(i), so each use needs its own number to vary independently.
 */
#include "client/art/decor/foothills/alps.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "client/art/decor/foothills/foothills_parts.hpp"
#include "client/art/decor/outlying/frame.hpp"
#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/nodes/conifer.hpp"
#include "client/art/peoples/sigil_stone.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace foothills_art {

// Here w is in tiles and gets scaled, whereas line_at, polyline_at, closed_at and outlined_at take
// a width already in pixels.
void stick_at(const FootFrame& f, Point a, Point b, float w, const Colour& body, const Colour& lit) {
  stick(f.at(a), f.at(b), w * f.t, body, lit, f.iw);
}

void oval_at(const FootFrame& f, Point c, float rx, float ry, const Colour& body, const Colour& lit) {
  lit_oval(f.at(c), rx * f.t, ry * f.t, body, lit, f.iw);
}

void inked_disc_at(const FootFrame& f, Point c, float r, const Colour& colour) {
  inked_disc(f.at(c), r * f.t, colour, f.iw);
}

namespace {

// Offsets to pixels in a fixed buffer; the foothills' polygons are short.
struct Mapped {
  std::array<Point, 32> points{};
  std::size_t n = 0;
  // Views this object's own array, so the span must not outlive the Mapped it came from.
  std::span<const Point> span() const { return {points.data(), n}; }
};

// Copies at most 32 points so that it cannot write past the buffer. Offsets after the 32nd are
// dropped, so a longer polygon would close from its 32nd corner.
Mapped map(const FootFrame& f, std::span<const Point> offsets) {
  Mapped m;
  m.n = std::min(offsets.size(), m.points.size());
  for (std::size_t i = 0; i < m.n; ++i) m.points[i] = f.at(offsets[i]);
  return m;
}

}  // namespace

void inked_at(const FootFrame& f, std::span<const Point> offsets, const Colour& colour) {
  // The temporary Mapped lives until the end of this full expression, which keeps its span valid
  // for the whole call.
  inked_polygon(map(f, offsets).span(), colour, f.iw);
}

void fill_at(const FootFrame& f, std::span<const Point> offsets, const Colour& colour) {
  fill_polygon(map(f, offsets).span(), colour);
}

void outlined_at(const FootFrame& f, std::span<const Point> offsets, float width, const Colour& colour) {
  const Mapped m = map(f, offsets);
  // The fill comes second and covers the part of the stroke that falls inside the polygon, leaving
  // the outer part as the outline.
  shapes::stroke_closed_polyline(m.span(), width, INK);
  fill_polygon(m.span(), colour);
}

void closed_at(const FootFrame& f, std::span<const Point> offsets, float width, const Colour& colour) {
  shapes::stroke_closed_polyline(map(f, offsets).span(), width, colour);
}

void polyline_at(const FootFrame& f, std::span<const Point> offsets, float width, const Colour& colour) {
  shapes::stroke_polyline(map(f, offsets).span(), width, colour);
}

// The width is in pixels: callers multiply by f.t for a width that grows with the tile, or use a
// share of f.iw for a fine ink line.
void line_at(const FootFrame& f, Point a, Point b, float width, const Colour& colour) {
  const Point p = f.at(a), q = f.at(b);
  draw_capped_line(p.x, p.y, q.x, q.y, width, colour);
}

void circle_at(const FootFrame& f, Point c, float r, const Colour& colour) {
  const Point p = f.at(c);
  shapes::fill_circle(p.x, p.y, r * f.t, colour);
}

void ellipse_at(const FootFrame& f, Point c, float rx, float ry, const Colour& colour) {
  const Point p = f.at(c);
  shapes::fill_ellipse(p.x, p.y, rx * f.t, ry * f.t, colour);
}

// Samples a quadratic Bezier curve at n + 1 points, both ends included; n must be at least 1
// because it divides. The curve leaves a and reaches c but is only pulled towards b: halfway
// along, the weights are 0.25, 0.5 and 0.25. The points come back in pixels, so pass them to
// shapes calls and not to the _at helpers, which would map them a second time.
std::vector<Point> curve_at(const FootFrame& f, Point a, Point b, Point c, int n) {
  std::vector<Point> out(static_cast<std::size_t>(n) + 1);
  const Point p0 = f.at(a), p1 = f.at(b), p2 = f.at(c);
  for (int k = 0; k <= n; ++k) {
    const float s = static_cast<float>(k) / static_cast<float>(n), r = 1 - s;
    out[static_cast<std::size_t>(k)] = {r * r * p0.x + 2 * s * r * p1.x + s * s * p2.x,
                                        r * r * p0.y + 2 * s * r * p1.y + s * s * p2.y};
  }
  return out;
}

void draw_headframe(const FootFrame& f, float time) {
  // Height of the tub's rim, which moves between 0.70 and 0.80 tile down, one cycle taking 2π /
  // 0.7, about 9 units of time. The rope, tub and ore all use it, so they move together.
  const float by = 0.75f + 0.05f * std::sin(0.7f * time);
  fill_at(f, std::array<Point, 4>{{{1.08f, 1.3f}, {1.92f, 1.3f}, {1.96f, 1.82f}, {1.04f, 1.82f}}}, INK);
  stick_at(f, {1, 1.26f}, {2, 1.26f}, 0.1f);
  stick_at(f, {1, 1.86f}, {2, 1.86f}, 0.1f);
  stick_at(f, {1.02f, 1.26f}, {1.02f, 1.86f}, 0.1f);
  stick_at(f, {1.98f, 1.26f}, {1.98f, 1.86f}, 0.1f);
  // The rope is drawn in two lengths that meet at the rim, one up to the wheel and one down into
  // the shaft. The tub is painted next and hides the join.
  line_at(f, {1.5f, -0.62f}, {1.5f, by}, 0.025f * f.t, ROPE);
  line_at(f, {1.5f, by}, {1.5f, 1.55f}, 0.025f * f.t, ROPE);
  inked_at(f, std::array<Point, 4>{{{1.34f, by}, {1.66f, by}, {1.62f, by + 0.26f}, {1.38f, by + 0.26f}}}, IRON);
  line_at(f, {1.34f, by + 0.08f}, {1.66f, by + 0.08f}, 0.4f * f.iw, IRON_DARK);
  oval_at(f, {1.42f, by - 0.02f}, 0.07f, 0.05f);
  oval_at(f, {1.5f, by - 0.02f}, 0.07f, 0.05f, COPPER, COPPER_LIT);
  oval_at(f, {1.58f, by - 0.02f}, 0.07f, 0.05f);
  // The legs come after the tub so that they stand in front of it. Each right-hand stick mirrors a
  // left-hand one about x = 1.5 (0.5 becomes 2.5), so move them in pairs.
  stick_at(f, {0.5f, 1.86f}, {1.08f, -0.48f}, 0.12f);
  stick_at(f, {0.3f, 1.9f}, {0.9f, 0.4f}, 0.08f);
  stick_at(f, {2.5f, 1.86f}, {1.92f, -0.48f}, 0.12f);
  stick_at(f, {2.7f, 1.9f}, {2.1f, 0.4f}, 0.08f);
  stick_at(f, {0.72f, 0.9f}, {2.28f, 0.2f}, 0.07f);
  stick_at(f, {2.28f, 0.9f}, {0.72f, 0.2f}, 0.07f);
  stick_at(f, {0.9f, -0.48f}, {2.1f, -0.48f}, 0.12f);
  constexpr float R = 0.36f;
  const Point c{1.5f, -0.66f};
  inked_disc_at(f, c, R, WOOD);
  // The dark disc leaves a wooden rim from 0.8 R to R, and the spokes below stop at its inner
  // edge.
  circle_at(f, c, 0.8f * R, INK);
  for (int k = 0; k < 6; ++k) {
    // Six spokes stand 60 degrees apart and turn by 0.4 radians per unit of time. As they all look
    // alike, the wheel repeats its picture every (π / 3) / 0.4, about 2.6 units.
    const float a = 0.4f * time + static_cast<float>(k) * std::numbers::pi_v<float> / 3;
    line_at(f, c, {c.x + 0.8f * R * std::cos(a), c.y + 0.8f * R * std::sin(a)}, 0.12f * R * f.t, WOOD_LIT);
  }
  circle_at(f, c, 0.18f * R, IRON);
  // The rope over the wheel starts and ends about 0.94 R from the centre. Its control point is
  // 0.95 R up, but the curve's middle reaches only about 0.81 R, so the line stays on the wooden
  // rim.
  const auto rope = curve_at(f, {c.x - 0.95f * R * 0.7f, c.y - 0.95f * R * 0.7f}, {c.x, c.y - 0.95f * R},
                             {c.x + 0.95f * R * 0.7f, c.y - 0.95f * R * 0.7f}, 8);
  shapes::stroke_polyline(rope, 0.14f * R * f.t, ROPE_LIT);
  stick_at(f, {0.95f, -0.48f}, {0.95f, -0.78f}, 0.04f);
  stick_at(f, {2.05f, -0.48f}, {2.05f, -0.78f}, 0.04f);
  stick_at(f, {0.95f, -0.78f}, {2.05f, -0.78f}, 0.04f);
}

void draw_rails(const FootFrame& f, bool along_y) {
  // a runs along the track and b across it, so one set of numbers serves both directions; swapping
  // them turns the track.
  const auto at = [&](float a, float b) { return along_y ? Point{b, a} : Point{a, b}; };
  // Sleepers are 0.19 tile apart inside the tile, and 0.10 + 0.10 = 0.20 apart across the edge to
  // a neighbour, so a run of rails keeps an even rhythm.
  for (const auto& [a0, a1] : {std::pair{0.10f, 0.24f}, std::pair{0.43f, 0.57f}, std::pair{0.76f, 0.90f}}) {
    inked_at(f, std::array{at(a0, 0.18f), at(a1, 0.18f), at(a1, 0.82f), at(a0, 0.82f)}, WOOD);
  }
  for (const float b : {0.3f, 0.7f}) {
    // The ink line is one ink width wider than the iron on each side, and the iron painted over it
    // leaves that much as an edge.
    line_at(f, at(0, b), at(1, b), 2 * f.iw + 0.06f * f.t, INK);
    line_at(f, at(0, b), at(1, b), 0.06f * f.t, RAIL_IRON);
    line_at(f, at(0, b - 0.012f), at(1, b - 0.012f), 0.022f * f.t, RAIL_SHINE);
  }
}

// Wheels and ore are painted before the body, which then hides the tops of the wheels and the
// undersides of the lumps.
void draw_ore_cart(const FootFrame& f) {
  for (const float wx : {0.24f, 0.76f}) {
    inked_disc_at(f, {wx, 0.82f}, 0.1f, IRON_DARK);
    circle_at(f, {wx, 0.82f}, 0.035f, IRON_LIT);
  }
  for (std::uint32_t i = 0; i < 7; ++i) {
    const float xi = 0.2f + 0.1f * static_cast<float>(i) + 0.04f * (f.u(i) - 0.5f);
    // d measures the distance from the middle so that the lumps form a mound. Before the random
    // lift, a lump at 0.5 sits at 0.26 and one at 0.2 at about 0.35. The max stops lumps further
    // out than 0.32 from dropping below 0.36. Draws 0 to 6 shift the lumps sideways and 10 to 16
    // lift them, so the two do not follow each other.
    const float d = (xi - 0.5f) / 0.32f;
    const float yi = 0.36f - 0.1f * std::max(1 - d * d, 0.0f) - 0.04f * f.u(10 + i);
    // Lumps 0 and 4 are copper, lump 3 is iron, and the other four keep oval_at's default colours.
    switch (i % 4) {
      case 0:
        oval_at(f, {xi, yi}, 0.075f, 0.055f, COPPER, COPPER_LIT);
        break;
      case 3:
        oval_at(f, {xi, yi}, 0.075f, 0.055f, IRON, IRON_LIT);
        break;
      default:
        oval_at(f, {xi, yi}, 0.075f, 0.055f);
        break;
    }
  }
  outlined_at(f, std::array<Point, 3>{{{0.55f, 0.3f}, {0.58f, 0.18f}, {0.61f, 0.3f}}}, f.iw, GEM);
  inked_at(f, std::array<Point, 4>{{{0.08f, 0.36f}, {0.92f, 0.36f}, {0.84f, 0.78f}, {0.16f, 0.78f}}}, WOOD);
  fill_at(f, std::array<Point, 4>{{{0.08f, 0.36f}, {0.36f, 0.36f}, {0.38f, 0.78f}, {0.16f, 0.78f}}}, WOOD_LIT);
  line_at(f, {0.12f, 0.5f}, {0.88f, 0.5f}, 0.4f * f.iw, WOOD_DARK);
  line_at(f, {0.12f, 0.64f}, {0.88f, 0.64f}, 0.4f * f.iw, WOOD_DARK);
  line_at(f, {0.14f, 0.37f}, {0.17f, 0.77f}, 0.05f * f.t, IRON);
  line_at(f, {0.86f, 0.37f}, {0.83f, 0.77f}, 0.05f * f.t, IRON);
  line_at(f, {0.08f, 0.4f}, {0.92f, 0.4f}, 0.045f * f.t, IRON);
}

void draw_wheelbarrow(const FootFrame& f) {
  stick_at(f, {0.2f, 0.62f}, {0.1f, 0.86f}, 0.04f);
  stick_at(f, {0.5f, 0.62f}, {0.42f, 0.86f}, 0.04f);
  inked_disc_at(f, {0.82f, 0.72f}, 0.14f, WOOD);
  circle_at(f, {0.82f, 0.72f}, 0.04f, IRON);
  // The lumps go down before the tray, whose top edge at 0.44 cuts off whatever hangs below it.
  for (std::uint32_t k = 0; k < 5; ++k) {
    oval_at(f, {0.25f + 0.11f * static_cast<float>(k), 0.42f - 0.05f * f.u(k)}, 0.07f, 0.05f);
  }
  inked_at(f, std::array<Point, 4>{{{0.1f, 0.44f}, {0.8f, 0.44f}, {0.7f, 0.66f}, {0.2f, 0.66f}}}, WOOD);
  fill_at(f, std::array<Point, 4>{{{0.1f, 0.44f}, {0.35f, 0.44f}, {0.38f, 0.66f}, {0.2f, 0.66f}}}, WOOD_LIT);
  stick_at(f, {0.15f, 0.5f}, {-0.08f, 0.36f}, 0.035f);
}

// Approximate height of the heap's surface at px, in three straight pieces: the left slope, a flat
// top and the right slope. Smaller values are higher up, so 0.2 gives 1.65 and 1.0 gives 1.0. It
// follows the XS and BASE outline in draw_spoil_heap by hand, so a change to that outline needs
// one here too.
float spoil_heap_top(float px) {
  if (px < 0.6f) return 1.92f - 1.5f * (px - 0.02f);
  if (px < 1.45f) return 1.0f;
  return 1.05f + 1.6f * (px - 1.45f);
}

void draw_spoil_heap(const FootFrame& f) {
  constexpr std::array<float, 11> XS{0.02f, 0.2f, 0.4f, 0.58f, 0.8f, 1.05f, 1.3f, 1.45f, 1.62f, 1.8f, 1.98f};
  constexpr std::array<float, 11> BASE{1.9f, 1.6f, 1.28f, 1.03f, 0.96f, 0.93f, 0.98f, 1.06f, 1.38f, 1.68f, 1.9f};
  std::array<Point, 11> p{};
  for (std::uint32_t i = 0; i < 11; ++i) p[i] = {XS[i], BASE[i] + 0.04f * f.u(i)};
  inked_at(f, p, PEBBLE);
  // The shaded faces reuse the outline's own shifted corners, so their outer edges stay on the
  // silhouette for every seed.
  fill_at(f, std::array{p[0], p[1], p[2], p[3], p[4], Point{0.9f, 1.92f}}, PEBBLE_LIT);
  fill_at(f, std::array{p[6], p[7], p[8], p[9], p[10], Point{1.3f, 1.92f}}, PEBBLE_DARK);
  fill_at(f, std::array{p[4], p[5], p[6], Point{1.2f, 1.1f}, Point{0.75f, 1.1f}}, PEBBLE_PALE);
  const float streak = 0.03f * f.t;
  polyline_at(f, std::array<Point, 3>{{{1.42f, 1.05f}, {1.48f, 1.4f}, {1.52f, 1.75f}}}, streak, OXIDE);
  polyline_at(f, std::array<Point, 3>{{{1.52f, 1.2f}, {1.58f, 1.55f}, {1.62f, 1.78f}}}, streak, PEBBLE);
  polyline_at(f, std::array<Point, 3>{{{1.62f, 1.35f}, {1.68f, 1.7f}, {1.72f, 1.81f}}}, streak, OXIDE);
  polyline_at(f, std::array<Point, 3>{{{1.72f, 1.5f}, {1.78f, 1.85f}, {1.82f, 1.84f}}}, streak, PEBBLE);
  constexpr std::array<Colour, 3> CHIPS{PEBBLE_PALE, PEBBLE, PEBBLE_DARK};
  for (std::uint32_t k = 0; k < 18; ++k) {
    // Each chip takes three draws, at 20 + k, 40 + k and 60 + k, for its place across, its depth
    // and its size. The blocks are 20 apart, so more than 20 chips would make one block run into
    // the next. A depth draw of 0 puts the chip at the surface and 1 puts it at 1.9, near the
    // foot.
    const float px = 0.2f + 1.7f * f.u(20 + k), top = spoil_heap_top(px);
    const float py = top + f.u(40 + k) * (1.9f - top), s = 0.025f + 0.035f * f.u(60 + k);
    outlined_at(f, std::array<Point, 4>{{{px - s, py}, {px - 0.2f * s, py - s}, {px + s, py - 0.2f * s},
                                         {px + 0.3f * s, py + 0.6f * s}}},
                0.7f * f.iw, CHIPS[k % 3]);
  }
  oval_at(f, {1.88f, 1.86f}, 0.12f, 0.084f);
  oval_at(f, {1.68f, 1.86f}, 0.08f, 0.056f);
  oval_at(f, {1.98f, 1.86f}, 0.07f, 0.049f);
  oval_at(f, {0.1f, 1.86f}, 0.07f, 0.049f);
  stick_at(f, {0.05f, 1.96f}, {0.62f, 1.0f}, 0.08f);
  stick_at(f, {0.17f, 1.96f}, {0.74f, 1.0f}, 0.08f);
  for (const float s : {0.2f, 0.4f, 0.6f, 0.8f}) {
    // Point at share s along the ladder's left rail, from (0.05, 1.96) to (0.62, 1.0); s = 0.2
    // gives about (0.16, 1.77). The rails are 0.12 apart and the rung is 0.16 long, so it reaches
    // the far side of the second rail.
    const Point l{0.05f + 0.57f * s, 1.96f - 0.96f * s};
    line_at(f, l, {l.x + 0.16f, l.y}, 0.4f * f.iw, WOOD_DARK);
  }
  stick_at(f, {1.36f, 0.98f}, {1.42f, 1.16f}, 0.07f);
}

// Starts with a dark opening and lays the frame, planks and sign over it in that order. Offsets
// reach up to y = -0.72, so the piece extends above the corner it is placed from.
void draw_barred_gallery(const FootFrame& f) {
  fill_at(f, std::array<Point, 4>{{{0.18f, 0.92f}, {0.18f, -0.6f}, {1.82f, -0.6f}, {1.82f, 0.92f}}}, INK);
  stick_at(f, {0.14f, 0.95f}, {0.14f, -0.72f}, 0.14f);
  stick_at(f, {1.86f, 0.95f}, {1.86f, -0.72f}, 0.14f);
  stick_at(f, {0, -0.68f}, {2, -0.68f}, 0.16f);
  // Only the left ends take a random shift, so each plank's tilt varies slightly with the seed.
  // The last plank is the diagonal and crosses over the other three.
  const std::array<std::array<Point, 2>, 4> planks{{
      {{{0.05f, -0.3f + 0.02f * f.u(0)}, {1.95f, -0.15f}}},
      {{{0.05f, 0.2f + 0.02f * f.u(1)}, {1.95f, 0.05f}}},
      {{{0.1f, 0.6f + 0.02f * f.u(2)}, {1.9f, 0.68f}}},
      {{{0.2f, -0.45f + 0.02f * f.u(3)}, {1.75f, 0.65f}}},
  }};
  for (const auto& [a, b] : planks) {
    stick_at(f, a, b, 0.12f);
    // The nail heads sit 0.08 tile in from each end at that end's height, so they follow the plank
    // when its left end shifts.
    circle_at(f, {a.x + 0.08f, a.y}, 0.022f, IRON_LIT);
    circle_at(f, {b.x - 0.08f, b.y}, 0.022f, IRON_LIT);
  }
  inked_at(f, std::array<Point, 4>{{{0.55f, -0.12f}, {1.45f, -0.18f}, {1.47f, 0.22f}, {0.57f, 0.26f}}}, WOOD);
  polyline_at(f, std::array<Point, 2>{{{0.68f, -0.06f}, {1.3f, 0.16f}}}, 0.04f * f.t, PAINT);
  polyline_at(f, std::array<Point, 2>{{{0.68f, 0.18f}, {1.32f, -0.08f}}}, 0.04f * f.t, PAINT);
  for (const float a : {0.7f, 0.92f, 1.14f}) line_at(f, {a, 0.32f}, {a + 0.12f, 0.31f}, 0.03f * f.t, PAINT);
  polyline_at(f, std::array<Point, 3>{{{1.86f, -0.3f}, {1.98f, -0.1f}, {1.92f, 0.3f}}}, 0.025f * f.t, ROPE);
  inked_disc_at(f, {0.5f, 0.94f}, 0.07f, PEBBLE);
  inked_disc_at(f, {1.4f, 0.94f}, 0.06f, PEBBLE);
  inked_disc_at(f, {1.1f, 0.94f}, 0.05f, PEBBLE);
  circle_at(f, {0.32f, 0.86f}, 0.015f, PALE);
}

}  // namespace foothills_art

// Builds the frame once, so all the helpers called for a piece share one scale, ink width and
// seed. Only kinds 1 and 7 receive the time; the others are drawn without it.
void draw_foothills_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time) {
  using namespace foothills_art;
  const FootFrame f{x, y, tile, ink_width(tile), foothills_seed(placed.tile)};
  switch (kind) {
    case 0:
      return draw_canvas_tent(f);
    case 1:
      return draw_headframe(f, time);
    case 2:
      return draw_spoil_heap(f);
    case 3:
      return draw_ore_cart(f);
    case 4:
      // Rotations 1 and 3 both run the track down the y axis, and 0 and 2 both run it along x,
      // since a half turn leaves the direction unchanged.
      return draw_rails(f, placed.rotation % 2 == 1);
    case 5:
      return draw_assay_counter(f);
    case 6:
      return draw_wheelbarrow(f);
    case 7:
      return draw_claim_stake(f, time);
    case 8:
      return draw_salt_lick(f);
    case 9:
      return draw_drystone_hut(f);
    case 10:
      return draw_sigil_stone(x, y, tile, f.seed);
    case 11:
      return draw_boulder_kind(f);
    case 12:
      return draw_big_boulder(f);
    case 13: {
      // The scree is given the piece's extent for its rotation, since it is drawn over a width and
      // height and not from fixed offsets alone.
      const OutlyingExtent e = outlying_extent(placed.decor->shape, placed.rotation);
      return draw_scree(f, e.w, e.h, placed.rotation);
    }
    case 14:
      return draw_alpine_flowers(f);
    case 15:
      return draw_conifer(x, y, tile, f.seed);
    case 16:
      return draw_trail_cairn(f);
    case 17:
      return draw_raptor_crag(f);
    case 18:
      return draw_barred_gallery(f);
    default:
      return;
  }
}

}  // namespace dm::client
