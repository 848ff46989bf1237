#pragma once
// Arrowheads, a coil of sinew and the shortbow, centred on (x, y) in design
// units of `scale` pixels.
#include "client/art/pictures.hpp"

namespace dm::client {

// Three heads pointing up and to the right in the ramp's metal or bone.
void draw_item_arrowheads(float x, float y, float scale, Palette ramp);
void draw_item_sinew(float x, float y, float scale);
void draw_item_shortbow(float x, float y, float scale, Palette wood);

}  // namespace dm::client
