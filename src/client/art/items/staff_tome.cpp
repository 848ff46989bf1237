/*
 * Paints two items from back to front, each layer partly covering the ones before. The staff works
 * directly in screen positions around (x, y), with its bindings placed through an unturned
 * placement. The book is built from rectangles in its pose's own frame, so it turns as one piece
 * with the pose.
 */
#include "client/art/items/staff_tome.hpp"

#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/picture_parts.hpp"
#include "client/art/weapons.hpp"

namespace dm::client {
namespace {

using namespace parts;
using shapes::Colour;
using shapes::Point;

const Colour BINDING = rgb(74, 47, 28);

// The rectangle u0..u1, v0..v1 of the book's frame.
std::array<Point, 4> box(const ArtPlacement& f, float u0, float u1, float v0, float v1) {
  return mapped(f, {Point{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
}

void fill(const std::array<Point, 4>& quad, const Colour& colour) {
  // Corners 0 and 2 must be opposite, as box orders them, for their midpoint to be the centre.
  const Point c{(quad[0].x + quad[2].x) / 2, (quad[0].y + quad[2].y) / 2};
  shapes::fill_polygon_fan(c.x, c.y, quad, colour);
}

// Every other tenth of each side, from the corners, clockwise from the top.
void stitches(const ArtPlacement& f, float w, const Colour& colour) {
  // The first corner is repeated at the end so that the fourth side can read corners[side + 1].
  const std::array<Point, 5> corners{{{-7, -12.5f}, {7, -12.5f}, {7, 11}, {-7, 11}, {-7, -12.5f}}};
  for (std::size_t side = 0; side < 4; ++side) {
    const Point a = corners[side], b = corners[side + 1];
    // Steps by two, so parts 0, 2, 4, 6 and 8 are drawn: on the top side, 14 long, that is a dash
    // of 1.4 and a gap of 1.4.
    for (int part = 0; part < 10; part += 2) {
      const float t0 = static_cast<float>(part) / 10, t1 = static_cast<float>(part + 1) / 10;
      line(f, {a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0}, {a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1},
           0.7f * w, colour);
    }
  }
}

}  // namespace

void draw_item_staff(float x, float y, float scale, Palette wood, Palette gem) {
  const float k = 0.95f * scale;
  const CrystalShape crystal{8, 2.9f, k};
  // The crystals go down before the shaft, so its end covers them where they meet.
  draw_crystal(ArtPlacement::at(x + 10.885f * scale, y - 13.322f * scale, -1.28f, k), crystal, gem);
  draw_crystal(ArtPlacement::at(x + 15.428f * scale, y - 8.730f * scale, -0.28f, k), crystal, gem);
  const Point a{x - 16.56f * scale, y + 18.37f * scale}, b{x + 11.13f * scale, y - 9.02f * scale};
  draw_capped_line(a.x, a.y, b.x, b.y, 5.6f * k, INK);
  // Narrower than the ink below by 2.2k, which leaves a rim of 1.1k on either side.
  draw_capped_line(a.x, a.y, b.x, b.y, 3.4f * k, slot(wood, 1));
  const float off = -0.5f * k;
  // The lit streak runs from 8% to 85% of the way from a to b, shifted up and left, so it stops
  // short of both ends.
  draw_capped_line(0.92f * a.x + 0.08f * b.x + off, 0.92f * a.y + 0.08f * b.y + off, 0.15f * a.x + 0.85f * b.x + off,
                   0.15f * a.y + 0.85f * b.y + off, 1.36f * k, slot(wood, 2));
  const ArtPlacement f{x, y, 1, 0, scale};
  stroke(f, {Point{6.83f, -7.97f}, {10.71f, -5.40f}}, 1.3f * k, BINDING);
  stroke(f, {Point{8.18f, -9.31f}, {12.06f, -6.73f}}, 1.3f * k, BINDING);
}

void draw_item_tome(const ArtPlacement& pose, float w, Palette cover, Palette gem, std::uint8_t kind) {
  const ArtPlacement& f = pose;
  // The pages reach 2.5 past the cover on the right (13 against 10.5) and at the bottom (17
  // against 14.5); only that strip shows once the cover is painted.
  const auto pages = box(f, -10, 13, -13, 17);
  fill(pages, rgb(232, 220, 188));
  shapes::stroke_closed_polyline(pages, w, INK);
  for (const float v0 : {-10.0f, -6.0f, -2.0f})
    stroke(f, {Point{11.5f, v0}, {11.5f, v0 + 16}}, 0.6f * w, rgb(156, 132, 88));

  const auto front = box(f, -13, 10.5f, -16, 14.5f);
  fill(front, slot(cover, 1));
  fill(box(f, -9, 10.5f, -16, -12.5f), slot(cover, 2));
  fill(box(f, -13, -9, -16, 14.5f), slot(cover, 0));
  shapes::stroke_closed_polyline(front, 1.1f * w, INK);
  const auto clasp = box(f, 7, 13.5f, -3, 2);
  fill(clasp, BINDING);
  shapes::stroke_closed_polyline(clasp, 0.8f * w, INK);

  const Point gem_at = f.map(0, -1);
  if (kind == 0) {
    stitches(f, w, slot(cover, 2));
    draw_glowing_gem(gem_at.x, gem_at.y, 3, w, gem);
    return;
  }
  for (const Point stud : {Point{10.5f, -16}, Point{10.5f, 14.5f}}) {
    disc(f, stud.x, stud.y, 2.4f * w, INK);
    disc(f, stud.x, stud.y, 1.7f * w, slot(cover, 3));
  }
  std::array<Point, 12> ring;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    // Twelve points 30 degrees apart round the gem's centre at (0, -1); the closed stroke joins
    // the last to the first.
    const float a = base::TWO_PI * static_cast<float>(i) / 12;
    ring[i] = f.map(6.5f * std::cos(a), -1 + 6.5f * std::sin(a));
  }
  shapes::stroke_closed_polyline(ring, 1.2f * w, slot(cover, 3));
  draw_glowing_gem(gem_at.x, gem_at.y, 4, w, gem);
}

}  // namespace dm::client
