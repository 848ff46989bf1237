/*
 * Draws fence parts in layers: a wider ink shape, the wood over it, then lighter strokes on top,
 * so the ink that still shows forms the outline. Rails and gate leaves share one three-stroke
 * routine, a leaf being five rails without sag. Positions are pixels with y down, so heights are
 * subtracted from a foot position and sag is added.
 */
#include "client/art/walls/fences.hpp"

#include <algorithm>
#include <array>

#include "client/art/geometry.hpp"
#include "client/art/pictures.hpp"
#include "client/art/walls/rects.hpp"
#include "client/art/walls/wall_piece.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using namespace wall_colours;
using shapes::Colour;
using shapes::Point;

// The ink border is one pixel up to a 40-pixel tile and grows with the tile after that.
float outline_of(float tile) { return std::max(0.025f * tile, 1.0f); }

// A rail's three strokes through start, sagging middle and end: ink, wood,
// and a light line a quarter of the thickness higher.
void rail_strokes(Point p0, Point p1, float sag, float th, float tile) {
  const float o = outline_of(tile);
  std::array<Point, 3> points{p0, Point{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2 + sag}, p1};
  shapes::stroke_polyline(points, th + 2 * o, INK);
  shapes::stroke_polyline(points, th, FENCE_WOOD);
  // Moves the points in place, so this has to follow the ink and wood strokes, which need the true
  // line.
  for (Point& p : points) p.y -= 0.25f * th;
  shapes::stroke_polyline(points, 0.35f * th, FENCE_LIGHT);
}

}  // namespace

// The point rises 0.35 of the width above height h. Ink and body share the foot line b, so there
// is no ink edge under the post.
void draw_fence_post(float cx, float b, float h, float w, float tile) {
  const float o = outline_of(tile);
  const float apex = b - h - 0.35f * w;
  const std::array<Point, 5> outline{Point{cx - w / 2 - o, b}, {cx - w / 2 - o, b - h - o / 2}, {cx, apex - o},
                                     {cx + w / 2 + o, b - h - o / 2}, {cx + w / 2 + o, b}};
  fill_polygon(outline, INK);
  const std::array<Point, 5> body{Point{cx - w / 2, b}, {cx - w / 2, b - h}, {cx, apex}, {cx + w / 2, b - h},
                                  {cx + w / 2, b}};
  fill_polygon(body, FENCE_WOOD);
  const std::array<Point, 4> lit{Point{cx - w / 2, b}, {cx - w / 2, b - h}, {cx, apex}, {cx - 0.1f * w, b}};
  fill_polygon(lit, FENCE_LIGHT);
  shapes::draw_line(cx - w / 2, b - h, cx, apex, 0.3f * o, FENCE_HIGHLIGHT);

  struct Blade {
    float a, l;
    Colour colour;
  };
  const Colour dark{0.212f, 0.349f, 0.165f, 1}, light{0.478f, 0.659f, 0.322f, 1};
  const float bw = std::max(0.025f * tile, 0.8f);
  // Grass is drawn last to stand in front of the foot. a places a blade in post widths from the
  // centre and l sets its lean: -0.5 shifts the tip 0.03 tile to the left.
  for (const Blade& g : {Blade{-0.7f, -0.5f, dark}, Blade{-0.2f, 0.1f, light}, Blade{0.6f, 0.6f, dark}}) {
    const float gx = cx + g.a * w;
    shapes::draw_line(gx, b + 0.02f * tile, gx + 0.06f * g.l * tile, b - 0.11f * tile, bw, g.colour);
  }
}

void draw_fence_rail(float x0, float y0, float x1, float y1, float th, float sag, bool knot, float t, float tile) {
  rail_strokes({x0, y0}, {x1, y1}, sag, th, tile);
  if (!knot) return;
  // The term 4 * sag * t * (1 - t) is zero at both ends and equals sag at the middle; at t = 0.25
  // it is 0.75 * sag.
  const Point q{x0 + t * (x1 - x0), y0 + t * (y1 - y0) + 4 * sag * t * (1 - t)};
  walls::rounded_rect(q.x - 0.4f * th, q.y - 0.2f * th, 0.8f * th, 0.4f * th, 0.2f * th, FENCE_KNOT);
}

// Heights are taken from the foot of each end separately, so the leaf slants when fy differs from
// hy. The brace climbs from the low hinge side to the high free side, and the uprights come last
// to cover the rail ends.
void draw_gate_leaf(float hx, float hy, float fx, float fy, float h, float tile) {
  const float rail = 0.065f * tile;
  rail_strokes({hx, hy - 0.25f * h}, {fx, fy - 0.25f * h}, 0, rail, tile);
  rail_strokes({hx, hy - 0.25f * h}, {fx, fy - 0.88f * h}, 0, 0.052f * tile, tile);
  rail_strokes({hx, hy - 0.88f * h}, {fx, fy - 0.88f * h}, 0, rail, tile);
  rail_strokes({fx, fy - 0.2f * h}, {fx, fy - 0.95f * h}, 0, rail, tile);
  rail_strokes({hx, hy - 0.2f * h}, {hx, hy - 0.95f * h}, 0, rail, tile);
}

}  // namespace dm::client
