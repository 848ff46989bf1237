#include "shapes/clip.hpp"

#include <cmath>

#include "base/numeric.hpp"
#include "shapes/frame.hpp"
#include "shapes/per_thread.hpp"
#include "shapes/recording.hpp"

namespace dm::shapes {
namespace {

struct ClipSlot {
  ClipRect clip;
};

// Clamps to 0..limit; NaN becomes 0.
std::uint32_t clamp_edge(float edge, float limit) {
  if (!(edge > 0.0f)) return 0;
  if (edge > limit) edge = limit;
  return base::saturate_cast<std::uint32_t>(edge);
}

}  // namespace

ClipRect& clip_rect_slot() { return PerThread<ClipSlot>::get().clip; }

ListClip clip_to_pixels(const Rect& area, float scale, float width, float height) {
  const float left = std::round(area.x * scale);
  const float top = std::round(area.y * scale);
  // fmax lets a NaN edge give way to the other one.
  const float right = std::fmax(left, std::round((area.x + area.w) * scale));
  const float bottom = std::fmax(top, std::round((area.y + area.h) * scale));
  ListClip out;
  out.tag = 1;
  out.x = clamp_edge(left, width);
  out.y = clamp_edge(top, height);
  const std::uint32_t r = clamp_edge(right, width);
  const std::uint32_t b = clamp_edge(bottom, height);
  // A NaN left edge clamps to 0 while the right one stays; never underflow.
  out.w = r > out.x ? r - out.x : 0;
  out.h = b > out.y ? b - out.y : 0;
  return out;
}

void set_clip_rect(const ClipRect& clip) {
  clip_rect_slot() = clip;
  if (recording_slot()) return;
  ShapeList& list = shape_list();
  if (clip.tag == 0) {
    list.clip.tag = 0;
    return;
  }
  const FrameView view = current_view();
  list.clip = clip_to_pixels(clip.rect, view.scale, view.width, view.height);
}

}  // namespace dm::shapes
