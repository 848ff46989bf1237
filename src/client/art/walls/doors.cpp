/*
 * Paints the two doorway pieces as flat layers, back to front, so the order of the draw calls
 * decides what covers what. Sizes are fractions of the tile, with pixel floors that keep strokes
 * visible on small tiles. The leaf is drawn whole, while the arch is worked out for the full run
 * and then cut to the caller's band, so slices drawn by neighbouring tiles meet without a seam.
 */
#include "client/art/walls/doors.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/pictures.hpp"
#include "client/art/walls/band.hpp"
#include "client/art/walls/rects.hpp"
#include "client/art/walls/wall_piece.hpp"
#include "shapes/prims.hpp"

namespace dm::client {

using shapes::Colour;
using shapes::Point;

void draw_door(float tile, float h, float x, float b, float w) {
  const float top = b - 0.82f * h;
  walls::rect(x, top, w, 0.82f * h, Colour{0.478f, 0.290f, 0.149f, 1});
  const Colour joint{0.290f, 0.165f, 0.078f, 1};
  // One pixel at a 48-pixel tile; below 28.8 pixels the 0.6 floor takes over.
  const float joint_w = std::max(tile / 48, 0.6f);
  shapes::draw_line(x + w / 3, top, x + w / 3, b, joint_w, joint);
  shapes::draw_line(x + 2 * w / 3, top, x + 2 * w / 3, b, joint_w, joint);
  const Colour iron{0.133f, 0.149f, 0.169f, 1};
  const float band = std::max(0.04f * tile, 1.2f);
  walls::rect(x, b - 0.615f * h, w, band, iron);
  walls::rect(x, b - 0.246f * h, w, band, iron);
  // The translucent strip goes on after the iron, so it lightens the bands too; at 0.3 of the
  // width it stops short of the first joint at one third.
  walls::rect(x, top, 0.3f * w, 0.82f * h, Colour{0.580f, 0.376f, 0.227f, 0.4f});
  stroke_outline_in_band(walls::corners({x, top, w, 0.82f * h}), -INFINITY, INFINITY,
                         std::max(1.3f * tile / 48, 0.8f), INK);
}

void draw_arch_over_door(float tile, float x0, float x1, float bx0, float bx1, float top) {
  const float cx = (x0 + x1) / 2;
  const float ys = top + 0.36f * tile;
  const float rx = (x1 - x0) / 2, ry = 0.16f * tile;
  const float outer_rx = rx + 0.12f * tile, outer_ry = 0.28f * tile;

  std::array<Point, 15> head;
  head[0] = {x0, top};
  head[1] = {x1, top};
  head[2] = {x1, ys};
  // Angles run from 15 to 165 degrees, right to left; the springing points at 0 and 180 degrees
  // are head[2] and head[14]. Sine is subtracted because y points down.
  for (int k = 0; k < 11; ++k) {
    const float a = static_cast<float>(15 * (k + 1)) * base::DEGREE;
    head[3 + k] = {cx + rx * std::cos(a), ys - ry * std::sin(a)};
  }
  head[14] = {x0, ys};
  fill_polygon_in_band(head, bx0, bx1, wall_colours::FLAT_STONE);

  const float thin = std::max(tile / 48, 0.6f);
  const Colour joint{0.290f, 0.267f, 0.235f, 0.8f};
  for (int i = 1; i <= 7; ++i) {
    const float a = static_cast<float>(i) * 22.5f * base::DEGREE;
    const Point inner{cx + rx * std::cos(a), ys - ry * std::sin(a)};
    const Point outer{cx + outer_rx * std::cos(a), ys - outer_ry * std::sin(a)};
    // Outer ends can pass the run's edge: for a one-tile run the first lies 0.62 * cos 22.5° =
    // 0.573 tile from the centre, beyond the half tile, and the cut trims it.
    if (const auto cut = clip_segment_to_band(inner, outer, bx0, bx1))
      shapes::draw_line(cut->first.x, cut->first.y, cut->second.x, cut->second.y, thin, joint);
  }

  const std::array<Point, 4> keystone{Point{cx - 0.07f * tile, top + 0.02f * tile},
                                      {cx + 0.07f * tile, top + 0.02f * tile},
                                      {cx + 0.05f * tile, top + 0.24f * tile},
                                      {cx - 0.05f * tile, top + 0.24f * tile}};
  fill_polygon_in_band(keystone, bx0, bx1, wall_colours::LIGHT_STONE);
  // This strokes the clipped edges of the whole head, not the outline of the clipped slice, so no
  // ink line appears where two tiles meet.
  stroke_outline_in_band(head, bx0, bx1, std::max(1.3f * tile / 48, 0.8f), INK);
}

}  // namespace dm::client
