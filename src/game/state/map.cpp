#include "game/state/map.hpp"

#include <algorithm>

#include "base/invariant.hpp"

namespace dm::game {

namespace {

std::shared_ptr<GroundBlock> water_block() {
  auto block = std::make_shared<GroundBlock>();
  block->fill(GroundKind::Water);
  return block;
}

}  // namespace

bool map_level_is_valid(const MapLevel& l) {
  return l.origin_sector_x <= MAX_SECTOR_COORD && l.origin_sector_y <= MAX_SECTOR_COORD && l.width >= 1 &&
         l.height >= 1 && std::uint32_t{l.origin_sector_x} * SECTOR_SIDE + l.width <= 65536 &&
         std::uint32_t{l.origin_sector_y} * SECTOR_SIDE + l.height <= 65536;
}

const GroundBlock* Area::block_at(std::uint16_t x, std::uint16_t y) const {
  auto dx = static_cast<std::uint16_t>(x - origin.x);
  auto dy = static_cast<std::uint16_t>(y - origin.y);
  // The table holds the grid's rows and columns: past either, or once its
  // cells are dropped, it gives none.
  return cells.at(dy / SECTOR_SIDE, dx / SECTOR_SIDE).get();
}

GroundKind Area::ground_at(std::uint16_t x, std::uint16_t y) const {
  const GroundBlock* block = block_at(x, y);
  if (block == nullptr) return GroundKind::Water;
  auto dx = static_cast<std::uint16_t>(x - origin.x);
  auto dy = static_cast<std::uint16_t>(y - origin.y);
  return (*block)[(dx % SECTOR_SIDE) + (dy % SECTOR_SIDE) * SECTOR_SIDE];
}

const Area* AreaList::area(Level level) const {
  if (level >= levels.size() || !levels[level]) return nullptr;
  return &*levels[level];
}

GroundKind AreaList::ground_at(Tile t) const {
  const Area* a = area(t.level);
  return a == nullptr ? GroundKind::Water : a->ground_at(t.x, t.y);
}

std::optional<AreaList> new_level(const MapLevel& level) {
  if (!map_level_is_valid(level)) return std::nullopt;
  Area area;
  area.cells = CellList(ceil_div(level.height, SECTOR_SIDE), ceil_div(level.width, SECTOR_SIDE));
  area.level = level;
  area.origin = Tile{sector_to_tile(level.origin_sector_x), sector_to_tile(level.origin_sector_y), level.level};
  AreaList map;
  map.levels.resize(std::size_t{level.level} + 1);
  map.levels[level.level] = std::move(area);
  return map;
}

Area new_area(std::uint16_t width, std::uint16_t height, std::span<const GroundKind> ground) {
  base::require(ground.size() >= std::size_t{width} * height, "a new area is given all of its ground");
  Area area;
  area.level = MapLevel{0, 0, 0, width, height};
  area.origin = Tile{0, 0, 0};
  std::uint32_t columns = ceil_div(width, SECTOR_SIDE);
  std::uint32_t rows = ceil_div(height, SECTOR_SIDE);
  area.cells = CellList(rows, columns);
  for (std::uint32_t r = 0; r < rows; ++r) {
    for (std::uint32_t c = 0; c < columns; ++c) {
      auto block = water_block();
      std::uint32_t x0 = c * SECTOR_SIDE;
      std::uint32_t x1 = std::min<std::uint32_t>(x0 + SECTOR_SIDE, width);
      std::uint32_t y1 = std::min<std::uint32_t>((r + 1) * SECTOR_SIDE, height);
      for (std::uint32_t y = r * SECTOR_SIDE; y < y1; ++y) {
        const GroundKind* from = ground.data() + std::size_t{y} * width + x0;
        std::copy(from, from + (x1 - x0), block->begin() + (y - r * SECTOR_SIDE) * SECTOR_SIDE);
      }
      area.cells.slot(r, c) = std::move(block);
    }
  }
  return area;
}

AreaList single_area_map(std::uint16_t width, std::uint16_t height, std::span<const GroundKind> ground) {
  AreaList map;
  map.levels.push_back(new_area(width, height, ground));
  return map;
}

bool store_sector_ground(AreaList& map, SectorKey key, std::optional<std::span<const GroundKind>> ground) {
  if (key.level >= map.levels.size() || !map.levels[key.level]) return false;
  Area& area = *map.levels[key.level];
  const std::uint16_t osx = area.level.origin_sector_x;
  const std::uint16_t osy = area.level.origin_sector_y;
  if (key.x < osx || std::uint32_t{key.x} - osx >= area.cells.columns()) return false;
  if (key.y < osy || std::uint32_t{key.y} - osy >= area.cells.rows()) return false;
  const std::uint64_t row = std::uint64_t{key.y} - osy;
  const std::uint64_t column = std::uint64_t{key.x} - osx;

  std::shared_ptr<const GroundBlock> block;
  if (ground) {
    if (ground->size() != SECTOR_TILES) return false;
    auto fresh = std::make_shared<GroundBlock>();
    std::copy(ground->begin(), ground->end(), fresh->begin());
    const std::uint16_t tx0 = sector_to_tile(key.x);
    const std::uint16_t ty0 = sector_to_tile(key.y);
    // Whether a tile lies off the level depends on its column or its row
    // alone, so each is asked once, not once a tile.
    std::array<bool, SECTOR_SIDE> column_off{};
    std::array<bool, SECTOR_SIDE> row_off{};
    for (std::uint32_t k = 0; k < SECTOR_SIDE; ++k) {
      column_off[k] = static_cast<std::uint16_t>(static_cast<std::uint16_t>(tx0 + k) - area.origin.x) >= area.level.width;
      row_off[k] = static_cast<std::uint16_t>(static_cast<std::uint16_t>(ty0 + k) - area.origin.y) >= area.level.height;
    }
    for (std::uint32_t i = 0; i < SECTOR_TILES; ++i)
      if (row_off[i / SECTOR_SIDE] || column_off[i % SECTOR_SIDE]) (*fresh)[i] = GroundKind::Water;
    block = std::move(fresh);
  }

  // Emptying an empty cell makes no row.
  if (!block && !area.cells.at(row, column)) return true;
  // Copy on write: another holder of the table keeps seeing the old ground.
  area.cells.slot(row, column) = std::move(block);
  return true;
}

}  // namespace dm::game
