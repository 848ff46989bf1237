#pragma once
// Puts the thread's drawing state back to a fresh frame before each test.
#include <gtest/gtest.h>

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

}  // namespace dm::shapes::testing
