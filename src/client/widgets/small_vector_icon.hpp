#pragma once
// The folded map with its route and cross: the map switch's picture, and the
// mark of the skill sheet's map rows.
namespace dm::client {

// Centred at (x, y), size units across.
void draw_small_vector_icon(float x, float y, float size);

}  // namespace dm::client
