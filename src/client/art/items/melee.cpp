#include "client/art/items/melee.hpp"

#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/items/item_pieces.hpp"
#include "client/art/picture_parts.hpp"

namespace dm::client {
namespace {

using namespace parts;
using shapes::Point;

// The upright weapon turned onto the diagonal.
constexpr float DIAGONAL = 0.785f;

// Upright, moved by (0, shift) before it is turned, as the blade pieces.
void mace(float x, float y, float scale, Palette ramp) {
  constexpr float SHIFT = -3.2f;
  const ArtPlacement turned = ArtPlacement::at(x, y, DIAGONAL, scale);
  const ArtPlacement f{turned.x - turned.sin * SHIFT * scale, turned.y + turned.cos * SHIFT * scale, turned.cos,
                       turned.sin, scale};
  draw_mace_weapon(f, scale, ramp);
}

}  // namespace

void draw_item_melee_weapon(float x, float y, float scale, std::uint8_t sub_kind, Palette ramp) {
  switch (sub_kind) {
    case 0: {
      // The dagger is drawn 1.12 times as large, its lines too.
      const float u = 1.12f * scale;
      draw_blade_weapon(ArtPlacement::at(x, y, DIAGONAL, u), -0.5f, u, ramp, blade_specs[0]);
      break;
    }
    case 1:
      draw_blade_weapon(ArtPlacement::at(x, y, DIAGONAL, scale), -4.3f, scale, ramp, blade_specs[1]);
      break;
    case 2:
      mace(x, y, scale, ramp);
      break;
    case 3:
      draw_blade_weapon(ArtPlacement::at(x, y, DIAGONAL, scale), -4.6f, scale, ramp, blade_specs[2]);
      break;
    default:
      break;
  }
}

}  // namespace dm::client
