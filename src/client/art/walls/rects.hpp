#pragma once
// Rectangle steps shared by the wall pieces: a fill with no width or height
// draws nothing, and an outline walks the four corners clockwise.
#include <array>

#include "shapes/list.hpp"
#include "shapes/prims.hpp"

namespace dm::client::walls {

inline void rect(float x, float y, float w, float h, const shapes::Colour& colour) {
  if (w > 0 && h > 0) shapes::fill_rect(x, y, w, h, colour);
}

inline void rounded_rect(float x, float y, float w, float h, float radius, const shapes::Colour& colour) {
  if (w > 0 && h > 0) shapes::fill_rounded_rect({x, y, w, h}, radius, colour);
}

// Top-left, top-right, bottom-right, bottom-left.
inline std::array<shapes::Point, 4> corners(const shapes::Rect& r) {
  return {shapes::Point{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
}

}  // namespace dm::client::walls
