#pragma once
// What a drawing left in the frame's list, read by colour.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "client/art/glyphs.hpp"
#include "shapes/drawing_fixture.hpp"
#include "shapes/list.hpp"

namespace dm::client::testing {

// The box around every vertex of exactly this colour; none without one.
inline std::optional<shapes::Rect> bounds_in(const shapes::Colour& colour) {
  const auto rgba = shapes::to_rgba8(colour);
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  bool any = false;
  for (const auto& v : shapes::shape_list().vertices) {
    if (std::array<std::uint8_t, 4>{v.r, v.g, v.b, v.a} != rgba) continue;
    any = true;
    x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
  }
  if (!any) return std::nullopt;
  return shapes::Rect{x0, y0, x1 - x0, y1 - y0};
}

using Rgba = std::array<std::uint8_t, 4>;

// The vertices' colour bytes in drawing order, each run of one colour once.
inline std::vector<Rgba> colour_runs() {
  std::vector<Rgba> runs;
  for (const auto& v : shapes::shape_list().vertices) {
    const Rgba c{v.r, v.g, v.b, v.a};
    if (runs.empty() || runs.back() != c) runs.push_back(c);
  }
  return runs;
}

// A fresh list, the default screen and the glyph atlases ready for text.
class WidgetTest : public shapes::testing::DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    update_glyph_atlases(1280, 720);
  }
  void fresh() { shapes::clear_shape_list(shapes::shape_list()); }
};

}  // namespace dm::client::testing
