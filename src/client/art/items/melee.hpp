#pragma once
// The melee weapons on the diagonal, pommel lower left and point upper
// right, centred on (x, y) in design units of `scale` pixels.
#include <cstdint>

#include "client/art/pictures.hpp"

namespace dm::client {

// sub_kind: 0 dagger, 1 sword, 2 mace, 3 two-handed sword; any other draws
// nothing. The metal is the ramp.
void draw_item_melee_weapon(float x, float y, float scale, std::uint8_t sub_kind, Palette ramp);

}  // namespace dm::client
