#pragma once
// Where one pawn stands this frame, shared by the body, the cape and the
// garments: lengths are design units of size / 48 from the ground anchor
// or from the body anchor A, which carries the walk bob, breath and lean.
#include <cstdint>

#include "shapes/list.hpp"

namespace dm::client {

enum class PawnView : std::uint8_t { Front, Side, Back };

struct FigureFrame {
  float x = 0, y = 0;  // the ground anchor
  float size = 48;
  float u = 1;         // size / 48
  shapes::Point body;  // A
  float c = 0, s = 1;  // facing cosine and sine
  float turn = 0;      // t: the face's sideways lean, -1..1
  PawnView view = PawnView::Front;
  float walk = 0;      // w: signed, 0 standing

  shapes::Point head() const { return {body.x, body.y - 8.16f * u}; }
  // A point (dx, dy) units from `from`.
  shapes::Point at(shapes::Point from, float dx, float dy) const { return {from.x + dx * u, from.y + dy * u}; }
  shapes::Rect rect(shapes::Point from, float dx, float dy, float w, float h) const {
    return {from.x + dx * u, from.y + dy * u, w * u, h * u};
  }
  shapes::Point ground() const { return {x, y}; }
};

// The colour with another alpha.
constexpr shapes::Colour with_alpha(shapes::Colour c, float a) { return {c.r, c.g, c.b, a}; }

// The rectangle w × h units (dx, dy) from `from`, its corners rounded by r units.
void fill_rounded_part(const FigureFrame& f, shapes::Point from, float dx, float dy, float w, float h, float r,
                       const shapes::Colour& colour);

// A fan of ten triangles over the upper (upper = true) or lower half of an
// ellipse.
void fill_half_ellipse(shapes::Point centre, float rx, float ry, bool upper, const shapes::Colour& colour);

}  // namespace dm::client

namespace dm::client {

// The bare head's eyes: two in the front view, one in the side view.
void draw_pawn_eyes(const FigureFrame& frame);

}  // namespace dm::client
