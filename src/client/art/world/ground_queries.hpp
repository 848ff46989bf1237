#pragma once
// The questions the terrain asks of the ground grid, and the ready-made
// record of each visible tile they add up to. Pure reading: nothing here
// allocates, hashes or draws. A tile "absent" has no known ground: a
// missing level, outside the level's extent, or an unloaded block.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "client/art/world/scene.hpp"
#include "game/state/map.hpp"

namespace dm::client {

// Row questions: of the tiles (x - 1, y + dy), (x, y + dy), (x + 1, y + dy),
// in that order, does one pass? A row off the map gives false; columns off
// the map are skipped; absent tiles never pass.
bool row_has_non_grass(const game::AreaList& levels, game::Tile tile, std::int32_t dy);
bool row_has_water(const game::AreaList& levels, game::Tile tile, std::int32_t dy);  // water or bridge
bool row_has_other_kind(const game::AreaList& levels, game::Tile tile, std::int32_t dy, game::GroundKind kind);
bool row_has_unpaved(const game::AreaList& levels, game::Tile tile, std::int32_t dy);  // not street..yard
bool row_has_non_cave_rock(const game::AreaList& levels, game::Tile tile, std::int32_t dy);

// Of row y + dy, the tiles on the square ring of radius r around the tile,
// left to right: is one loaded and neither water nor bridge?
bool ring_row_has_land(const game::AreaList& levels, game::Tile tile, std::int32_t r, std::int32_t dy);

// Whether a bridge tile is crossed along y (north-south) rather than along x.
bool bridge_runs_along_y(const game::AreaList& levels, game::Tile tile);

// North (y - 1), south (y + 1), east (x + 1), west (x - 1).
using SideFlags = std::array<bool, 4>;

struct TerrainTile {
  std::optional<SideFlags> shore;  // sides not facing water or bridge
  std::optional<SideFlags> edges;  // sides joining ground of the tile's own family
  shapes::Rect rect;
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint16_t level = 0;
  game::GroundKind kind = game::GroundKind::Grass;
  std::uint8_t water_depth = 0;  // water and bridge: 1..3 tiles to land, 4 further
};

struct TerrainTileCursor {
  std::span<const game::Tile> tiles;  // the tiles in view
  std::size_t at = 0;
  const game::AreaList* levels = nullptr;
  SceneView view;
};

// The next record of a tile with ground; none at the end of the list.
std::optional<TerrainTile> next_terrain_tile(TerrainTileCursor& cursor);

struct CellSpan {
  std::uint32_t first = 0;
  std::uint32_t end = 0;
};

// The tiles covering a screen span on one axis, widened by a tile each
// side, with 65535 as the lower bound and `upper` as the upper one.
CellSpan cells_covering(float tile, float start, float length, float offset, std::uint16_t origin,
                        std::int32_t upper);

}  // namespace dm::client
