#pragma once
// Armour pictures: the metal sets' kiteshields, helms, platebodies,
// platelegs, gauntlets and boots, and the leather sets' cowls, bodies,
// chaps, vambraces and boots, each in its item's colour ramp.
#include <cstdint>

#include "client/art/pictures.hpp"

namespace dm::client {

enum class ArmourPiece : std::uint8_t {
  Kiteshield = 0,
  FullHelm = 1,
  Platebody = 2,
  Platelegs = 3,  // also the chaps
  Gauntlets = 4,
  Boots = 5,
  Cowl = 6,
  LeatherBody = 7,
  Vambraces = 8,
};

// Centred on (x, y) in design units of `scale` pixels; variant 1 studs the
// cowl, the leather body and the vambraces. Another piece draws nothing.
void draw_item_armour(float x, float y, float scale, std::uint8_t piece, std::uint8_t variant, Palette ramp);

// The helm's design points move by (0, shift) before placing; widths are
// multiples of `unit` pixels.
void draw_armour_helm(const ArtPlacement& placement, float shift, float unit, Palette ramp);
void draw_armour_cowl(float x, float y, float scale, Palette ramp, std::uint8_t variant);

}  // namespace dm::client
