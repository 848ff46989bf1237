#pragma once
// What the market's stall and cart drawings share: their three line widths,
// each with a floor for small tiles, and a rectangle's ink outline.
#include <algorithm>

#include "client/art/decor/decor_parts.hpp"

namespace dm::client::market_art {

inline float thin_width(float tile) { return std::max(tile / 48, 0.6f); }
inline float post_width(float tile) { return std::max(1.1f * tile / 48, 0.6f); }
inline float edge_width(float tile) { return std::max(1.4f * tile / 48, 0.8f); }

using decor_parts::outline_rect;
using decor_parts::POST_WOOD;

}  // namespace dm::client::market_art
