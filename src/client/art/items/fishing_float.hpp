#pragma once
// The float at the end of a fishing line: on the water at the end of a
// figure's line, with its ripple, and on the fishing rod's picture.
namespace dm::client {

// Centred on (x, y) pixels, `r` pixels a unit; `ripple` adds the ring on
// the water.
void draw_fishing_float(float x, float y, float r, bool ripple);

}  // namespace dm::client
