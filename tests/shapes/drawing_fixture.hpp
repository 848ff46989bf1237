#pragma once
// Puts the thread's drawing state back to a fresh frame before each test.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "shapes/clip.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/recording.hpp"

namespace dm::shapes::testing {

class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clear_shape_list(shape_list());
    recording_slot().reset();
    record_transform_slot().reset();
    textured_quad_seen() = false;
    clip_rect_slot() = ClipRect{};
    access_ui_scale() = FromScreen{};
    access_screen_size() = ScreenSize{};
  }
  ShapeList& list() { return shape_list(); }
};

inline const Colour WHITE{1, 1, 1, 1};

// Vertices of the frame's list whose colour is exactly this one.
inline std::size_t vertices_in(const Colour& colour) {
  const auto rgba = to_rgba8(colour);
  std::size_t n = 0;
  for (const auto& v : shape_list().vertices)
    if (std::array<std::uint8_t, 4>{v.r, v.g, v.b, v.a} == rgba) ++n;
  return n;
}

}  // namespace dm::shapes::testing
