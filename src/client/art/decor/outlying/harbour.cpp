/*
 * Paints one harbour piece per call: the dispatcher at the end turns a placed piece into pixel
 * extents, a seed and an ink width, then hands over to one recipe by kind. Boats go through a
 * BoatFrame to the recipes in harbour_art, while the quay furniture is painted here in tile
 * offsets from the footprint's top left corner, with negative y rising above it. Movement comes
 * from the time argument alone. Later shapes cover earlier ones, so the order of calls inside a
 * recipe is part of the picture.
 */
#include "client/art/decor/outlying/harbour.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "base/numeric.hpp"
#include "client/art/decor/outlying/frame.hpp"
#include "client/art/decor/outlying/harbour_parts.hpp"
#include "client/art/draw/flames.hpp"
#include "client/art/geometry.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;
using base::PI;

}  // namespace

namespace harbour_colours {
namespace {

// Points in tiles from the footprint's corner.
struct Tiles {
  // Corner, tile size t and ink width iw are in pixels, the two call arguments in tiles: with x =
  // 100 and t = 40, an a of 0.5 lands at 120.
  float x, y, t, iw;
  Point operator()(float a, float b) const { return {x + a * t, y + b * t}; }
};

void harbour_line(Point a, Point b, float width, const Colour& colour) {
  const std::array<Point, 2> points{a, b};
  shapes::stroke_polyline(points, width, colour);
}

// 25 points of an ellipse at 15° steps from its right end.
std::array<Point, 25> ring(Point c, float rx, float ry) {
  std::array<Point, 25> out;
  for (int k = 0; k <= 24; ++k) {
    // k = 0 and k = 24 fall on the same spot, 0° and 360°, which lets an open polyline close the
    // loop.
    const float a = 15.0f * static_cast<float>(k) * PI / 180;
    out[static_cast<std::size_t>(k)] = {c.x + rx * std::cos(a), c.y + ry * std::sin(a)};
  }
  return out;
}

void draw_crane(const Tiles& p, float time) {
  const float t = p.t, iw = p.iw;
  const Point c = p(1.0f, 0.85f);
  const float a = 0.2f * time;
  for (int k = 0; k < 8; ++k) {
    const float ak = a + static_cast<float>(k) * PI / 4;
    stick(c, {c.x + 0.78f * t * std::cos(ak), c.y + 0.78f * t * std::sin(ak)}, 0.06f * t, TIMBER, TIMBER_LIT, iw);
  }
  // Radius and width both grow, so the ink runs from 0.72 t to 0.88 t + 2 iw. The timber ring then
  // covers 0.72 t to 0.88 t, hides the spoke tips and leaves a line on the outside only.
  shapes::stroke_polyline(ring(c, 0.8f * t + iw, 0.8f * t + iw), 0.16f * t + 2 * iw, INK);
  shapes::stroke_polyline(ring(c, 0.8f * t, 0.8f * t), 0.16f * t, TIMBER);
  stick(p(0.3f, 1.85f), p(1.0f, -1.35f), 0.16f * t, WOOD_DARK, WOOD, iw);
  stick(p(1.7f, 1.85f), p(1.0f, -1.35f), 0.16f * t, WOOD_DARK, WOOD, iw);
  stick(p(1.0f, -1.35f), p(2.6f, -1.55f), 0.14f * t, WOOD_DARK, WOOD, iw);
  // The rope stops at 0.05, just below the load's top edge at 0.3 - 0.26 = 0.04, and the load
  // painted next covers its end.
  harbour_line(p(2.6f, -1.55f), p(2.6f, 0.05f), std::max(0.03f * t, 0.8f), ROPE);
  lit_oval(p(2.6f, 0.3f), 0.22f * t, 0.26f * t, WOOD_DARK, WOOD, iw);
}

void rect_polygon(float l, float tp, float r, float b, const Colour& colour, float iw) {
  const std::array<Point, 4> q{Point{l, tp}, {r, tp}, {r, b}, {l, b}};
  inked_polygon(q, colour, iw);
}

// W and H are in pixels, and everything is built up from the bottom edge in multiples of T. The
// roof tops out 4.4 T above the bottom whatever H is, so it can stand above a shallower footprint.
void draw_warehouse(float x, float y, float W, float H, float T, float iw) {
  const float left = x + 0.15f * T, right = x + W - 0.15f * T, bottom = y + H, cx = x + W / 2;
  rect_polygon(left, bottom - 1.3f * T, right, bottom, STONE, iw);
  rect_polygon(left, bottom - 2.8f * T, right, bottom - 1.3f * T, TIMBER, iw);
  const std::uint32_t n = base::saturate_cast<std::uint32_t>((right - left) / (0.35f * T));
  const float seam = std::max(0.025f * T, 0.8f);
  // Starting at 1 and stopping before n keeps seams off the wall's edges. With W = 4 T the wall is
  // 3.7 T wide and the ratio about 10.6; with n at 0 or 1 no seam is drawn.
  for (std::uint32_t i = 1; i < n; ++i) {
    const float sx = left + 0.35f * T * static_cast<float>(i);
    harbour_line({sx, bottom - 2.8f * T}, {sx, bottom - 1.3f * T}, seam, TIMBER_DARK);
  }
  const std::array<Point, 4> door{Point{cx - 1.1f * T, bottom}, {cx - 1.1f * T, bottom - 1.15f * T},
                                  {cx + 1.1f * T, bottom - 1.15f * T}, {cx + 1.1f * T, bottom}};
  inked_polygon(door, IRON, iw);
  lit_oval({cx - 0.6f * T, bottom - 0.32f * T}, 0.24f * T, 0.3f * T, WICKER, WICKER_LIT, iw);
  lit_oval({cx, bottom - 0.32f * T}, 0.24f * T, 0.3f * T, WOOD_DARK, WOOD, iw);
  lit_oval({cx + 0.6f * T, bottom - 0.32f * T}, 0.24f * T, 0.3f * T, WICKER, WICKER_LIT, iw);
  const std::array<Point, 4> hatch{Point{cx - 0.5f * T, bottom - 1.4f * T}, {cx - 0.5f * T, bottom - 2.5f * T},
                                   {cx + 0.5f * T, bottom - 2.5f * T}, {cx + 0.5f * T, bottom - 1.4f * T}};
  inked_polygon(hatch, IRON, iw);
  const std::array<Point, 3> roof{Point{x - 0.1f * T, bottom - 2.8f * T}, {cx, bottom - 4.4f * T},
                                  {x + W + 0.1f * T, bottom - 2.8f * T}};
  inked_polygon(roof, SLATE_DARK, iw);
  // Takes the left eave and the ridge and drops to the eave line under the ridge, so just the left
  // half is lit. It is filled without ink to avoid a line down the middle.
  const std::array<Point, 3> roof_lit{roof[0], roof[1], {cx, bottom - 2.8f * T}};
  fill_polygon(roof_lit, SLATE);
  stick({cx, bottom - 3.4f * T}, {cx + T, bottom - 3.5f * T}, 0.12f * T, WOOD_DARK, WOOD, iw);
  harbour_line({cx + 0.95f * T, bottom - 3.4f * T}, {cx + 0.95f * T, bottom - 1.8f * T}, std::max(0.03f * T, 0.8f),
               ROPE);
  panel(cx + 0.7f * T, bottom - 1.75f * T, cx + 1.2f * T, bottom - 1.3f * T, TIMBER, TIMBER_LIT, iw);
}

void draw_bollard(const Tiles& p) {
  lit_oval(p(0.5f, 0.55f), 0.2f * p.t, 0.26f * p.t, IRON, IRON_LIT, p.iw);
  const Point cap = p(0.5f, 0.29f);
  shapes::fill_ellipse(cap.x, cap.y, 0.24f * p.t, 0.08f * p.t, IRON_DARK);
  std::array<Point, 9> rope;
  shapes::bezier_points_into(rope, p(0.3f, 0.5f), p(0.5f, 0.7f), p(1.0f, 0.85f));
  shapes::stroke_polyline(rope, 0.06f * p.t, ROPE);
}

void draw_net_rack(const Tiles& p) {
  stick(p(0.2f, 0.85f), p(0.2f, -0.45f), 0.1f * p.t, TIMBER, TIMBER_LIT, p.iw);
  stick(p(1.8f, 0.85f), p(1.8f, -0.45f), 0.1f * p.t, TIMBER, TIMBER_LIT, p.iw);
  std::array<Point, 13> net;
  for (int i = 0; i <= 10; ++i) {
    // q runs from -1 to 1 across the net, so the top edge lies at -0.23 by the posts and arches up
    // to -0.35 at i = 5.
    const float q = (static_cast<float>(i) - 5) / 5;
    net[static_cast<std::size_t>(i)] = p(0.2f + 0.16f * static_cast<float>(i), -0.23f - 0.12f * (1 - q * q));
  }
  // Lower right before lower left continues the walk round the outline; swapped, the polygon would
  // cross itself.
  net[11] = p(1.8f, 0.6f);
  net[12] = p(0.2f, 0.6f);
  fill_polygon(net, {NET.r, NET.g, NET.b, 0.75f});
  const float string = std::max(0.02f * p.t, 0.7f);
  for (int i = 0; i <= 10; ++i) {
    const Point top = net[static_cast<std::size_t>(i)];
    harbour_line(top, p(0.2f + 0.16f * static_cast<float>(i), 0.6f), string, NET_MESH);
    // Five floats, at odd i. Their radius of 0.07 is less than the 0.16 between strings, so the
    // next string does not cut through one.
    if (i % 2 == 1) shapes::fill_circle(top.x, top.y, 0.07f * p.t, FLOAT_ORANGE);
  }
}

void draw_lobster_pots(const Tiles& p) {
  const float rib = std::max(0.02f * p.t, 0.7f);
  for (const Point at : {Point{0.3f, 0.72f}, {0.7f, 0.72f}, {0.5f, 0.4f}}) {
    lit_oval(p(at.x, at.y), 0.22f * p.t, 0.17f * p.t, WICKER, WICKER_LIT, p.iw);
    // Ribs reach 0.15 above and below the middle. At 0.1 to the side the oval's half height is
    // still about 0.151, so the ends stay on the basket.
    harbour_line(p(at.x - 0.08f, at.y - 0.15f), p(at.x - 0.1f, at.y + 0.15f), rib, WICKER_DARK);
    harbour_line(p(at.x, at.y - 0.15f), p(at.x, at.y + 0.15f), rib, WICKER_DARK);
    harbour_line(p(at.x + 0.08f, at.y - 0.15f), p(at.x + 0.1f, at.y + 0.15f), rib, WICKER_DARK);
  }
}

void draw_fish_crates(const Tiles& p) {
  const Point a = p(0.1f, 0.4f), b = p(0.9f, 0.85f);
  panel(a.x, a.y, b.x, b.y, TIMBER, TIMBER_LIT, p.iw);
  const Point bed = p(0.5f, 0.4f);
  shapes::fill_ellipse(bed.x, bed.y, 0.38f * p.t, 0.1f * p.t, SEAWEED);
  for (int k = 0; k < 5; ++k) {
    const float kf = static_cast<float>(k);
    const Point fish = p(0.22f + 0.14f * kf, 0.37f), eye = p(0.26f + 0.14f * kf, 0.36f);
    shapes::fill_ellipse(fish.x, fish.y, 0.07f * p.t, 0.04f * p.t, FISH);
    shapes::fill_circle(eye.x, eye.y, 0.012f * p.t, INK);
  }
}

void draw_rope_coil(const Tiles& p) {
  const Point c = p(0.5f, 0.62f);
  const float e = p.iw;
  // Loops go from the outside in, with R of 0.32, 0.25, 0.18 and 0.11 tiles. At top and bottom
  // they are 0.042 apart but 0.06 thick, so an inner loop overlaps the one before it.
  for (int i = 0; i < 4; ++i) {
    const float R = (0.32f - 0.07f * static_cast<float>(i)) * p.t;
    shapes::stroke_polyline(ring(c, R + e, 0.6f * R + e), 0.08f * p.t, INK);
    shapes::stroke_polyline(ring(c, R, 0.6f * R), 0.06f * p.t, ROPE);
  }
}

void draw_anchor(const Tiles& p) {
  stick(p(0.5f, 0.23f), p(0.5f, 0.85f), 0.09f * p.t, IRON, IRON_LIT, p.iw);
  stick(p(0.28f, 0.35f), p(0.72f, 0.35f), 0.07f * p.t, IRON, IRON_LIT, p.iw);
  std::array<Point, 11> arms;
  for (int k = 0; k <= 10; ++k) {
    const float q = (static_cast<float>(k) - 5) / 5;
    arms[static_cast<std::size_t>(k)] = p(0.18f + 0.064f * static_cast<float>(k), 0.67f + 0.165f * (1 - q * q));
  }
  shapes::stroke_polyline(arms, 0.09f * p.t + 2 * p.iw, INK);
  shapes::stroke_polyline(arms, 0.09f * p.t, IRON);
  shapes::stroke_polyline(ring(p(0.5f, 0.17f), 0.08f * p.t, 0.08f * p.t), 0.04f * p.t, IRON_LIT);
}

void draw_harbour_fire(const Tiles& p, float time) {
  const std::array<Point, 4> tower{p(0.2f, 1.85f), p(0.45f, -1.15f), p(1.55f, -1.15f), p(1.8f, 1.85f)};
  inked_polygon(tower, STONE, p.iw);
  const std::array<Point, 4> lit{p(0.2f, 1.85f), p(0.45f, -1.15f), p(0.85f, -1.15f), p(0.75f, 1.85f)};
  fill_polygon(lit, STONE_LIT);
  const float course = std::max(0.025f * p.t, 0.8f);
  for (int i = 0; i < 5; ++i) {
    const float fi = static_cast<float>(i);
    // The inset grows with height to follow the taper: at h = 1.35 the wall's edge is at about
    // 0.242 and the course starts at 0.25; at -0.65 the two are 0.408 and 0.45.
    const float h = 1.35f - 0.5f * fi, in = 0.25f + 0.05f * fi;
    harbour_line(p(in, h), p(2 - in, h), course, STONE_DARK);
  }
  const Point basket = p(1.0f, -1.15f);
  shapes::fill_ellipse(basket.x, basket.y, 0.7f * p.t + p.iw, 0.18f * p.t + p.iw, INK);
  shapes::fill_ellipse(basket.x, basket.y, 0.7f * p.t, 0.18f * p.t, IRON);
  draw_flame(p.x + p.t, p.y - 1.2f * p.t, 0.9f * p.t, 1.1f * p.t, time, 0.4f, 1.0f);
}

void draw_otter(const Tiles& p) {
  const float t = p.t;
  const Point shadow = p(0.5f, 0.82f);
  shapes::fill_ellipse(shadow.x, shadow.y, 0.25f * t, 0.08f * t, GROUND_SHADOW);
  std::array<Point, 7> tail;
  shapes::bezier_points_into(tail, p(0.6f, 0.77f), p(0.85f, 0.82f), p(0.88f, 0.57f));
  // The tail goes down before the body, whose inked edge then covers its root.
  shapes::stroke_polyline(tail, 0.08f * t, FUR_DARK);
  lit_oval(p(0.5f, 0.52f), 0.17f * t, 0.3f * t, FUR, FUR_LIT, p.iw);
  const Point belly = p(0.5f, 0.57f);
  shapes::fill_ellipse(belly.x, belly.y, 0.1f * t, 0.18f * t, FUR_PALE);
  lit_oval(p(0.5f, 0.14f), 0.14f * t, 0.13f * t, FUR, FUR_LIT, p.iw);
  for (const float ex : {0.45f, 0.55f}) {
    const Point eye = p(ex, 0.12f);
    shapes::fill_circle(eye.x, eye.y, 0.02f * t, INK);
  }
  const Point muzzle = p(0.5f, 0.19f);
  shapes::fill_ellipse(muzzle.x, muzzle.y, 0.06f * t, 0.04f * t, FUR_PALE);
  stick(p(0.62f, 0.42f), p(0.82f, 0.1f), 0.04f * t, TIMBER, TIMBER_LIT, p.iw);
  lit_oval(p(0.84f, 0.06f), 0.08f * t, 0.06f * t, TIMBER, TIMBER_LIT, p.iw);
}

}  // namespace
}  // namespace harbour_colours

void draw_harbour_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time) {
  using namespace harbour_colours;
  const float T = tile;
  const OutlyingExtent e = outlying_extent(placed.decor->shape, placed.rotation);
  const float W = e.w * T, H = e.h * T;
  const std::uint32_t seed = harbour_seed(placed.tile);
  const float iw = ink_width(T);
  // The extents are the same for rotations 0 and 2, and for 1 and 3, so this flag is what tells
  // the two headings of a pair apart.
  const bool turned = placed.rotation >= 2;
  const Tiles p{x, y, T, iw};
  switch (kind) {
    case 0:
      return harbour_art::draw_rowboat(boat_frame(x, y, W, H, turned), seed, T);
    case 1:
      return harbour_art::draw_fishing_boat(boat_frame(x, y, W, H, turned), seed, T);
    case 2:
      return harbour_art::draw_cog(boat_frame(x, y, W, H, turned), T);
    case 3:
      return harbour_art::draw_sea_ship(boat_frame(x, y, W, H, turned), T, time);
    case 4:
      return draw_crane(p, time);
    case 5:
      return draw_warehouse(x, y, W, H, T, iw);
    case 6:
      return draw_bollard(p);
    case 7:
      return draw_net_rack(p);
    case 8:
      return draw_lobster_pots(p);
    case 9:
      return draw_fish_crates(p);
    case 10:
      return draw_rope_coil(p);
    case 11:
      return draw_anchor(p);
    case 12:
      return draw_harbour_fire(p, time);
    case 13:
      // Passing false leaves the frame on its stocks facing the same way after a half turn; only
      // the choice of the longer side still follows the rotation.
      return harbour_art::draw_hull_frame(boat_frame(x, y, W, H, false), T);
    case 14:
      return draw_otter(p);
    // Kinds outside 0 to 14 paint nothing.
    default:
      return;
  }
}

}  // namespace dm::client
