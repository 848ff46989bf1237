#pragma once
// Charts, atlases and the sealed commission, centred on (x, y) in design
// units of `scale` pixels.
#include "client/art/items/item_art.hpp"

namespace dm::client {

// Only an atlas (kind 4) reads the payload's ramps; an unknown kind draws
// nothing.
void draw_item_chart(float x, float y, float scale, const ChartArt& chart);

}  // namespace dm::client
