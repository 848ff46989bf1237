/*
 * Draws the two scrolls and the shard. A scroll starts as a flat sheet with a lighter band, then
 * gets its rolled ends, and marks, cords or seal go on top, so each step relies on the earlier
 * ones being painted already. The helpers take their scale from the placement, so they need no
 * separate size for their outlines.
 */
#include "client/art/items/scrolls.hpp"

#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/picture_parts.hpp"

namespace dm::client {
namespace {

using namespace parts;
using shapes::Colour;
using shapes::Point;

const Colour SCROLL_PAPER = rgb(230, 210, 164);
const Colour PAPER_LIGHT = rgb(244, 230, 196);
const Colour ROLL = rgb(138, 106, 58);
const Colour CORD = rgb(154, 130, 87);

std::array<Point, 4> box(const ArtPlacement& f, float u0, float u1, float v0, float v1) {
  // Corners go round the box in order, which puts entries 0 and 2 opposite each other; fill
  // depends on this to find the centre.
  return mapped(f, {Point{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
}

void fill(const std::array<Point, 4>& quad, const Colour& colour) {
  // The midpoint of a diagonal is the centre of a turned rectangle, so no separate centre has to
  // be passed in.
  shapes::fill_polygon_fan((quad[0].x + quad[2].x) / 2, (quad[0].y + quad[2].y) / 2, quad, colour);
}

// The sheet u -half_u..half_u, v -half_v..half_v with its lighter band
// along the top, down to v = band_to.
void sheet(const ArtPlacement& f, float half_u, float half_v, float band_to) {
  const auto paper = box(f, -half_u, half_u, -half_v, half_v);
  fill(paper, SCROLL_PAPER);
  fill(box(f, -half_u, half_u, -half_v, band_to), PAPER_LIGHT);
  shapes::stroke_closed_polyline(paper, 1.2f * f.scale, INK);
}

void roll(const ArtPlacement& f, float u0, float a, float b) {
  std::array<Point, 16> points;
  for (std::size_t k = 0; k < points.size(); ++k) {
    const float phi = base::TWO_PI * static_cast<float>(k) / 16;
    points[k] = f.map(u0 + a * std::cos(phi), b * std::sin(phi));
  }
  fan(f, u0, 0, points, ROLL);
  shapes::stroke_closed_polyline(points, 1.1f * f.scale, INK);
}

// A dark stroke with a lighter cord laid inside it.
template <std::size_t N>
void corded(const ArtPlacement& f, const Point (&dark)[N], const Point (&cord)[N]) {
  stroke(f, dark, 1.8f * f.scale, INK);
  stroke(f, cord, f.scale, CORD);
}

}  // namespace

void draw_item_spell_scroll(float x, float y, float scale, Palette spell, Palette seal) {
  const ArtPlacement f = ArtPlacement::at(x, y, -0.35f, scale);
  sheet(f, 14, 9, -4);
  // The rolls are centred on the sheet's ends at -14 and 14 and cover its side edges; at 10
  // against 9 they also stand one unit proud above and below.
  roll(f, -14, 3.2f, 10);
  roll(f, 14, 3.2f, 10);
  disc(f, -1.5f, 1, 6.5f * scale, with_alpha(slot(spell, 2), 0.25f));
  stroke(f, {Point{-6, -4}, {-1, 0}, {-4, 1}, {3, 6}}, 1.6f * scale, slot(spell, 1));
  const Point c = f.map(7, 4);
  shapes::fill_circle(c.x, c.y, 3.6f * scale, INK);
  shapes::fill_circle(c.x, c.y, 2.9f * scale, slot(seal, 1));
  // The glint stays up and left on screen however the scroll lies.
  shapes::fill_circle(c.x - 0.8f * scale, c.y - 0.8f * scale, scale, slot(seal, 2));
}

void draw_item_return_scroll(float x, float y, float scale) {
  const ArtPlacement f = ArtPlacement::at(x - 1.5f * scale, y - 5 * scale, -0.6f, scale);
  sheet(f, 13, 5.5f, -1.5f);
  roll(f, 13, 2.6f, 5.5f);
  disc(f, 13, 0, 1.2f * scale, SCROLL_PAPER);
  // The ties run to 6.2 either side while the sheet stops at 5.5, so they appear to wrap round it.
  // The lighter cord ends 0.2 earlier, leaving ink at the tips.
  corded(f, {Point{-2.5f, -6.2f}, {-1.5f, 6.2f}}, {Point{-2.5f, -6}, {-1.5f, 6}});
  corded(f, {Point{1, -6.2f}, {2, 6.2f}}, {Point{1, -6}, {2, 6}});
  corded(f, {Point{1.5f, 6}, {3, 10}, {1, 13.5f}}, {Point{1.5f, 6}, {3, 10}, {1, 13.5f}});

  // The salt charm hangs upright in screen axes.
  const ArtPlacement q{x + 9.49f * scale, y + 9.29f * scale, 1, 0, scale};
  const auto charm = mapped(q, {Point{0, -5.6f}, {4.76f, -1.96f}, {3.36f, 4.48f}, {-3.08f, 4.76f}, {-5.04f, -1.4f}});
  shapes::stroke_closed_polyline(charm, 1.2f * scale, INK);
  fan(q, 0, 0, charm, rgb(226, 200, 191));
  // The lit facet takes the charm's three upper corners and closes at its centre (0, 0), where the
  // creases drawn next also meet.
  fan(q, 0, 0, mapped(q, {Point{-5.04f, -1.4f}, {0, -5.6f}, {4.76f, -1.96f}, {0, 0}}), rgb(242, 227, 220));
  stroke(q, {Point{0, -5.6f}, {0, 0}, {-3.08f, 4.76f}}, 0.7f * scale, rgb(165, 125, 116));
  disc(q, -1.68f, -2.52f, 1.1f * scale, WHITE);
}

void draw_item_shard(float x, float y, float scale, Palette ramp) {
  // The third and fourth values are the cosine and sine of the crystal's turn and must stay a unit
  // pair, or its size changes too. This one leans up and left, the next up and right, painted over
  // it.
  draw_crystal({x - 7 * scale, y + 6 * scale, -0.588501155f, -0.808496356f, scale}, {7, 3.2f, scale}, ramp);
  draw_crystal({x + 2 * scale, y - scale, 0.453596085f, -0.891207397f, scale}, {13, 5, scale}, ramp);
}

}  // namespace dm::client
