#pragma once
// What a name in a menu row or a hover text is, which sets its colour.
#include <cstdint>

namespace dm::client {

enum class ColourClass : std::uint8_t {
  MonsterEven = 0,       // not above the player's combat level
  MonsterAbove = 1,      // 1 to 4 levels above it
  MonsterFarAbove = 2,   // 5 or more above it
  Resource = 3,          // a resource node, a passage, a grave
  Person = 4,
  Item = 5,              // an item, coins
  Place = 6,             // a station, a decor piece
  Player = 7,
  Plain = 8,             // verbs and separators
  ListEnd = 9,           // ends a row's list of menu pieces
};

}  // namespace dm::client
