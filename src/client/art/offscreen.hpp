#pragma once
// Fading and toppling pictures are drawn into the thread's offscreen target
// and put back on the screen as one textured quad, turned and faded. The
// person and creature entries share this pass.
#include <cstdint>
#include <optional>

#include "shapes/clip.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// An open pass: the target being drawn into and what to restore after.
struct OffscreenPass {
  shapes::TextureId target = 0;
  shapes::ClipRect remembered;
  shapes::Point centre;
  float side = 0;
};

// The smallest of the five target sides that holds n texels, else the largest.
std::uint32_t offscreen_side_for(std::uint32_t texels);

// Points the list at the target showing the square of `side` around `centre`.
// A recording cannot hold the texture: it gets nothing, is marked incomplete,
// and no pass opens.
std::optional<OffscreenPass> begin_offscreen_pass(shapes::Point centre, float side);

// Back to the screen, then the texture as one quad turned by `tilt` about
// the centre and faded by `alpha` (premultiplied).
void end_offscreen_pass(const OffscreenPass& pass, float tilt, float alpha);

template <class Draw>
void draw_through_target(shapes::Point centre, float side, float tilt, float alpha, Draw&& draw) {
  const std::optional<OffscreenPass> pass = begin_offscreen_pass(centre, side);
  if (!pass) return;
  draw();
  end_offscreen_pass(*pass, tilt, alpha);
}

}  // namespace dm::client
