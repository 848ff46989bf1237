#pragma once
// The leather satchel the bank, the map and the side bar draw.

namespace dm::client {

// A leather satchel in a square of the size.
void draw_button_glyph(float x, float y, float size);

}  // namespace dm::client
