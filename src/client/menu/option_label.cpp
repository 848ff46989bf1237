/*
 * Maps a colour class to a fixed, fully opaque RGBA colour.
 */
#include "client/menu/option_label.hpp"


namespace dm::client {

std::array<std::uint8_t, 4> colour_class_rgba(ColourClass c) {
  switch (c) {
    case ColourClass::MonsterEven: return {246, 214, 107, 255};
    case ColourClass::MonsterAbove: return {255, 154, 60, 255};
    case ColourClass::MonsterFarAbove: return {255, 92, 74, 255};
    case ColourClass::Resource: return {127, 216, 230, 255};
    case ColourClass::Person: return {246, 214, 107, 255};
    case ColourClass::Item: return {240, 163, 92, 255};
    case ColourClass::Place: return {127, 216, 230, 255};
    case ColourClass::Player: return {239, 208, 247, 255};
    // Plain shares the colour after the switch with values outside the enum. Having no default
    // label lets a compiler warn when a new class is not handled here.
    case ColourClass::Plain: break;
  }
  return {235, 231, 220, 255};
}

}  // namespace dm::client
