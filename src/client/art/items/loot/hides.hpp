#pragma once
// The two stretched hides, one outline turned a little either way, centred
// on (x, y) in design units of `scale` pixels.
#include "client/art/pictures.hpp"

namespace dm::client {

void draw_item_cowhide(float x, float y, float scale);
// The pelt in the ramp's colours with grains of grit on it.
void draw_item_badger_hide(float x, float y, float scale, Palette ramp);

}  // namespace dm::client
