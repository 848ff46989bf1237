#pragma once
// A rectangle shrunk by the same amount on every side.
#include "shapes/list.hpp"

namespace dm::client {

inline shapes::Rect inset(const shapes::Rect& r, float d) { return {r.x + d, r.y + d, r.w - 2 * d, r.h - 2 * d}; }

}  // namespace dm::client
