#pragma once
// A 1280 x 720 screen at scale 1 with its glyph atlases made, for the
// benchmarks that draw a panel's shapes without a device.
#include "client/art/glyphs.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"

namespace dm::bench {

inline void ready_to_draw() {
  shapes::set_screen_size(1280, 720);
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  shapes::set_frame_clock(0.25, {});
  client::update_glyph_atlases(1280, 720);
  (void)shapes::take_texture_requests();
}

}  // namespace dm::bench
