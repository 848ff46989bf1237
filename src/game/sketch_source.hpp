#pragma once
// What the world map reads of the map the player has sketched: a stamp per
// cell that changes with what is known of it, a record per sector and the
// detail of each cell. The session's sketches answer through this face, so
// the map's art never reaches the session. Nothing here changes anything.
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/state/map.hpp"

namespace dm::game {

// Ground a sketch does not know; the kinds 0..12 are GroundKind values.
inline constexpr std::uint8_t UNKNOWN_GROUND = 13;

// A tile inside a 16 x 16 cell packed in a byte: x low nibble, y high.
constexpr std::uint8_t cell_tile_x(std::uint8_t packed) { return packed & 0x0F; }
constexpr std::uint8_t cell_tile_y(std::uint8_t packed) { return packed >> 4; }

// One sector: per cell (index (y mod 4) * 4 + (x mod 4) of its 16 x 16-tile
// cells) a knowledge level and two drift bytes, read as signed tiles, and
// the cells seen from afar.
struct SketchSector {
  std::array<std::uint8_t, 16> levels{};
  std::array<std::array<std::uint8_t, 2>, 16> drift{};
  std::uint16_t far_seen = 0;  // bit c: cell c
};

// A creature met in a sector: its index into the session's creature
// definitions and the cells where it was met.
struct CreatureMet {
  std::uint16_t creature = 0;
  std::uint16_t cells = 0;
};

// A wall piece: a side along x when `along_x` is set, else along y.
struct SketchWall {
  std::uint8_t tile = 0;  // packed as cell_tile_x / cell_tile_y read it
  bool along_x = false;
};

// A sign of a cell: kind 0 a workplace, 1 a way down, 2 a landmark, 3 a
// person (index a person, extra an outfit), 4 a resource (index an item).
struct SketchMarkRecord {
  std::uint8_t tile = 0;
  std::uint16_t kind = 0;
  std::uint16_t index = 0;
  std::uint16_t extra = 0;
};

// What is known of one cell.
struct SketchCell {
  std::array<std::uint8_t, 256> ground{};  // y * 16 + x; UNKNOWN_GROUND where not known
  std::bitset<256> built;                  // bit y * 16 + x
  std::vector<SketchWall> walls;
  std::vector<std::uint8_t> trees;  // packed tiles
  std::vector<SketchMarkRecord> marks;
  std::uint8_t region = 2;  // 0 "Dunmarsh", 1 "Foothills", 2 none
  std::uint8_t anchor = 0;  // the region label's packed tile
};

class SketchSource {
 public:
  virtual ~SketchSource() = default;

  // The stamp of a cell's last change; 0 for a cell never changed.
  virtual std::uint64_t cell_stamp(SectorKey sector, std::uint8_t cell) const = 0;
  virtual std::optional<SketchSector> sector_record(SectorKey sector) const = 0;
  // Appends the creatures met in the sector, in the order they are kept.
  virtual void creatures_met(SectorKey sector, std::vector<CreatureMet>& out) const = 0;
  // Fills `out` (its lists emptied first) and says whether the cell has a
  // detail at all.
  virtual bool cell_detail(SectorKey sector, std::uint8_t cell, SketchCell& out) const = 0;
};

}  // namespace dm::game
