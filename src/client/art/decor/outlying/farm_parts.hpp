/*
 * Lets farm painters measure in tiles while the shape calls receive pixels. A FarmFrame fixes the
 * corner, the scale and the outline width once; its methods convert their points through the call
 * operators and pass them on with that width where the part is inked. Screen points made by the
 * frame or by box go to polygon, which converts nothing. Each call paints at once, so the order of
 * calls decides what lies on top.
 */
#pragma once
// What the farm's source files share: the colours every farm piece uses,
// points in tiles from the footprint's corner, and the ways a part is
// outlined (the frame's recipes with the farm's outline width).
#include <algorithm>
#include <array>
#include <span>

#include "client/art/decor/outlying/frame.hpp"
#include "client/art/pictures.hpp"
#include "shapes/list.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client::farm_art {

// Translucent black, so it darkens whatever is already there and has to be painted before the
// object that casts it.
inline constexpr shapes::Colour SHADOW{0, 0, 0, 0.28f};
inline constexpr shapes::Colour WOOD = rgb(125, 106, 82);
inline constexpr shapes::Colour WOOD_LIGHT = rgb(156, 135, 107);
inline constexpr shapes::Colour WOOD_DARK = rgb(74, 58, 42);
inline constexpr shapes::Colour STRAW = rgb(194, 154, 68);
inline constexpr shapes::Colour STRAW_LIGHT = rgb(217, 181, 95);
inline constexpr shapes::Colour STRAW_PALE = rgb(238, 210, 134);
inline constexpr shapes::Colour WATER = rgb(58, 114, 168);
inline constexpr shapes::Colour COAT_BLUE = rgb(90, 110, 154);
inline constexpr shapes::Colour SACKING = rgb(216, 196, 154);
inline constexpr shapes::Colour CROW = rgb(29, 28, 34);
inline constexpr shapes::Colour SLATE = rgb(84, 76, 68);
inline constexpr shapes::Colour SLATE_LIGHT = rgb(108, 98, 88);
inline constexpr shapes::Colour STONE_DARK = rgb(78, 74, 68);
inline constexpr shapes::Colour STONE_LIGHT = rgb(163, 157, 146);
inline constexpr shapes::Colour STONE_MID = rgb(132, 126, 116);
inline constexpr shapes::Colour DOOR_DARK = rgb(42, 28, 20);
inline constexpr shapes::Colour ROPE = rgb(184, 154, 106);
inline constexpr shapes::Colour LEAF = rgb(74, 122, 48);
inline constexpr shapes::Colour LEAF_LIGHT = rgb(106, 154, 64);
inline constexpr shapes::Colour APPLE = rgb(200, 56, 42);
inline constexpr shapes::Colour STRAW_DARK = rgb(122, 90, 34);
inline constexpr shapes::Colour SKEP = rgb(184, 145, 60);
inline constexpr shapes::Colour SKEP_LIGHT = rgb(210, 172, 88);

// A point (a, b) in tiles is (x + a t, y + b t); o is the outline width.
struct FarmFrame {
  // The corner and the outline width o are in pixels, and t is pixels per tile. o is worked out
  // once in the constructor, so changing t afterwards would leave it stale.
  float x = 0, y = 0, t = 0, o = 0;
  FarmFrame(float x0, float y0, float tile) : x(x0), y(y0), t(tile), o(ink_width(tile)) {}
  // With x = 100, y = 200 and t = 40, the point (1.5, -0.15) becomes (160, 194): a negative b lies
  // above the footprint's top edge.
  shapes::Point operator()(float a, float b) const { return {x + a * t, y + b * t}; }
  shapes::Point operator()(shapes::Point p) const { return (*this)(p.x, p.y); }
  shapes::Rect rect(float a, float b, float w, float h) const { return {x + a * t, y + b * t, w * t, h * t}; }

  // The ends are in tiles but the width is in pixels, so callers can set a minimum thickness for
  // small tiles; a width meant in tiles must be multiplied by t first.
  void line(shapes::Point a, shapes::Point b, float width_px, const shapes::Colour& c) const {
    const std::array<shapes::Point, 2> points{(*this)(a), (*this)(b)};
    shapes::stroke_polyline(points, width_px, c);
  }
  // Here the width is in tiles, unlike in line, and the ink adds o on each side.
  void beam(shapes::Point a, shapes::Point b, float w, const shapes::Colour& c, const shapes::Colour& lit) const {
    stick((*this)(a), (*this)(b), w * t, c, lit, o);
  }
  void timber(shapes::Point a, shapes::Point b, float w) const { beam(a, b, w, WOOD, WOOD_LIGHT); }
  // Points already on screen.
  void polygon(std::span<const shapes::Point> points, const shapes::Colour& c) const { inked_polygon(points, c, o); }
  // The ink is a larger ellipse underneath, with o added to both radii after scaling, so the
  // outline keeps its pixel width at any size.
  void ellipse(shapes::Point c, float rx, float ry, const shapes::Colour& colour) const {
    const shapes::Point s = (*this)(c);
    shapes::fill_ellipse(s.x, s.y, rx * t + o, ry * t + o, INK);
    shapes::fill_ellipse(s.x, s.y, rx * t, ry * t, colour);
  }
  void lit_ellipse(shapes::Point c, float rx, float ry, const shapes::Colour& colour, const shapes::Colour& lit) const {
    lit_oval((*this)(c), rx * t, ry * t, colour, lit, o);
  }
  // Has no outline, for details too small to carry one; inked_disc gives the outlined form but
  // expects pixels.
  void disc(shapes::Point c, float r, const shapes::Colour& colour) const {
    const shapes::Point s = (*this)(c);
    shapes::fill_circle(s.x, s.y, r * t, colour);
  }
  void plain_ellipse(shapes::Point c, float rx, float ry, const shapes::Colour& colour) const {
    const shapes::Point s = (*this)(c);
    shapes::fill_ellipse(s.x, s.y, rx * t, ry * t, colour);
  }
};

// The quadrilateral left..right by top..bottom in tiles, on screen.
inline std::array<shapes::Point, 4> box(const FarmFrame& f, float left, float top, float right, float bottom) {
  // The corners go round the edge in turn; swapping two neighbours would make the sides cross and
  // spoil both fill and outline.
  return {f(left, top), f(right, top), f(right, bottom), f(left, bottom)};
}

void draw_well(const FarmFrame& f);
void draw_windmill(const FarmFrame& f, float time);
// The width and height are in tiles, not pixels, because the numbers of rows and plants are
// computed from them.
void draw_crops(const FarmFrame& f, unsigned kind, float w, float h);

}  // namespace dm::client::farm_art
