#pragma once
// The box a line of text takes in the windows, a negative width as none.
#include <algorithm>
#include <cstdint>

#include "client/art/text.hpp"
#include "shapes/list.hpp"

namespace dm::client {

inline shapes::Rect text_box(float x, float baseline, float width, std::uint16_t size, bool bold) {
  return measure_text_line(x, baseline, std::max(width, 0.0f), size, bold);
}

}  // namespace dm::client
