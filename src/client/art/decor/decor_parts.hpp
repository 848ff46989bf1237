#pragma once
// The colours and small helpers that several decor drawings share, each in
// one place so the pieces that use it keep one value.
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/pictures.hpp"
#include "shapes/list.hpp"
#include "shapes/strokes.hpp"

namespace dm::client::decor_parts {

inline constexpr shapes::Colour DARK_WOOD{0.290f, 0.180f, 0.110f, 1};
inline constexpr shapes::Colour POST_WOOD{0.404f, 0.275f, 0.188f, 1};
inline constexpr shapes::Colour LIGHT_WOOD{0.725f, 0.529f, 0.298f, 1};
inline constexpr shapes::Colour STONE{0.424f, 0.400f, 0.373f, 1};
inline constexpr shapes::Colour IRON{0.278f, 0.306f, 0.341f, 1};
inline constexpr shapes::Colour DARK_IRON{0.133f, 0.149f, 0.169f, 1};
inline constexpr shapes::Colour GOLD{0.949f, 0.788f, 0.298f, 1};
inline constexpr shapes::Colour PALE_GOLD{1, 0.945f, 0.722f, 1};
inline constexpr shapes::Colour DARK_GOLD{0.541f, 0.416f, 0.110f, 1};
inline constexpr ColourRamp BRONZE{shapes::Colour{0.431f, 0.267f, 0.098f, 1}, {0.690f, 0.463f, 0.204f, 1},
                                   {0.886f, 0.682f, 0.408f, 1}, {0.949f, 0.804f, 0.541f, 1}};

inline float degrees(float d) { return d * base::PI / 180; }

// v's part above the integer below it.
inline float fract(float v) { return v - std::floor(v); }

// v's part after its whole turns, in [0, 1) for any finite v.
inline float fraction(float v) {
  float f = std::fmod(v, 1.0f);
  if (f < 0) f += 1;
  return f < 1 ? f : 0;
}

inline shapes::Point lerp(shapes::Point a, shapes::Point b, float t) {
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

// Corners clockwise from the top left.
inline void outline_rect(float left, float top, float right, float bottom, float width,
                         const shapes::Colour& colour = INK) {
  const std::array<shapes::Point, 4> corners{shapes::Point{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  shapes::stroke_closed_polyline(corners, width, colour);
}

// The same outline given by its top left corner and its size.
inline void outline_sized_rect(float left, float top, float w, float h, float width) {
  outline_rect(left, top, left + w, top + h, width);
}

}  // namespace dm::client::decor_parts
