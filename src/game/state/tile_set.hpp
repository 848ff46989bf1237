#pragma once
// Per-tile walking data of every level: one bit per tile closed to walking
// (TileSet), and four bits per tile for the sides a wall closes (Sides).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/siphash.hpp"
#include "game/state/map.hpp"

namespace dm::game {

// The keyed SipHash-1-3 of a tile's x, y and level (three u16) that every
// tile-keyed map of the world copy uses.
std::uint64_t hash_tile_key(base::SipKeys keys, Tile t);

// One level's bits, row by row from its origin.
struct TileGrid {
  std::vector<std::uint64_t> words;
  std::uint16_t origin_x = 0;
  std::uint16_t origin_y = 0;
  Level level = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;

  // The bit number of a tile inside the grid.
  std::optional<std::uint32_t> bit_of(Tile t) const;
};

// Tiles closed to walking, by level number.
struct TileSet {
  std::vector<std::optional<TileGrid>> levels;

  // Whether the tile is closed; clear on an absent level or outside its grid.
  bool tile_flag(Tile t) const;
  // Closes the tile; nothing on an absent level or outside its grid.
  void set_tile_flag(Tile t);
};

// A clear grid for every level the map has.
TileSet build_tile_set(const AreaList& map);

void clear_tile_flag(TileSet& set, Tile t);

void drop_tile_set(TileSet& set);

// Side bits of a tile: which of its sides a wall closes.
inline constexpr std::uint8_t SIDE_UP = 1;     // facing y-1
inline constexpr std::uint8_t SIDE_LEFT = 2;   // facing x-1
inline constexpr std::uint8_t SIDE_DOWN = 4;   // facing y+1
inline constexpr std::uint8_t SIDE_RIGHT = 8;  // facing x+1

// Four bits per tile of one 64 x 64 block: 256 words of 16 tiles.
using SideChunk = std::array<std::uint64_t, 256>;
using SideChunkBoxes = std::vector<std::unique_ptr<SideChunk>>;

// One level's side chunks; a chunk is made only when a side in it first closes.
struct SideGrid {
  SideChunkBoxes chunks;
  std::uint16_t origin_x = 0;
  std::uint16_t origin_y = 0;
  Level level = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint16_t chunk_columns = 0;

  SideGrid() = default;
  SideGrid(const SideGrid& other);
  SideGrid& operator=(const SideGrid& other);
  SideGrid(SideGrid&&) noexcept = default;
  SideGrid& operator=(SideGrid&&) noexcept = default;
};

// Closed sides, by level number.
struct Sides {
  std::vector<std::optional<SideGrid>> levels;

  // The tile's four bits; 0 on an absent level, outside its grid or in an absent chunk.
  std::uint8_t tile_sides(Tile t) const;
};

// Grids of absent chunks for every level the map has.
Sides build_level_sides(const AreaList& map);

// ORs `bits` into the tile's sides when `set`, else clears them. Nothing on
// an absent level or outside its grid; clearing in an absent chunk makes none.
void set_tile_sides(Sides& sides, Tile t, std::uint8_t bits, bool set);

void drop_level_chunks(Sides& sides);
void drop_chunk_boxes(SideChunkBoxes& chunks);

}  // namespace dm::game
