#pragma once
// Shared drawing pieces of the world and its decor: an animated flame, a
// radial two-colour glow and a quad with a colour at each corner. They keep
// no state; the flame's flicker depends only on the time and its phase.
#include <array>

#include "shapes/list.hpp"

namespace dm::client {

// One flame standing on (x, y), w wide and h tall: a glow, three tongues
// and an ember bar. k is its intensity (0.1 small fires, 1 a large one).
void draw_flame(float x, float y, float w, float h, float t, float phase, float k);

// A ring of 40 segments from r_inner to r_outer, its colour running from
// the inner colour to the outer one; r_inner = 0 makes a fading disc.
void draw_radial_gradient(float cx, float cy, float r_inner, float r_outer, const shapes::Colour& inner,
                          const shapes::Colour& outer);

// Two triangles split from the first corner to the third, the corner
// colours interpolated between.
void fill_gradient_quad(const std::array<shapes::Point, 4>& corners, const std::array<shapes::Colour, 4>& colours);

}  // namespace dm::client
