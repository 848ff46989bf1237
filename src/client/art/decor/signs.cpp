/*
 * Draws the pieces that hang on walls. draw_signs_decor picks one drawer by kind and gives it a
 * Frame, which turns tile lengths into pixels, together with u, a 48th of a tile, for stroke
 * widths. The drawers paint from back to front, usually with the outline near the end so that it
 * covers the edges of the fills. Pieces that move are pure functions of time, with the tile's x as
 * a phase so that neighbours do not swing in step; nothing is remembered from one frame to the
 * next.
 */
#include "client/art/decor/signs.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/decor/decor_parts.hpp"
#include "client/art/geometry.hpp"
#include "client/art/hash.hpp"
#include "client/art/pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

using base::PI;

using decor_parts::GOLD;
using decor_parts::PALE_GOLD;
using decor_parts::DARK_GOLD;
using decor_parts::IRON;
using decor_parts::DARK_IRON;
using decor_parts::POST_WOOD;

using decor_parts::outline_sized_rect;

// Lengths in tiles around an origin, as the pieces are laid out.
struct Frame {
  // The origin in pixels and the pixels in a tile: with t = 48, at(0.5, 0.25) lies 24 to the right
  // of the origin and 12 below it.
  float ox, oy, t;
  Point at(float a, float b) const { return {ox + a * t, oy + b * t}; }
  shapes::Rect rect(float a, float b, float w, float h) const { return {ox + a * t, oy + b * t, w * t, h * t}; }
  void fill(float a, float b, float w, float h, const Colour& c) const {
    shapes::fill_rect(ox + a * t, oy + b * t, w * t, h * t, c);
  }
  // The ends are in tiles but the width is in pixels, so callers scale it themselves and can give
  // it a floor.
  void line(Point p, Point q, float width, const Colour& c) const {
    const Point a = at(p.x, p.y), b = at(q.x, q.y);
    shapes::draw_line(a.x, a.y, b.x, b.y, width, c);
  }
};

void banner(const Frame& f, float u, float time, float tx) {
  // Shifts the hem by at most 0.02 of a tile while the top edge stays fixed, so the cloth leans
  // and does not slide.
  const float s = 0.02f * std::sin(1.6f * time + tx);
  const std::array<Point, 5> cloth{f.at(-0.21f, 0), f.at(0.21f, 0), f.at(0.21f + s, 0.82f), f.at(s, 0.68f),
                                   f.at(-0.21f + s, 0.82f)};
  fill_polygon(cloth, {0.604f, 0.165f, 0.192f, 1});
  const std::array<Point, 4> stripe{f.at(-0.21f, 0), f.at(-0.11f, 0), f.at(-0.11f + s, 0.78f), f.at(-0.21f + s, 0.82f)};
  fill_polygon(stripe, {0.686f, 0.219f, 0.246f, 1});
  // Left open at the top, so the gold runs down one side, along the notched hem and up the other.
  const std::array<Point, 5> trim{f.at(-0.16f, 0.04f), f.at(-0.16f + s, 0.75f), f.at(s, 0.62f), f.at(0.16f + s, 0.75f),
                                  f.at(0.16f, 0.04f)};
  shapes::stroke_polyline(trim, std::max(1.4f * u, 0.8f), GOLD);
  // The sun sits partway down the cloth, so it follows half of the hem's shift.
  const Point sun = f.at(s / 2, 0.33f);
  shapes::fill_circle(sun.x, sun.y, 0.11f * f.t, GOLD);
  // The smaller dark disc leaves a gold ring 0.04 of a tile wide, and the eight rays start just
  // outside it.
  shapes::fill_circle(sun.x, sun.y, 0.07f * f.t, {0.369f, 0.078f, 0.098f, 1});
  for (int k = 0; k < 8; ++k) {
    const float a = static_cast<float>(k) * PI / 4, c = std::cos(a), n = std::sin(a);
    shapes::draw_line(sun.x + 0.12f * f.t * c, sun.y + 0.12f * f.t * n, sun.x + 0.16f * f.t * c,
                      sun.y + 0.16f * f.t * n, std::max(1.2f * u, 0.6f), GOLD);
  }
  shapes::stroke_closed_polyline(cloth, std::max(1.4f * u, 0.8f), INK);
  // The rod spans −0.04 to 0.01 and is drawn after the cloth, so it hides the cloth's upper edge.
  f.fill(-0.26f, -0.04f, 0.52f, 0.05f, POST_WOOD);
  const shapes::Rect rod = f.rect(-0.26f, -0.04f, 0.52f, 0.05f);
  outline_sized_rect(rod.x, rod.y, rod.w, rod.h, std::max(u, 0.6f));
}

void hanging_sign(bool forge, std::uint8_t rot, float x, float ay, float t, float u, float time, float tx) {
  // Rotations 0 and 1 hang the sign off the tile's right edge, reaching right; 2 and 3 hang it off
  // the left edge, reaching left. The caller must have reduced rot to 0..3.
  const float m = rot <= 1 ? 1.0f : -1.0f;
  const Frame f{m > 0 ? x + t : x, ay, t};
  // b is the middle of the board along the arm. With m = 1 the board covers 0.0972 to 0.5972; with
  // m = −1 it covers the same span on the other side, because only the middle is mirrored.
  const float s = 0.012f * std::sin(1.3f * time + tx), b = 0.3472f * m;
  f.line({0, 0}, {0.56f * m, 0}, std::max(0.045f * t, 1.2f), DARK_IRON);
  const auto brace = shapes::bezier_points(f.at(0, 0.16f), f.at(0.06f * m, 0.02f), f.at(0.24f * m, 0), 6);
  shapes::stroke_polyline(brace, std::max(0.03f * t, 0.8f), DARK_IRON);
  const Point end = f.at(0.56f * m, 0);
  shapes::fill_circle(end.x, end.y, 0.03f * t, IRON);
  // The upper ends stay on the bar while the lower ones take the sway s, as do the board and its
  // emblem, so the parts stay joined.
  f.line({b - 0.15f, 0}, {b - 0.15f + s, 0.09f}, std::max(u, 0.6f), IRON);
  f.line({b + 0.15f, 0}, {b + 0.15f + s, 0.09f}, std::max(u, 0.6f), IRON);
  const shapes::Rect board = f.rect(b + s - 0.25f, 0.09f, 0.5f, 0.4f);
  shapes::fill_rounded_rect(board, 3 * u, {0.478f, 0.290f, 0.149f, 1});
  shapes::fill_rounded_rect(f.rect(b + s - 0.20f, 0.14f, 0.4f, 0.3f), 2 * u, {0.945f, 0.894f, 0.769f, 1});
  // The lit strip stops 1.5 u short of either side to keep clear of the rounded corners.
  shapes::fill_rect(board.x + 1.5f * u, board.y, 0.5f * t - 3 * u, 0.03f * t, {0.560f, 0.359f, 0.212f, 1});
  shapes::draw_rounded_rect_outline(board, 3 * u, std::max(1.4f * u, 0.8f), INK);
  const Point c = f.at(b + s, 0.29f);
  // The emblems are laid out in units of e around the board's middle and are not multiplied by m,
  // so they look the same on both sides of a wall.
  const float e = 0.042f * t;
  if (!forge) {
    constexpr Colour MUG{0.541f, 0.353f, 0.180f, 1};
    shapes::fill_rounded_rect({c.x - 3 * e, c.y - 2.5f * e, 4.6f * e, 5.5f * e}, 0.8f * e, MUG);
    shapes::fill_rounded_rect({c.x - 3.2f * e, c.y - 3.6f * e, 5 * e, 1.6f * e}, 0.8f * e, {0.957f, 0.925f, 0.847f, 1});
    shapes::draw_ellipse_outline(c.x + 2.4f * e, c.y + 0.3f * e, 1.4f * e, 1.6f * e, 0.9f * e, MUG);
  } else {
    constexpr std::array<Point, 10> ANVIL{Point{-6, -2.5f}, {5, -2.5f}, {5, -0.5f}, {2, 0}, {2, 1.5f},
                                          {4, 3},           {-3, 3},    {-1, 1.5f}, {-1, 0}, {-4, -0.5f}};
    // The table is constant but e and c depend on the tile size and the sway, so the points are
    // placed anew on each call.
    std::array<Point, 10> anvil;
    for (std::size_t i = 0; i < anvil.size(); ++i) anvil[i] = {c.x + e * ANVIL[i].x, c.y + e * ANVIL[i].y};
    fill_polygon(anvil, DARK_IRON);
  }
}

// The lantern's flicker g in [0, 1]; its glow's alpha is 0.1 + 0.05 g.
void lantern(const Frame& f, float u, float time, float tx) {
  // Two sines of different speed, each a quarter high around 0.5, make the light waver unevenly
  // and still stay within the range.
  const float g = 0.5f + 0.25f * std::sin(3.1f * time + tx) + 0.25f * std::sin(7.3f * time + 2 * tx);
  f.line({0, -0.12f}, {0, -0.02f}, std::max(1.2f * u, 0.8f), DARK_IRON);
  const Point glow = f.at(0, 0.08f);
  // The glow is centred on the middle of the body and drawn before it, so it shows only around the
  // lantern.
  shapes::fill_circle(glow.x, glow.y, 0.28f * f.t, {1, 0.702f, 0.278f, 0.1f + 0.05f * g});
  f.fill(-0.07f, 0, 0.14f, 0.16f, DARK_IRON);
  // As g goes from 0 to 1, green rises from 0.702 to 0.775 and blue from 0.278 to 0.411, so a
  // brighter flame is also paler.
  f.fill(-0.05f, 0.02f, 0.10f, 0.12f, {1, 0.702f + 0.073f * g, 0.278f + 0.133f * g, 1});
  const Point flame = f.at(0, 0.09f);
  shapes::fill_circle(flame.x, flame.y, 0.02f * f.t, PALE_GOLD);
  // Drawn after the hanger, whose end at −0.02 disappears under the roof.
  const std::array<Point, 3> roof{f.at(-0.09f, 0), f.at(0.09f, 0), f.at(0, -0.08f)};
  fill_polygon(roof, IRON);
  const shapes::Rect body = f.rect(-0.07f, 0, 0.14f, 0.16f);
  outline_sized_rect(body.x, body.y, body.w, body.h, std::max(u, 0.6f));
}

void tapestry(const Frame& f, float u, float time, float tx) {
  f.fill(-0.35f, -0.03f, 0.70f, 0.04f, POST_WOOD);
  f.fill(-0.31f, 0, 0.62f, 0.64f, {0.184f, 0.290f, 0.494f, 1});
  const std::array<Point, 4> border{f.at(-0.27f, 0.04f), f.at(0.27f, 0.04f), f.at(0.27f, 0.60f), f.at(-0.27f, 0.60f)};
  shapes::stroke_closed_polyline(border, std::max(1.3f * u, 0.8f), GOLD);
  // The unit of the medallion: its discs of 4.2 b and 3.4 b are 0.189 and 0.153 of a tile, which
  // leaves a darker ring between them.
  const float b = 0.045f * f.t;
  const Point m = f.at(0, 0.32f);
  shapes::fill_circle(m.x, m.y, 4.2f * b, DARK_GOLD);
  shapes::fill_circle(m.x, m.y, 3.4f * b, GOLD);
  shapes::fill_circle(m.x - b, m.y - b, 1.2f * b, PALE_GOLD);
  for (int i = 0; i < 6; ++i) {
    // Threads hang from the middles of six equal parts, the first at −0.258 and the next 0.103
    // further on. The 1.7 per thread in the sine sends a ripple along the fringe while the cloth
    // stays still.
    const float p = -0.31f + (static_cast<float>(i) + 0.5f) * 0.62f / 6;
    f.line({p, 0.64f}, {p + 0.008f * std::sin(1.2f * time + tx + 1.7f * static_cast<float>(i)), 0.69f},
           std::max(u, 0.6f), GOLD);
  }
  const shapes::Rect field = f.rect(-0.31f, 0, 0.62f, 0.64f);
  outline_sized_rect(field.x, field.y, field.w, field.h, std::max(1.2f * u, 0.8f));
}

std::uint8_t sign_disc_sides(float radius) {
  // Sides grow with the root of the radius, which holds the gap between polygon and true circle at
  // about 0.4 pixels: a radius of 16.8 gives 15 sides. The inner max keeps a negative radius out
  // of the root, and the cap of 64 fits the return type.
  return static_cast<std::uint8_t>(std::clamp(std::ceil(3.5f * std::sqrt(std::max(radius, 0.0f))), 8.0f, 64.0f));
}

void disc(Point c, float radius, const Colour& colour) {
  shapes::fill_regular_polygon(c.x, c.y, sign_disc_sides(radius), radius, colour);
}

void vault_door(const Frame& f, float u) {
  const float t = f.t, r1 = 0.35f * t;
  // The middle is 0.36 above the origin and the radius 0.35, so the door rests just above the
  // point it is given.
  const Point c = f.at(0, -0.36f);
  disc(c, r1, DARK_IRON);
  disc(c, 0.30f * t, IRON);
  disc({c.x - 0.06f * t, c.y - 0.06f * t}, 0.18f * t, {0.356f, 0.387f, 0.426f, 1});
  // Ten bolts 36 degrees apart, on a circle of 0.255 that keeps them within the iron disc of 0.30.
  for (int k = 0; k < 10; ++k) {
    const float a = static_cast<float>(k) * PI / 5;
    shapes::fill_circle(c.x + 0.255f * t * std::cos(a), c.y + 0.255f * t * std::sin(a), 0.018f * t,
                        {0.702f, 0.733f, 0.769f, 1});
  }
  // Each line crosses the whole wheel, so three of them, 60 degrees apart, make six spokes; the
  // boss drawn next hides the crossing.
  for (int k = 0; k < 3; ++k) {
    const float a = 0.3f + static_cast<float>(k) * PI / 3, dx = 0.14f * t * std::cos(a), dy = 0.14f * t * std::sin(a);
    shapes::draw_line(c.x - dx, c.y - dy, c.x + dx, c.y + dy, std::max(0.03f * t, 1.0f), GOLD);
  }
  shapes::fill_circle(c.x, c.y, 0.04f * t, GOLD);
  shapes::draw_ellipse_outline(c.x, c.y, r1, r1, std::max(1.4f * u, 0.8f), INK);
}

void tool_rack(const Frame& f, float u) {
  const float t = f.t;
  f.fill(-0.62f, 0, 1.24f, 0.06f, POST_WOOD);
  const shapes::Rect board = f.rect(-0.62f, 0, 1.24f, 0.06f);
  outline_sized_rect(board.x, board.y, board.w, board.h, std::max(u, 0.6f));
  // Four tones from dark to light. The first two are written out again for the other tools below,
  // so change them together.
  constexpr ColourRamp BRIGHT_IRON{Colour{0.231f, 0.251f, 0.278f, 1}, {0.522f, 0.553f, 0.592f, 1},
                                   {0.761f, 0.784f, 0.812f, 1}, {0.910f, 0.922f, 0.933f, 1}};
  const Point h = f.at(-0.42f, 0.28f);
  draw_hammer({h.x, h.y, 1, 0, 0.55f * u}, 0.55f * u, BRIGHT_IRON);
  f.line({-0.08f, 0.04f}, {-0.03f, 0.42f}, std::max(0.03f * t, 1.0f), {0.522f, 0.553f, 0.592f, 1});
  f.line({0.02f, 0.04f}, {0.07f, 0.42f}, std::max(0.03f * t, 1.0f), {0.522f, 0.553f, 0.592f, 1});
  f.line({0.28f, 0.04f}, {0.30f, 0.40f}, std::max(0.045f * t, 1.2f), {0.231f, 0.251f, 0.278f, 1});
  f.fill(0.26f, 0.04f, 0.08f, 0.12f, {0.541f, 0.353f, 0.188f, 1});
  // The pegs come last, over the board and the tops of the tools.
  for (const float px : {-0.42f, -0.05f, 0.30f}) {
    const Point p = f.at(px, 0.03f);
    shapes::fill_circle(p.x, p.y, 0.02f * t, DARK_IRON);
  }
}

// Unlike the other pieces, this one counts from the tile's left edge, so 0 to 1 spans the tile and
// the board sticks out by 0.05 at both ends.
void bottle_shelf(const Frame& f, float u, std::uint32_t tx) {
  const float t = f.t;
  const std::array<Point, 3> left{f.at(0, 0), f.at(0, 0.12f), f.at(0.08f, 0)};
  const std::array<Point, 3> right{f.at(1, 0), f.at(1, 0.12f), f.at(0.92f, 0)};
  fill_polygon(left, {0.290f, 0.180f, 0.110f, 1});
  fill_polygon(right, {0.290f, 0.180f, 0.110f, 1});
  constexpr std::array<Colour, 4> GLASS{Colour{0.184f, 0.365f, 0.227f, 1}, {0.420f, 0.227f, 0.118f, 1},
                                        {0.478f, 0.165f, 0.227f, 1}, {0.784f, 0.698f, 0.541f, 1}};
  for (std::uint32_t i = 0; i < 7; ++i) {
    const float c = (static_cast<float>(i) + 0.5f) / 7;
    // Slots 2 and 5 hold a squat jug; the other five hold bottles, coloured by i % 4.
    if (i % 3 == 2) {
      shapes::fill_rounded_rect(f.rect(c - 0.05f, -0.11f, 0.10f, 0.11f), 0.03f * t, {0.580f, 0.278f, 0.180f, 1});
      continue;
    }
    // The height is hashed from slot and tile column and not from time, so a shelf looks the same
    // in each frame while shelves in other columns can differ. The products wrap, which is well
    // defined for unsigned numbers.
    const float h = 0.16f + 0.06f * unit_hash((i * 0x165667B1u) ^ (tx * 0x27D4EB2Fu) ^ 0x4007E763u);
    const Colour& k = GLASS[i % 4];
    shapes::fill_rounded_rect(f.rect(c - 0.035f, -h, 0.07f, h), 0.02f * t, k);
    f.fill(c - 0.012f, -h - 0.05f, 0.024f, 0.05f, k);
    // The glint moves each channel 30% of the way to white: a red of 0.184 becomes 0.429.
    f.fill(c - 0.022f, -h + 0.02f, 0.012f, h / 2,
           {k.r + 0.3f * (1 - k.r), k.g + 0.3f * (1 - k.g), k.b + 0.3f * (1 - k.b), k.a});
  }
  f.fill(-0.05f, 0, 1.1f, 0.05f, POST_WOOD);
  const shapes::Rect board = f.rect(-0.05f, 0, 1.1f, 0.05f);
  outline_sized_rect(board.x, board.y, board.w, board.h, std::max(u, 0.6f));
}

}  // namespace

void draw_signs_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float, float tile, float time,
                      float hang_x, float hang_y, float tx) {
  // One pixel when a tile is 48 pixels wide; stroke widths are multiples of it.
  const float u = tile / 48;
  const Frame at_hang{hang_x, hang_y, tile};
  switch (kind) {
    case 0:
      return banner(at_hang, u, time, tx);
    case 1:
    case 2:
      // Gets x and not hang_x, because the sign picks the tile's left or right edge itself from
      // the rotation.
      return hanging_sign(kind == 2, placed.rotation % 4, x, hang_y, tile, u, time, tx);
    case 3:
      return lantern(at_hang, u, time, tx);
    case 4:
      return tapestry(at_hang, u, time, tx);
    case 5:
      return vault_door(at_hang, u);
    case 6:
      return tool_rack(at_hang, u);
    case 7:
      // Passes the whole-number tile column, since the shelf hashes its bits, where the moving
      // pieces need tx as a float phase.
      return bottle_shelf({x, hang_y, tile}, u, placed.tile.x);
    default:
      return;
  }
}

}  // namespace dm::client
