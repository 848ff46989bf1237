#pragma once
// The float at the end of a fishing line. It belongs with the figures'
// tools in hand, which draw it on the water; the fishing rod's picture
// draws it too. For now it draws nothing.
namespace dm::client {

// Centred on (x, y) pixels, `r` pixels a unit; `ripple` adds the ring on
// the water.
void draw_fishing_float(float x, float y, float r, bool ripple);

}  // namespace dm::client
