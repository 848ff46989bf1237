#pragma once
// The barm crock and the first pint, centred on (x, y) in design units of
// `scale` pixels.

namespace dm::client {

void draw_item_barm(float x, float y, float scale);
void draw_item_first_pint(float x, float y, float scale);

}  // namespace dm::client
