#pragma once
// Draws a placed wall piece: stone and timber walls, plain or with a window
// or doorway, the bank's window, fences and gates, each joined to its
// neighbours through the context word the world scene asks its tile source
// for. Material and opening come from the static table, found by the
// identity of the wall's definition.
#include <cstdint>
#include <span>

#include "client/art/walls/wall_piece.hpp"
#include "game/state/sector/codec.hpp"

namespace dm::client {

struct WallArt {
  const game::WallDef* wall = nullptr;
  game::WallMaterial material = game::WallMaterial::Stone;
  WallOpening opening = WallOpening::None;
};

inline constexpr std::size_t WALL_ART_ENTRIES = 9;

std::span<const WallArt, WALL_ART_ENTRIES> wall_art_table();

// The wall's entry; none for a definition the table does not hold.
const WallArt* wall_art_of(const game::WallDef* wall);

// The context word, for the neighbouring positions behind (lower x or y)
// and ahead along the wall's axis: bits 0-7 the piece behind and 8-15 the
// piece ahead (0 none, 1 a wall, 2 a doorway), bits 16-31 and 32-47 the
// numbers of consecutive doorway pieces behind and ahead.
//
// (x, y) is the top-left corner of the wall's tile. A definition missing
// from the table draws as a plain stone wall of its own height; a wall with
// no definition draws nothing.
void draw_wall(const game::PlacedWall& wall, std::uint64_t context, float x, float y, float tile, float time);

}  // namespace dm::client
