#pragma once
// What the wall drawers share: the context word taken apart, the hash of a
// tile, and line widths that stay visible when the view is zoomed out.
#include <algorithm>
#include <cstdint>

#include "client/art/hash.hpp"
#include "client/art/walls/wall_piece.hpp"

namespace dm::client::wall_parts {

struct Neighbours {
  WallNeighbour back = WallNeighbour::None, forward = WallNeighbour::None;
  std::uint16_t back_run = 0, forward_run = 0;
};

constexpr Neighbours neighbours_of(std::uint64_t context) {
  return {static_cast<WallNeighbour>(static_cast<std::uint8_t>(context)),
          static_cast<WallNeighbour>(static_cast<std::uint8_t>(context >> 8)),
          static_cast<std::uint16_t>(context >> 16), static_cast<std::uint16_t>(context >> 32)};
}

constexpr float wall_unit(std::uint32_t tile_x, std::uint32_t tile_y, std::uint32_t salt) {
  return seed_unit(tile_y, salt ^ (tile_x * 0x165667B1u));
}
constexpr float wall_unit(const WallPiece& piece, std::uint32_t salt) {
  return wall_unit(piece.tile_x, piece.tile_y, salt);
}

// Widths written 1.3s, s and 0.8s (s = tile / 48), with their floors.
inline float heavy_line(float tile) { return std::max(1.3f * tile / 48, 0.8f); }
inline float plain_line(float tile) { return std::max(tile / 48, 0.6f); }
inline float light_line(float tile) { return std::max(0.8f * tile / 48, 0.5f); }

// Doorways and fences, reached through draw_wall.
void draw_doorway(const WallPiece& piece, Neighbours near, bool edge_on);
void draw_fence(const WallPiece& piece, bool edge_on);
void draw_gateway(const WallPiece& piece, bool edge_on);

}  // namespace dm::client::wall_parts
