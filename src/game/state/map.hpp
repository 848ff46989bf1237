#pragma once
// Positions on the map, the description of a level and the ground of each
// level. Ground blocks are shared and never changed once made, so copies of
// an area are cheap and a reader never sees a block change under it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "base/siphash.hpp"
#include "game/state/block_table.hpp"

namespace dm::game {

// The number of a map level.
using Level = std::uint16_t;

struct Tile {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  Level level = 0;

  friend constexpr bool operator==(const Tile&, const Tile&) = default;
};

// x in bits 0-15, y in 16-31, level in 32-47.
constexpr std::uint64_t pack_tile(Tile t) {
  return std::uint64_t{t.x} | (std::uint64_t{t.y} << 16) | (std::uint64_t{t.level} << 32);
}

inline void hash_append(base::SipHash13& h, const Tile& t) {
  h.write_int(t.x);
  h.write_int(t.y);
  h.write_int(t.level);
}

inline constexpr std::uint32_t SECTOR_SIDE = 64;
inline constexpr std::uint32_t SECTOR_TILES = SECTOR_SIDE * SECTOR_SIDE;
inline constexpr std::uint16_t MAX_SECTOR_COORD = 1023;

// The place of one sector on its level.
struct SectorKey {
  Level level = 0;
  std::uint16_t x = 0;
  std::uint16_t y = 0;

  friend constexpr bool operator==(const SectorKey&, const SectorKey&) = default;
};

// Level in bits 0-15, x in 16-31, y in 32-47: the level leads, unlike a tile.
constexpr std::uint64_t pack_sector_key(SectorKey k) {
  return std::uint64_t{k.level} | (std::uint64_t{k.x} << 16) | (std::uint64_t{k.y} << 32);
}

inline void hash_append(base::SipHash13& h, const SectorKey& k) {
  h.write_int(k.level);
  h.write_int(k.x);
  h.write_int(k.y);
}

// The first tile coordinate of a sector coordinate; past the last sector it
// holds at the map's edge instead of wrapping.
constexpr std::uint16_t sector_to_tile(std::uint16_t sector) {
  return sector > MAX_SECTOR_COORD ? std::uint16_t{65535} : static_cast<std::uint16_t>(sector * SECTOR_SIDE);
}

// a / b rounded up, for counting sectors and bit words over a level.
constexpr std::uint32_t ceil_div(std::uint32_t a, std::uint32_t b) { return (a + b - 1) / b; }

// A tile's place inside its sector, 0..4095.
constexpr std::uint16_t tile_index_in_sector(Tile t) {
  return static_cast<std::uint16_t>((t.y % SECTOR_SIDE) * SECTOR_SIDE + (t.x % SECTOR_SIDE));
}

enum class GroundKind : std::uint8_t {
  Grass,
  Water,
  Rock,
  Path,
  Sand,
  Bridge,
  Bushes,
  Street,
  Marble,
  Boards,
  Yard,
  CaveFloor,
  CaveRock,
};

inline constexpr std::size_t GROUND_KIND_COUNT = 13;

inline constexpr std::array<std::string_view, GROUND_KIND_COUNT> GROUND_NAMES = {
    "grass", "water",  "rock", "path", "sand",       "bridge",    "bushes",
    "street", "marble", "boards", "yard", "cave_floor", "cave_rock",
};

// The palette name of a ground kind; "" for a value past the last kind.
constexpr std::string_view ground_name(GroundKind kind) {
  auto i = static_cast<std::size_t>(kind);
  return i < GROUND_NAMES.size() ? GROUND_NAMES[i] : std::string_view{};
}

// The ground kind with that palette name.
constexpr std::optional<GroundKind> ground_by_name(std::string_view name) {
  for (std::size_t i = 0; i < GROUND_NAMES.size(); ++i)
    if (GROUND_NAMES[i] == name) return static_cast<GroundKind>(i);
  return std::nullopt;
}

// One level: the rectangle of tiles it spans, from the corner of its origin sector.
struct MapLevel {
  Level level = 0;
  std::uint16_t origin_sector_x = 0;
  std::uint16_t origin_sector_y = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;

  friend constexpr bool operator==(const MapLevel&, const MapLevel&) = default;
};

// Whether the level lies inside the world and is not empty.
bool map_level_is_valid(const MapLevel& level);

// Ground of one 64 x 64 block, indexed (y mod 64)*64 + (x mod 64).
using GroundBlock = std::array<GroundKind, SECTOR_TILES>;
// Copies share the list of rows and the rows; a change copies the list and
// its own row only.
using CellList = BlockTable<std::shared_ptr<const GroundBlock>, true>;

// The ground of one level: a grid of cells, each empty (nothing known) or a
// shared block. The table is held here, not behind a pointer, so a lookup
// follows no more pointers than one of a flat list did; its rows and
// columns are the grid's.
struct Area {
  CellList cells;
  MapLevel level;
  Tile origin;

  // The block holding the tile's ground: null outside the grid or in an empty cell.
  const GroundBlock* block_at(std::uint16_t x, std::uint16_t y) const;
  // The tile's ground; water outside the grid or in an empty cell.
  GroundKind ground_at(std::uint16_t x, std::uint16_t y) const;
};

// The ground of the whole map, by level number.
struct AreaList {
  std::vector<std::optional<Area>> levels;

  const Area* area(Level level) const;
  // The tile's ground; water where nothing is known.
  GroundKind ground_at(Tile t) const;
};

// The map of one described level, every cell empty; none when the level
// breaks the limits of the world.
std::optional<AreaList> new_level(const MapLevel& level);

// A level-0 area filled from width x height ground kinds given row by row.
// The caller gives at least width x height of them.
Area new_area(std::uint16_t width, std::uint16_t height, std::span<const GroundKind> ground);

AreaList single_area_map(std::uint16_t width, std::uint16_t height, std::span<const GroundKind> ground);

// Stores one sector's 4,096 ground kinds, or empties its cell when none are
// given. Gives false, changing nothing, for a sector outside its level or
// ground of the wrong length.
[[nodiscard]] bool store_sector_ground(AreaList& map, SectorKey key,
                                       std::optional<std::span<const GroundKind>> ground);

}  // namespace dm::game

// Debug forms: Level(n) and Tile { x: .., y: .., level: Level(n) }.
template <>
struct fmt::formatter<dm::game::Tile> : fmt::formatter<std::string_view> {
  auto format(const dm::game::Tile& t, fmt::format_context& ctx) const {
    return fmt::format_to(ctx.out(), "Tile {{ x: {}, y: {}, level: Level({}) }}", t.x, t.y, t.level);
  }
};
