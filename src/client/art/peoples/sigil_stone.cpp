/*
 * Builds a standing stone from fixed design points and scatters five lichen spots over it by
 * hashing the seed. SigilFrame turns design points into pixels for each layer: outline, lit and
 * shaded faces, a plain panel, the sigil, lichen and grass. Later layers cover earlier ones, so
 * their order matters. No state is kept, so the same arguments give the same stone on every frame.
 */
#include "client/art/peoples/sigil_stone.hpp"

#include <algorithm>
#include <array>

#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/hash.hpp"
#include "client/art/peoples/people_parts.hpp"
#include "client/art/picture_parts.hpp"
#include "client/art/pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

const Colour STONE = rgb(119, 122, 130);
const Colour STONE_LIT = rgb(158, 161, 168);
const Colour STONE_SHADE = rgb(59, 61, 68);
const Colour SIGIL_LIGHT = rgb(198, 200, 205);
const Colour LICHEN_YELLOW = rgb(200, 180, 74);
const Colour GRASS = rgb(86, 132, 57);

const std::array<Point, 6> OUTLINE{
    {{0.24f, 0.9f}, {0.2f, 0.2f}, {0.36f, -0.42f}, {0.6f, -0.5f}, {0.78f, -0.2f}, {0.8f, 0.9f}}};
// LIT and SHADE reuse corners of OUTLINE, so a corner moved there must move here too or the faces
// leave the edge.
const std::array<Point, 5> LIT{{{0.24f, 0.9f}, {0.2f, 0.2f}, {0.36f, -0.42f}, {0.6f, -0.5f}, {0.46f, 0.9f}}};
const std::array<Point, 4> SHADE{{{0.78f, -0.2f}, {0.8f, 0.9f}, {0.66f, 0.9f}, {0.64f, -0.3f}}};
const std::array<Point, 5> ZIGZAG{{{0.36f, 0.34f}, {0.46f, 0.0f}, {0.5f, 0.06f}, {0.56f, -0.04f}, {0.65f, 0.34f}}};

struct SigilFrame {
  float x, y, s;
  Point map(Point p) const { return {x + p.x * s, y + p.y * s}; }
  void capped(Point a, Point b, float width, const Colour& colour) const {
    const Point p = map(a), q = map(b);
    draw_capped_line(p.x, p.y, q.x, q.y, width, colour);
  }
};

// The sigil, its every point moved by (dx, dy) design units.
void draw_sigil(const SigilFrame& f, float dx, float dy, const Colour& colour) {
  auto moved = [&](Point p) { return Point{p.x + dx, p.y + dy}; };
  const float stroke = 0.03f * f.s, dash = 0.036f * f.s;
  for (std::size_t i = 0; i + 1 < ZIGZAG.size(); ++i) f.capped(moved(ZIGZAG[i]), moved(ZIGZAG[i + 1]), stroke, colour);
  // Closes the zigzag along its foot, so the ends must equal its first and last points.
  f.capped(moved({0.36f, 0.34f}), moved({0.65f, 0.34f}), stroke, colour);
  f.capped(moved({0.425f, 0.2f}), moved({0.475f, 0.2f}), dash, colour);
  f.capped(moved({0.535f, 0.2f}), moved({0.585f, 0.2f}), dash, colour);
}

// Gives 0 to 0.999 in steps of a thousandth, never 1: 2345 becomes 0.345.
float thousandths(std::uint32_t h) { return static_cast<float>(h % 1000u) / 1000; }

// Lichen spot j of a seed: centre in design units, radius in units of s.
struct LichenSpot {
  Point centre;
  float radius = 0;
};

LichenSpot sigil_lichen_spot(std::uint32_t seed, std::uint32_t j) {
  // The product may wrap, which is well defined for unsigned numbers. Each of the three values
  // hashes a different offset, so place and radius vary separately.
  const std::uint32_t base = j * 0x9E3779B9u;
  const float fx = thousandths(fmix32(base ^ seed));
  const float fy = thousandths(fmix32((base + 0x2E2AC13Au) ^ seed));
  const float fr = thousandths(fmix32((base + 0x5C558274u) ^ seed));
  // Even spots go to the left (0.27 to 0.32), odd ones to the right (0.72 to 0.76), leaving the
  // sigil between them. With fx = 0.5 that is 0.295 or 0.74.
  const float a = j % 2 == 0 ? 0.27f + 0.05f * fx : 0.72f + 0.04f * fx;
  return {{a, -0.2f + fy}, 0.025f + 0.02f * fr};
}

}  // namespace

void draw_sigil_stone(float x, float y, float s, std::uint32_t seed) {
  const SigilFrame f{x, y, s};
  const float line = std::max(0.028f * s, 0.9f);
  const auto outline = parts::mapped(f, OUTLINE);
  shapes::stroke_closed_polyline(outline, 2 * line, INK);
  fill_polygon(outline, STONE);
  fill_polygon(parts::mapped(f, LIT), STONE_LIT);
  fill_polygon(parts::mapped(f, SHADE), STONE_SHADE);
  const Point panel = f.map({0.5f, 0.15f});
  // Covers the border between the faces, so the sigil stands on one even tone.
  shapes::fill_ellipse(panel.x, panel.y, 0.2f * s, 0.28f * s, STONE);
  // The light copy goes first, a little down and to the right; the ink then hides all but a thin
  // rim, which makes the lines look cut in.
  draw_sigil(f, 0.012f, 0.012f, SIGIL_LIGHT);
  draw_sigil(f, 0, 0, INK);
  for (std::uint32_t j = 0; j < 5; ++j) {
    const LichenSpot spot = sigil_lichen_spot(seed, j);
    const Point c = f.map(spot.centre);
    // Colour depends on the index alone: spot 0 on the left and spot 3 on the right are orange for
    // every seed.
    shapes::fill_circle(c.x, c.y, spot.radius * s, j == 0 || j == 3 ? peoples::LICHEN_ORANGE : LICHEN_YELLOW);
  }
  f.capped({0.26f, 0.92f}, {0.2f, 0.78f}, 0.02f * s, GRASS);
  f.capped({0.3f, 0.92f}, {0.28f, 0.78f}, 0.02f * s, GRASS);
  f.capped({0.35f, 0.92f}, {0.38f, 0.78f}, 0.02f * s, GRASS);
}

}  // namespace dm::client
