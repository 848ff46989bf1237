#pragma once
// A stand-in that draws nothing until the overlay effects' crossed swords
// land; delete this file then.

namespace dm::client {

// Two crossed swords centred on (x, y) in a square of the size.
void draw_crossed_swords(float x, float y, float size);

}  // namespace dm::client
