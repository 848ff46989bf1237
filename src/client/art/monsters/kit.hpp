#pragma once
// The creature kit's frames, outline rule and curve shapes: a piece is
// designed once in units of the creature's size, then placed (and, through
// a facing frame, mirrored) on screen.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "shapes/list.hpp"

namespace dm::client {

// A design point (px, py) lands at (x + px × scale, y + py × scale).
struct StoneFrame {
  float x = 0;
  float y = 0;
  float scale = 1;
};

// A design point (px, py) lands at (x + px × facing × scale, y + py × scale);
// facing is +1 or −1, so one design serves both directions. y never mirrors.
struct FacingFrame {
  float x = 0;
  float y = 0;
  float facing = 1;
  float scale = 1;
};

shapes::Point frame_point(const StoneFrame& frame, float px, float py);
shapes::Point frame_point(const FacingFrame& frame, float px, float py);

// p + t × (q − p), and p + k × d.
inline shapes::Point point_mix(shapes::Point p, shapes::Point q, float t) {
  return {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
}
inline shapes::Point point_along(shapes::Point p, float k, shapes::Point d) { return {p.x + k * d.x, p.y + k * d.y}; }

// The near-black brown of every creature outline.
inline constexpr shapes::Colour creature_outline_colour{0.09019608f, 0.08235294f, 0.05882353f, 1.0f};
// The eye glint most creatures share, their ground shadow, and the horn of
// the cow and the drake.
inline constexpr shapes::Colour creature_white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr shapes::Colour creature_shadow{0.0f, 0.0f, 0.0f, 0.28f};
inline constexpr shapes::Colour creature_horn{0.8509804f, 0.79607844f, 0.6509804f, 1.0f};

// A round-capped line between two design points of a stone frame.
void stroke_frame_capped(const StoneFrame& frame, shapes::Point a, shapes::Point b, float width,
                         const shapes::Colour& colour);

// The border widths of the two piece families; neither falls below 1.
float wallow_line_unit(float scale);  // max(0.02 × scale, 1)
float stone_line_unit(float scale);   // max(0.022 × scale, 1)

// The quadratic curve p0, p1, p2 (design units) as a 9-point open stroke,
// `width` in frame units.
void stroke_frame_curve(const FacingFrame& frame, float p0x, float p0y, float p1x, float p1y, float p2x,
                        float p2y, float width, const shapes::Colour& colour);

// The outline of a closed shape of `count` quadratic segments, six floats a
// segment (P0, control, P2): 1 + 8 × count points, less a last point that
// lands within 0.5 of the first. A table shorter than the count stops the
// program (the tables are compiled in).
std::vector<shapes::Point> curve_shape_points(const FacingFrame& frame, std::span<const float> table,
                                              std::size_t count);
// The same into `out` (emptied first), so a warm caller allocates nothing.
void curve_shape_points_into(const FacingFrame& frame, std::span<const float> table, std::size_t count,
                             std::vector<shapes::Point>& out);

// The shape's outline stroked closed at twice the wallow unit, then filled.
void fill_curve_shape(const FacingFrame& frame, std::span<const float> table, std::size_t count,
                      const shapes::Colour& fill);

// `first` in order, then `second` reversed: the closed outline of two sides.
std::vector<shapes::Point> join_outline_sides(std::span<const shapes::Point> first,
                                              std::span<const shapes::Point> second);

// A limb from a to b of `width`: its outline `width` + 2.6 × unit wide,
// the skin, and a highlight along the middle of it, shifted up and left.
void draw_limb_stroke(shapes::Point a, shapes::Point b, float width, float unit, const shapes::Colour& skin,
                      const shapes::Colour& light);

// IEEE total order (−0 before +0, NaNs at the ends by sign), which the
// kit's sorts use so that equal-looking keys still sort one way.
std::int32_t float_order_key(float value);
inline bool float_total_less(float a, float b) { return float_order_key(a) < float_order_key(b); }

}  // namespace dm::client
