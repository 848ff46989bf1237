/*
 * Draws the curio shop's shelf and display table, sends the other kinds to their own functions,
 * and holds the drawing helpers they share. draw_curio_decor turns a placed piece into a
 * CurioFrame, and from there positions are offsets in tiles from the footprint's bottom centre,
 * with negative dy going up. The helpers convert offsets to pixels at the last moment through
 * CurioFrame::at. There is no depth: whatever is drawn later covers what was drawn before, so the
 * order of the calls is part of each picture.
 */
#include "client/art/decor/curio/curio.hpp"

#include <array>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "client/art/decor/curio/curio_parts.hpp"
#include "client/art/decor/outlying/frame.hpp"
#include "client/art/geometry.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace curio_art {

// The ink goes down first and the fill then covers the part of the stroke that falls inside the
// box, leaving an ink edge around it. Filling first would let the ink eat into the colour.
void inked_box(const CurioFrame& f, float l, float t, float r, float b, const Colour& colour) {
  const std::array<Point, 4> box{f.at(l, t), f.at(r, t), f.at(r, b), f.at(l, b)};
  shapes::stroke_closed_polyline(box, 2 * f.w, INK);
  fill_polygon(box, colour);
}

// The offset is the top left corner and h runs downwards. No ink is added, so callers that want an
// edge draw it themselves.
void rect(const CurioFrame& f, float dx, float dy, float w, float h, const Colour& colour) {
  const Point p = f.at(dx, dy);
  shapes::ScratchMesh mesh;
  shapes::write_rect(mesh.mesh(), {p.x, p.y, w * f.t, h * f.t}, colour);
  mesh.push();
}

void bar(const CurioFrame& f, float x1, float y1, float x2, float y2, float width, const Colour& colour) {
  shapes::ScratchMesh mesh;
  shapes::write_line(mesh.mesh(), f.at(x1, y1), f.at(x2, y2), width, colour);
  mesh.push();
}

// Takes at most 32 points and leaves out the rest. The longest curve passed by the curio pieces is
// the 25-point cart wheel rim; a finer one needs a larger buffer here.
void polyline(const CurioFrame& f, std::span<const Point> offsets, float width, const Colour& colour) {
  std::array<Point, 32> pts{};
  const std::size_t n = std::min(offsets.size(), pts.size());
  for (std::size_t i = 0; i < n; ++i) pts[i] = f.at(offsets[i].x, offsets[i].y);
  shapes::stroke_polyline(std::span<const Point>(pts.data(), n), width, colour);
}

void seg(const CurioFrame& f, float x1, float y1, float x2, float y2, float width, const Colour& colour) {
  const std::array<Point, 2> pts{f.at(x1, y1), f.at(x2, y2)};
  shapes::stroke_polyline(pts, width, colour);
}

void stick_at(const CurioFrame& f, float x1, float y1, float x2, float y2, float d, const Colour& main,
              const Colour& lit) {
  stick(f.at(x1, y1), f.at(x2, y2), d * f.t, main, lit, f.w);
}

void panel_at(const CurioFrame& f, float l, float t, float r, float b, const Colour& main, const Colour& lit) {
  const Point tl = f.at(l, t);
  const Point br = f.at(r, b);
  panel(tl.x, tl.y, br.x, br.y, main, lit, f.w);
}

void oval_at(const CurioFrame& f, float dx, float dy, float rx, float ry, const Colour& main, const Colour& lit) {
  lit_oval(f.at(dx, dy), rx * f.t, ry * f.t, main, lit, f.w);
}

// The centre is in tiles but the radius is in pixels, which lets callers add the ink width to it:
// a disc of r + f.w in ink under one of r leaves a ring f.w wide.
void disc_at(const CurioFrame& f, float dx, float dy, float r_px, const Colour& colour) {
  const Point c = f.at(dx, dy);
  shapes::fill_circle(c.x, c.y, r_px, colour);
}

void ellipse_at(const CurioFrame& f, float dx, float dy, float rx_px, float ry_px, const Colour& colour) {
  const Point c = f.at(dx, dy);
  shapes::fill_ellipse(c.x, c.y, rx_px, ry_px, colour);
}

// Needs n of at least 1, since it divides by n, and room for n + 1 points in out. Both ends are
// hit exactly, so neighbouring curves join without a gap. The curve does not reach its control
// point: halfway along it is a quarter of a, half of b and a quarter of c. It works in any unit;
// the glass dome passes pixels.
void bezier_into(Point a, Point b, Point c, int n, std::span<Point> out) {
  for (int i = 0; i <= n; ++i) {
    const float s = static_cast<float>(i) / static_cast<float>(n);
    const float u = 1 - s;
    out[static_cast<std::size_t>(i)] = {u * u * a.x + 2 * u * s * b.x + s * s * c.x,
                                        u * u * a.y + 2 * u * s * b.y + s * s * c.y};
  }
}

}  // namespace curio_art

namespace {

using shapes::Point;

}  // namespace

// The neck is drawn first and the body covers its lower end. The body's centre and its vertical
// radius are both 0.38 g, so it just touches y. The mouth tops out at 0.96 + 0.06 = 1.02 g, which
// makes a vase of scale 0.36 about 0.37 tile tall.
void draw_curio_vase(float x, float y, float scale, const CurioFamily& family, float tile) {
  const float g = scale * tile;
  const float w = ink_width(tile);
  stick({x, y - 0.38f * g}, {x, y - 0.86f * g}, 0.3f * g, family.main, family.lit, w);
  lit_oval({x, y - 0.38f * g}, 0.36f * g, 0.38f * g, family.main, family.lit, w);
  shapes::fill_ellipse(x, y - 0.96f * g, 0.2f * g, 0.06f * g, family.dark);
}

// Call it after drawing whatever stands under the glass, because the translucent fill has to lie
// over it.
void draw_glass_dome(float x, float y, float hw, float h, float tile) {
  const float w = ink_width(tile);
  std::array<Point, 13> outline{};
  outline[0] = {x - hw, y};
  // Eleven samples fill places 1 to 11 between the two foot points. The control at 1.6 h puts the
  // top at 0.5 * 0.45 + 0.5 * 1.6 = 1.025 h, just under the knob at 1.04 h.
  curio_art::bezier_into({x - hw, y - 0.45f * h}, {x, y - 1.6f * h}, {x + hw, y - 0.45f * h}, 10,
                         std::span<Point>(outline).subspan(1, 11));
  outline[12] = {x + hw, y};
  fill_polygon(outline, curio_art::GLASS);
  shapes::stroke_closed_polyline(outline, 0.8f * w, curio_art::GLASS_EDGE);
  shapes::fill_circle(x, y - 1.04f * h, 0.03f * tile, curio_art::BRASS_LIT);
  const std::array<Point, 2> glint{Point{x - 0.5f * hw, y - 0.2f * h}, Point{x - 0.45f * hw, y - 0.6f * h}};
  shapes::stroke_polyline(glint, 0.03f * tile, curio_art::GLINT);
}

void draw_hanging_tag(float x, float y, float scale, float tile) {
  const float c = scale * tile;
  const float w = ink_width(tile);
  // K is the tag's upper corner, where the string ends. The lowest corner is 0.45 + 0.85 = 1.3 c
  // below the pin, so a tag of scale 0.2 hangs 0.26 tile down.
  const Point K{x + 0.1f * c, y + 0.45f * c};
  const std::array<Point, 2> string{Point{x, y}, K};
  shapes::stroke_polyline(string, 0.6f * w, INK);
  const auto k = [&](float a, float b) { return Point{K.x + a * c, K.y + b * c}; };
  const std::array<Point, 5> tag{K, k(0.28f, 0.2f), k(0.26f, 0.85f), k(-0.26f, 0.8f), k(-0.24f, 0.16f)};
  shapes::stroke_closed_polyline(tag, 1.5f * w, INK);
  fill_polygon(tag, curio_art::PARCHMENT);
  const std::array<Point, 3> lit{K, k(-0.24f, 0.16f), k(-0.26f, 0.8f)};
  fill_polygon(lit, curio_art::PARCHMENT_LIT);
  shapes::fill_circle(K.x, K.y + 0.16f * c, 0.6f * w, INK);
}

namespace curio_art {
namespace {

void draw_curio_shelf(const CurioFrame& f, std::uint16_t tile_x) {
  // The second bit of the column picks the side: columns 4 and 5 give 1, columns 6 and 7 give -1.
  // Shelves set two tiles apart therefore alternate. Only the centres of the goods are multiplied
  // by s; half widths are added afterwards, which keeps each left edge left of its right edge.
  const float s = (tile_x & 2u) == 0 ? 1.0f : -1.0f;
  inked_box(f, -0.94f, -1.74f, 0.94f, -0.12f, TIMBER);
  rect(f, -0.88f, -1.68f, 1.76f, 1.5f, WOOD_DARK);
  // Bottom shelf.
  panel_at(f, -0.56f * s - 0.25f, -0.52f, -0.56f * s + 0.25f, -0.22f, WOOD, WOOD_LIT);
  disc_at(f, -0.56f * s, -0.38f, 0.035f * f.t, BRASS_LIT);
  const Point vase = f.at(-0.06f * s, -0.22f);
  draw_curio_vase(vase.x, vase.y, 0.36f, ROSE, f.t);
  oval_at(f, 0.5f * s, -0.38f, 0.26f, 0.17f, IRON, IRON_LIT);
  std::array<Point, 9> handle{};
  bezier_into({0.26f * s, -0.46f}, {0.5f * s, -0.72f}, {0.74f * s, -0.46f}, 8, handle);
  polyline(f, handle, 1.4f * f.w, INK);
  // Middle shelf: the books move with the side but keep their order.
  const float x0 = s > 0 ? -0.8f : 0.36f;
  // Four books at a pitch of 0.087, each 0.075 wide, make a row of 0.336 tile: from -0.8 to
  // -0.464, or from 0.36 to 0.696 on the other side. Heights alternate between 0.3 and 0.35.
  const std::array<const CurioFamily*, 4> books{&RED, &TEAL, &PURPLE, &OCHRE};
  for (int i = 0; i < 4; ++i) {
    const float l = x0 + 0.087f * static_cast<float>(i);
    const float r = l + 0.075f;
    const float top = -0.74f - (i % 2 == 0 ? 0.3f : 0.35f);
    const CurioFamily& fam = *books[static_cast<std::size_t>(i)];
    inked_box(f, l, top, r, -0.74f, fam.main);
    const float lr = l + 0.35f * (r - l);
    const std::array<Point, 4> strip{f.at(l, top), f.at(lr, top), f.at(lr, -0.74f), f.at(l, -0.74f)};
    fill_polygon(strip, fam.lit);
    // The brass band lies 30% of the way down the spine, at -0.95 for a book whose top is at
    // -1.04.
    const float band = top + 0.3f * (-0.74f - top);
    bar(f, l, band, r, band, 0.7f * f.w, BRASS);
  }
  disc_at(f, 0.02f * s, -0.94f, 0.17f * f.t + f.w, INK);
  disc_at(f, 0.02f * s, -0.94f, 0.17f * f.t, BRASS);
  disc_at(f, 0.02f * s, -0.94f, 0.13f * f.t, IVORY);
  // The hands' own offsets are not multiplied by s, so the clock shows the same time on either
  // side.
  seg(f, 0.02f * s, -0.94f, 0.02f * s, -1.04f, f.w, INK);
  seg(f, 0.02f * s, -0.94f, 0.02f * s + 0.07f, -0.91f, f.w, INK);
  const float gx = 0.54f * s;
  const std::array<Point, 4> gem{f.at(gx, -1.04f), f.at(gx + 0.06f, -0.9f), f.at(gx, -0.76f), f.at(gx - 0.06f, -0.9f)};
  // The gem comes before its dome and is seen through the glass.
  fill_polygon(gem, GEM);
  const Point dome = f.at(gx, -0.74f);
  draw_glass_dome(dome.x, dome.y, 0.17f * f.t, 0.36f * f.t, f.t);
  // Top shelf.
  const Point top_vase = f.at(-0.6f * s, -1.24f);
  draw_curio_vase(top_vase.x, top_vase.y, 0.34f, s > 0 ? TEAL : OCHRE, f.t);
  panel_at(f, -0.1f * s - 0.12f, -1.5f, -0.1f * s + 0.12f, -1.24f, IRON, IRON_LIT);
  ellipse_at(f, -0.1f * s, -1.37f, 0.06f * f.t, 0.08f * f.t, GLOW);
  oval_at(f, 0.52f * s, -1.39f, 0.15f, 0.17f, BRASS, BRASS_LIT);
  disc_at(f, 0.52f * s - 0.055f, -1.41f, 0.03f * f.t, INK);
  disc_at(f, 0.52f * s + 0.055f, -1.41f, 0.03f * f.t, INK);
  // The boards are drawn after the goods, and each board's top edge is the line the goods stand
  // on. This hides what sinks below it: the round pot on the bottom shelf ends at -0.38 + 0.17 =
  // -0.21, a hundredth under the line at -0.22.
  for (const float top : {-0.22f, -0.74f, -1.24f}) {
    rect(f, -0.94f, top, 1.88f, 0.07f, WOOD);
    rect(f, -0.94f, top, 1.88f, 0.02f, WOOD_LIT);
    bar(f, -0.94f, top + 0.07f, 0.94f, top + 0.07f, f.w, INK);
  }
  // The pins lie on the boards' front edges, so the tags have to follow the boards. Their places
  // are not mirrored.
  for (const Point pin : {Point{-0.36f, -0.68f}, Point{0.22f, -0.68f}, Point{0.74f, -0.68f}, Point{0.12f, -1.18f}}) {
    const Point p = f.at(pin.x, pin.y);
    draw_hanging_tag(p.x, p.y, 0.2f, f.t);
  }
}

void draw_curio_table(const CurioFrame& f) {
  // The legs start at -0.4, above the cloth's hem at -0.36, and the cloth drawn next hides their
  // tops.
  stick_at(f, -0.82f, -0.4f, -0.82f, -0.1f, 0.09f, WOOD, WOOD_LIT);
  stick_at(f, 0.82f, -0.4f, 0.82f, -0.1f, 0.09f, WOOD, WOOD_LIT);
  const std::array<Point, 4> cloth{f.at(-0.92f, -0.8f), f.at(0.92f, -0.8f), f.at(0.96f, -0.36f), f.at(-0.96f, -0.36f)};
  shapes::stroke_closed_polyline(cloth, 2 * f.w, INK);
  fill_polygon(cloth, RED.main);
  rect(f, -0.92f, -0.78f, 1.84f, 0.2f, RED.lit);
  // One tassel in the middle of each ninth of the 1.84 wide hem, so the first and last stand at
  // -0.818 and 0.818, equally far from the ends.
  for (int k = 0; k < 9; ++k) {
    const float xk = -0.92f + (static_cast<float>(k) + 0.5f) * 1.84f / 9;
    bar(f, xk, -0.36f, xk, -0.3f, 1.6f * f.w, BRASS);
  }
  oval_at(f, -0.42f, -0.67f, 0.2f, 0.09f, PURPLE.main, PURPLE.lit);
  seg(f, -0.46f, -0.82f, -0.36f, -0.68f, 0.035f * f.t, BRASS);
  ellipse_at(f, -0.46f, -0.82f, 0.05f * f.t, 0.07f * f.t, BRASS_LIT);
  // Steps of 15 degrees from 0 to 360: the 25th point repeats the first, which closes the ring
  // although the stroke is an open one.
  std::array<Point, 25> rim{};
  for (int i = 0; i < 25; ++i) {
    const float a = static_cast<float>(15 * i) * std::numbers::pi_v<float> / 180;
    rim[static_cast<std::size_t>(i)] = f.at(-0.46f + 0.05f * std::cos(a), -0.82f + 0.07f * std::sin(a));
  }
  shapes::stroke_polyline(rim, 0.6f * f.w, INK);
  const Point dome = f.at(-0.42f, -0.62f);
  draw_glass_dome(dome.x, dome.y, 0.24f * f.t, 0.44f * f.t, f.t);
  panel_at(f, -0.01f, -0.78f, 0.29f, -0.62f, CASKET, CASKET_LIT);
  const Point vase = f.at(0.6f, -0.62f);
  draw_curio_vase(vase.x, vase.y, 0.42f, OCHRE, f.t);
  // The cards come last because they overlap their neighbours: the left one covers the casket's
  // edge, the right one the side of the vase. The ink rectangle is larger by f.w on each side, and
  // its mesh is pushed and gone before rect makes its own.
  for (const float left : {-0.1f, 0.36f}) {
    const Point p = f.at(left, -0.64f);
    {
      shapes::ScratchMesh ink;
      shapes::write_rect(ink.mesh(), {p.x - f.w, p.y - f.w, 0.14f * f.t + 2 * f.w, 0.1f * f.t + 2 * f.w}, INK);
      ink.push();
    }
    rect(f, left, -0.64f, 0.14f, 0.1f, IVORY);
  }
}

}  // namespace
}  // namespace curio_art

// The kind must come from classify_decor, whose curio table has the same order as these cases, and
// placed.decor must not be null. A footprint of 2 by 1 at (100, 50) with 32-pixel tiles puts the
// frame's origin at (132, 82). The rotation changes only this origin, and time reaches only the
// clock.
void draw_curio_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time) {
  const OutlyingExtent e = outlying_extent(placed.decor->shape, placed.rotation);
  const curio_art::CurioFrame f{x + e.w * tile / 2, y + e.h * tile, tile, ink_width(tile)};
  switch (kind) {
    case 0:
      return curio_art::draw_curio_shelf(f, placed.tile.x);
    case 1:
      return curio_art::draw_curio_table(f);
    case 2:
      // Found through the namespace of its CurioFrame argument, as are the calls below that carry
      // no qualifier.
      return draw_tall_clock(f, time);
    case 3:
      return draw_rug_basket(f);
    case 4:
      return draw_junk_heap(f);
    case 5:
      return draw_sheeted_chair(f);
    case 6:
      return draw_antique_sign(f);
    case 7:
      // The hang is stored in tenths of a tile: 15 becomes a lift of 1.5 tiles.
      return draw_pictures(f, static_cast<float>(placed.decor->hang) / 10);
    default:
      return;
  }
}

}  // namespace dm::client
