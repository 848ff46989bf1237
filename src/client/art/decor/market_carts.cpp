/*
 * Picks the painter for each market decor kind and draws the cart, pole, barrel, crate and sacks;
 * stalls and the desk go on to the functions declared in market.hpp. draw_market_decor reduces the
 * rotation to a front or side view plus a mirror flag, and the painters build everything from
 * fractions of the tile size in pixels. Nothing is kept between calls: variation comes from the
 * tile, the rotation and the time passed in. Shapes are painted back to front, so the order of
 * calls decides what hides what.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "client/art/decor/decor_parts.hpp"
#include "client/art/decor/market.hpp"
#include "base/angles.hpp"
#include "client/art/decor/market_parts.hpp"
#include "client/art/decor/outline.hpp"
#include "client/art/geometry.hpp"
#include "client/art/hash.hpp"
#include "client/art/picture_parts.hpp"
#include "client/art/pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;
using market_art::edge_width;
using market_art::outline_rect;
using market_art::post_width;
using market_art::POST_WOOD;
using market_art::thin_width;
using parts::with_alpha;

using base::PI;

constexpr Colour CART_WOOD{0.612f, 0.416f, 0.22f, 1};
using decor_parts::LIGHT_WOOD;
constexpr Colour SHAFT_WOOD{0.541f, 0.353f, 0.188f, 1};
constexpr Colour GRAIN{0.478f, 0.306f, 0.157f, 1};
using decor_parts::DARK_IRON;
constexpr Colour HUB{0.278f, 0.306f, 0.341f, 1};
constexpr Colour FRUIT_RED{0.776f, 0.227f, 0.18f, 1};
constexpr Colour FRUIT_YELLOW{0.91f, 0.639f, 0.227f, 1};
constexpr Colour FRUIT_GREEN{0.498f, 0.682f, 0.29f, 1};
// Indexed by n % 5 with n from 1 to 6, so a pole's first and last pennants share the second
// colour. A change in length must reach that modulus too.
constexpr std::array<Colour, 5> BUNTING{Colour{0.776f, 0.227f, 0.18f, 1}, {0.949f, 0.788f, 0.298f, 1},
                                        {0.239f, 0.475f, 0.851f, 1}, {0.31f, 0.541f, 0.29f, 1},
                                        {0.953f, 0.937f, 0.878f, 1}};

constexpr std::uint32_t BARREL_SALT = 743081541u;
constexpr std::uint32_t CRATE_SALT = 2185776582u;

// A line with a disc of half its width at each end.
void rod(Point a, Point b, float width, const Colour& colour) {
  shapes::draw_line(a.x, a.y, b.x, b.y, width, colour);
  shapes::fill_circle(a.x, a.y, width / 2, colour);
  shapes::fill_circle(b.x, b.y, width / 2, colour);
}

// A crate from its top left corner, with red, yellow and green fruit on top.
void fruit_crate(float left, float top, float fruit_x0, float fruit_x1, float fruit_x2, float fruit_y, float t) {
  shapes::fill_rect(left, top, 0.36f * t, 0.32f * t, CART_WOOD);
  outline_rect(left, top, left + 0.36f * t, top + 0.32f * t, thin_width(t));
  // The caller gives each fruit's centre, so on a mirrored front view the colours run the other
  // way as well.
  shapes::fill_circle(fruit_x0, fruit_y, 0.05f * t, FRUIT_RED);
  shapes::fill_circle(fruit_x1, fruit_y, 0.05f * t, FRUIT_YELLOW);
  shapes::fill_circle(fruit_x2, fruit_y, 0.05f * t, FRUIT_GREEN);
}

void hand_cart_side(bool mirrored, float x, float y, float t) {
  // Turns a distance along the 2 tile cart into a pixel y. Mirrored, it counts from the other end,
  // so 1.75 becomes y + 0.25 * t.
  const auto p = [&](float d) { return mirrored ? y + (2 - d) * t : y + d * t; };
  // Mirrored, the shafts point up the screen, away from the viewer, and go first so that the bed
  // covers them. Otherwise they point towards the viewer and are drawn last.
  if (mirrored) draw_cart_shafts(x, y, t, true, 1.75f * t);
  // Mirroring swaps which end is higher on the screen, and the rectangles below need the smaller y
  // first.
  const float y1 = std::min(p(0.1f), p(1.75f)), y2 = std::max(p(0.1f), p(1.75f));
  const float bx = x + 0.25f * t;
  shapes::fill_rect(bx, y2 - 0.42f * t, 0.5f * t, 0.16f * t, CART_WOOD);
  shapes::fill_rect(bx, y1 - 0.42f * t, 0.5f * t, y2 - y1, LIGHT_WOOD);
  for (const float at : {bx + 0.5f * t / 3, bx + t / 3}) {
    shapes::draw_line(at, y1 - 0.42f * t, at, y2 - 0.42f * t, thin_width(t), with_alpha(GRAIN, 0.7f));
  }
  outline_rect(bx, y1 - 0.42f * t, x + 0.75f * t, y2 - 0.26f * t, edge_width(t));
  const float e = edge_width(t);
  // The wheel is seen almost edge on, at one side of the bed. 0.925 is the middle between the
  // bed's ends at 0.1 and 1.75. The larger ink ellipse beneath it serves as the outline.
  const float wx = x + (mirrored ? 0.78f : 0.22f) * t, wy = p(0.925f) - 0.2f * t;
  shapes::fill_ellipse(wx, wy, 0.07f * t + e / 2, 0.22f * t + e / 2, INK);
  shapes::fill_ellipse(wx, wy, 0.07f * t, 0.22f * t, CART_WOOD);
  shapes::fill_circle(wx, wy, 0.04f * t, HUB);
  // Held as lambdas because the order depends on the view: the sack is at 0.45 tile and the crate
  // at 1.1, but mirrored they are at 1.55 and 0.9.
  const auto sack = [&] { draw_sack(x + 0.5f * t, p(0.45f) - 0.46f * t, 0.32f * t, 0.38f * t, t, true); };
  const auto crate = [&] {
    const float c = p(1.1f) - 0.74f * t;
    fruit_crate(x + 0.32f * t, c, x + 0.4f * t, x + 0.5f * t, x + 0.6f * t, c - 0.02f * t, t);
  };
  // The farther load first.
  if (mirrored) {
    crate();
    sack();
  } else {
    sack();
    crate();
    draw_cart_shafts(x, y, t, false, 1.75f * t);
  }
}

void bunting_pole(const game::Tile& tile, float x, float y, float t, float time) {
  // gy is the ground line and t0 the pole's top, 1.95 tiles above it. The pole is 1.85 long, so it
  // ends on the top of the 0.1 tile base.
  const float cx = x + 0.5f * t, gy = y + 0.76f * t, t0 = gy - 1.95f * t;
  shapes::fill_rect(cx - 0.14f * t, gy - 0.1f * t, 0.28f * t, 0.1f * t, {0.424f, 0.4f, 0.373f, 1});
  outline_rect(cx - 0.14f * t, gy - 0.1f * t, cx + 0.14f * t, gy, thin_width(t));
  shapes::fill_rect(cx - 0.04f * t, t0, 0.08f * t, 1.85f * t, POST_WOOD);
  shapes::fill_rect(cx - 0.04f * t, t0, 0.025f * t, 1.85f * t, {0.725f, 0.529f, 0.298f, 0.6f});
  outline_rect(cx - 0.04f * t, t0, cx + 0.04f * t, t0 + 1.85f * t, post_width(t));
  shapes::fill_rect(cx - 0.47f * t, t0 + 0.76f * t, 0.94f * t, 0.05f * t, POST_WOOD);
  outline_rect(cx - 0.47f * t, t0 + 0.76f * t, cx + 0.47f * t, t0 + 0.81f * t, thin_width(t));
  const Colour string_ink = with_alpha(INK, 0.8f);
  const Point a{cx, t0 + 0.26f * t};
  for (const float side : {-1.0f, 1.0f}) {
    const Point b{cx + side * 0.44f * t, t0 + 0.76f * t};
    // A straight line from the pole to the crossbar plus a sag of 0.28 * s * (1 - s), which is
    // zero at both ends and 0.07 tile at the middle.
    const auto at = [&](float s) {
      return Point{a.x + (b.x - a.x) * s, (1 - s) * a.y + s * b.y + 0.28f * t * s * (1 - s)};
    };
    std::array<Point, 9> string;
    for (unsigned k = 0; k < 9; ++k) string[k] = at(static_cast<float>(k) / 8);
    shapes::stroke_polyline(string, std::max(1.2f * t / 48, 0.8f), string_ink);
    for (unsigned j = 1; j <= 3; ++j) {
      // Numbers the pennants 1 to 3 on the left and 4 to 6 on the right, so each has its own phase
      // and neighbours on a string differ in colour.
      const unsigned n = side < 0 ? j : j + 3;
      // Quarters of the string fall on its points 2, 4 and 6, so the pennants hang exactly on the
      // drawn line.
      const Point p = at(static_cast<float>(j) / 4);
      // Only the tip swings, by at most 0.02 tile either way; the upper corners stay on the
      // string's level.
      const std::array<Point, 3> pennant{
          Point{p.x - 0.075f * t, p.y}, {p.x + 0.075f * t, p.y},
          {p.x + 0.02f * t * std::sin(static_cast<float>(n) + 2.2f * time), p.y + 0.15f * t}};
      shapes::fill_triangle(pennant[0].x, pennant[0].y, pennant[1].x, pennant[1].y, pennant[2].x, pennant[2].y,
                            BUNTING[n % 5]);
      shapes::stroke_closed_polyline(pennant, std::max(0.8f * t / 48, 0.5f), string_ink);
    }
  }
  shapes::fill_circle(cx, t0 - 0.02f * t, 0.05f * t, {0.949f, 0.788f, 0.298f, 1});
  // The flag's phase is the tile's x, so neighbouring poles flap out of step.
  const std::array<Point, 3> flag{
      Point{cx, t0 + 0.02f * t},
      {cx + 0.42f * t, t0 + 0.1f * t + 0.04f * t * std::sin(static_cast<float>(tile.x) + 3 * time)},
      {cx, t0 + 0.2f * t}};
  shapes::fill_triangle(flag[0].x, flag[0].y, flag[1].x, flag[1].y, flag[2].x, flag[2].y, {0.604f, 0.165f, 0.192f, 1});
  shapes::stroke_closed_polyline(flag, thin_width(t), INK);
}

void barrel(const game::Tile& tile, float x, float y, float t) {
  // Shifts the barrel by up to 0.06 tile either way. Its sides bulge to 1.11 * a, about 0.29 tile,
  // so it stays between 0.15 and 0.85 of the tile's width.
  const float j = (market_tile_noise(tile, BARREL_SALT) - 0.5f) * 0.12f;
  const float cx = x + (0.5f + j) * t, yb = y + 0.8f * t;
  const float a = 0.26f * t, h = 0.56f * t, yt = yb - h, r = 0.09f * t;
  std::array<Point, 7> left, right;
  // The runs must follow one another round the barrel: bottom goes from right to left, left goes
  // up and right comes down to where bottom began. Reversing one would make the outline cross
  // itself.
  shapes::bezier_points_into(left, {cx - a, yb}, {cx - 1.22f * a, yb - h / 2}, {cx - a, yt});
  shapes::bezier_points_into(right, {cx + a, yt}, {cx + 1.22f * a, yb - h / 2}, {cx + a, yb});
  std::array<Point, 11> bottom;
  for (unsigned k = 0; k < 11; ++k) {
    const float theta = static_cast<float>(18 * k) * (PI / 180);
    bottom[k] = {cx + a * std::cos(theta), yb + r * std::sin(theta)};
  }
  const auto silhouette = join_outline_runs({bottom, left, right});
  fill_polygon(silhouette, CART_WOOD);
  // Listed from top to bottom because left runs upwards, so that the joined strip closes without
  // crossing. The shaded strip goes the opposite way for the same reason.
  const std::array<Point, 2> lit_edge{Point{cx - 0.45f * a, yt}, {cx - 0.5f * a, yb}};
  fill_polygon(join_outline_runs({left, lit_edge}), {0.725f, 0.529f, 0.298f, 0.6f});
  const std::array<Point, 2> shade_edge{Point{cx + 0.55f * a, yb}, {cx + 0.55f * a, yt}};
  fill_polygon(join_outline_runs({right, shade_edge}), {0.478f, 0.306f, 0.157f, 0.45f});
  if (t >= 20) {
    for (const float side : {-1.0f, 1.0f}) {
      std::array<Point, 7> stave;
      shapes::bezier_points_into(stave, {cx + side * 0.3f * a, yb + 0.8f * r}, {cx + side * 0.375f * a, yb - h / 2},
                                 {cx + side * 0.3f * a, yt + 0.6f * r});
      shapes::stroke_polyline(stave, thin_width(t), with_alpha(GRAIN, 0.6f));
    }
  }
  struct Hoop {
    float q, hy;
  };
  // Each hoop is a little wider than the barrel at its height. At 0.14 * h the side is about 1.05
  // * a from the middle and the hoop 1.1 * a.
  for (const Hoop hoop : {Hoop{1.1f * a, yb - 0.14f * h}, Hoop{1.08f * a, yb - 0.82f * h}}) {
    std::array<Point, 11> band;
    for (unsigned k = 0; k < 11; ++k) {
      const float theta = 0.05f + static_cast<float>(k) * (PI - 0.1f) / 10;
      band[k] = {cx + hoop.q * std::cos(theta), hoop.hy + r * std::sin(theta)};
    }
    shapes::stroke_polyline(band, std::max(2 * t / 48, 1.0f), DARK_IRON);
  }
  // Inked after the hoops so that it runs over their ends. The lid follows, since its ellipse has
  // to cover the straight top edge of the silhouette.
  shapes::stroke_closed_polyline(silhouette, edge_width(t), INK);
  shapes::fill_ellipse(cx, yt, a, r, LIGHT_WOOD);
  shapes::draw_ellipse_outline(cx, yt, 0.8f * a, 0.8f * r, thin_width(t), with_alpha(GRAIN, 0.7f));
  shapes::draw_ellipse_outline(cx, yt, a, r, edge_width(t), INK);
}

void crate(const game::Tile& tile, float x, float y, float t) {
  // At most 0.05 tile either way, which keeps the 0.66 tile wide crate between 0.12 and 0.88 of
  // the tile.
  const float j = (market_tile_noise(tile, CRATE_SALT) - 0.5f) * 0.1f;
  const float x0 = x + (0.17f + j) * t, f = y + 0.38f * t, w = 0.66f * t, b = y + 0.84f * t;
  shapes::fill_rect(x0, f, w, 0.46f * t, CART_WOOD);
  for (const float at : {f + 0.46f * t / 3, f + 2 * 0.46f * t / 3}) {
    shapes::draw_line(x0, at, x0 + w, at, thin_width(t), with_alpha(GRAIN, 0.7f));
  }
  const float frame = std::max(0.05f * t, 1.0f);
  outline_rect(x0 + 0.04f * t, f + 0.04f * t, x0 + w - 0.04f * t, f + 0.42f * t, frame, GRAIN);
  shapes::draw_line(x0 + 0.06f * t, b - 0.06f * t, x0 + w - 0.06f * t, f + 0.06f * t, frame, GRAIN);
  // The top face sits directly above the front, whose upper edge is f. One outline then goes round
  // both faces, and a fainter line marks the edge between them.
  shapes::fill_rect(x0, f - 0.26f * t, w, 0.26f * t, LIGHT_WOOD);
  shapes::draw_line(x0, f - 0.13f * t, x0 + w, f - 0.13f * t, thin_width(t), with_alpha(GRAIN, 0.6f));
  outline_rect(x0, f - 0.26f * t, x0 + w, b, edge_width(t));
  shapes::draw_line(x0, f, x0 + w, f, thin_width(t), with_alpha(INK, 0.6f));
}

}  // namespace

// The coordinates become 32 bit unsigned before multiplying, so large products wrap in a defined
// way. The result depends on tile and salt alone, so a piece keeps its place from frame to frame.
float market_tile_noise(const game::Tile& tile, std::uint32_t salt) {
  // The same avalanche as unit_hash once the key is formed.
  return unit_hash((std::uint32_t{tile.x} * 374761393u) ^ (std::uint32_t{tile.y} * 668265263u) ^ salt);
}

// Mirroring flips the direction along the cart but not the lift, which is taken off y in both
// cases. With s at 1.75 tiles the shafts run from 1.45 to 1.98, mirrored from -0.05 to -0.22, so
// they look shorter pointing away.
void draw_cart_shafts(float x, float y, float t, bool mirrored, float s) {
  const float w = std::max(0.04f * t, 1.0f);
  for (const float sx : {x + 0.32f * t, x + 0.68f * t}) {
    const float a = mirrored ? y + 2 * t - s - 0.3f * t : y + s - 0.3f * t;
    const float b = mirrored ? y + 2 * t - s - 0.35f * t - 0.12f * t : y + s + 0.35f * t - 0.12f * t;
    rod({sx, a}, {sx, b}, w, SHAFT_WOOD);
  }
}

// The outline goes up the left side, across the neck and down the right side, and the closing edge
// forms the flat bottom. t only sets line widths; the shape scales with w and h.
void draw_sack(float x, float y, float w, float h, float t, bool frilled) {
  std::array<Point, 6> left, right;
  shapes::bezier_points_into(left, {x - 0.5f * w, y}, {x - 0.62f * w, y - 0.6f * h}, {x - 0.18f * w, y - 0.85f * h});
  shapes::bezier_points_into(right, {x + 0.18f * w, y - 0.85f * h}, {x + 0.62f * w, y - 0.6f * h}, {x + 0.5f * w, y});
  const std::array<Point, 2> neck{Point{x - 0.1f * w, y - h}, {x + 0.1f * w, y - h}};
  const auto body = join_outline_runs({left, neck, right});
  fill_polygon(body, {0.604f, 0.506f, 0.353f, 1});
  const std::array<Point, 2> lit_edge{Point{x - 0.05f * w, y - 0.7f * h}, {x - 0.2f * w, y}};
  fill_polygon(join_outline_runs({left, lit_edge}), {0.71f, 0.612f, 0.451f, 0.7f});
  shapes::stroke_closed_polyline(body, std::max(1.3f * t / 48, 0.8f), INK);
  shapes::draw_line(x - 0.14f * w, y - 0.84f * h, x + 0.14f * w, y - 0.84f * h, std::max(2 * t / 48, 1.0f),
                    {0.353f, 0.255f, 0.157f, 1});
  if (frilled) {
    const std::array<Point, 5> frill{Point{x - 0.12f * w, y - h}, {x - 0.2f * w, y - 1.12f * h}, {x, y - 1.04f * h},
                                     {x + 0.2f * w, y - 1.12f * h}, {x + 0.12f * w, y - h}};
    fill_polygon(frill, {0.71f, 0.612f, 0.451f, 1});
  }
}

void draw_hand_cart(bool mirrored, float x, float y, float t) {
  const auto m = [&](float d) { return mirrored ? x + (2 - d) * t : x + d * t; };
  const float g = y + 0.8f * t;
  // Drawn first so that the bed covers the joint. The far end at 2.1 reaches 0.1 tile past the
  // cart's 2 tiles.
  rod({m(1.75f), g - 0.3f * t}, {m(2.1f), g - 0.12f * t}, std::max(0.04f * t, 1.0f), SHAFT_WOOD);
  shapes::fill_quad({m(0.15f), g - 0.62f * t}, {m(1.7f), g - 0.62f * t}, {m(1.75f), g - 0.42f * t},
                    {m(0.1f), g - 0.42f * t}, LIGHT_WOOD);
  draw_sack(m(0.45f), g - 0.46f * t, 0.32f * t, 0.38f * t, t, true);
  // The crate needs its left edge, which is m(0.8) normally and m(1.16), or 0.84 tile, when
  // mirrored.
  fruit_crate(std::min(m(0.8f), m(1.16f)), g - 0.78f * t, m(0.88f), m(0.98f), m(1.08f), g - 0.8f * t, t);
  const float left = std::min(m(0.1f), m(1.75f));
  shapes::fill_rect(left, g - 0.42f * t, 1.65f * t, 0.16f * t, CART_WOOD);
  for (int k = 1; k <= 3; ++k) {
    const float at = left + 1.65f * t * static_cast<float>(k) / 4;
    shapes::draw_line(at, g - 0.42f * t, at, g - 0.26f * t, thin_width(t), with_alpha(GRAIN, 0.7f));
  }
  outline_rect(left, g - 0.42f * t, left + 1.65f * t, g - 0.26f * t, edge_width(t));
  const float e = edge_width(t), r = 0.22f * t;
  const float cw = left + 0.825f * t, cy = g - 0.2f * t;
  shapes::fill_circle(cw, cy, r + e / 2, INK);
  shapes::fill_circle(cw, cy, r, CART_WOOD);
  shapes::fill_circle(cw, cy, 0.72f * r, with_alpha(GRAIN, 0.6f));
  // Each line is a full diameter, so six of them 30 degrees apart make twelve spokes.
  for (int k = 0; k < 6; ++k) {
    const float theta = static_cast<float>(30 * k) * (PI / 180);
    const float dx = 0.75f * r * std::cos(theta), dy = 0.75f * r * std::sin(theta);
    shapes::draw_line(cw - dx, cy - dy, cw + dx, cy + dy, std::max(1.2f * t / 48, 0.6f), LIGHT_WOOD);
  }
  shapes::fill_circle(cw, cy, 0.04f * t, HUB);
  shapes::draw_ellipse_outline(cw, cy, r, r, std::max(0.03f * t, 1.0f), DARK_IRON);
}

// Kinds outside 0 to 9 draw nothing. Kinds 0 to 3 double as the stall number, which keeps the
// lookup within the range stall_palette accepts.
void draw_market_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time) {
  // Keeps the rotation in 0 to 3, so 5 counts as 1 and the tests for 2 and 3 below cover both
  // mirrored views.
  const std::uint8_t rotation = placed.rotation & 3;
  switch (kind) {
    case 0:
    case 1:
    case 2:
    case 3:
      return draw_market_stall(stall_palette(kind), kind, rotation, x, y, tile);
    case 4:
      // The flag marks the second rotation of each pair.
      if (rotation % 2 == 0) return draw_broker_desk_front(rotation == 2, x, y, tile);
      return draw_broker_desk_side(rotation == 3, x, y, tile);
    case 5:
      if (rotation % 2 == 0) return draw_hand_cart(rotation == 2, x, y, tile);
      return hand_cart_side(rotation == 3, x, y, tile);
    case 6:
      return bunting_pole(placed.tile, x, y, tile, time);
    case 7:
      return barrel(placed.tile, x, y, tile);
    case 8:
      return crate(placed.tile, x, y, tile);
    case 9: {
      const float x0 = x + 0.5f * tile, y0 = y + 0.8f * tile;
      // Exactly one of the two sacks has a frill, and which one alternates with the tile's column.
      const bool odd = placed.tile.x % 2 == 1;
      draw_sack(x0 - 0.14f * tile, y0 - 0.02f * tile, 0.34f * tile, 0.48f * tile, tile, odd);
      draw_sack(x0 + 0.16f * tile, y0, 0.32f * tile, 0.4f * tile, tile, !odd);
      return;
    }
    default:
      return;
  }
}

}  // namespace dm::client
