#pragma once
// A drumstick in the item's ramp and a steak whose marks follow its flags.
// Centred on (x, y) in design units of `scale` pixels.
#include "client/art/items/item_art.hpp"
#include "client/art/pictures.hpp"

namespace dm::client {

void draw_item_chicken(float x, float y, float scale, Palette ramp);
void draw_item_meat(float x, float y, float scale, const MeatArt& meat);

}  // namespace dm::client
