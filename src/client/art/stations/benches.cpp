// The three tables of two tiles and the things lying on them: the archery
// bench's shafts, feather, arrow, knife and iron block; the alchemy table's
// parchment, book, ink and crystal; the drafting table's pinned chart,
// compass and ink.
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/items/arrow.hpp"
#include "client/art/items/bones_feather.hpp"
#include "client/art/items/knife_shafts.hpp"
#include "client/art/items/ramps.hpp"
#include "client/art/picture_parts.hpp"
#include "client/art/stations/pieces.hpp"
#include "client/art/stations/station_pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using namespace parts;
using namespace station_colours;
using shapes::Colour;
using shapes::Point;

constexpr Colour PARCHMENT = rgb(230, 210, 164);
constexpr Colour PARCHMENT_EDGE = rgb(138, 106, 58);
constexpr Colour DARK_INK = rgb(58, 42, 28);
constexpr Colour VIOLET_INK = rgb(30, 21, 48);
constexpr Colour PIN_RED = rgb(200, 52, 58);
constexpr Colour PAPER_WHITE = rgb(255, 250, 240);

// Where the table of a rotation stands and which end its things go to.
struct Table {
  bool along_x = true;
  float s = 1;      // +1, or -1 when turned round
  Point c;          // the footprint's centre
  shapes::Rect top;
  // `t` is the size of a tile and `u` is t / 48, the unit for line widths and small details.
  float t = 0, u = 0;

  // A point placed one way along x and another along y.
  Point pick(Point even, Point odd) const { return along_x ? even : odd; }
};

Table table_for(std::uint8_t rotation, float x, float y, float t) {
  Table b;
  // The lowest bit chooses the axis and the next one the end: 0 and 1 give s = 1, 2 and 3 give s =
  // -1. Higher bits are ignored, so 4 acts like 0.
  b.along_x = (rotation & 1) == 0;
  b.s = (rotation & 3) < 2 ? 1.0f : -1.0f;
  b.t = t, b.u = t / 48;
  // Half a tile right or down from (x, y), whichever end is which. Turning the table by two steps
  // keeps its footprint and moves things to the other end.
  b.c = b.along_x ? Point{x + 0.5f * t, y} : Point{x, y + 0.5f * t};
  const float w = b.along_x ? 1.9f * t : 0.62f * t, h = b.along_x ? 0.62f * t : 1.75f * t;
  // The top stands a little above the footprint's centre line.
  b.top = {b.c.x - w / 2, b.c.y - h / 2 - 0.12f * t, w, h};
  return b;
}

void draw_table(const Table& b, const BenchPalette& palette) {
  draw_bench_top(b.top, b.c.x, b.c.y, b.t, b.along_x, palette);
}

void ink_pot_and_quill(Point i, float t, float u) {
  shapes::fill_ellipse(i.x, i.y + 0.03f * t, 0.06f * t, 0.03f * t, with_alpha(INK, 0.4f));
  shapes::fill_circle(i.x, i.y, 0.055f * t + u, INK);
  shapes::fill_circle(i.x, i.y, 0.055f * t, VIOLET_INK);
  shapes::fill_circle(i.x - 0.015f * t, i.y - 0.02f * t, 0.02f * t, rgb(86, 64, 126));
  // The quill is drawn after the pot so that it seems to stand in it, and it leans right whichever
  // way the table is turned.
  shapes::draw_line(i.x, i.y, i.x + 0.1f * t, i.y - 0.2f * t, 2.4f * u, INK);
  shapes::draw_line(i.x, i.y, i.x + 0.1f * t, i.y - 0.2f * t, 1.4f * u, QUILL);
  const std::array<Point, 4> vane{{{i.x + 0.05f * t, i.y - 0.1f * t},
                                   {i.x + 0.13f * t, i.y - 0.17f * t},
                                   {i.x + 0.11f * t, i.y - 0.22f * t},
                                   {i.x + 0.06f * t, i.y - 0.15f * t}}};
  shapes::fill_polygon_fan(i.x + 0.09f * t, i.y - 0.16f * t, vane, QUILL);
  shapes::stroke_closed_polyline(vane, 0.8f * u, INK);
}

// A scrap of parchment centred on p with two of its corners' offsets.
void scrap(Point p, Point c1, Point c2, float u) {
  // The other two corners are c1 and c2 negated, so the shape is centred on p. It is a true
  // rectangle when both offsets are equally long: the two scraps on the alchemy table have offsets
  // of about 9.6 units, which gives sheets of 12 by 15.
  const std::array<Point, 4> corners{{{p.x + c1.x * u, p.y + c1.y * u},
                                      {p.x + c2.x * u, p.y + c2.y * u},
                                      {p.x - c1.x * u, p.y - c1.y * u},
                                      {p.x - c2.x * u, p.y - c2.y * u}}};
  shapes::fill_polygon_fan(p.x, p.y, corners, PARCHMENT);
  shapes::stroke_closed_polyline(corners, 0.9f * u, PARCHMENT_EDGE);
}

void open_book(const ArtPlacement& f) {
  const float u = f.scale;
  const auto cover = mapped(f, {{-13, -8.5f}, {13, -8.5f}, {13, 8.5f}, {-13, 8.5f}});
  fan(f, 0, 0, cover, rgb(61, 43, 92));
  shapes::stroke_closed_polyline(cover, u, INK);
  for (const float side : {-1.0f, 1.0f}) {
    // The right page is mirrored by the sign of `side`. Starting 0.8 from the middle leaves a gap
    // for the spine line, and the fan's centre at 6.4 is halfway between 0.8 and 12.
    const auto page = mapped(f, {{0.8f * side, -7}, {12 * side, -7.5f}, {12 * side, 7}, {0.8f * side, 7.5f}});
    fan(f, 6.4f * side, 0, page, side < 0 ? rgb(246, 238, 220) : rgb(232, 220, 188));
    for (const float ly : {-4.5f, -1.5f, 1.5f, 4.5f})
      line(f, {3 * side, ly}, {10 * side, ly}, 0.7f * u, rgb(156, 132, 88));
  }
  line(f, {0, -8}, {0, 8}, u, VIOLET_INK);
}

}  // namespace

void draw_archery_bench(std::uint8_t rotation, float x, float y, float t) {
  const Table b = table_for(rotation, x, y, t);
  const float u = b.u, s = b.s, top = b.top.y, h = b.top.h;
  draw_table(b, BENCH_BROWN);

  // Along the table, distances are multiplied by s to change ends; across it they stay the same,
  // so things keep their side of the top.
  const Point block = b.pick({b.c.x + 0.79f * t * s, top + 0.279f * t}, {b.c.x, b.c.y + 0.675f * t * s});
  shapes::fill_rounded_rect({block.x - 0.08f * t - u, block.y - 0.08f * t - u, 0.16f * t + 2 * u, 0.16f * t + 2 * u},
                            2 * u, INK);
  shapes::fill_rounded_rect({block.x - 0.08f * t, block.y - 0.08f * t, 0.16f * t, 0.16f * t}, 2 * u, IRON_DARK);
  shapes::fill_rect(block.x - 0.06f * t, block.y - 0.06f * t, 0.05f * t, 0.12f * t, IRON_LIGHT);

  const Point shafts = b.pick({b.c.x - 0.25f * t * s, top + 0.31f * t}, {b.c.x, b.c.y - 0.25f * t * s});
  draw_item_arrow_shafts(shafts.x, shafts.y, 0.5f * u);
  // Placed from the shafts, so moving them takes the feather along.
  const Point feather =
      b.pick({shafts.x - 0.38f * t * s, shafts.y - 0.06f * t}, {b.c.x + 0.08f * t, shafts.y - 0.35f * t * s});
  draw_item_feather(feather.x, feather.y, 0.42f * u);

  // A table along x keeps its arrow pointing right in both rotations; along y the arrow points
  // down for s = 1 and up for s = -1.
  const float a = b.along_x ? 0.0f : s * base::HALF_PI;
  const float ca = std::cos(a), sa = std::sin(a);
  const Point q = b.pick({b.c.x - 0.2f * t, top + 0.82f * h}, {b.c.x - 0.12f * t, b.c.y + 0.12f * t * s});
  // The origin is pushed ahead of q along the arrow by 18 of its own units: 18 × 0.72 = 12.96. If
  // the scale changes, this product has to change with it.
  draw_arrow({q.x + 12.96f * u * ca, q.y + 12.96f * u * sa, ca, sa, 0.72f * u}, 0.72f * u, BRONZE_RAMP, 18);

  const Point knife = b.pick({b.c.x + 0.15f * t * s, top + 0.3f * h}, {b.c.x + 0.12f * t, b.c.y - 0.02f * t * s});
  draw_item_knife(knife.x, knife.y, 0.42f * u, b.along_x ? 0.1f : 1.4f);
}

void draw_alchemy_table(std::uint8_t rotation, float x, float y, float t, float time) {
  const Table b = table_for(rotation, x, y, t);
  const float u = b.u, s = b.s, top = b.top.y, left = b.top.x;
  draw_table(b, BENCH_DARK_BROWN);

  // The scraps lie the same way however the table is turned.
  const Point r = b.pick({b.c.x - 0.55f * t * s, top + 0.279f * t}, {left + 0.279f * t, b.c.y - 0.55f * t * s});
  scrap({r.x - 0.03f * t, r.y}, {-7.669f, -5.782f}, {3.958f, -8.751f}, u);
  scrap({r.x + 0.03f * t, r.y + 0.02f * t}, {-4.812f, -8.312f}, {7.053f, -6.519f}, u);

  const Point k = b.pick({b.c.x - 0.12f * t * s, b.c.y - 0.12f * t}, {b.c.x, b.c.y - 0.12f * t * s});
  // The book makes a quarter turn with the table's axis, but s just moves it and does not turn it
  // round.
  open_book(ArtPlacement::at(k.x, k.y, b.along_x ? 0.0f : base::HALF_PI, u));

  ink_pot_and_quill(b.pick({b.c.x + 0.25f * t * s, top + 0.217f * t}, {left + 0.217f * t, b.c.y + 0.25f * t * s}), t,
                    u);

  const Point d = b.pick({b.c.x + 0.62f * t * s, top + 0.26f * t}, {left + 0.26f * t, b.c.y + 0.62f * t * s});
  // g swings between 0 and 1, once in about 3.7 units of `time`. The glow's radius then goes from
  // 0.16 t to 0.2 t and its alpha from 0.16 to 0.26. It is drawn first so that dish and crystal
  // stand in front of it.
  const float g = 0.5f + 0.5f * std::sin(1.7f * time);
  shapes::fill_circle(d.x, d.y - 0.12f * t, (0.16f + 0.04f * g) * t, rgb(156, 198, 255, 0.16f + 0.1f * g));
  shapes::fill_ellipse(d.x, d.y, 0.08f * t + u, 0.035f * t + u, INK);
  shapes::fill_ellipse(d.x, d.y, 0.08f * t, 0.035f * t, rgb(176, 138, 56));
  shapes::fill_ellipse(d.x - 0.02f * t, d.y - 0.01f * t, 0.04f * t, 0.015f * t, rgb(212, 176, 88));
  // Upright, leaning a little to the right.
  draw_crystal({d.x, d.y - 0.13f * t, 0.1197122f, -0.9928086f, u}, {11, 4, u}, FORCE_RAMP);
}

void draw_drafting_table(std::uint8_t rotation, float x, float y, float t) {
  const Table b = table_for(rotation, x, y, t);
  const float u = b.u, s = b.s, top = b.top.y, left = b.top.x;
  draw_table(b, BENCH_BROWN);

  // The sheet keeps its proportions in units, so the chart on it turns with it.
  const Point v = b.pick({b.c.x - 0.15f * t * s, top + 0.2976f * t}, {left + 0.2976f * t, b.c.y - 0.15f * t * s});
  // Half the sheet's width and height, swapped when the table runs along y. Chart points are
  // fractions of them and stretch to fit: -0.2 A is -3.4 on a wide sheet and -2 on a tall one.
  const float A = b.along_x ? 17.0f : 10.0f, B = b.along_x ? 10.0f : 17.0f;
  const auto on_sheet = [&](float a, float bh) { return Point{v.x + u * a, v.y + u * bh}; };
  const std::array<Point, 4> sheet{{on_sheet(-A, -B), on_sheet(A, -B), on_sheet(A, B), on_sheet(-A, B)}};
  shapes::fill_polygon_fan(v.x, v.y, sheet, rgb(244, 230, 196));
  shapes::stroke_closed_polyline(sheet, 0.9f * u, PARCHMENT_EDGE);

  // The 1 in 1 - A and 1 - B keeps the water one unit inside the sheet's edge.
  const Point q1 = on_sheet(1 - A, 1 - B), q2 = on_sheet(-0.2f * A, 1 - B), q3 = on_sheet(-0.45f * A, -0.1f * B),
              q4 = on_sheet(1 - A, 0.3f * B);
  const std::array<Point, 4> water{{q1, q2, q3, q4}};
  shapes::fill_polygon_fan((q1.x + q3.x) / 2, (q1.y + q3.y) / 2, water, rgb(188, 207, 201));
  // Leaves out q1, so the sides of the water that follow the sheet's edge get no ink.
  const std::array<Point, 3> coast{{q2, q3, q4}};
  shapes::stroke_polyline(coast, 0.9f * u, DARK_INK);
  for (const float k : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
    // The route climbs from (-0.2 A, 0.5 B) to (0.7 A, -0.4 B) in even steps.
    const Point dot = on_sheet(-0.2f * A + 0.9f * A * k, 0.5f * B - 0.9f * B * k);
    shapes::fill_circle(dot.x, dot.y, 0.8f * u, DARK_INK);
  }
  for (const Point pin : sheet) shapes::fill_circle(pin.x, pin.y, 1.3f * u, PIN_RED);

  const Point m = b.pick({b.c.x + 0.28f * t * s, top + 0.372f * t}, {left + 0.372f * t, b.c.y + 0.28f * t * s});
  shapes::fill_circle(m.x, m.y, 5.2f * u, INK);
  shapes::fill_circle(m.x, m.y, 4.4f * u, rgb(176, 118, 52));
  shapes::fill_circle(m.x, m.y, 3.2f * u, PAPER_WHITE);
  // The needle is given straight in screen directions, so it points up in all rotations.
  const std::array<Point, 3> needle{{{m.x, m.y - 3 * u}, {m.x + 0.9f * u, m.y}, {m.x - 0.9f * u, m.y}}};
  shapes::fill_polygon_fan(m.x, m.y - u, needle, PIN_RED);

  const Point n = b.pick({b.c.x + 0.7f * t * s, top + 0.248f * t}, {left + 0.248f * t, b.c.y + 0.7f * t * s});
  shapes::fill_circle(n.x, n.y, 4 * u, INK);
  shapes::fill_circle(n.x - 0.8f * u, n.y - 0.8f * u, 2.4f * u, DARK_INK);
  shapes::draw_line(n.x, n.y, n.x + 6 * u, n.y - 11 * u, 1.2f * u, PARCHMENT);
  // Starts at the middle of the thin line before it, (3, -5.5), so the upper half of the quill is
  // the wide, white part.
  shapes::draw_line(n.x + 3 * u, n.y - 5.5f * u, n.x + 6 * u, n.y - 11 * u, 2.4f * u, PAPER_WHITE);
}

}  // namespace dm::client
