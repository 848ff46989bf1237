#pragma once
// The magic garments: hat, robe, skirt, gloves and shoes, plain or with a
// trim of pale runes. Centred on (x, y) in design units of `scale` pixels.
#include <cstdint>

#include "client/art/pictures.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// A garment's ramp and its variant (1 trimmed).
struct GarmentLook {
  ColourRamp ramp;
  std::uint8_t variant = 0;
};

// sub_kind: 0 hat, 1 robe, 2 skirt, 3 gloves, 4 shoes; any other draws nothing.
void draw_item_garment(float x, float y, float scale, std::uint8_t sub_kind, const GarmentLook& garment);

// n upright marks along a to b (design units of `f`), vertical and
// horizontal in turn, the first vertical.
void draw_rune_trim(const ArtPlacement& f, shapes::Point a, shapes::Point b, unsigned n);

}  // namespace dm::client
