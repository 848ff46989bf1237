#pragma once
// Spell scrolls, the return scroll and the magic shards, centred on (x, y)
// in design units of `scale` pixels.
#include "client/art/pictures.hpp"

namespace dm::client {

void draw_item_spell_scroll(float x, float y, float scale, Palette spell, Palette seal);
void draw_item_return_scroll(float x, float y, float scale);
void draw_item_shard(float x, float y, float scale, Palette ramp);

}  // namespace dm::client
