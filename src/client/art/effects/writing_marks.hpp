#pragma once
// A person busy with five seconds of paperwork: a sheet held in one hand,
// a pen writing four strokes, three flat discs stacked on the sheet one
// after another, and a red tick at the end.
#include "shapes/list.hpp"

namespace dm::client {

struct WritingMark {
  float x = 0.0f;  // tiles, the person's drawn position
  float y = 0.0f;
  float t = 0.0f;  // progress: 0 at the start, 1 after five seconds
};

// What the mark shows at a progress, for the tests.
struct WritingPhase {
  unsigned strokes = 0;  // strokes begun, 0..4
  unsigned discs = 0;    // 0..3
  bool pen = false;      // else the tick
  shapes::Point writing_point;
};

// `feet` is the mark's position on screen. A negative or NaN progress
// draws nothing; one above 1 looks like 1.
WritingPhase writing_phase(shapes::Point feet, float t, float ts);
void draw_writing_mark(shapes::Point feet, float t, float ts);

}  // namespace dm::client
