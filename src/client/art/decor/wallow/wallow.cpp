/*
 * Paints the mud hollow, the thistle clump and the dung balls, and sends each of the six kinds to
 * its painter. The entry function packs corner, tile size, ink width and time into one frame,
 * through which the painters turn tile coordinates into pixels; stroke widths are given in pixels
 * already. Shapes go down back to front, so moving a call changes what covers what. No state is
 * kept between calls: movement is worked out afresh from the frame's time.
 */
#include "client/art/decor/wallow/wallow.hpp"

#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/decor/outlying/frame.hpp"
#include "client/art/decor/wallow/wallow_parts.hpp"
#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace wallow_art {

using base::PI;

// The two sine weights add up to 1, so the radius stays within 1 - a and 1 + a times rx and ry:
// with a = 0.08 a radius of 0.92 stays between 0.846 and 0.994. Whole multiples of b make the
// curve meet itself after a full turn, and p shifts the bumps so that outlines differ. The first
// point is not repeated at the end, so callers must close the shape. n must not be negative, as
// the cast would turn it into a huge size.
std::vector<Point> wobbly_ellipse(const WallowFrame& f, int n, Point c, float rx, float ry, float a, float p) {
  std::vector<Point> points;
  points.reserve(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    const float b = 2 * PI * static_cast<float>(k) / static_cast<float>(n);
    const float w = 1 + a * (0.6f * std::sin(3 * b + p) + 0.4f * std::sin(5 * b + 2 * p));
    points.push_back(f.at(c.x + rx * w * std::cos(b), c.y + ry * w * std::sin(b)));
  }
  return points;
}

void line(const WallowFrame& f, Point p1, Point p2, float width, const Colour& colour) {
  const std::array<Point, 2> pts{f.at(p1), f.at(p2)};
  shapes::stroke_polyline(pts, width, colour);
}

// The ink goes down first and the colour over it, which leaves extra / 2 pixels of ink on either
// side.
void inked_stroke(const WallowFrame& f, Point p1, Point p2, float w, float extra, const Colour& colour) {
  line(f, p1, p2, w + extra, INK);
  line(f, p1, p2, w, colour);
}

namespace {

void ellipse(const WallowFrame& f, float u, float v, float rx, float ry, const Colour& colour) {
  const Point c = f.at(u, v);
  shapes::fill_ellipse(c.x, c.y, rx * f.t, ry * f.t, colour);
}

void draw_wallow(const WallowFrame& f) {
  constexpr Point C{1, 1.05f};
  const auto rim = wobbly_ellipse(f, 28, C, 0.92f, 0.62f, 0.08f, 0.7f);
  // Stroked before the fill, so the mud covers the inner part of the line and the grass shows only
  // outside it.
  shapes::stroke_closed_polyline(rim, 0.8f * f.iw, GRASS_RIM);
  fill_polygon(rim, MUD);
  fill_polygon(wobbly_ellipse(f, 24, C, 0.8f, 0.52f, 0.07f, 1.9f), MUD_WET);
  fill_polygon(wobbly_ellipse(f, 20, {0.92f, 1.07f}, 0.5f, 0.26f, 0.05f, 0.3f), MUD_DARK);
  constexpr std::array<std::array<float, 3>, 4> ridges{
      {{0.68f, 0.71f, 0.67f}, {0.84f, 0.87f, 0.83f}, {1.0f, 1.03f, 0.99f}, {1.16f, 1.19f, 1.15f}}};
  for (const auto& r : ridges) {
    const std::array<Point, 3> pts{f.at(r[0], 0.85f), f.at(r[1], 1.05f), f.at(r[2], 1.25f)};
    shapes::stroke_polyline(pts, 0.5f * f.iw, MUD_RIDGE);
  }
  fill_polygon(wobbly_ellipse(f, 16, {1.18f, 1.11f}, 0.3f, 0.16f, 0.1f, 2.4f), MUD_HOLLOW);
  // Slides the glint up to 0.05 tiles either way, one full sway every 7.85 units of time.
  const float s = 0.05f * std::sin(0.8f * f.time);
  line(f, {1.04f + s, 1.07f}, {1.18f + s, 1.04f}, 0.5f * f.iw, MUD_GLINT);
  constexpr std::array<Point, 10> hooves{{{0.115f, 0.32f},
                                          {0.185f, 0.32f},
                                          {0.285f, 0.5f},
                                          {0.355f, 0.5f},
                                          {1.685f, 0.42f},
                                          {1.755f, 0.42f},
                                          {1.805f, 1.55f},
                                          {1.875f, 1.55f},
                                          {0.265f, 1.62f},
                                          {0.335f, 1.62f}}};
  for (const Point& h : hooves) ellipse(f, h.x, h.y, 0.025f, 0.04f, MUD_WET);
  struct Reed {
    Point foot, top;
    bool head;
  };
  constexpr std::array<Reed, 5> reeds{{{{0.55f, 0.55f}, {0.47f, -0.07f}, true},
                                       {{0.65f, 0.55f}, {0.61f, -0.15f}, false},
                                       {{0.78f, 0.55f}, {0.78f, -0.07f}, true},
                                       {{1.30f, 0.55f}, {1.34f, -0.15f}, false},
                                       {{1.42f, 0.55f}, {1.50f, -0.07f}, true}}};
  for (const Reed& r : reeds) {
    inked_stroke(f, r.foot, r.top, 0.7f * f.iw, 1, REED);
    if (!r.head) continue;
    // The centre sits 0.08 tiles below the reed's tip and the head's half height is also 0.08, so
    // the head ends at the tip. The larger ink oval beneath leaves an even rim.
    const Point c = f.at(r.top.x, r.top.y + 0.08f);
    shapes::fill_ellipse(c.x, c.y, 0.03f * f.t + 0.6f * f.iw, 0.08f * f.t + 0.6f * f.iw, INK);
    shapes::fill_ellipse(c.x, c.y, 0.03f * f.t, 0.08f * f.t, MUD_WET);
  }
}

void draw_thistle_clump(const WallowFrame& f) {
  struct Stem {
    float dx, dy;
    bool flowering;
  };
  constexpr std::array<Stem, 5> stems{
      {{-0.22f, -0.70f, true}, {-0.08f, -0.92f, false}, {0.06f, -0.78f, true}, {0.20f, -0.62f, false}, {0.30f, -0.84f, true}}};
  // Stem offsets count from (0.5, 0.86). Both passes below take the head's place from here, so
  // stems and heads meet.
  const auto head = [](const Stem& s) { return Point{0.5f + s.dx, 0.86f + s.dy}; };
  for (const Stem& st : stems) {
    // The foot takes half of the head's sideways offset, which fans the stems out: dx = -0.22 puts
    // the foot at 0.39 and the head at 0.28.
    const Point S{0.5f + 0.5f * st.dx, 0.86f};
    const Point H = head(st);
    inked_stroke(f, S, H, 0.045f * f.t, 1.6f * f.iw, REED);
    // Leaves sit 45% of the way up the stem and point away from the middle of the clump.
    const float side = st.dx < 0 ? -1.0f : 1.0f;
    const Point M{0.55f * S.x + 0.45f * H.x, 0.55f * S.y + 0.45f * H.y};
    const std::array<Point, 4> leaf{f.at(M), f.at(M.x + 0.12f * side, M.y - 0.06f), f.at(M.x + 0.18f * side, M.y),
                                    f.at(M.x + 0.1f * side, M.y + 0.02f)};
    inked_polygon(leaf, REED, f.iw);
  }
  // A second pass, so that no stem or leaf of a later thistle crosses an earlier head.
  for (const Stem& st : stems) {
    const Point H = head(st);
    const std::array<Point, 4> base{f.at(H.x - 0.05f, H.y), f.at(H.x + 0.05f, H.y), f.at(H.x + 0.035f, H.y + 0.08f),
                                    f.at(H.x - 0.035f, H.y + 0.08f)};
    inked_polygon(base, REED, f.iw);
    if (st.flowering) {
      std::array<Point, 7> tips{};
      for (int i = 0; i < 7; ++i) {
        // Screen y grows downwards, so negative angles point up. The seven tips run from -0.12 PI
        // to -0.88 PI, a fan open to the top.
        const float a = -(0.12f + 0.76f * static_cast<float>(i) / 6) * PI;
        tips[static_cast<std::size_t>(i)] = f.at(H.x + 0.08f * std::cos(a), H.y + 0.1f * std::sin(a));
      }
      const Point h = f.at(H);
      // The ink under all seven bristles comes before their colours; inked one by one, each would
      // draw its dark edge over its neighbour.
      for (const Point& e : tips) draw_capped_line(h.x, h.y, e.x, e.y, 0.03f * f.t + 1.6f * f.iw, INK);
      for (std::size_t i = 0; i < tips.size(); ++i) {
        draw_capped_line(h.x, h.y, tips[i].x, tips[i].y, 0.03f * f.t, i % 2 == 0 ? THISTLE : THISTLE_LIT);
      }
    } else {
      lit_oval(f.at(H.x, H.y - 0.05f), 0.09f * f.t, 0.08f * f.t, DOWN, DOWN_LIT, f.iw);
    }
  }
  // The fraction of 0.3 * time runs from 0 to 1 every 3.33 units of time. Over one run the seed
  // drifts from u = 0.6 to 1.2 and rises by about 0.4 tiles with a slight wave, then starts again.
  const float ph = 0.3f * f.time - std::trunc(0.3f * f.time);
  const Point D{0.6f + 0.6f * ph, -0.09f - 0.4f * ph + 0.05f * std::sin(9 * ph)};
  line(f, D, {D.x, D.y + 0.05f}, 0.008f * f.t + 0.5f, DOWN_LIT);
  for (int k = 0; k < 6; ++k) {
    const float c = -(0.1f + 0.16f * static_cast<float>(k)) * PI;
    line(f, D, {D.x + 0.05f * std::cos(c), D.y + 0.05f * std::sin(c)}, 0.006f * f.t + 0.4f, DOWN_WHITE);
  }
}

void draw_dung_balls(const WallowFrame& f) {
  const std::array<Point, 3> track{f.at(0.05f, 0.92f), f.at(0.3f, 0.88f), f.at(0.55f, 0.9f)};
  shapes::stroke_polyline(track, 0.06f * f.t, TRACK);
  constexpr std::array<std::array<float, 3>, 3> balls{{{0.56f, 0.5f, 0.26f}, {0.28f, 0.72f, 0.17f}, {0.78f, 0.76f, 0.13f}}};
  for (const auto& [u, v, r] : balls) {
    lit_oval(f.at(u, v), r * f.t, 0.95f * r * f.t, DUNG, DUNG_LIT, f.iw);
    for (const float a0 : {0.7f, 2.3f, 3.9f, 5.5f}) {
      // Adding 5 * u turns the straws differently on each ball. Their length is fixed at 0.09
      // tiles, so they stay inside the largest ball but stick out past the edge of the two smaller
      // ones.
      const float a = 5 * u + a0;
      const Point P{u + 0.6f * r * std::cos(a), v + 0.6f * r * std::sin(a)};
      line(f, P, {P.x + 0.09f * std::cos(a + 0.8f), P.y + 0.09f * std::sin(a + 0.8f)}, 0.012f * f.t + 0.4f, STRAW);
    }
  }
  const float tau = 2.6f * f.time;
  // The vertical sine runs at twice the speed of the horizontal cosine, which traces a figure of
  // eight every 2.42 units of time. v stays between 0.04 and 0.20, above the largest ball's top at
  // about 0.25.
  const Point F{0.56f + 0.3f * std::cos(tau), 0.12f + 0.08f * std::sin(2 * tau)};
  ellipse(f, F.x - 0.02f, F.y - 0.02f, 0.025f, 0.014f, WING);
  ellipse(f, F.x + 0.02f, F.y - 0.02f, 0.025f, 0.014f, WING);
  const Point body = f.at(F);
  shapes::fill_circle(body.x, body.y, 0.02f * f.t, INK);
}

}  // namespace
}  // namespace wallow_art

void draw_wallow_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time) {
  using namespace wallow_art;
  const WallowFrame f{x, y, tile, ink_width(tile), time};
  switch (kind) {
    case 0:
      return draw_wallow(f);
    case 1:
      return draw_thistle_clump(f);
    case 2:
      return draw_dung_balls(f);
    case 3:
      return draw_mossy_stones(f, placed.rotation);
    case 4:
      return draw_inkcap_ring(f, foothills_seed(placed.tile));
    case 5:
      return draw_empty_log(f, placed.rotation);
    default:
      return;
  }
}

}  // namespace dm::client
