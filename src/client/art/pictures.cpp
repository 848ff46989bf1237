/*
 * Builds its pictures by filling polygons and ellipses and stroking ink lines, with later shapes
 * covering earlier ones. The tools and the crystal are written in design units and pass through a
 * placement's map; the coin and the ore lump work straight in screen coordinates. Line widths and
 * disc radii do not pass through the map, so they are given at screen size, and the unit `u` or
 * `s` has to match the placement's scale for lines and shapes to stay in proportion.
 */
#include "client/art/pictures.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/picture_parts.hpp"

namespace dm::client {

using namespace parts;
using shapes::Point;

ArtPlacement ArtPlacement::at(float x, float y, float angle, float scale) {
  return {x, y, std::cos(angle), std::sin(angle), scale};
}

// The outline takes half sizes and a centre, so the handle reaches from y = 2 - 16 = -14 to 2 + 16
// = 18. Heads are placed around the -14 end and drawn afterwards.
void draw_tool_handle(const ArtPlacement& p, float u) {
  const auto outline = rounded_outline(p, 2.6f, 16, 2.5f, 0, 2);
  fan(p, 0, 2, outline, HANDLE_WOOD);
  shapes::stroke_closed_polyline(outline, 1.4f * u, INK);
  line(p, {-0.9f, -12}, {-0.9f, 16}, 1.4f * u, with_alpha(WHITE, 0.18f));
}

void draw_axe(float x, float y, float s, Palette palette) {
  const ArtPlacement f = ArtPlacement::at(x + 2 * s, y, 0.62f, s);
  draw_tool_handle(f, s);
  const auto head = mapped(f, {{-1, -15}, {-13, -20}, {-16, -10}, {-13, 0}, {-1, -6}});
  fan(f, -8, -10, head, slot(palette, 1));
  shapes::stroke_closed_polyline(head, 1.4f * s, INK);
  shapes::stroke_polyline(curve<6>(f, {-12.5f, -18.5f}, {-16.5f, -10}, {-12.5f, -1.5f}), 2.4f * s, slot(palette, 2));
  // Drawn last and without an outline: it spans x from -3.5 to 3.5 and y from -16 to -5, which
  // hides the inked inner edge of the head at x = -1.
  fan(f, 0, -10.5f, rounded_outline(f, 3.5f, 5.5f, 2, 0, -10.5f), slot(palette, 0));
}

void draw_pickaxe(float x, float y, float s, Palette palette) {
  const ArtPlacement f = ArtPlacement::at(x + s, y + 3 * s, 0.62f, s);
  draw_tool_handle(f, s);
  std::array<Point, 13> upper, lower;
  for (int i = 0; i <= 12; ++i) {
    const float ux = -18.0f + 3.0f * static_cast<float>(i);
    const float lx = -15.0f + 2.5f * static_cast<float>(i);
    // Both edges are parabolas, highest in the middle: the upper one goes from y = -8 at the tips
    // to -16, the lower one from -6 to -11.5, so the head is 4.5 units thick at the handle.
    upper[i] = f.map(ux, -16.0f + 8.0f * ((ux / 18.0f) * (ux / 18.0f)));
    lower[i] = f.map(lx, -11.5f + 5.5f * ((lx / 15.0f) * (lx / 15.0f)));
  }
  // The bent head is not convex, so a fan from one centre could spill outside it. Two triangles
  // for each of the 12 steps follow the bend instead.
  for (int i = 0; i < 12; ++i) {
    shapes::fill_triangle(upper[i].x, upper[i].y, lower[i].x, lower[i].y, upper[i + 1].x, upper[i + 1].y,
                          slot(palette, 1));
    shapes::fill_triangle(lower[i].x, lower[i].y, lower[i + 1].x, lower[i + 1].y, upper[i + 1].x, upper[i + 1].y,
                          slot(palette, 1));
  }
  std::array<Point, 26> outline;
  std::copy(upper.begin(), upper.end(), outline.begin());
  // The lower edge is copied backwards, so the path runs right along the top and left along the
  // bottom. Copied forwards, the closed outline would cross itself.
  std::copy(lower.rbegin(), lower.rend(), outline.begin() + 13);
  shapes::stroke_closed_polyline(outline, 1.4f * s, INK);
  std::array<Point, 11> highlight;
  for (int j = 0; j <= 10; ++j) {
    const float hx = -15.0f + 3.0f * static_cast<float>(j);
    highlight[j] = f.map(hx, -15.5f + 6.0f * ((hx / 15.0f) * (hx / 15.0f)));
  }
  shapes::stroke_polyline(highlight, 1.6f * s, slot(palette, 2));
  fan(f, 0, -14, rounded_outline(f, 3.5f, 4, 2, 0, -14), slot(palette, 0));
}

void draw_hammer(const ArtPlacement& p, float u, Palette palette) {
  const auto handle = rounded_outline(p, 2.4f, 13.5f, 2.4f, 0, 4.5f);
  fan(p, 0, 4.5f, handle, HANDLE_WOOD);
  shapes::stroke_closed_polyline(handle, 1.4f * u, INK);
  line(p, {-0.8f, -6}, {-0.8f, 16}, 1.3f * u, with_alpha(WHITE, 0.18f));
  const auto head = rounded_outline(p, 10.5f, 5, 1.6f, 0, -11.5f);
  fan(p, 0, -11.5f, head, slot(palette, 1));
  fan(p, 7.75f, -11.5f, mapped(p, {{5, -16.5f}, {10.5f, -16.5f}, {10.5f, -6.5f}, {5, -6.5f}}), slot(palette, 0));
  fan(p, 0, -14.6f, rounded_outline(p, 9.5f, 1.5f, 0.8f, 0, -14.6f), slot(palette, 2));
  // Stroked after the fills, because the dark end piece has square corners that stick out past the
  // head's rounded ones.
  shapes::stroke_closed_polyline(head, 1.4f * u, INK);
  line(p, {-10.5f, -16}, {-10.5f, -7}, 1.6f * u, INK);
  line(p, {10.5f, -16}, {10.5f, -7}, 1.6f * u, INK);
  disc(p, -6, -14.6f, 1.2f * u, slot(palette, 3));
}

// The long axis lies along the placement's x axis. With length 11 and width 4.4 the top edge runs
// from x = -7.92 to 6.6 between points at -11 and 11. The length must exceed 1.1 widths, or the
// highlight's two ends swap over.
void draw_crystal(const ArtPlacement& p, const CrystalShape& shape, Palette palette) {
  const float l = shape.length, w = shape.width, t = shape.line;
  const auto outline =
      mapped(p, {{-l, 0}, {0.7f * w - l, -w}, {l - w, -w}, {l, 0}, {l - w, w}, {0.7f * w - l, w}});
  fan(p, 0, 0, outline, slot(palette, 1));
  // The first four points are the left tip, the two top corners and the right tip, which makes the
  // upper half the lit one.
  fan(p, 0, -w / 2, std::span(outline).first(4), slot(palette, 2));
  shapes::stroke_closed_polyline(outline, t, INK);
  stroke(p, {{0.9f * w - l, -0.35f * w}, {l - 1.3f * w, -0.35f * w}}, 0.8f * t, slot(palette, 3));
}

void draw_coin(float x, float y, float s, float r) {
  const float a = r * s, b = 0.62f * r * s, h = 2.8f * s, e = 1.2f * s;
  // Ellipse, rectangle and ellipse stack into a short upright cylinder. The whole stack is drawn
  // in ink, larger by e, before the coloured one, so that just a rim of ink remains.
  shapes::fill_ellipse(x, y + h, a + e, b + e, INK);
  shapes::fill_rect(x - a - e, y, 2 * (a + e), h, INK);
  shapes::fill_ellipse(x, y, a + e, b + e, INK);
  const shapes::Colour edge = rgb(122, 79, 14), face = rgb(211, 154, 34);
  shapes::fill_ellipse(x, y + h, a, b, edge);
  shapes::fill_rect(x - a, y, 2 * a, h, edge);
  shapes::fill_ellipse(x, y, a, b, face);
  shapes::fill_ellipse(x - 0.14f * a, y - 0.16f * b, 0.74f * a, 0.7f * b, rgb(242, 201, 76));
  std::array<Point, 9> arc;
  for (int k = 0; k < 9; ++k) {
    // Nine steps cover 21.6° to 165.6°. With y growing downwards, that is the lower part of the
    // face.
    const float theta = (21.6f + 18.0f * static_cast<float>(k)) * base::DEGREE;
    arc[k] = {x + 0.56f * a * std::cos(theta), y + 0.56f * b * std::sin(theta)};
  }
  shapes::stroke_polyline(arc, 1.1f * s, face);
  shapes::fill_circle(x - 0.42f * a, y - 0.3f * b, 1.3f * s, rgb(255, 243, 192));
}

void draw_ore(float x, float y, float s, Palette palette, std::uint32_t seed) {
  std::array<Point, 8> body;
  blob_points_into(body, x, y + s, 15 * s, 12 * s, seed);
  shapes::fill_polygon_fan(x, y + s, body, slot(palette, 1));
  shapes::stroke_closed_polyline(body, 1.5f * s, INK);
  const Point lit_centre{x - 3 * s, y - 3 * s};
  std::array<Point, 8> lit;
  for (std::size_t i = 0; i < body.size(); ++i) {
    // The lit patch is the body's own outline shrunk to 0.6 and shifted, so it follows the lump
    // that the seed gives. A body point at (x + 10s, y + 5s) lands on (x + 3s, y).
    lit[i] = {lit_centre.x + 0.6f * (body[i].x - x), lit_centre.y + 0.6f * (body[i].y - y)};
  }
  shapes::fill_polygon_fan(lit_centre.x, lit_centre.y, lit, slot(palette, 2));
  const shapes::Colour spot = with_alpha(slot(palette, 0), 0.7f);
  shapes::fill_circle(x + 1.6f * s, y + 4.4f * s, 1.8f * s, spot);
  shapes::fill_circle(x - 4 * s, y + 6.8f * s, 1.8f * s, spot);
  shapes::fill_circle(x + 7.2f * s, y + 2.4f * s, 1.8f * s, spot);
  shapes::fill_circle(x - 6 * s, y - 4 * s, 1.7f * s, with_alpha(WHITE, 0.65f));
}

}  // namespace dm::client
