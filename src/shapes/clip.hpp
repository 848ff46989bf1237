#pragma once
// Clip areas in logical units, turned into the whole-pixel scissor that the
// shape list copies into every new batch.
#include <cstdint>

#include "shapes/list.hpp"

namespace dm::shapes {

struct ClipRect {
  std::uint32_t tag = 0;  // 0 no clip, 1 clip to `rect`
  Rect rect;
};

// The thread's current clip area; read it to put it back later.
ClipRect& clip_rect_slot();

// Makes `clip` current. While recording only the slot changes, so recorded
// shapes carry no clip.
void set_clip_rect(const ClipRect& clip);

// The scissor of a logical area for a window of width × height pixels at
// scale s: edges rounded half away from zero, ordered, clamped to the window.
ListClip clip_to_pixels(const Rect& area, float scale, float width, float height);

}  // namespace dm::shapes
