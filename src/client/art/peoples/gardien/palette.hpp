#pragma once
// The gardien's colours, shared by its pieces and its figure.
#include <algorithm>

#include "client/art/pictures.hpp"

namespace dm::client::gardien {

inline const shapes::Colour STONE_DARK = rgb(59, 61, 68);
inline const shapes::Colour STONE_MID = rgb(119, 122, 130);
inline const shapes::Colour STONE_LIGHT = rgb(158, 161, 168);
inline const shapes::Colour STONE_PALE = rgb(198, 200, 205);
inline const shapes::Colour GLOW{0.37f, 0.9f, 0.82f, 0.22f};
inline const shapes::Colour TEAL = rgb(60, 181, 163);
inline const shapes::Colour TEAL_BRIGHT = rgb(127, 230, 212);
inline const shapes::Colour TEAL_DARK = rgb(29, 106, 98);
inline const shapes::Colour SPARK = rgb(218, 255, 248);

// The line unit of every gardien stroke.
inline float line_unit(float unit) { return std::max(0.03f * unit, 1.0f); }

}  // namespace dm::client::gardien
