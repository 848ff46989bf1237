/*
 * Draws a picture into a texture and puts it on the screen as one quad, so that it turns and fades
 * as a whole and its overlapping shapes don't show through one another. Opening a pass switches
 * the layer list's target, clip and blend mode; closing it needs the returned pass to bring back
 * the clip, so the two calls must pair up.
 */
#include "client/art/offscreen.hpp"

#include <array>
#include <cmath>
#include <variant>

#include "base/numeric.hpp"
#include "shapes/frame.hpp"
#include "shapes/prims.hpp"
#include "shapes/recording.hpp"
#include "shapes/textures.hpp"

namespace dm::client {

std::uint32_t offscreen_side_for(std::uint32_t texels) {
  // 129 texels get a 256 target. Beyond 1024 the answer is 2048 however many are asked for, so a
  // larger picture just gets coarser.
  for (std::uint32_t side : {128u, 256u, 512u, 1024u}) {
    if (texels <= side) return side;
  }
  return 2048u;
}

std::optional<OffscreenPass> begin_offscreen_pass(shapes::Point centre, float side) {
  if (shapes::recording_slot()) {
    shapes::textured_quad_seen() = true;
    return std::nullopt;
  }
  const auto* fixed = std::get_if<shapes::Explicit>(&shapes::access_ui_scale());
  const float texel_scale = fixed != nullptr ? fixed->scale : 1.0f;
  // Two texels per screen pixel keep the edges smooth once turned: side 60 at scale 1.5 asks for
  // 180 texels and gets 256.
  const auto texels = base::saturate_cast<std::uint32_t>(std::ceil(2.0f * side * texel_scale));
  OffscreenPass pass{shapes::offscreen_target_for_size(offscreen_side_for(texels)), shapes::clip_rect_slot(),
                     centre, side};
  const float half = 0.5f * side;
  const shapes::Point corner{centre.x - half, centre.y - half};
  shapes::ShapeList& list = shapes::layer_list();
  // The switch must come before the clear, or the clear would hit the previous target. The old
  // clip is already held in the pass when it is reset here.
  shapes::push_set_target(list, 1, pass.target, {corner.x, corner.y, side, side});
  shapes::push_clear(list, {0.0f, 0.0f, 0.0f, 0.0f});
  list.clip = shapes::ListClip{};
  list.blend = shapes::BlendMode::IntoTarget;
  return pass;
}

void end_offscreen_pass(const OffscreenPass& pass, float tilt, float alpha) {
  shapes::ShapeList& list = shapes::layer_list();
  const shapes::FrameView view = shapes::current_view();
  // The screen has to be the target again before the quad is drawn, or the texture would be drawn
  // into itself.
  shapes::push_set_target(list, 0, 0, {0.0f, 0.0f, view.logical_width(), view.logical_height()});
  list.blend = shapes::BlendMode::Premultiplied;
  shapes::set_clip_rect(pass.remembered);

  const shapes::Point centre = pass.centre;
  const float half = 0.5f * pass.side;
  const shapes::Point corner{centre.x - half, centre.y - half};
  const float c = std::cos(tilt), s = std::sin(tilt);
  const auto turned = [&](float px, float py) {
    const float dx = px - centre.x, dy = py - centre.y;
    return shapes::Point{centre.x + (c * dx - s * dy), centre.y + (s * dx + c * dy)};
  };
  // Premultiplied colour has to shrink along with its coverage, so alpha goes into all four
  // channels.
  const std::array<std::uint8_t, 4> shade = shapes::to_rgba8({alpha, alpha, alpha, alpha});
  const float side = pass.side;
  // Corners run top left, top right, bottom right, bottom left, and UV must keep that same order.
  const shapes::Point corners[4] = {turned(corner.x, corner.y), turned(corner.x + side, corner.y),
                                    turned(corner.x + side, corner.y + side), turned(corner.x, corner.y + side)};
  constexpr float UV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  std::array<shapes::ShapeVertex, 4> quad;
  for (std::size_t i = 0; i < 4; ++i) {
    quad[i] = {corners[i].x, corners[i].y, 0.0f, UV[i][0], UV[i][1], shade[0], shade[1], shade[2], shade[3]};
  }
  shapes::draw_textured_quad(pass.target, quad);
  list.blend = shapes::BlendMode::StraightAlpha;
}

}  // namespace dm::client
