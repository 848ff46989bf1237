#pragma once
// Plain screen geometry: the model places things on the screen too (the
// regions a click lands in), so these live below every drawing library.

namespace dm::base {

struct Point {
  float x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// Left, top, width, height; y points down.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace dm::base
