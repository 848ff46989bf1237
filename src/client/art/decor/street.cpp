/*
 * Paints four street pieces from flat shapes measured in fractions of a tile. The entry point at
 * the bottom wraps the corner and tile size in a frame, works out one outline width and hands both
 * to the painter chosen by the kind. Within a painter the order of calls is the depth order: ink
 * goes down first, the fill covers its inner part, and later shapes hide earlier ones. Nothing is
 * kept between calls, so a piece looks the same for the same corner, tile size, seed and time;
 * time moves the washing, and the seed varies garments and flowers.
 */
#include "client/art/decor/street.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

constexpr Colour STREET_WOOD{0.490f, 0.416f, 0.322f, 1};
constexpr Colour LIGHT_WOOD{0.612f, 0.529f, 0.420f, 1};
constexpr Colour ROPE{0.722f, 0.604f, 0.416f, 1};
constexpr std::array<Colour, 5> GARMENTS{Colour{0.914f, 0.882f, 0.800f, 1}, {0.353f, 0.431f, 0.604f, 1},
                                         {0.690f, 0.290f, 0.212f, 1}, {0.878f, 0.753f, 0.376f, 1},
                                         {0.416f, 0.604f, 0.353f, 1}};
constexpr std::array<Colour, 3> STREET_FLOWERS{Colour{0.914f, 0.639f, 0.722f, 1}, {0.949f, 0.902f, 0.627f, 1},
                                        {0.690f, 0.478f, 0.722f, 1}};
constexpr Colour PAPER{0.937f, 0.902f, 0.800f, 1};

// Points (a, b) in tiles from the piece's corner.
struct StreetFrame {
  // The y axis grows downwards, so a negative b lies above the corner: with t = 48, at(0.5, -0.25)
  // is 24 right of it and 12 above.
  float x, y, t;
  Point at(float a, float b) const { return {x + a * t, y + b * t}; }
};

// Three strokes on top of each other. The ink is 2 * ls wider than the wood, which leaves a rim of
// ls on each side. The light streak moves up and left by a quarter of the width; on an upright
// pole it reaches 0.25 + 0.175 = 0.425 of the width from the middle, still inside the wood.
void pole(Point p, Point q, float w, float ls) {
  draw_capped_line(p.x, p.y, q.x, q.y, w + 2 * ls, INK);
  draw_capped_line(p.x, p.y, q.x, q.y, w, STREET_WOOD);
  const float d = 0.25f * w;
  draw_capped_line(p.x - d, p.y - d, q.x - d, q.y - d, 0.35f * w, LIGHT_WOOD);
}

template <std::size_t N>
void outlined(const std::array<Point, N>& points, float width, const Colour& fill) {
  // The stroke straddles the edge and the fill then hides its inner half, so about half of width
  // stays visible. Callers pass 2 * ls to get a rim of ls.
  shapes::stroke_closed_polyline(points, width, INK);
  fill_polygon(points, fill);
}

void laundry_line(const StreetFrame& f, float ls, float time, std::uint32_t s) {
  const float t = f.t;
  pole(f.at(0.15f, 0.85f), f.at(0.15f, -0.65f), 0.07f * t, ls);
  pole(f.at(2.85f, 0.85f), f.at(2.85f, -0.65f), 0.07f * t, ls);
  const auto line = shapes::bezier_points(f.at(0.15f, -0.55f), f.at(1.5f, -0.25f), f.at(2.85f, -0.55f), 12);
  shapes::stroke_polyline(line, std::max(0.025f * t, 0.7f), ROPE);
  for (std::uint32_t k = 0; k < 5; ++k) {
    // The five garments hang from points 2, 4, 6, 8 and 10 of the rope, so a coarser curve would
    // leave the last ones without a point.
    const Point top = line.at(2 + 2 * k);
    // Lengths run through 0.35, 0.47 and 0.59 tiles; a seed of 1 gives 0.47, 0.59, 0.35, 0.47,
    // 0.59.
    const float len = (0.35f + 0.12f * static_cast<float>((s + k) % 3)) * t;
    // Just the two lower corners take this shift, so the cloth swings from a fixed top edge.
    // Adding k to the phase keeps neighbours out of step.
    const float d = 0.04f * t * std::sin(1.5f * time + static_cast<float>(k));
    const std::array<Point, 4> quad{Point{top.x - 0.16f * t, top.y}, {top.x + 0.16f * t, top.y},
                                    {top.x + 0.16f * t + d, top.y + len}, {top.x - 0.16f * t + d, top.y + len}};
    shapes::stroke_polyline(quad, ls, INK);
    fill_polygon(quad, GARMENTS[(s + k) % 5]);
  }
}

void notice_board(const StreetFrame& f, float ls) {
  const float t = f.t;
  pole(f.at(0.5f, 0.85f), f.at(0.5f, -0.45f), 0.08f * t, ls);
  outlined(std::array{f.at(0.1f, -0.3f), f.at(0.9f, -0.3f), f.at(0.9f, 0.3f), f.at(0.1f, 0.3f)}, 2 * ls, STREET_WOOD);
  shapes::fill_rect(f.x + 0.1f * t, f.y - 0.3f * t, 0.28f * t, 0.6f * t, LIGHT_WOOD);
  // Half of this shows around each note, and the floor of 0.9 holds until a tile is about 64
  // across.
  const float note = 2 * std::max(0.014f * t, 0.9f);
  outlined(std::array{f.at(0.28f, -0.1f), f.at(0.48f, -0.08f), f.at(0.47f, 0.1f), f.at(0.27f, 0.08f)}, note, PAPER);
  outlined(std::array{f.at(0.62f, -0.05f), f.at(0.82f, -0.03f), f.at(0.81f, 0.15f), f.at(0.61f, 0.13f)}, note, PAPER);
  const std::array<Point, 2> writing{f.at(0.65f, 0.02f), f.at(0.78f, 0.02f)};
  shapes::stroke_polyline(writing, std::max(0.02f * t, 0.6f), INK);
  // The lower two notes come after the writing and hang past the board's bottom edge at 0.3.
  outlined(std::array{f.at(0.45f, 0.13f), f.at(0.65f, 0.15f), f.at(0.64f, 0.33f), f.at(0.44f, 0.31f)}, note, PAPER);
  outlined(std::array{f.at(0.72f, 0.15f), f.at(0.92f, 0.17f), f.at(0.91f, 0.35f), f.at(0.71f, 0.33f)}, note, PAPER);
}

void wagon(const StreetFrame& f, float ls) {
  const float t = f.t;
  outlined(std::array{f.at(0.2f, 1.2f), f.at(2.7f, 1.2f), f.at(2.6f, 1.55f), f.at(0.3f, 1.55f)}, 2 * ls, STREET_WOOD);
  const Point cover = f.at(1.45f, 0.85f);
  shapes::fill_ellipse(cover.x, cover.y, 1.15f * t + ls, 0.45f * t + ls, INK);
  shapes::fill_ellipse(cover.x, cover.y, 1.15f * t, 0.45f * t, {0.847f, 0.812f, 0.706f, 1});
  // The lit patch has half the cover's radii and is moved up and left by about 0.3 of them, which
  // keeps it inside the cover.
  const Point lit = f.at(1.128f, 0.706f);
  shapes::fill_ellipse(lit.x, lit.y, 0.575f * t, 0.225f * t, {0.918f, 0.890f, 0.800f, 1});
  const float rope = std::max(0.025f * t, 0.7f);
  shapes::stroke_polyline(std::array{f.at(0.5f, 0.5f), f.at(0.6f, 1.2f)}, rope, ROPE);
  shapes::stroke_polyline(std::array{f.at(2.4f, 0.5f), f.at(2.3f, 1.2f)}, rope, ROPE);
  // Wheels follow the bed because they overlap its lower edge: they span 1.3 to 1.9 and the bed
  // ends at 1.55.
  for (const float a : {0.65f, 2.25f}) {
    const Point w = f.at(a, 1.6f);
    shapes::fill_ellipse(w.x, w.y, 0.3f * t + ls, 0.3f * t + ls, INK);
    shapes::fill_ellipse(w.x, w.y, 0.3f * t, 0.3f * t, STREET_WOOD);
    shapes::fill_ellipse(w.x, w.y, 0.08f * t, 0.08f * t, {0.290f, 0.227f, 0.165f, 1});
  }
  pole(f.at(2.7f, 1.4f), f.at(3.3f, 1.6f), 0.07f * t, ls);
}

void garden(const StreetFrame& f, float ls, std::uint32_t s) {
  const float t = f.t;
  constexpr Colour SOIL{0.416f, 0.290f, 0.180f, 1};
  constexpr Colour LEAF{0.490f, 0.702f, 0.361f, 1};
  const auto soil = [&](float b) {
    shapes::draw_line(f.x + 0.15f * t, f.y + b * t, f.x + 2.85f * t, f.y + b * t, 0.34f * t, SOIL);
  };
  // Seven plants per row stand at 0.35 to 2.63 tiles, inside the soil that runs from 0.15 to 2.85.
  const auto px = [&](std::uint32_t k) { return f.x + (0.35f + 0.38f * static_cast<float>(k)) * t; };
  soil(0.4f);
  for (std::uint32_t k = 0; k < 7; ++k)
    shapes::fill_circle(px(k), f.y + 0.35f * t, 0.07f * t, STREET_FLOWERS[(s + k) % 3]);
  soil(1);
  // The leaves rise from 1.03 to 0.73, past the strip's upper edge at 0.83, so the soil has to be
  // laid before them.
  for (std::uint32_t k = 0; k < 7; ++k) shapes::draw_line(px(k), f.y + 1.03f * t, px(k), f.y + 0.73f * t, 0.06f * t, LEAF);
  soil(1.6f);
  for (std::uint32_t k = 0; k < 7; ++k) {
    shapes::fill_ellipse(px(k), f.y + 1.55f * t, 0.09f * t + ls, 0.07f * t + ls, INK);
    shapes::fill_ellipse(px(k), f.y + 1.55f * t, 0.09f * t, 0.07f * t, {0.361f, 0.580f, 0.275f, 1});
    shapes::fill_ellipse(px(k) - 0.0252f * t, f.y + 1.5276f * t, 0.045f * t, 0.035f * t, LEAF);
  }
}

}  // namespace

void draw_street_decor(DecorKind kind, const game::PlacedDecor&, float x, float y, float tile, float time,
                       std::uint32_t seed) {
  const StreetFrame f{x, y, tile};
  // The outline scales with the tile but stops thinning at 0.9, reached when a tile is about 32
  // across.
  const float ls = std::max(0.028f * tile, 0.9f);
  switch (kind) {
    case 0:
      return laundry_line(f, ls, time, seed);
    case 1:
      return notice_board(f, ls);
    case 2:
      return wagon(f, ls);
    case 3:
      return garden(f, ls, seed);
    default:
      return;
  }
}

}  // namespace dm::client
