#pragma once
// Small worlds for the mirror's tests: a level around one sector, sectors
// moved to a chosen place, content found by key, and a snapshot of
// everything the sectors put into a mirror.
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <span>
#include <string_view>
#include <vector>

#include "client/session/mirror/levels.hpp"
#include "client/session/mirror/world_mirror.hpp"
#include "game/content/registry.hpp"
#include "game/content/tables.hpp"
#include "game/state/sector/sector_bytes.hpp"

namespace dm::client::testing_mirror {

template <class Def>
const Def* by_key(std::span<const Def* const> defs, std::string_view key) {
  auto it = std::find_if(defs.begin(), defs.end(), [key](const Def* d) { return d->key == key; });
  return it == defs.end() ? nullptr : *it;
}
inline const game::NpcDef* npc(std::string_view key) { return by_key(game::npc_defs(), key); }
inline const game::OutfitDef* look(std::string_view key) { return by_key(game::outfit_defs(), key); }
inline const game::StationDef* station(std::string_view key) { return by_key(game::station_defs(), key); }
inline const game::DecorDef* decor(std::string_view key) { return by_key(game::decor_defs(), key); }
inline const game::WallDef* wall(std::string_view key) { return by_key(game::wall_defs(), key); }
inline const game::PassageDef* passage(std::string_view key) { return by_key(game::passage_defs(), key); }
inline const game::NodeDef* node(std::string_view key) {
  for (const game::SkillDef* skill : game::skill_table())
    for (const game::NodeDef* n : skill->nodes)
      if (n->key == key) return n;
  return nullptr;
}

// A level of `columns` x `rows` sectors from the given origin sector.
inline LevelSpec level_of(game::Level level, std::uint16_t sx, std::uint16_t sy, std::uint16_t columns = 3,
                          std::uint16_t rows = 3) {
  return LevelSpec{game::MapLevel{level, sx, sy, static_cast<std::uint16_t>(columns * 64),
                                  static_cast<std::uint16_t>(rows * 64)},
                   false};
}

inline WorldMirror mirror_for(const LevelSpec& wanted, WorldHeader header = {}) {
  auto mirror = build_world_mirror(wanted, game::PlayerId{1, 1}, std::move(header), {}, {});
  if (!mirror) throw std::runtime_error("the test level is refused");
  return std::move(*mirror);
}

// The same sector at another place: every tile moves with it.
inline game::Sector moved_to(game::Sector s, SectorKey to) {
  const SectorKey from = s.place;
  auto move = [&](Tile& t) {
    t.x = static_cast<std::uint16_t>(t.x - from.x * 64 + to.x * 64);
    t.y = static_cast<std::uint16_t>(t.y - from.y * 64 + to.y * 64);
    t.level = to.level;
  };
  for (auto& n : s.nodes) move(n.tile);
  for (auto& n : s.people) move(n.tile);
  for (auto& n : s.stations) move(n.tile);
  for (auto& n : s.decor) move(n.tile);
  for (auto& n : s.walls) move(n.tile);
  for (auto& n : s.passages) move(n.tile);
  s.place = to;
  return s;
}

// A generated sector at a chosen place, with every kind of thing in it.
inline game::Sector full_sector(std::uint32_t seed, SectorKey at) {
  const game::testing_sectors::Density dense{12, 10, 4, 10, 8, 8, 2, 3};
  return moved_to(game::testing_sectors::make_sector(seed, dense), at);
}

inline game::Sector empty_sector(SectorKey at) {
  game::Sector s;
  s.place = at;
  s.ground.fill(game::GroundKind::Grass);
  return s;
}

// A hash map's entries in a fixed order: two maps with different keys
// cannot be compared as they are.
template <class Map, class Order>
auto sorted_entries(const Map& map, Order order) {
  std::vector<std::pair<typename Map::key_type, typename Map::mapped_type>> out(map.begin(), map.end());
  std::sort(out.begin(), out.end(), [&](const auto& a, const auto& b) { return order(a.first) < order(b.first); });
  return out;
}
inline std::uint64_t wall_order(const WallKey& k) { return game::pack_tile(k.tile) << 1 | static_cast<std::uint8_t>(k.direction); }

// Everything the sectors put into a mirror, for comparing two moments.
struct MirrorSnapshot {
  std::vector<NpcEntry> npcs;
  std::vector<StationEntry> stations;
  std::vector<PassageEntry> passages;
  std::vector<NodeState> node_states;
  std::vector<std::optional<std::vector<std::uint64_t>>> blocked;
  std::vector<std::uint8_t> sides;  // every tile of the shown level, row by row
  std::vector<std::pair<WallKey, game::WallKind>> wall_map;
  SectorMap<std::vector<game::PlacedWall>> walls_by_sector;
  std::vector<std::uint64_t> loaded;
  std::vector<std::pair<Tile, const game::NodeDef*>> nodes_by_tile;
  std::vector<std::pair<Tile, std::uint64_t>> stations_by_tile;
  std::vector<std::pair<Tile, DecorRef>> decor_by_tile;
  SectorMap<std::vector<game::PlacedDecor>> decor_by_sector;
  std::vector<bool> ground_cells;  // which cells hold ground

  static MirrorSnapshot of(const WorldMirror& m) {
    MirrorSnapshot s;
    s.npcs = m.npcs;
    s.stations = m.stations;
    s.passages = m.passages;
    s.node_states = m.node_states;
    s.wall_map = sorted_entries(m.sides.wall_map, wall_order);
    s.walls_by_sector = m.sides.walls_by_sector;
    for (SectorKey k : m.loaded_sectors) s.loaded.push_back(game::pack_sector_key(k));
    std::sort(s.loaded.begin(), s.loaded.end());
    s.nodes_by_tile = sorted_entries(m.nodes_by_tile, game::pack_tile);
    s.stations_by_tile = sorted_entries(m.stations_by_tile, game::pack_tile);
    s.decor_by_tile = sorted_entries(m.decor_by_tile, game::pack_tile);
    s.decor_by_sector = m.decor_by_sector;
    for (const auto& grid : m.blocked_tiles.levels)
      s.blocked.push_back(grid ? std::optional(std::vector<std::uint64_t>(grid->words.begin(), grid->words.end()))
                               : std::nullopt);
    const game::MapLevel& l = m.current_level.level;
    const std::uint32_t x0 = l.origin_sector_x * 64u, y0 = l.origin_sector_y * 64u;
    for (std::uint32_t y = y0; y < y0 + l.height; ++y)
      for (std::uint32_t x = x0; x < x0 + l.width; ++x)
        s.sides.push_back(m.sides.grids.tile_sides(Tile{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), l.level}));
    if (const game::Area* area = m.levels.area(l.level))
      for (const auto& cell : area->cells) s.ground_cells.push_back(cell != nullptr);
    return s;
  }
  friend bool operator==(const MirrorSnapshot&, const MirrorSnapshot&) = default;
};

}  // namespace dm::client::testing_mirror
