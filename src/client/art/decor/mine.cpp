/*
 * Draws one of four mine pieces, chosen by kind, from simple shapes scaled by the tile.
 * draw_mine_decor hands the position and seed to the piece's own function, and timber and blob do
 * the repeated work of shaded beams and outlined lumps. The seed alone supplies the variation, so
 * the same seed gives the same picture again on every redraw.
 */
#include "client/art/decor/mine.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/decor/decor_parts.hpp"
#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

using base::PI;

using decor_parts::DARK_WOOD;
using decor_parts::POST_WOOD;
constexpr Colour MINE_IRON{0.231f, 0.251f, 0.278f, 1};

// At tile 48 this is 1.4; the floor of 0.8 takes over below a tile of about 27.
float outline_width(float t) { return std::max(1.4f * t / 48, 0.8f); }

void timber(Point p, Point q, float w, float t) {
  // Three strokes over one another: ink showing 0.025 t on each side, the wood, then a light
  // streak. The streak is moved up and left by 0.22 w and is 0.35 w wide, so it stays within the
  // wood whatever the beam's direction.
  draw_capped_line(p.x, p.y, q.x, q.y, w + 0.05f * t, INK);
  draw_capped_line(p.x, p.y, q.x, q.y, w, DARK_WOOD);
  const float d = 0.22f * w;
  draw_capped_line(p.x - d, p.y - d, q.x - d, q.y - d, 0.35f * w, POST_WOOD);
}

// A seeded lump filled about its centre and outlined.
void blob(Point c, float rx, float ry, unsigned n, std::uint32_t seed, const Colour& colour, float outline) {
  const auto points = blob_points(c.x, c.y, rx, ry, n, seed);
  shapes::fill_polygon_fan(c.x, c.y, points, colour);
  shapes::stroke_closed_polyline(points, outline, INK);
}

void prop(float x, float y, float t) {
  shapes::fill_ellipse(x + 0.5f * t, y + 0.86f * t, 0.42f * t, 0.08f * t, {0.141f, 0.129f, 0.118f, 0.6f});
  timber({x + 0.164f * t, y + 0.86f * t}, {x + 0.2f * t, y - 0.14f * t}, 0.14f * t, t);
  timber({x + 0.836f * t, y + 0.86f * t}, {x + 0.8f * t, y - 0.14f * t}, 0.14f * t, t);
  timber({x + 0.06f * t, y - 0.24f * t}, {x + 0.94f * t, y - 0.24f * t}, 0.16f * t, t);
  // One wedge over each leg, 0.6 tile apart. They come after the legs and the beam so that they
  // cover the joint.
  for (const float dx : {0.0f, 0.6f}) {
    const std::array<Point, 3> wedge{Point{x + (0.13f + dx) * t, y - 0.14f * t}, {x + (0.27f + dx) * t, y - 0.14f * t},
                                     {x + (0.2f + dx) * t, y - 0.04f * t}};
    fill_polygon(wedge, POST_WOOD);
    shapes::stroke_closed_polyline(wedge, outline_width(t), INK);
  }
}

void cart(std::uint8_t rot, float x, float y, float t, std::uint32_t s) {
  const float m = rot <= 1 ? 1.0f : -1.0f;
  const bool odd = rot % 2 == 1;
  const Point c = odd ? Point{x + 0.5f * t, y + t} : Point{x + t, y + 0.55f * t};
  // Cart coordinates: a runs along the cart and b across it, both in tiles from the centre c. Odd
  // rotations lay a down the screen, and m flips a alone, so the wheel at a 0.38 is on the right
  // in rotation 0 and on the left in rotation 2, but above the body in both.
  const auto at = [&](float a, float b) {
    return odd ? Point{c.x + b * t, c.y + m * a * t} : Point{c.x + m * a * t, c.y + b * t};
  };
  // The end points are in cart coordinates, but w is already a screen width.
  const auto line = [&](Point p, Point q, float w, const Colour& colour) {
    const Point a = at(p.x, p.y), b = at(q.x, q.y);
    draw_capped_line(a.x, a.y, b.x, b.y, w, colour);
  };
  const float lo = outline_width(t);
  // The ore is painted before the body, so the cart's lower edge covers any lump that reaches it.
  // Neighbours get different seeds and alternate in colour and offset.
  for (std::uint32_t k = 0; k < 5; ++k)
    blob(at(-0.55f + 0.14f * static_cast<float>(k), 0.32f + 0.05f * static_cast<float>(k % 2)), 0.07f * t, 0.07f * t,
         5, s + k, k % 2 == 0 ? Colour{0.424f, 0.400f, 0.373f, 1} : Colour{0.490f, 0.290f, 0.235f, 1}, 0.8f * lo);
  const std::array<Point, 4> body{at(-0.75f, -0.38f), at(0.75f, -0.38f), at(0.62f, 0.22f), at(-0.62f, 0.22f)};
  fill_polygon(body, DARK_WOOD);
  const std::array<Point, 4> inside{at(-0.58f, -0.14f), at(0.58f, -0.14f), at(0.5f, 0.16f), at(-0.5f, 0.16f)};
  fill_polygon(inside, {0.165f, 0.102f, 0.055f, 1});
  line({-0.42f, -0.38f}, {-0.3528f, 0.22f}, 0.07f * t, MINE_IRON);
  line({0.42f, -0.38f}, {0.3528f, 0.22f}, 0.07f * t, MINE_IRON);
  line({-0.7f, -0.33f}, {0.7f, -0.33f}, 0.04f * t, POST_WOOD);
  shapes::stroke_closed_polyline(body, lo, INK);
  const Point hub = at(0.38f, -0.5f);
  shapes::fill_circle(hub.x, hub.y, 0.195f * t, INK);
  shapes::fill_circle(hub.x, hub.y, 0.17f * t, {0.522f, 0.553f, 0.592f, 1});
  shapes::fill_circle(hub.x, hub.y, 0.06f * t, MINE_IRON);
  // The diagonal's share of a 0.15 radius, about 0.106, so the slanted spokes are as long as the
  // straight ones. Four lines through the hub make eight spokes that end inside the 0.17 wheel.
  const float h = 0.15f / std::sqrt(2.0f);
  for (const Point d : {Point{0.15f, 0}, Point{h, h}, Point{0, 0.15f}, Point{h, -h}})
    line({0.38f - d.x, -0.5f - d.y}, {0.38f + d.x, -0.5f + d.y}, 0.025f * t, MINE_IRON);
}

void rubble(float x, float y, float t, std::uint32_t s) {
  const Point h{x + 0.5f * t, y + 0.72f * t};
  shapes::fill_ellipse(h.x, h.y, 0.46f * t, 0.14f * t, {0.141f, 0.129f, 0.118f, 0.5f});
  struct Rock {
    float dx, dy, size;
  };
  constexpr std::array<Rock, 7> ROCKS{Rock{-0.2f, -0.16f, 0.2f}, {0.16f, -0.2f, 0.22f}, {0, -0.36f, 0.17f},
                                      {-0.3f, 0.04f, 0.13f},     {0.05f, 0, 0.16f},     {0.32f, 0.02f, 0.12f},
                                      {-0.08f, 0.14f, 0.08f}};
  for (std::uint32_t i = 0; i < ROCKS.size(); ++i) {
    const Rock& rock = ROCKS[i];
    const Point c{h.x + rock.dx * t, h.y + rock.dy * t};
    const float r = rock.size * t;
    const auto body = blob_points(c.x, c.y, r, 0.8f * r, 6, s + i);
    shapes::fill_polygon_fan(c.x, c.y, body, {0.337f, 0.314f, 0.290f, 1});
    const Point lit{c.x - 0.3f * r, c.y - 0.3f * r};
    // Adding 30 keeps the lit faces' seeds apart from the bodies', which use s to s + 6. The
    // outline is stroked after the face so that the ink stays on top.
    const auto face = blob_points(lit.x, lit.y, 0.5f * r, 0.4f * r, 5, s + i + 30);
    shapes::fill_polygon_fan(lit.x, lit.y, face, {0.427f, 0.400f, 0.365f, 1});
    shapes::stroke_closed_polyline(body, outline_width(t), INK);
  }
}

void worm_hole(float x, float y, float t, std::uint32_t s) {
  const Point c{x + 0.5f * t, y + 0.55f * t};
  std::array<Point, 14> rim;
  for (std::uint32_t k = 0; k < rim.size(); ++k) {
    const float a = 2 * PI * static_cast<float>(k) / 14;
    // Steps the radius through three sizes so that the rim looks gnawed. With s = 0 the factors
    // run 0.92, 1.12, 1.02 and repeat, so neighbouring points differ.
    const float q = 0.92f + 0.1f * static_cast<float>((s + 5 * k) % 3);
    rim[k] = {c.x + 0.47f * q * t * std::cos(a), c.y + 0.42f * q * t * std::sin(a)};
  }
  shapes::fill_polygon_fan(c.x, c.y, rim, {0.271f, 0.251f, 0.227f, 1});
  shapes::fill_ellipse(x + 0.38f * t, y + 0.39f * t, 0.24f * t, 0.12f * t, {0.373f, 0.345f, 0.314f, 1});
  const float lo = outline_width(t);
  shapes::stroke_closed_polyline(rim, lo, INK);
  // Ten dark discs make a lumpy ring; the red ellipse painted next hides their inner parts and
  // leaves a scalloped edge.
  for (int j = 0; j < 10; ++j) {
    const float a = 2 * PI * static_cast<float>(j) / 10;
    shapes::fill_circle(c.x + 0.29f * t * std::cos(a), c.y + 0.25f * t * std::sin(a), 0.06f * t,
                        {0.180f, 0.165f, 0.149f, 1});
  }
  shapes::fill_ellipse(c.x, c.y, 0.27f * t, 0.23f * t, {0.180f, 0.055f, 0.047f, 1});
  shapes::fill_ellipse(x + 0.5f * t, y + 0.59f * t, 0.17f * t, 0.12f * t, INK);
  for (std::uint32_t j = 0; j < 4; ++j)
    blob({c.x + (-0.2f + 0.13f * static_cast<float>(j)) * t, c.y + 0.36f * t}, 0.045f * t, 0.045f * t, 5, s + j,
         {0.518f, 0.286f, 0.165f, 1}, 0.7f * lo);
}

}  // namespace

// Kinds other than 0 to 3 draw nothing. The rotation is reduced to 0 to 3 here because cart tells
// its directions apart by that range.
void draw_mine_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float,
                     std::uint32_t seed) {
  switch (kind) {
    case 0:
      return prop(x, y, tile);
    case 1:
      return cart(placed.rotation % 4, x, y, tile, seed);
    case 2:
      return rubble(x, y, tile, seed);
    case 3:
      return worm_hole(x, y, tile, seed);
    default:
      return;
  }
}

}  // namespace dm::client
