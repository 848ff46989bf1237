/*
 * Draws the carved wall from back to front: rock face, strata, tablet, carvings, then the rubble
 * at its foot. draw_carved_wall builds one Frame from the box centre, and the helpers place their
 * points through it in units of size. Later shapes hide parts of earlier ones, so the order of the
 * calls is the depth order. The rock's upper edge comes from the same constant table that
 * carved_wall_ridge hands out, so a caller gets the edge that is drawn. Nothing is kept between
 * calls, and the time changes just the eye's glow.
 */
#include "client/art/peoples/carved_wall.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/peoples/gardien/palette.hpp"
#include "client/art/picture_parts.hpp"
#include "client/art/pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

const Colour ROCK = rgb(69, 64, 58);
const Colour ROCK_LIT = rgb(95, 88, 80);
const Colour STRATA = rgb(36, 33, 30);
const Colour PANEL{0.575098f, 0.585490f, 0.612745f, 1};

// Every third point dips by 0.1; the others rise by their hash.
const std::array<RidgePoint, 13> RIDGE{{{992, {-0.06f, -0.6286f}},
                                        {519, {0.2f, -0.6434f}},
                                        {191, {0.46f, -0.5844f}},
                                        {214, {0.72f, -0.4885f}},
                                        {253, {0.98f, -0.5955f}},
                                        {234, {1.24f, -0.5921f}},
                                        {73, {1.5f, -0.4631f}},
                                        {185, {1.76f, -0.5833f}},
                                        {909, {2.02f, -0.7136f}},
                                        {97, {2.28f, -0.4675f}},
                                        {669, {2.54f, -0.6704f}},
                                        {644, {2.8f, -0.6659f}},
                                        {324, {3.06f, -0.5083f}}}};

struct CarvedStone {
  float cx, r;
};
const std::array<CarvedStone, 4> RUBBLE{{{1.7f, 0.08f}, {1.95f, 0.06f}, {2.1f, 0.05f}, {1.82f, 0.04f}}};
const std::array<float, 4> CARVINGS{0.42f, 1.12f, 1.88f, 2.58f};
// About halfway down the tablet, whose edges lie near -0.23 and 0.51.
constexpr float CARVING_ROW = 0.14f;
// An index into CARVINGS, so reordering that table moves the eye to another place.
constexpr std::size_t EYE = 2;

struct Frame {
  float ox, oy, s;
  Point map(Point p) const { return {ox + p.x * s, oy + p.y * s}; }
  // The ends are in box units, but the width is in pixels and is not scaled by s.
  void capped(Point a, Point b, float width, const Colour& colour) const {
    const Point p = map(a), q = map(b);
    draw_capped_line(p.x, p.y, q.x, q.y, width, colour);
  }
};

// The fill covers the inner half of the stroke, so a width of 2u leaves a rim of u outside the
// shape.
template <std::size_t N>
void outlined(const std::array<Point, N>& points, float width, const Colour& line, const Colour& fill) {
  shapes::stroke_closed_polyline(points, width, line);
  fill_polygon(points, fill);
}

void draw_eye(const Frame& f, float x, float cy, float u, float time) {
  const Point c = f.map({x, cy});
  // Runs between 0 and 1, so the glow's radius goes from 0.3 to 0.33 of the size. The socket drawn
  // over it reaches about 0.25 from its centre, which leaves the glow visible past its flat sides.
  const float breath = 0.5f + 0.5f * std::sin(1.3f * time);
  shapes::fill_circle(c.x, c.y, (0.3f + 0.03f * breath) * f.s, gardien::GLOW);
  outlined(parts::mapped(f, std::array<Point, 4>{{{x - 0.25f, cy - 0.24f},
                                                  {x + 0.24f, cy - 0.27f},
                                                  {x + 0.27f, cy + 0.25f},
                                                  {x - 0.24f, cy + 0.27f}}}),
           1.5f * u, INK, INK);
  fill_polygon(parts::mapped(f, std::array<Point, 4>{{{x - 0.25f, cy - 0.24f},
                                                      {x + 0.24f, cy - 0.27f},
                                                      {x + 0.16f, cy - 0.12f},
                                                      {x - 0.16f, cy - 0.10f}}}),
               gardien::STONE_DARK);
  // The spark's centre is 0.028 from the gem's and its radius is 0.03; 0.058 in all stays inside
  // the gem's 0.07.
  const Point gem = f.map({x, cy + 0.06f}), spark = f.map({x - 0.02f, cy + 0.04f});
  shapes::fill_circle(gem.x, gem.y, 0.07f * f.s, gardien::TEAL);
  shapes::fill_circle(spark.x, spark.y, 0.03f * f.s, gardien::SPARK);
  f.capped({x - 0.25f, cy - 0.24f}, {x - 0.36f, cy - 0.36f}, 0.5f * u, gardien::STONE_DARK);
  f.capped({x + 0.24f, cy - 0.27f}, {x + 0.34f, cy - 0.40f}, 0.5f * u, gardien::STONE_DARK);
  f.capped({x + 0.27f, cy + 0.25f}, {x + 0.38f, cy + 0.30f}, 0.5f * u, gardien::STONE_DARK);
}

void draw_sigil_panel(const Frame& f, float x, float cy) {
  fill_polygon(parts::mapped(f, std::array<Point, 4>{{{x - 0.26f, cy - 0.22f},
                                                      {x + 0.26f, cy - 0.24f},
                                                      {x + 0.28f, cy + 0.30f},
                                                      {x - 0.27f, cy + 0.28f}}}),
               PANEL);
  const float v = std::max(0.024f * f.s, 1.0f);
  const std::array<Point, 5> zigzag{{{x - 0.16f, cy + 0.12f},
                                     {x - 0.04f, cy - 0.13f},
                                     {x, cy - 0.09f},
                                     {x + 0.056f, cy - 0.16f},
                                     {x + 0.164f, cy + 0.12f}}};
  // The pale copy goes first, shifted right and down, and the dark copy covers it except for a
  // thin edge that makes the lines look cut in.
  for (const float shift : {0.012f, 0.0f}) {
    const Colour& colour = shift > 0 ? gardien::STONE_PALE : gardien::STONE_DARK;
    auto moved = [&](Point p) { return Point{p.x + shift, p.y + shift}; };
    for (std::size_t i = 0; i + 1 < zigzag.size(); ++i) f.capped(moved(zigzag[i]), moved(zigzag[i + 1]), v, colour);
    // Joins the two feet of the zigzag, closing the figure along its base.
    f.capped(moved(zigzag.front()), moved({x + 0.164f, cy + 0.12f}), v, colour);
    f.capped(moved({x - 0.058f, cy + 0.03f}), moved({x - 0.022f, cy + 0.03f}), 1.3f * v, colour);
    f.capped(moved({x + 0.022f, cy + 0.03f}), moved({x + 0.058f, cy + 0.03f}), 1.3f * v, colour);
  }
}

}  // namespace

std::span<const RidgePoint> carved_wall_ridge() { return RIDGE; }

void draw_carved_wall(float x, float y, float size, float time) {
  const Frame f{x - 1.5f * size, y - 0.5f * size, size};
  // The line unit in pixels, with a floor that keeps lines visible on small walls: size 50 gives
  // 1.4, size 20 gives 0.9 instead of 0.56.
  const float u = std::max(0.028f * size, 0.9f);

  // Thirteen ridge points between two bottom corners; a change in the ridge's length needs this
  // size and the last index changed too.
  std::array<Point, 15> face;
  face[0] = f.map({-0.06f, 0.92f});
  for (std::size_t i = 0; i < RIDGE.size(); ++i) face[1 + i] = f.map(RIDGE[i].point);
  face[14] = f.map({3.06f, 0.92f});
  outlined(face, 2 * u, INK, ROCK);
  // The lower left corner and the first six ridge points, closed by a slanting edge from x = 1.24
  // down to that corner: the lit left part.
  fill_polygon(std::span<const Point>(face.data(), 7), ROCK_LIT);

  // The strata run down to y = 0, and the tablet drawn next hides their lower ends.
  for (unsigned k = 0; k < 6; ++k) {
    const float cx = 0.2f + 0.5f * static_cast<float>(k);
    shapes::stroke_polyline(parts::mapped(f, std::array<Point, 3>{{{cx, -0.5f}, {cx + 0.08f, -0.2f}, {cx + 0.02f, 0}}}),
                            0.5f * u, STRATA);
  }

  outlined(parts::mapped(f, std::array<Point, 4>{{{0.08f, -0.22f}, {2.92f, -0.25f}, {2.95f, 0.5f}, {0.06f, 0.52f}}}), u,
           gardien::STONE_DARK, gardien::STONE_MID);
  fill_polygon(
      parts::mapped(f, std::array<Point, 4>{{{0.08f, -0.22f}, {2.92f, -0.25f}, {2.92f, -0.14f}, {0.08f, -0.11f}}}),
      gardien::STONE_LIGHT);
  f.capped({0.06f, 0.52f}, {2.95f, 0.5f}, 0.6f * u, gardien::STONE_DARK);

  for (std::size_t i = 0; i < CARVINGS.size(); ++i) {
    if (i == EYE) {
      draw_eye(f, CARVINGS[i], CARVING_ROW, u, time);
    } else {
      draw_sigil_panel(f, CARVINGS[i], CARVING_ROW);
    }
  }

  // Drawn last so the stones overlap the foot of the rock, which ends at 0.92; the largest reaches
  // 0.95 + 0.6 × 0.08 = 0.998.
  for (const CarvedStone& st : RUBBLE) {
    const float cx = st.cx, r = st.r, cy = 0.95f;
    outlined(parts::mapped(
                 f,
                 std::array<Point, 4>{
                     {{cx - r, cy}, {cx - 0.2f * r, cy - r}, {cx + r, cy - 0.3f * r}, {cx + 0.4f * r, cy + 0.6f * r}}}),
             u, INK, gardien::STONE_MID);
  }
}

}  // namespace dm::client
