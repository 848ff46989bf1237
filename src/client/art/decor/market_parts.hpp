#pragma once
// What the market's stall and cart drawings share: their three line widths,
// each with a floor for small tiles, and a rectangle's ink outline.
#include <algorithm>
#include <array>

#include "client/art/pictures.hpp"
#include "shapes/list.hpp"
#include "shapes/strokes.hpp"

namespace dm::client::market_art {

inline float thin_width(float tile) { return std::max(tile / 48, 0.6f); }
inline float post_width(float tile) { return std::max(1.1f * tile / 48, 0.6f); }
inline float edge_width(float tile) { return std::max(1.4f * tile / 48, 0.8f); }

inline constexpr shapes::Colour POST_WOOD{0.404f, 0.275f, 0.188f, 1};

// Corners clockwise from the top left.
inline void outline_rect(float left, float top, float right, float bottom, float width,
                         const shapes::Colour& colour = INK) {
  const std::array<shapes::Point, 4> corners{shapes::Point{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  shapes::stroke_closed_polyline(corners, width, colour);
}

}  // namespace dm::client::market_art
