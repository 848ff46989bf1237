/*
 * Paints the quest items from layered shapes, each drawer building a placement from its centre,
 * tilt and scale and then working in design units. Ink mostly goes down first and colour over it,
 * which leaves a dark rim round the joined shape. Small helpers supply the repeated pieces:
 * pebbles, hammer marks, paper sheets and the mountain sign. Helpers that take a placement inherit
 * its scale, but stroke widths and disc radii are passed in pixels, so callers multiply those
 * themselves.
 */
#include "client/art/items/quest_items.hpp"

#include <array>
#include <cmath>

#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/items/item_parts.hpp"
#include "client/art/picture_parts.hpp"

namespace dm::client {
namespace {

using namespace parts;
using namespace item_parts;
using shapes::Colour;
using shapes::Point;

// PAPER and CARD follow PAPER_RAMP, whereas WRITING repeats the ramp's first colour as a value of
// its own and stays as it is when the ramp changes.
const Colour& PAPER = PAPER_RAMP[2];
const Colour& CARD = PAPER_RAMP[1];
const Colour WRITING = rgb(138, 106, 58);

// The same placement with its origin at one of its own points.
ArtPlacement moved_to(const ArtPlacement& f, float px, float py) {
  // Only the origin moves; turn and scale are kept, so coordinates used with the result mean the
  // same lengths and directions as before.
  const Point o = f.map(px, py);
  return {o.x, o.y, f.cos, f.sin, f.scale};
}

// The centre turns with the frame, but the angle is handed on as given and the frame's tilt is not
// added to it. Radii are in design units.
void ellipse(const ArtPlacement& f, Point c, float rx, float ry, float angle, const Colour& colour) {
  const Point p = f.map(c);
  fill_ellipse_polygon(p.x, p.y, rx * f.scale, ry * f.scale, angle, colour);
}

struct PebbleColours {
  Colour body, lit, highlight;
};

// Ink sticks out 1.6 units all round, and the lit parts shrink while moving to the upper left. For
// rx = 12 the lit ellipse has radius 7.92 and its centre 2.64 to the left, so it reaches 10.56 and
// stays inside the body.
void draw_pebble(const ArtPlacement& f, Point c, float rx, float ry, const PebbleColours& colours) {
  ellipse(f, c, rx + 1.6f, ry + 1.6f, 0, INK);
  ellipse(f, c, rx, ry, 0, colours.body);
  ellipse(f, {c.x - 0.22f * rx, c.y - 0.22f * ry}, 0.66f * rx, 0.66f * ry, 0, colours.lit);
  ellipse(f, {c.x - 0.42f * rx, c.y - 0.42f * ry}, 0.2f * rx, 0.2f * ry, 0, colours.highlight);
}

// A small hammer struck into a stone, turned −0.5 rad about c.
void draw_hammer_mark(const ArtPlacement& f, Point c, float k, const Colour& colour) {
  const Point o = f.map(c);
  // The tilt is absolute, not added to the frame's own; both callers use upright frames. Because k
  // goes into the scale, the strokes thicken with the mark: at k = 1.25 the head is 2.6 × 1.25 =
  // 3.25 units wide.
  const ArtPlacement m = ArtPlacement::at(o.x, o.y, -0.5f, k * f.scale);
  capped(m, {-3.4f, -2.6f}, {3.4f, -2.6f}, 2.6f * m.scale, colour);
  capped(m, {0, -2}, {0, 4.2f}, 1.5f * m.scale, colour);
}

}  // namespace

void draw_paper_sheet(const ArtPlacement& placement, float w, std::span<const Point> corners, Palette ramp) {
  // The buffer below has room for five points, so the count is checked before anything is copied.
  base::require(corners.size() == 4 || corners.size() == 5, "a paper sheet has four or five corners");
  std::array<Point, 5> buffer;
  const std::size_t n = corners.size();
  for (std::size_t i = 0; i < n; ++i) buffer[i] = placement.map(corners[i]);
  // The span covers just the n corners given; with four, the unused fifth slot would otherwise
  // become a stray corner.
  const std::span<const Point> sheet(buffer.data(), n);
  shapes::stroke_closed_polyline(sheet, 2.8f * w, INK);
  // Filling after the stroke hides the ink that falls inside the sheet and leaves the rim outside
  // it.
  fill_polygon(sheet, slot(ramp, 2));
}

void draw_sigil_mark(const ArtPlacement& placement, float h, float w, const Colour& colour) {
  const auto p = [&](float x, float y) { return placement.map(x * h, y * h); };
  const Point a = p(-0.8f, 0.6f), b = p(-0.2f, -0.65f), c = p(0, -0.45f), d = p(0.28f, -0.8f), e = p(0.82f, 0.6f);
  for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, d}, std::pair{d, e}, std::pair{a, e}}) {
    draw_capped_line(from.x, from.y, to.x, to.y, w, colour);
  }
  for (const Point eye : {p(-0.2f, 0.17f), p(0.2f, 0.17f)}) shapes::fill_circle(eye.x, eye.y, 0.75f * w, colour);
}

void draw_item_gallery_key(float x, float y, float scale) {
  const ArtPlacement f = ArtPlacement::at(x, y, -0.75f, scale);
  const float s = scale;
  const Colour iron = rgb(118, 106, 97), rust = rgb(150, 81, 42);
  // All the ink for bow, shaft and bit goes down before any metal, so no dark seam crosses the
  // places where they join. Each part leaves the same 1.4 rim, as in 10.4 - 9 for the bow and (7.4
  // - 4.6) / 2 for the shaft.
  disc(f, -11, 0, 10.4f * s, INK);
  capped(f, {-3, 0}, {17, 0}, 7.4f * s, INK);
  // Two teeth with the notch between them left open.
  const auto bit = mapped(f, {{8, 0}, {17, 0}, {17, 8.5f}, {14, 8.5f}, {14, 5}, {11, 5}, {11, 8.5f}, {8, 8.5f}});
  shapes::stroke_closed_polyline(bit, 2.8f * s, INK);
  disc(f, -11, 0, 9 * s, iron);
  capped(f, {-3, 0}, {17, 0}, 4.6f * s, iron);
  fill_polygon(bit, rust);
  disc(f, -11, 0, 4 * s, INK);
  capped(f, {-1, -1.2f}, {16, -1.2f}, 1.6f * s, rgb(153, 139, 127));
  disc(f, -14.5f, -4.5f, 2 * s, rgb(181, 167, 153));
  const struct {
    float x, y, r;
  } spots[] = {{-6, 5, 2.4f}, {-16, 4, 1.9f}, {-8, -6.5f, 1.6f}, {0, 0.8f, 1.9f}, {6, -0.8f, 1.5f}, {15.5f, 0.4f, 2}},
    flecks[] = {{-6.6f, 4.4f, 1}, {15, -0.2f, 0.9f}, {12.5f, 6.6f, 1.2f}};
  for (const auto& d : spots) disc(f, d.x, d.y, d.r * s, rust);
  for (const auto& d : flecks) disc(f, d.x, d.y, d.r * s, rgb(184, 112, 64));
}

void draw_item_case_file(float x, float y, float scale) {
  const ArtPlacement f = ArtPlacement::at(x, y, -0.12f, scale);
  const float s = scale;
  // Both sheets end at 10, under the cover that reaches down to 18, so they show only above it and
  // along its right side.
  const Point back[] = {{-12, -18}, {14, -18}, {14, 10}, {-12, 10}};
  const Point front[] = {{-10, -16}, {16, -16}, {16, 10}, {-10, 10}};
  draw_paper_sheet(f, s, back, PAPER_RAMP);
  draw_paper_sheet(f, s, front, PAPER_RAMP);
  outlined(mapped(f, {{-15, -12}, {-4, -12}, {-1, -15}, {13, -15}, {13, 18}, {-15, 18}}), 2.8f * s, CARD);
  fill_polygon(mapped(f, {{-15, -12}, {-4, -12}, {-15, 4}}), PAPER);
  const Colour tape = rgb(122, 43, 48);
  stroke(f, {{-15, 3}, {13, 3}}, 3.4f * s, tape);
  stroke(f, {{-1, -14}, {-1, 18}}, 3.4f * s, tape);
  // The bow's loops keep their own angles whatever the file's tilt.
  for (const auto& [c, angle] : {std::pair{Point{-6.5f, 0}, 0.4f}, std::pair{Point{4.5f, 0}, -0.4f}}) {
    ellipse(f, c, 4.6f, 3, angle, INK);
    ellipse(f, c, 3.2f, 1.8f, angle, rgb(155, 64, 68));
  }
  // The knot sits where the two tapes cross, at (-1, 3), and is painted last to cover the inner
  // ends of the loops.
  disc(f, -1, 3, 3.4f * s, INK);
  disc(f, -1, 3, 2.2f * s, tape);
}

void draw_item_page_five(float x, float y, float scale) {
  const ArtPlacement f = ArtPlacement::at(x, y, 0.14f, scale);
  const float s = scale;
  const Point sheet[] = {{-13, -18}, {7, -18}, {13, -12}, {13, 18}, {-13, 18}};
  draw_paper_sheet(f, s, sheet, PAPER_RAMP);
  outlined(mapped(f, {{7, -18}, {13, -12}, {7, -12}}), 1.4f * s, CARD);
  for (const auto& [v, to] :
       {std::pair{-8.0f, 5.0f}, std::pair{-1.5f, 8.0f}, std::pair{5.0f, 3.0f}, std::pair{11.5f, 6.0f}}) {
    capped(f, {-8, v}, {to, v}, 2.6f * s, WRITING);
  }
}

void draw_item_stamped_gravel(float x, float y, float scale) {
  const ArtPlacement f{x, y, 1, 0, scale};
  const PebbleColours grey{rgb(108, 102, 95), rgb(148, 141, 132), rgb(191, 184, 174)};
  draw_pebble(f, {9, -8.5f}, 5, 4.2f, grey);
  draw_pebble(f, {14, 1}, 4.2f, 3.6f, grey);
  draw_pebble(f, {-9, -9}, 6.4f, 5.4f, grey);
  draw_pebble(f, {-1, 6}, 12, 9.6f, grey);
  draw_hammer_mark(f, {-0.5f, 6}, 1.25f, rgb(56, 52, 47));
}

void draw_item_noise_notice(float x, float y, float scale) {
  const float s = scale;
  const Point corners[] = {{-12, -17}, {12, -17}, {12, 17}, {-12, 17}};
  const float tilts[] = {0.22f, 0.06f, -0.1f};
  ArtPlacement f;
  for (int i = 0; i < 3; ++i) {
    // The sheets go from right to left, at +2, 0 and -2 units, back one first. After the loop f
    // still holds the last, front sheet's placement, which the writing and seal below rely on.
    f = ArtPlacement::at(x + static_cast<float>(2 - 2 * i) * s, y, tilts[i], s);
    draw_paper_sheet(f, s, corners, PAPER_RAMP);
  }
  // Writing and seal on the front sheet.
  capped(f, {-7, -11}, {7, -11}, 4.2f * s, WRITING);
  capped(f, {-8, -4}, {8, -4}, 1.6f * s, WRITING);
  capped(f, {-8, 0}, {8, 0}, 1.6f * s, WRITING);
  capped(f, {-8, 4}, {2, 4}, 1.6f * s, WRITING);
  const Colour ribbon = rgb(94, 16, 20);
  capped(f, {5, 10}, {2, 18.5f}, 3.4f * s, ribbon);
  capped(f, {5, 10}, {8, 18.5f}, 3.4f * s, ribbon);
  // The seal is painted after the ribbons because it has to cover their upper ends at (5, 10).
  const Point seal = f.map(5, 9.5f);
  shapes::fill_circle(seal.x, seal.y, 6 * s, INK);
  shapes::fill_circle(seal.x, seal.y, 4.8f * s, rgb(184, 40, 46));
  shapes::fill_circle(seal.x - 1.4f * s, seal.y - 1.4f * s, 1.6f * s, rgb(247, 168, 168));
}

void draw_item_first_pebble(float x, float y, float scale) {
  const ArtPlacement f{x, y, 1, 0, scale};
  draw_pebble(f, {0, 0}, 13.5f, 11, {rgb(201, 104, 44), rgb(242, 168, 98), rgb(247, 201, 154)});
  draw_hammer_mark(f, {1, 1}, 1.5f, rgb(124, 54, 18));
}

void draw_item_watcher_bead(float x, float y, float scale) {
  const ArtPlacement f{x, y, 1, 0, scale};
  const float s = scale;
  // The two cords meet at (0, 0), and the bead painted afterwards hides the joint.
  for (const auto& c :
       {std::array<Point, 3>{{{-15, -15}, {0, -4}, {0, 0}}}, std::array<Point, 3>{{{0, 0}, {2, 12}, {14, 17}}}}) {
    const auto cord = curve<10>(f, c[0], c[1], c[2]);
    shapes::stroke_polyline(cord, 4.4f * s, INK);
    shapes::stroke_polyline(cord, 2 * s, rgb(155, 64, 68));
  }
  disc(f, 0, 2, 11.4f * s, INK);
  disc(f, 0, 2, 10 * s, rgb(29, 106, 98));
  disc(f, -1, 1, 8.4f * s, rgb(60, 181, 163));
  disc(f, -2.6f, -0.8f, 4.8f * s, rgb(127, 230, 212));
  disc(f, -3.8f, -2.2f, 1.8f * s, rgb(218, 255, 248));
  for (const Point c : {Point{-5.5f, -7.2f}, Point{4.6f, 10.6f}}) {
    disc(f, c.x, c.y, 3.4f * s, INK);
    disc(f, c.x, c.y, 2.2f * s, rgb(194, 200, 207));
  }
}

void draw_item_undated_stone(float x, float y, float scale) {
  // k stands in for scale throughout, lines included, so the whole stone grows by 1.15 in
  // proportion.
  const float k = 1.15f * scale;
  const ArtPlacement f = ArtPlacement::at(x - 1.5f * k, y + 1.5f * k, -0.05f, k);
  const Colour dark = rgb(59, 61, 68);
  const auto front = mapped(f, {{-13, -7}, {12, -8}, {13, 14}, {-12, 15}});
  const auto top = mapped(f, {{-13, -7}, {-8, -15}, {16, -16}, {12, -8}});
  const auto side = mapped(f, {{12, -8}, {16, -16}, {17, 6}, {13, 14}});
  // Stroking every face before filling any lets the fills cover the ink on the shared edges,
  // leaving a rim round the whole block only.
  for (const auto& face : {front, top, side}) shapes::stroke_closed_polyline(face, 2.8f * k, INK);
  fill_polygon(front, rgb(119, 122, 130));
  fill_polygon(top, rgb(158, 161, 168));
  fill_polygon(side, dark);
  fill_polygon(mapped(f, {{-4, -7.5f}, {-1, -11}, {2, -7.6f}}), dark);
  disc(f, 0, 3, 9 * k, Colour{0.37f, 0.9f, 0.82f, 0.22f});
  // A light edge below and right of the dark sign: carved.
  draw_sigil_mark(moved_to(f, 0.6f, 3.6f), 8, 1.6f * k, rgb(198, 200, 205));
  draw_sigil_mark(moved_to(f, 0, 3), 8, 1.6f * k, dark);
}

void draw_item_sigil_rubbing(float x, float y, float scale) {
  const ArtPlacement f = ArtPlacement::at(x, y, 0.12f, scale);
  const float s = scale;
  const Colour charcoal = rgb(77, 80, 92);
  outlined(mapped(f, {{-13, -17}, {13, -16}, {12, 17}, {-14, 16}}), 2.8f * s, PAPER);
  fill_polygon(mapped(f, {{-10, -12}, {9, -13}, {10, 8}, {-9.5f, 9}}), charcoal);
  // Painted in the paper's colour over the charcoal patch, the sign looks like bare sheet showing
  // through, so it has to follow the patch.
  draw_sigil_mark(moved_to(f, 0, -2), 7, 1.8f * s, PAPER);
  for (const auto& [from, to] : {std::pair{-8.0f, -3.2f}, std::pair{-2.0f, 1.2f}, std::pair{4.0f, 8.0f}}) {
    capped(f, {from, 12.5f}, {to, 12.5f}, 1.6f * s, rgb(43, 44, 51));
  }
  disc(f, 9, 13, 2.4f * s, charcoal);
}

}  // namespace dm::client
