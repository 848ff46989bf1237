/*
 * Draws a barn seen from its gable end, with the roof rising behind the wall. barn_eave_profile
 * gives the five-point roof line that the roof, the wall's lit part, the plank seams and the trim
 * follow, so they change shape together. draw_barn works in tiles from the footprint's top left
 * corner, with y growing downwards, and a FarmFrame turns those into screen positions. It paints
 * from back to front: roof, wall, then openings, and last the things standing before the wall.
 */
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "base/numeric.hpp"
#include "client/art/decor/outlying/farm.hpp"
#include "client/art/decor/outlying/farm_parts.hpp"
#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

}  // namespace

namespace farm_art {
namespace {

constexpr Colour BARN_RED = rgb(138, 51, 38);
constexpr Colour BARN_RED_LIGHT = rgb(168, 73, 58);
constexpr Colour BARN_RED_DARK = rgb(78, 28, 22);
constexpr Colour TRIM = rgb(235, 227, 207);
constexpr Colour SLATE_PALE = rgb(138, 127, 114);
constexpr Colour SLATE_DARK = rgb(46, 42, 38);

// How far the ridge line lies above the eave line on the screen, in tiles.
constexpr float ROOF_DEPTH = 1.7f;

// A straw or red box with its left part lit up to lit_to.
void lit_box(const FarmFrame& f, float l, float t, float r, float b, const Colour& c, const Colour& lit, float lit_to) {
  f.polygon(box(f, l, t, r, b), c);
  // lit_to is an x position, not a width; the callers pass l plus 30 or 35 percent of the box's
  // width.
  fill_polygon(box(f, l, t, lit_to, b), lit);
}

}  // namespace
}  // namespace farm_art

// Left to right: eave, knee, peak, knee, eave, for a wall from b to c with its corners at height
// e. The ends reach 0.25 past the wall and 0.1 below e. With b 0.45 and c 9.55 the knees are at x
// 1.633 and 8.367, 1.4 above e, and the peak is at x 5, 2.15 above.
std::array<shapes::Point, 5> barn_eave_profile(float b, float c, float e) {
  return {Point{b - 0.25f, e + 0.1f}, {b + 0.13f * (c - b), e - 1.4f}, {(b + c) / 2, e - 2.15f},
          {c - 0.13f * (c - b), e - 1.4f}, {c + 0.25f, e + 0.1f}};
}

float barn_eave_y(const std::array<shapes::Point, 5>& p, float x) {
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    const Point a = p[i], b = p[i + 1];
    // Interpolates along the first segment that contains x. Requiring a.x < b.x rules out a
    // division by zero, and an x beyond both ends falls through to the NaN.
    if (a.x < b.x && a.x <= x && x <= b.x) return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
  }
  return std::numeric_limits<float>::quiet_NaN();
}

// Starts a seam 0.22 below the roof line, but never lower than the wall's corner at h - 2.4. On a
// wall 10 wide, x 5 gives h - 4.55 + 0.22 = h - 4.33, while at x 0.45 the sum is h - 2.34 and the
// corner height wins.
float barn_seam_top(const std::array<shapes::Point, 5>& eave, float h, float x) {
  // fmin and fmax ignore a NaN operand, so a seam off the profile keeps the corner height.
  return std::fmin(h - 2.4f, std::fmax(h - 4.6f, barn_eave_y(eave, x)) + 0.22f);
}

void draw_barn_roof(float b, float c, float e, float tile) {
  using namespace farm_art;
  // In tiles from the screen's origin.
  const FarmFrame f{0, 0, tile};
  // The arguments arrive in screen units, but the profile's offsets are in tiles, so they are
  // divided by tile here and scaled back by f. tile must not be 0.
  const std::array<Point, 5> eave = barn_eave_profile(b / tile, c / tile, e / tile);
  std::array<Point, 5> ridge;
  for (std::size_t i = 0; i < 5; ++i) ridge[i] = {eave[i].x, eave[i].y - ROOF_DEPTH};
  std::array<Point, 10> band;
  // Goes along the eave left to right and back along the ridge, so the ten points form one loop
  // without crossing.
  for (std::size_t i = 0; i < 5; ++i) {
    band[i] = f(eave[i]);
    band[9 - i] = f(ridge[i]);
  }
  f.polygon(band, SLATE);
  const auto facet = [&](std::size_t i, const Colour& colour) {
    const std::array<Point, 4> q{f(eave[i]), f(eave[i + 1]), f(ridge[i + 1]), f(ridge[i])};
    fill_polygon(q, colour);
  };
  // Light comes from the left, so the facets darken to the right. Facet 2 is left out and keeps
  // the SLATE of the band below.
  facet(0, SLATE_LIGHT);
  facet(1, SLATE_PALE);
  facet(3, SLATE_DARK);
  const float course = std::max(0.03f * tile, 0.8f);
  for (int j = 1; j <= 5; ++j) {
    std::array<Point, 5> line;
    for (std::size_t i = 0; i < 5; ++i) line[i] = f(eave[i].x, eave[i].y - ROOF_DEPTH * static_cast<float>(j) / 6);
    shapes::stroke_polyline(line, course, SLATE_DARK);
  }
  const float crease = std::max(0.05f * tile, 1.0f);
  // Creases at the two knees and the peak; the outer ends already lie on the band's edge. The
  // ridge is inked last, over the creases' upper ends.
  for (std::size_t i = 1; i <= 3; ++i) f.line(eave[i], ridge[i], crease, SLATE_DARK);
  std::array<Point, 5> ridge_px;
  for (std::size_t i = 0; i < 5; ++i) ridge_px[i] = f(ridge[i]);
  shapes::stroke_polyline(ridge_px, 0.06f * tile, INK);
}

void draw_barn(float x, float y, float W, float H, float tile) {
  using namespace farm_art;
  const FarmFrame f{x, y, tile};
  const float t = tile, o = f.o;
  const float m = 0.5f * W;
  const float b = 0.45f, c = W - 0.45f, e = H - 2.4f;
  const std::array<Point, 5> eave = barn_eave_profile(b, c, e);

  draw_barn_roof(x + b * t, x + c * t, y + e * t, t);

  // Loft hatch and its hood.
  lit_box(f, m - 0.31f, H - 5.905f, m + 0.31f, H - 5.285f, BARN_RED, BARN_RED_LIGHT, m - 0.093f);
  for (const float s : {H - 5.735f, H - 5.605f, H - 5.475f})
    f.line({m - 0.18f, s}, {m + 0.18f, s}, 0.06f * t, DOOR_DARK);
  const std::array<Point, 3> hood{f(m - 0.48f, H - 5.905f), f(m, H - 6.335f), f(m + 0.48f, H - 5.905f)};
  f.polygon(hood, SLATE);
  const std::array<Point, 3> hood_lit{hood[0], hood[1], f(m, H - 5.905f)};
  fill_polygon(hood_lit, SLATE_LIGHT);

  // Weathervane.
  f.line({m, H - 6.335f}, {m, H - 6.785f}, std::max(0.03f * t, 0.8f), INK);
  const Point body = f(m, H - 6.755f), head = f(m + 0.13f, H - 6.835f);
  fill_ellipse_polygon(body.x, body.y, 0.16f * t, 0.09f * t, 0, CROW);
  fill_ellipse_polygon(head.x, head.y, 0.06f * t, 0.06f * t, 0, CROW);
  const std::array<Point, 3> tail{f(m - 0.1f, H - 6.755f), f(m - 0.26f, H - 6.915f), f(m - 0.2f, H - 6.715f)};
  fill_polygon(tail, CROW);

  // Gable wall and its lit left part.
  const std::array<Point, 7> q{f(0.45f, H - 0.1f),
                               f(0.45f, H - 2.4f),
                               f(0.393f + 0.13f * W, H - 3.68f),
                               f(m, H - 4.41f),
                               f(0.87f * W - 0.393f, H - 3.68f),
                               f(W - 0.45f, H - 2.4f),
                               f(W - 0.45f, H - 0.1f)};
  // The wall's upper points sit just inside the roof line, the knees 0.12 and the peak 0.14 below
  // it, so the roof shows as a border. Painting it after the roof hides nothing above that line.
  f.polygon(q, BARN_RED);
  // This is 30 percent of the way along the wall: 0.45 + 0.3 (W - 0.9). At W 10 the light ends at
  // x 3.18, 0.2 below the roof line there.
  const float xl = 0.18f + 0.3f * W;
  const std::array<Point, 5> lit{q[0], q[1], q[2], f(xl, barn_eave_y(eave, xl) + 0.2f), f(xl, H - 0.1f)};
  fill_polygon(lit, BARN_RED_LIGHT);

  // Plank seams.
  const std::uint32_t n = base::saturate_cast<std::uint32_t>(std::round(3 * W));
  const float seam = std::max(0.035f * t, 0.8f);
  // About three planks to a tile: W 10 gives n 30 and 29 seams, since the wall's two ends need
  // none.
  for (std::uint32_t i = 1; n > 1 && i < n; ++i) {
    const float xi = 0.45f + static_cast<float>(i) * (W - 0.9f) / static_cast<float>(n);
    f.line({xi, barn_seam_top(eave, H, xi)}, {xi, H - 0.1f}, seam, BARN_RED_DARK);
  }

  // Eave and corner trims.
  std::array<Point, 5> eave_px;
  for (std::size_t i = 0; i < 5; ++i) eave_px[i] = f(eave[i]);
  // Ink first, then a narrower trim on top, which leaves 0.04 t of ink on either side.
  shapes::stroke_polyline(eave_px, 0.2f * t, INK);
  shapes::stroke_polyline(eave_px, 0.12f * t, TRIM);
  f.line({0.45f, H - 2.4f}, {0.45f, H - 0.1f}, 0.13f * t, TRIM);
  f.line({W - 0.45f, H - 2.4f}, {W - 0.45f, H - 0.1f}, 0.13f * t, TRIM);

  // Stone footing: two courses, the upper one half a stone in, both cut at the wall's end.
  const std::uint32_t stones = base::saturate_cast<std::uint32_t>(std::round(2.5f * W));
  if (stones > 0) {
    const float s = (W - 0.9f) / static_cast<float>(stones);
    for (const int course : {0, 1}) {
      const float d = course == 0 ? 0.0f : 0.5f;
      const float y0 = course == 0 ? H - 0.46f : H - 0.28f;
      for (std::uint32_t k = 0; k < stones; ++k) {
        // The shift by d makes the second course's last stone run over, and the min cuts it at the
        // wall's end. At W 10 there are 25 stones 0.364 wide, and that last one keeps 0.182.
        // Pieces under 0.1 are skipped, which also keeps the drawn width, r - a - 0.03, above
        // zero.
        const float a = std::min(W - 0.45f, 0.45f + (static_cast<float>(k) + d) * s);
        const float r = std::min(W - 0.45f, a + s);
        if (r - a < 0.1f) continue;
        const bool light = course == 0 ? k % 3 == 0 : k % 3 == 2;
        shapes::fill_rounded_rect(f.rect(a + 0.015f, y0, r - a - 0.03f, 0.16f), 0.05f * t, STONE_DARK);
        shapes::fill_rounded_rect(f.rect(a + 0.015f, y0, r - a - 0.03f, 0.13f), 0.05f * t,
                                  light ? STONE_LIGHT : STONE_MID);
      }
    }
  }

  // Main door with the hay and bales inside.
  shapes::fill_rounded_rect(f.rect(m - 1.13f, H - 2.03f, 2.26f, 1.93f), 0.05f * t, TRIM);
  shapes::fill_rounded_rect(f.rect(m - 1.05f, H - 1.95f, 2.1f, 1.85f), 0.03f * t, DOOR_DARK);
  f.lit_ellipse({m - 0.25f, H - 0.4f}, 0.75f, 0.32f, STRAW, STRAW_LIGHT);
  lit_box(f, m + 0.15f, H - 0.6f, m + 0.85f, H - 0.12f, STRAW, STRAW_LIGHT, m + 0.395f);
  lit_box(f, m + 0.14f, H - 1.02f, m + 0.76f, H - 0.6f, STRAW, STRAW_LIGHT, m + 0.357f);

  // Open door leaves.
  for (const float l : {m - 2.01f, m + 1.09f}) {
    const float r = l + 0.92f, tp = H - 1.91f, bt = H - 0.1f;
    lit_box(f, l, tp, r, bt, BARN_RED, BARN_RED_LIGHT, l + 0.276f);
    const std::array<Point, 5> border{f(l, tp), f(r, tp), f(r, bt), f(l, bt), f(l, tp)};
    shapes::stroke_polyline(border, 0.08f * t, TRIM);
    f.line({l, tp}, {r, bt}, 0.08f * t, TRIM);
    f.line({r, tp}, {l, bt}, 0.08f * t, TRIM);
  }

  // Hayloft opening and hoist.
  shapes::fill_rounded_rect(f.rect(m - 0.49f, H - 3.77f, 0.98f, 1.05f), 0.04f * t, TRIM);
  shapes::fill_rounded_rect(f.rect(m - 0.42f, H - 3.7f, 0.84f, 0.95f), 0.03f * t, DOOR_DARK);
  f.lit_ellipse({m, H - 2.87f}, 0.4f, 0.17f, STRAW, STRAW_LIGHT);
  f.timber({m - 0.1f, H - 4}, {m + 0.95f, H - 4}, 0.12f);
  const Point pulley = f(m + 0.85f, H - 3.88f);
  fill_ellipse_polygon(pulley.x, pulley.y, 0.09f * t + o, 0.09f * t + o, 0, INK);
  fill_ellipse_polygon(pulley.x, pulley.y, 0.09f * t, 0.09f * t, 0, WOOD_LIGHT);
  // The rope runs from the pulley's centre to the top of the hanging bale, so its lower end and
  // the bale have to move together.
  f.line({m + 0.85f, H - 3.88f}, {m + 0.85f, H - 2.83f}, std::max(0.03f * t, 0.8f), ROPE);
  lit_box(f, m + 0.6f, H - 2.83f, m + 1.1f, H - 2.43f, STRAW, STRAW_LIGHT, m + 0.775f);

  // Windows.
  for (const float cx : {m - 3, m + 3}) {
    shapes::fill_rounded_rect(f.rect(cx - 0.33f, H - 1.98f, 0.66f, 0.66f), 0.04f * t, TRIM);
    shapes::fill_rounded_rect(f.rect(cx - 0.26f, H - 1.91f, 0.52f, 0.52f), 0.03f * t, DOOR_DARK);
    f.line({cx, H - 1.91f}, {cx, H - 1.39f}, 0.05f * t, TRIM);
    f.line({cx - 0.26f, H - 1.65f}, {cx + 0.26f, H - 1.65f}, 0.05f * t, TRIM);
  }

  // Cartwheel.
  const Point wheel = f(1.2f, H - 0.6f);
  fill_ellipse_polygon(wheel.x, wheel.y, 0.5f * t + o, 0.5f * t + o, 0, INK);
  fill_ellipse_polygon(wheel.x, wheel.y, 0.5f * t, 0.5f * t, 0, WOOD);
  // Painted in the wall's red, this disc makes the wood below it look like an open rim.
  fill_ellipse_polygon(wheel.x, wheel.y, 0.38f * t, 0.38f * t, 0, BARN_RED);
  // Six lines through the centre, 30 degrees apart, make twelve spokes. Their 0.4 reach overlaps
  // the rim's inner edge at 0.38, so no gap is left.
  for (int k = 0; k < 6; ++k) {
    const float a = static_cast<float>(k) * 30.0f * std::numbers::pi_v<float> / 180;
    const float dx = 0.4f * std::cos(a), dy = 0.4f * std::sin(a);
    f.line({1.2f - dx, H - 0.6f - dy}, {1.2f + dx, H - 0.6f + dy}, 0.06f * t, WOOD_DARK);
  }
  fill_ellipse_polygon(wheel.x, wheel.y, 0.09f * t, 0.09f * t, 0, WOOD_DARK);

  // Pitchfork.
  f.beam({W - 1, H - 0.1f}, {W - 0.7f, H - 1.6f}, 0.05f, WOOD, WOOD_LIGHT);
  const float tine = std::max(0.03f * t, 0.8f);
  const auto curve = [&](Point p0, Point p1, Point p2) {
    std::array<Point, 6> points;
    shapes::bezier_points_into(points, f(p0), f(p1), f(p2));
    shapes::stroke_polyline(points, tine, INK);
  };
  curve({W - 0.7f, H - 1.6f}, {W - 0.7f, H - 1.775f}, {W - 0.7f, H - 1.95f});
  // The outer tines mirror each other about x W - 0.7, so a change to one needs the same change in
  // the other.
  curve({W - 0.76f, H - 1.6f}, {W - 0.81f, H - 1.75f}, {W - 0.82f, H - 1.95f});
  curve({W - 0.64f, H - 1.6f}, {W - 0.59f, H - 1.75f}, {W - 0.58f, H - 1.95f});

  // The cat on its bale.
  lit_box(f, m + 1.14f, H - 0.52f, m + 1.76f, H - 0.1f, STRAW, STRAW_LIGHT, m + 1.357f);
  std::array<Point, 7> cat_tail;
  shapes::bezier_points_into(cat_tail, f(m + 1.57f, H - 0.52f), f(m + 1.75f, H - 0.40f), f(m + 1.69f, H - 0.12f));
  shapes::stroke_polyline(cat_tail, 0.07f * t, CROW);
  const Point cat = f(m + 1.45f, H - 0.6f), cat_head = f(m + 1.45f, H - 0.82f);
  // Both ink shapes come before both fills, so body and head merge into one silhouette with no ink
  // line between them.
  fill_ellipse_polygon(cat.x, cat.y, 0.15f * t + o, 0.13f * t + o, 0, INK);
  fill_ellipse_polygon(cat_head.x, cat_head.y, 0.11f * t + o, 0.1f * t + o, 0, INK);
  fill_ellipse_polygon(cat.x, cat.y, 0.15f * t, 0.13f * t, 0, CROW);
  fill_ellipse_polygon(cat_head.x, cat_head.y, 0.11f * t, 0.1f * t, 0, CROW);
  const std::array<Point, 3> ear_l{f(m + 1.34f, H - 0.89f), f(m + 1.36f, H - 0.98f), f(m + 1.42f, H - 0.89f)};
  const std::array<Point, 3> ear_r{f(m + 1.48f, H - 0.89f), f(m + 1.54f, H - 0.98f), f(m + 1.56f, H - 0.89f)};
  fill_polygon(ear_l, CROW);
  fill_polygon(ear_r, CROW);
}

}  // namespace dm::client
