#pragma once
// Two pictures in fixed colours; the feather is also laid on the archery
// bench and in decor at scales of their own. Centred on (x, y) in design
// units of `scale` pixels.

namespace dm::client {

void draw_item_bones(float x, float y, float scale);
void draw_item_feather(float x, float y, float scale);

}  // namespace dm::client
