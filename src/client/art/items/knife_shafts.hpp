#pragma once
// The fletching knife and a bundle of arrow shafts. Besides the item
// pictures, benches and decor lay them down at scales of their own.

namespace dm::client {

// A bronze knife centred on (x, y), its tip pointing along `angle` radians
// (clockwise on screen), design units of `scale` pixels.
void draw_item_knife(float x, float y, float scale, float angle);
// Three shafts tied with a band, running up to the right.
void draw_item_arrow_shafts(float x, float y, float scale);

}  // namespace dm::client
