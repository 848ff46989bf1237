#pragma once
// Fence pieces: a pointed post, a sagging rail and an open gate leaf.
#include "shapes/list.hpp"

namespace dm::client {

// A post of `height` and `width` pixels standing on (centre_x, base_y).
void draw_fence_post(float centre_x, float base_y, float height, float width, float tile);

// A rail from (x0, y0) to (x1, y1) whose middle hangs `sag` pixels lower;
// with a knot, one at fraction `knot_at` along it, on the sag's parabola.
void draw_fence_rail(float x0, float y0, float x1, float y1, float thickness, float sag, bool knot, float knot_at,
                     float tile);

// The open gate leaf from its hinge post to its free end, `height` high.
void draw_gate_leaf(float hinge_x, float hinge_y, float free_x, float free_y, float height, float tile);

}  // namespace dm::client
