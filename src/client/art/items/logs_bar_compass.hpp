#pragma once
// Logs, bars and compasses: the items of one kind share a drawing and differ
// only in their colours. Centred on (x, y) in design units of `scale` pixels.
#include "client/art/pictures.hpp"
#include "shapes/list.hpp"

namespace dm::client {

void draw_item_logs(float x, float y, float scale, const shapes::Colour& bark, const shapes::Colour& bark_shadow,
                    const shapes::Colour& cut_face);
void draw_item_bar(float x, float y, float scale, Palette ramp);
void draw_item_compass(float x, float y, float scale, Palette ramp);

}  // namespace dm::client
