/*
 * Builds the mirror for a level, swaps it to another one, and tells whether the sectors near the
 * player have arrived. Building and changing level both derive blocked tiles and wall sides from
 * the new level list and take a new stamp; a change also empties what sectors had filled in.
 * Readiness is then judged row by row against loaded_sectors.
 */
#include "client/session/mirror/levels.hpp"

#include <algorithm>

namespace dm::client {

namespace {

// Everything the sectors put in, with fresh keys for the maps made anew.
void drop_sector_content(WorldMirror& mirror) {
  mirror.loaded_sectors.clear();
  mirror.nodes_by_tile.clear();
  mirror.node_tiles_by_sector.clear();
  mirror.stations_by_tile.clear();
  mirror.npcs.clear();
  mirror.stations.clear();
  mirror.passages.clear();
  mirror.node_states.clear();
  // Assigning a fresh map, not clearing one, is what draws new keys.
  mirror.decor_by_tile = decltype(mirror.decor_by_tile){};
  mirror.decor_by_sector.clear();
}

// The sector coordinate of a tile coordinate, held inside the world.
std::uint16_t clamp_sector(std::int32_t tile) {
  // Sectors are 64 tiles wide. Tile 10 less a radius of 26 gives -16, which is held at 0 and so
  // falls in sector 0.
  return static_cast<std::uint16_t>(std::min<std::int32_t>(std::clamp(tile, 0, 65535) >> 6, game::MAX_SECTOR_COORD));
}

}  // namespace

std::string_view text(const BuildMirrorError&) { return "the server runs other content"; }

// Side grids for every level of the list, with no walls yet.
static WorldSides sides_for(const game::AreaList& levels) {
  WorldSides sides;
  sides.grids = game::build_level_sides(levels);
  return sides;
}

std::expected<WorldMirror, BuildMirrorError> build_world_mirror(LevelSpec wanted, game::PlayerId own, WorldHeader header,
                                                                game::Inventory pack,
                                                                std::vector<game::Monster> monster_kinds) {
  auto levels = game::new_level(wanted.level);
  if (!levels) return std::unexpected(BuildMirrorError{BuildMirrorError::Kind::LevelRefused});
  // Checked before the header is moved into the mirror, so each monster's kind is a valid index
  // into monster_kinds.
  for (const HeaderMonster& m : header.monsters)
    if (m.kind >= monster_kinds.size()) return std::unexpected(BuildMirrorError{BuildMirrorError::Kind::MonsterKindPastList});
  WorldMirror mirror;
  // The tile set and the sides are read from the list, so both must be built before it is moved
  // away.
  mirror.blocked_tiles = game::build_tile_set(*levels);
  mirror.sides = sides_for(*levels);
  mirror.levels = std::move(*levels);
  mirror.header = std::move(header);
  mirror.monster_kinds = std::move(monster_kinds);
  mirror.pack = std::move(pack);
  mirror.own_player = own;
  mirror.stamp = next_world_stamp();
  mirror.current_level = wanted;
  // Takes the mirror as its input, so it runs only once the levels and header are in place.
  auto states = collect_node_states(mirror);
  if (!states) return std::unexpected(BuildMirrorError{BuildMirrorError::Kind::MissingNode, states.error().tile});
  mirror.node_states = std::move(*states);
  return mirror;
}

bool apply_level(WorldMirror& mirror, const LevelSpec& wanted) {
  // Made before the mirror is touched, so a refused level leaves the old one whole.
  auto levels = game::new_level(wanted.level);
  if (!levels) return false;
  mirror.blocked_tiles = game::build_tile_set(*levels);
  mirror.sides = sides_for(*levels);
  mirror.levels = std::move(*levels);
  mirror.current_level = wanted;
  mirror.stamp = next_world_stamp();
  drop_sector_content(mirror);
  return true;
}

game::Sector take_pending_sector(const game::Sector& waiting) { return waiting; }

bool next_missing_sector(const WorldMirror& mirror, SectorRange& range) {
  if (range.done || range.next_column > range.last_column) return false;
  for (std::uint32_t c = range.next_column; c <= range.last_column; ++c) {
    // Marked before the lookup: if the last column is the missing one, this call still returns
    // true and the next returns false. It also ends the walk when c + 1 would wrap to 0 in 16
    // bits.
    if (c == range.last_column) range.done = true;
    const SectorKey key{range.level, static_cast<std::uint16_t>(c), range.row};
    if (mirror.loaded_sectors.empty() || !mirror.loaded_sectors.contains(key)) {
      range.next_column = static_cast<std::uint16_t>(c + 1);
      return true;
    }
  }
  return false;
}

bool sectors_loaded_around_player(const WorldMirror& mirror) {
  const std::optional<Tile> player = own_tile(mirror);
  if (!player) return false;
  const Tile tile = *player;
  const std::uint16_t first_column = clamp_sector(std::int32_t{tile.x} - READY_RADIUS);
  const std::uint16_t last_column = clamp_sector(std::int32_t{tile.x} + READY_RADIUS);
  const std::uint16_t first_row = clamp_sector(std::int32_t{tile.y} - READY_RADIUS);
  const std::uint16_t last_row = clamp_sector(std::int32_t{tile.y} + READY_RADIUS);
  // One missing sector in a row is enough to fail. A player at x 110 needs tiles 84 to 136, so
  // columns 1 and 2 of each row; at x 100, tiles 74 to 126 need column 1 alone.
  for (std::uint32_t row = first_row; row <= last_row; ++row) {
    SectorRange range{tile.level, static_cast<std::uint16_t>(row), first_column, last_column, false};
    if (next_missing_sector(mirror, range)) return false;
  }
  return true;
}

}  // namespace dm::client
