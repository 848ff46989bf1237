#pragma once
// A cloud of wool and two sheets of parchment, centred on (x, y) in design
// units of `scale` pixels.

namespace dm::client {

void draw_item_wool(float x, float y, float scale);
void draw_item_parchment(float x, float y, float scale);

}  // namespace dm::client
