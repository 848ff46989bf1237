#pragma once
// The login screen drawn at the design size into this thread's shape list,
// as the program draws a frame a quarter of a second in.
#include "client/art/glyphs.hpp"
#include "client/login/login_draw.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"

namespace dm::client {

inline shapes::ShapeList& draw_login_at_design_size(const LoginDisplay& display, const LoginInputs& inputs) {
  shapes::set_screen_size(1280, 720);
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  shapes::set_frame_clock(0.25, {});
  update_glyph_atlases(1280, 720);
  shapes::ShapeList& list = shapes::shape_list();
  shapes::clear_shape_list(list);
  shapes::push_set_target(list, 0, 0, {0, 0, 1280, 720});
  draw_login_screen({display, &inputs, 1, "localhost:10003", 0, 0});
  return list;
}

}  // namespace dm::client
