#pragma once
// The direction of a stroke between two points, for offsets across it.
#include <cmath>

#include "shapes/list.hpp"

namespace dm::client::peoples {

// The unit vector along (dx, dy); zero when the length is zero or not
// finite, so a degenerate stroke gets no offset instead of NaNs.
inline shapes::Point unit_or_zero(float dx, float dy) {
  const float length = std::sqrt(dx * dx + dy * dy);
  const float inverse = 1.0f / length;
  if (!(length > 0.0f) || !std::isfinite(inverse) || !(inverse > 0.0f)) return {0, 0};
  return {dx * inverse, dy * inverse};
}

}  // namespace dm::client::peoples
