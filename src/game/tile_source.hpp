#pragma once
// What the world drawing asks of a map about its wall pieces: which kind of
// piece stands on a tile side, and how the line of pieces goes on from it.
// The live world, the galleries' made-up worlds and wall-less scenes each
// answer through this one interface, so the art never reaches the session.
#include <cstdint>
#include <utility>

#include "game/state/map.hpp"

namespace dm::game {

// The inverse of pack_tile: x in bits 0-15, y in 16-31, level in 32-47.
constexpr Tile unpack_tile(std::uint64_t packed) {
  return Tile{static_cast<std::uint16_t>(packed), static_cast<std::uint16_t>(packed >> 16),
              static_cast<std::uint16_t>(packed >> 32)};
}

// Kind bytes: a WallDef's kind (0 wall, 1 window, 2 doorway), or none.
inline constexpr std::uint8_t WALL_KIND_DOORWAY = 2;
inline constexpr std::uint8_t WALL_KIND_NONE = 3;

// The packed answer of `neighbourhood`: bits 0-7 the step back, 8-15 the
// step forward, 16-31 the doorway run back, 32-47 the doorway run forward.
constexpr std::uint64_t pack_wall_context(std::uint8_t back, std::uint8_t forward, std::uint32_t run_back,
                                          std::uint32_t run_forward) {
  return std::uint64_t{back} | (std::uint64_t{forward} << 8) | (std::uint64_t{run_back & 0xFFFF} << 16) |
         (std::uint64_t{run_forward & 0xFFFF} << 32);
}

// Direction 0 names a wall piece running along x; any other value one
// running along y. A key is a tile, a level and a direction.
class TileSource {
 public:
  virtual ~TileSource() = default;

  // The kind stored for the key, or WALL_KIND_NONE.
  virtual std::uint8_t kind_at(std::uint64_t packed_tile, std::uint8_t direction) const = 0;
  // One step (-1 or +1) along the direction's axis: 0 off the map or
  // nothing stored, 2 a doorway, 1 any other piece.
  virtual std::uint8_t has_neighbour(std::uint64_t packed_tile, std::uint8_t direction, std::int32_t step) const;
  // The doorway pieces met stepping on from the tile, up to 65535.
  virtual std::uint32_t run_length(std::uint64_t packed_tile, std::uint8_t direction, std::int32_t step) const;
  // run_length back, then forward.
  virtual std::pair<std::uint32_t, std::uint32_t> run_lengths(std::uint64_t packed_tile,
                                                              std::uint8_t direction) const;
  // The wall context of a piece: both steps and both runs, packed.
  virtual std::uint64_t neighbourhood(Tile tile, std::uint8_t direction) const;
};

// A map without walls: every piece it is asked about looks isolated.
class EmptyTileSource final : public TileSource {
 public:
  std::uint8_t kind_at(std::uint64_t, std::uint8_t) const override { return WALL_KIND_NONE; }
  std::uint8_t has_neighbour(std::uint64_t, std::uint8_t, std::int32_t) const override { return 0; }
  std::uint32_t run_length(std::uint64_t, std::uint8_t, std::int32_t) const override { return 0; }
  std::pair<std::uint32_t, std::uint32_t> run_lengths(std::uint64_t, std::uint8_t) const override { return {0, 0}; }
  std::uint64_t neighbourhood(Tile, std::uint8_t) const override { return 0; }
};

}  // namespace dm::game
