#pragma once
// The record the wall drawer fills once per wall piece and hands to the
// pieces, and the colours the pieces share.
#include <cstdint>

#include "game/content/defs.hpp"
#include "shapes/list.hpp"

namespace dm::client {

enum class WallOpening : std::uint8_t { None = 0, Window = 1, BankWindow = 2, Doorway = 3 };

// What stands next to a wall piece along its axis, as its context word
// gives it; a window counts as a wall.
enum class WallNeighbour : std::uint8_t { None = 0, Wall = 1, Doorway = 2 };

struct WallPiece {
  float x = 0, y = 0;         // the tile's top-left corner on screen
  float tile = 0;             // pixels per tile
  float height_tiles = 0;     // the wall's height byte / 10
  float height_px = 0;        // height_tiles × tile
  float time = 0;             // seconds
  std::uint16_t tile_x = 0;   // seeds and animation phases
  std::uint16_t tile_y = 0;
  std::uint16_t level = 0;
  game::WallMaterial material = game::WallMaterial::Stone;
  WallOpening opening = WallOpening::None;
};

namespace wall_colours {
inline constexpr shapes::Colour MORTAR{0.416f, 0.384f, 0.333f, 1};
inline constexpr shapes::Colour FLAT_STONE{0.541f, 0.510f, 0.455f, 1};
// Tops of stone walls, jambs, quoins, the bank window's frame.
inline constexpr shapes::Colour LIGHT_STONE{0.667f, 0.635f, 0.576f, 1};
inline constexpr shapes::Colour TIMBER{0.404f, 0.275f, 0.188f, 1};
// Posts and window frames.
inline constexpr shapes::Colour DARK_TIMBER{0.290f, 0.180f, 0.110f, 1};
inline constexpr shapes::Colour FENCE_WOOD{0.490f, 0.416f, 0.322f, 1};
inline constexpr shapes::Colour FENCE_LIGHT{0.612f, 0.529f, 0.420f, 1};
inline constexpr shapes::Colour FENCE_HIGHLIGHT{0.733f, 0.647f, 0.541f, 1};
inline constexpr shapes::Colour FENCE_KNOT{0.290f, 0.227f, 0.165f, 1};
}  // namespace wall_colours

}  // namespace dm::client
