/*
 * Paints the mossy stones, the inkcap ring and the empty log from polygons, ovals and strokes
 * measured in tiles. The stones and the log are designed on a layout two tiles wide and one deep,
 * whose points are mapped onto the turned footprint before the frame makes them pixels. The stones
 * turn only their positions and stay upright, while the log turns its whole shape. The ring
 * ignores rotation and varies with its seed instead. Stones and inkcaps are sorted by height on
 * screen first, so that the nearer ones cover those behind.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/angles.hpp"
#include "client/art/decor/outlying/frame.hpp"
#include "client/art/decor/wallow/wallow_parts.hpp"
#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client::wallow_art {
namespace {

using base::PI;

// A point of the 2 x 1 layout laid onto the turned footprint.
Point placed(Point p, std::uint8_t rotation) {
  // Only the low two bits count, so 5 acts as 1. Odd turns swap the axes and fill a footprint one
  // wide and two deep: (1.2, 0.5) becomes (0.5, 1.2) for 1 and (0.5, 0.8) for 3. Turn 2 mirrors u
  // alone, giving (0.8, 0.5), and so keeps what is at the back at the back.
  switch (rotation & 3u) {
    case 1:
      return {p.y, p.x};
    case 2:
      return {2 - p.x, p.y};
    case 3:
      return {p.y, 2 - p.x};
    default:
      return p;
  }
}

// Radii are in tiles here, whereas disc_at takes its radius in pixels.
void fill_oval_at(const WallowFrame& f, Point c, float rx, float ry, const Colour& colour) {
  const Point s = f.at(c);
  shapes::fill_ellipse(s.x, s.y, rx * f.t, ry * f.t, colour);
}

void disc_at(const WallowFrame& f, Point c, float r_px, const Colour& colour) {
  const Point s = f.at(c);
  shapes::fill_circle(s.x, s.y, r_px, colour);
}

}  // namespace

void draw_mossy_stones(const WallowFrame& f, std::uint8_t rotation) {
  struct Stone {
    // Keeps the stone's own number through the sort, so its bumps do not change when the painting
    // order does.
    int k;
    Point centre;
    float fx, fy;
  };
  std::array<Stone, 3> stones{{{0, {1.2f, 0.5f}, 0.42f, 0.34f},
                               {1, {0.55f, 0.62f}, 0.36f, 0.28f},
                               {2, {1.65f, 0.74f}, 0.24f, 0.18f}}};
  // Positions must be turned before the sort, since the turn changes which stone is nearest: the
  // order is 0, 1, 2 unturned but 1, 0, 2 for rotation 1.
  for (Stone& s : stones) s.centre = placed(s.centre, rotation);
  std::ranges::stable_sort(stones, [](const Stone& a, const Stone& b) {
    return std::strong_order(a.centre.y, b.centre.y) < 0;
  });
  for (const Stone& s : stones) {
    const Point Q = s.centre;
    const float kf = static_cast<float>(s.k);
    std::array<Point, 20> body{};
    for (int i = 0; i < 20; ++i) {
      const float b = 2 * PI * static_cast<float>(i) / 20;
      const float w = 1 + 0.07f * std::sin(3 * b + kf) + 0.04f * std::sin(5 * b);
      // sin(b) is positive in the lower half on screen, so the stone widens by up to 10% towards
      // its foot.
      const float g = std::sin(b) > 0 ? 1 + 0.1f * std::sin(b) : 1.0f;
      body[static_cast<std::size_t>(i)] = f.at(Q.x + s.fx * g * w * std::cos(b), Q.y + s.fy * w * std::sin(b));
    }
    inked_polygon(body, STONE, f.iw);
    // The moss outline is one closed loop: 19 points over the top from left to right, then 13
    // along the ragged lower edge back to the left, filling all 32 places. Changing either count
    // means changing the array size and the offset 19 as well.
    std::array<Point, 32> cap{};
    for (int j = 0; j <= 18; ++j) {
      const float b = (1 + static_cast<float>(j) / 18) * PI;
      // The sine of whole steps of 7 looks irregular yet is the same on each call, so the moss
      // bulges by up to 5% without flickering.
      const float r = 1 + 0.05f * std::abs(std::sin(static_cast<float>(7 * j + s.k)));
      cap[static_cast<std::size_t>(j)] = f.at(Q.x + 1.04f * s.fx * r * std::cos(b), Q.y + 1.08f * s.fy * r * std::sin(b));
    }
    for (int m = 12; m >= 0; --m) {
      const float h = static_cast<float>(m) / 12;
      // At both ends sin(PI * h) is 0 and the edge lies 0.05 fy above the stone's centre; between
      // them it can hang up to 0.2 fy below.
      const float dv = s.fy * (0.25f * std::abs(std::sin(9 * h + kf)) * std::sin(PI * h) + 0.05f) - 0.1f * s.fy;
      cap[static_cast<std::size_t>(19 + 12 - m)] = f.at(Q.x + 1.02f * s.fx * (2 * h - 1), Q.y + dv);
    }
    shapes::stroke_closed_polyline(cap, f.iw, INK);
    fill_polygon(cap, MOSS);
    fill_oval_at(f, {Q.x - 0.12f * s.fx, Q.y - 0.55f * s.fy}, 0.5f * s.fx, 0.22f * s.fy, MOSS_LIT);
    fill_oval_at(f, {Q.x - 0.2f * s.fx, Q.y - 0.62f * s.fy}, 0.18f * s.fx, 0.08f * s.fy, MOSS_PALE);
  }
  // Must stay equal to stone 0's centre above, or the scratches leave that stone. Their offsets
  // are not turned, just as the stone's shape is not.
  const Point A = placed({1.2f, 0.5f}, rotation);
  for (int j = 0; j < 3; ++j) {
    const float e = -0.12f + 0.1f * static_cast<float>(j);
    const std::array<Point, 3> stripe{f.at(A.x + e, A.y - 0.3f), f.at(A.x + e + 0.04f, A.y - 0.12f),
                                      f.at(A.x + e + 0.06f, A.y + 0.04f)};
    shapes::stroke_polyline(stripe, 0.035f * f.t, SCRAPE);
    line(f, {A.x + e + 0.015f, A.y - 0.28f}, {A.x + e + 0.05f, A.y - 0.1f}, 0.008f * f.t + 0.4f, GROOVE);
  }
  for (const Point spot : {Point{0.4f, 0.42f}, Point{1.55f, 0.6f}}) {
    const Point c = placed(spot, rotation);
    disc_at(f, c, 0.04f * f.t, LICHEN);
    disc_at(f, {c.x - 0.01f, c.y - 0.01f}, 0.015f * f.t, LICHEN_LIT);
  }
  const Point F = placed({0.18f, 0.86f}, rotation);
  constexpr std::array<float, 3> leans{-0.5f, -0.1f, 0.35f};
  for (int n = 0; n < 3; ++n) {
    const Point tip{F.x + 0.12f * leans[static_cast<std::size_t>(n)], F.y + 0.05f * static_cast<float>(n) - 0.34f};
    line(f, F, tip, 0.012f * f.t + 0.6f, FERN);
    for (int k = 1; k <= 4; ++k) {
      const float kk = static_cast<float>(k);
      // Leaflets sit at 20, 40, 60 and 80% of the frond and shrink from 0.85 to 0.4 of full size
      // towards the tip.
      const Point P{F.x + 0.2f * kk * (tip.x - F.x), F.y + 0.2f * kk * (tip.y - F.y)};
      const float s = 1 - 0.15f * kk;
      line(f, P, {P.x - 0.05f * s, P.y - 0.02f * s}, 0.4f + 0.01f * f.t, MOSS_LIT);
      line(f, P, {P.x + 0.05f * s, P.y - 0.02f * s}, 0.4f + 0.01f * f.t, MOSS_LIT);
    }
  }
  for (const Point anchor : {Point{0.62f, 0.36f}, Point{1.0f, 0.22f}, Point{1.4f, 0.26f}, Point{1.72f, 0.58f}}) {
    const Point c = placed(anchor, rotation);
    for (int j = 0; j < 5; ++j) {
      // Five petals 72 degrees apart; the eye comes after them to cover the middle.
      const float a = static_cast<float>(72 * j) * PI / 180;
      disc_at(f, {c.x + 0.018f * std::cos(a), c.y + 0.018f * std::sin(a)}, 0.014f * f.t, PETAL);
    }
    disc_at(f, c, 0.01f * f.t, PETAL_EYE);
  }
}

void draw_inkcap_ring(const WallowFrame& f, std::uint32_t seed) {
  constexpr Point C{1, 1};
  for (int i = 0; i < 6; ++i) {
    const float fi = static_cast<float>(i);
    const float a = 2 * PI * fi / 6 + 0.5f;
    const Point P{C.x + 0.62f * std::cos(a), C.y + 0.48f * std::sin(a)};
    // The stains lie on a slightly smaller ellipse than the caps and are painted first, so the
    // mushrooms stand over them. Passing fi as the phase gives each its own outline.
    fill_polygon(wobbly_ellipse(f, 14, P, 0.1f, 0.05f, 0.08f, fi), STAIN);
    for (int j = 0; j < 3; ++j) {
      const float b = fi + 2 * PI * static_cast<float>(j) / 3;
      fill_oval_at(f, {P.x + 0.14f * std::cos(b), P.y + 0.07f * std::sin(b)}, 0.016f, 0.01f, STAIN);
    }
  }
  struct InkCap {
    Point at;
    float key, size;
  };
  std::array<InkCap, 9> caps{};
  // Turns the whole ring by 0 to 0.8 radians; neighbouring caps are about 0.7 apart.
  const float base = 0.2f * static_cast<float>(seed % 5u);
  for (std::uint32_t j = 0; j < 9; ++j) {
    const float p = base + 2 * PI * static_cast<float>(j) / 9;
    // The key is the sine that also sets the height on screen, so sorting by it paints the far
    // side of the ring first. Sizes run from 0.75 to 1.10 in five steps: seed 7 gives 0.925, 1.10
    // and 0.8375 for the first three caps. If seed + 7 * j wraps, the remainder still picks one of
    // these steps.
    caps[j] = {{C.x + 0.66f * std::cos(p), C.y + 0.5f * std::sin(p)},
               std::sin(p),
               0.75f + static_cast<float>((seed + 7u * j) % 5u) * 0.35f * 0.25f};
  }
  std::ranges::stable_sort(caps, [](const InkCap& a, const InkCap& b) { return std::strong_order(a.key, b.key) < 0; });
  for (const InkCap& c : caps) {
    const float s = c.size * f.t;
    const Point g = f.at(c.at);
    // The inner floor of 0.9 keeps the ink at 0.54 pixels or more on small caps.
    const float q = 0.6f * std::max(0.028f * s, 0.9f);
    const std::array<Point, 4> stem{Point{g.x - 0.03f * s, g.y}, Point{g.x + 0.03f * s, g.y},
                                    Point{g.x + 0.025f * s, g.y - 0.14f * s}, Point{g.x - 0.025f * s, g.y - 0.14f * s}};
    shapes::stroke_closed_polyline(stem, q, INK);
    fill_polygon(stem, CAP);
    std::array<Point, 11> bell{};
    for (int m = 0; m <= 10; ++m) {
      const float b = static_cast<float>(m) * PI / 10;
      // The bell's base lies 0.13 s above the foot while the stem reaches 0.14 s, so the bell
      // overlaps the stem and no gap opens between them.
      bell[static_cast<std::size_t>(m)] = {g.x - 0.07f * s * std::cos(b), g.y - 0.13f * s - 0.17f * s * std::sin(b)};
    }
    shapes::stroke_closed_polyline(bell, q, INK);
    fill_polygon(bell, CAP);
    const std::array<Point, 3> lit{Point{g.x - 0.06f * s, g.y - 0.17f * s}, Point{g.x - 0.02f * s, g.y - 0.27f * s},
                                   Point{g.x - 0.005f * s, g.y - 0.18f * s}};
    fill_polygon(lit, CAP_LIT);
    const std::array<Point, 2> rim{Point{g.x - 0.07f * s, g.y - 0.135f * s}, Point{g.x + 0.07f * s, g.y - 0.135f * s}};
    shapes::stroke_polyline(rim, 0.035f * s, GILL);
    const std::array<Point, 2> drip{Point{g.x + 0.03f * s, g.y - 0.13f * s}, Point{g.x + 0.03f * s, g.y - 0.09f * s}};
    shapes::stroke_polyline(drip, 0.016f * s, GILL);
  }
}

void draw_empty_log(const WallowFrame& f, std::uint8_t rotation) {
  const bool upright = (rotation & 1u) != 0;
  const auto at = [&](float u, float v) { return f.at(placed({u, v}, rotation)); };
  const auto oval = [&](float u, float v, float rx_px, float ry_px, const Colour& colour) {
    const Point c = at(u, v);
    // The ellipses are aligned with the screen axes, so turning the centre alone is not enough: on
    // an upright log the cut end's 0.12 by 0.29 has to become 0.29 by 0.12.
    if (upright) std::swap(rx_px, ry_px);
    shapes::fill_ellipse(c.x, c.y, rx_px, ry_px, colour);
  };
  const auto seg = [&](float u1, float v1, float u2, float v2, float width, const Colour& colour) {
    const std::array<Point, 2> pts{at(u1, v1), at(u2, v2)};
    shapes::stroke_polyline(pts, width, colour);
  };
  const std::array<Point, 4> body{at(0.12f, 0.28f), at(1.66f, 0.28f), at(1.66f, 0.86f), at(0.12f, 0.86f)};
  inked_polygon(body, BARK, f.iw);
  const std::array<Point, 4> top{at(0.15f, 0.32f), at(1.62f, 0.32f), at(1.62f, 0.4f), at(0.15f, 0.4f)};
  fill_polygon(top, BARK_LIT);
  constexpr std::array<float, 4> rows{0.42f, 0.55f, 0.68f, 0.79f};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // Odd rows start half of the 0.36 pitch later, which staggers the grain. Their last stroke
    // ends at 1.68, just past the log's end at 1.66, and the cut end painted later hides that.
    const float start = r % 2 == 0 ? 0.18f : 0.36f;
    for (int i = 0; i < 4; ++i) {
      const float u = start + 0.36f * static_cast<float>(i);
      seg(u, rows[r], u + 0.24f, rows[r] + 0.01f, 0.018f * f.t, GRAIN);
    }
  }
  oval(0.7f, 0.3f, 0.3f * f.t, 0.05f * f.t, MOSS);
  oval(0.66f, 0.275f, 0.16f * f.t, 0.025f * f.t, MOSS_LIT);
  constexpr std::array<Point, 4> bracket{{{0.35f, 0.62f}, {0.40f, 0.56f}, {0.53f, 0.57f}, {0.56f, 0.62f}}};
  // The same outline is used twice, the second 0.08 lower in v. Comparing dv with 0 is exact
  // because it comes straight from the list.
  for (const float dv : {0.0f, 0.08f}) {
    std::array<Point, 4> pts{};
    for (std::size_t i = 0; i < 4; ++i) pts[i] = at(bracket[i].x, bracket[i].y + dv);
    inked_polygon(pts, dv == 0 ? FUNGUS : WOOD, f.iw);
  }
  // The cut end is built from nested ovals, largest first: ink, pale wood, darker wood at 84% and
  // the hollow at 68%. In any other order a larger one would cover those inside it.
  oval(1.66f, 0.57f, 0.12f * f.t + f.iw, 0.29f * f.t + f.iw, INK);
  oval(1.66f, 0.57f, 0.12f * f.t, 0.29f * f.t, WOOD_LIGHT);
  oval(1.66f, 0.57f, 0.84f * 0.12f * f.t, 0.84f * 0.29f * f.t, WOOD);
  oval(1.66f, 0.57f, 0.68f * 0.12f * f.t, 0.68f * 0.29f * f.t, HOLLOW);
  oval(1.67f, 0.67f, 0.065f * f.t, 0.06f * f.t, HOLLOW_FLOOR);
  seg(1.63f, 0.69f, 1.71f, 0.68f, 0.4f + 0.008f * f.t, WOOD_DARK);
  for (const Point p : {Point{1.82f, 0.84f}, Point{1.90f, 0.78f}, Point{1.76f, 0.90f}, Point{1.95f, 0.90f}}) {
    const std::array<Point, 3> pts{at(p.x, p.y), at(p.x + 0.05f, p.y - 0.015f), at(p.x + 0.07f, p.y + 0.01f)};
    shapes::stroke_polyline(pts, 0.4f + 0.012f * f.t, WOOD_PALE);
  }
  const Point q1 = at(0.95f, 0.34f);
  const Point q2 = at(0.82f, 0.02f);
  draw_capped_line(q1.x, q1.y, q2.x, q2.y, 0.014f * f.t + 1.6f * f.iw, INK);
  draw_capped_line(q1.x, q1.y, q2.x, q2.y, 0.014f * f.t, QUILL);
  // Both vanes share the inner edge from (0.84, 0.14) to (0.82, 0.02), so they meet without a gap,
  // and they go over the quill's upper part.
  const std::array<Point, 4> left{at(0.84f, 0.14f), at(0.81f, 0.12f), at(0.795f, 0.02f), at(0.82f, 0.02f)};
  inked_polygon(left, VANE, f.iw);
  const std::array<Point, 4> right{at(0.84f, 0.14f), at(0.87f, 0.12f), at(0.845f, 0.02f), at(0.82f, 0.02f)};
  inked_polygon(right, VANE, f.iw);
}

}  // namespace dm::client::wallow_art
