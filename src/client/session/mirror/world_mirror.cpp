#include "client/session/mirror/world_mirror.hpp"

#include <algorithm>
#include <atomic>

namespace dm::client {

namespace {

using game::WallKind;

bool in_sector(Tile t, SectorKey key) {
  return t.level == key.level && (t.x >> 6) == key.x && (t.y >> 6) == key.y;
}

// Sets or clears the blocked bit of every occupied cell of a footprint.
void block_footprint(game::TileSet& blocked, const game::Shape& shape, std::uint8_t rotation, Tile tile, bool set) {
  game::for_each_shape_tile(shape, rotation, tile, [&](Tile t, game::ShapeCell) {
    if (set)
      blocked.set_tile_flag(t);
    else
      game::clear_tile_flag(blocked, t);
  });
}

// The two halves of a wall: the side of its own tile and the facing side of
// the neighbour, when there is one.
inline void apply_wall_sides(game::Sides& sides, const game::PlacedWall& wall, bool set) {
  const Tile t = wall.tile;
  if (wall.side == 1) {
    game::set_tile_sides(sides, t, game::SIDE_LEFT, set);
    if (t.x > 0) game::set_tile_sides(sides, Tile{static_cast<std::uint16_t>(t.x - 1), t.y, t.level}, game::SIDE_RIGHT, set);
  } else {
    game::set_tile_sides(sides, t, game::SIDE_UP, set);
    if (t.y > 0) game::set_tile_sides(sides, Tile{t.x, static_cast<std::uint16_t>(t.y - 1), t.level}, game::SIDE_DOWN, set);
  }
}

// A per-thread list kept between calls, emptied: the bulk map operations
// take their keys from it without allocating each time.
template <class T>
std::vector<T>& scratch() {
  thread_local std::vector<T> list;
  list.clear();
  return list;
}

// Calls visit(item) for every item sorted by tile, row by row, equal tiles
// in list order. A decoded sector's lists come in that order already, so
// the sort is only for lists made some other way.
template <class T, class Visit>
void in_tile_order(const std::vector<T>& list, Visit visit) {
  auto before = [](const T& a, const T& b) { return std::pair{a.tile.y, a.tile.x} < std::pair{b.tile.y, b.tile.x}; };
  if (std::is_sorted(list.begin(), list.end(), before)) {
    for (const T& item : list) visit(item);
    return;
  }
  std::vector<const T*> order;
  order.reserve(list.size());
  for (const T& item : list) order.push_back(&item);
  std::stable_sort(order.begin(), order.end(), [&](const T* a, const T* b) { return before(*a, *b); });
  for (const T* item : order) visit(*item);
}

// The entries of one sector in a list sorted by id: their ids share every
// bit above the index, so they lie side by side. A key past the last sector
// coordinate owns no id.
template <class Entry>
std::pair<typename std::vector<Entry>::iterator, typename std::vector<Entry>::iterator> sector_run(
    std::vector<Entry>& list, SectorKey key) {
  if (key.x > game::MAX_SECTOR_COORD || key.y > game::MAX_SECTOR_COORD) return {list.end(), list.end()};
  const std::uint64_t first = placed_id(key, 0);
  const std::uint64_t last = placed_id(key, 0xfff);
  auto lo = std::lower_bound(list.begin(), list.end(), first, [](const Entry& e, std::uint64_t id) { return e.id < id; });
  auto hi = std::upper_bound(lo, list.end(), last, [](std::uint64_t id, const Entry& e) { return id < e.id; });
  return {lo, hi};
}

// Takes out every entry of the sector, calling gone(entry) first for each,
// in list order.
template <class Entry, class Gone>
void erase_sector_entries(std::vector<Entry>& list, SectorKey key, Gone gone) {
  auto by_id = [](const Entry& a, const Entry& b) { return a.id < b.id; };
  // Only a list out of order, or holding an id wider than 48 bits, needs the walk over all of it.
  const bool runs = std::is_sorted(list.begin(), list.end(), by_id) && (list.empty() || list.back().id >> 48 == 0);
  if (!runs) {
    std::erase_if(list, [&](const Entry& e) {
      if (!(placed_id_sector(e.id) == key)) return false;
      gone(e);
      return true;
    });
    return;
  }
  auto [lo, hi] = sector_run(list, key);
  for (auto it = lo; it != hi; ++it) gone(*it);
  list.erase(lo, hi);
}

template <class Entry>
void sort_by_id(std::vector<Entry>& list) {
  std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
}

// The stable sort by id of a sorted list with a sorted run appended from
// `first_new`: one sector's entries, moved to their place in one rotation.
template <class Entry>
void merge_by_id(std::vector<Entry>& list, std::size_t first_new) {
  auto by_id = [](const Entry& a, const Entry& b) { return a.id < b.id; };
  const auto fresh = list.begin() + static_cast<std::ptrdiff_t>(first_new);
  if (!std::is_sorted(list.begin(), fresh, by_id) || !std::is_sorted(fresh, list.end(), by_id)) {
    sort_by_id(list);
    return;
  }
  if (fresh == list.end()) return;
  // Equal ids keep the old entries first, as a stable sort does.
  auto place = std::upper_bound(list.begin(), fresh, *fresh, by_id);
  if (place != fresh && !by_id(list.back(), *place)) {
    std::inplace_merge(list.begin(), fresh, list.end(), by_id);
    return;
  }
  // The new run is a few entries, the part it passes may be thousands: one
  // block move of that part, not the swaps of a rotation.
  auto& run = scratch<Entry>();
  run.assign(fresh, list.end());
  std::move_backward(place, fresh, list.end());
  std::copy(run.begin(), run.end(), place);
}

}  // namespace

std::uint64_t next_world_stamp() {
  static std::atomic<std::uint64_t> counter{0};
  return counter.fetch_add(1, std::memory_order_relaxed);
}

std::optional<std::uint64_t> next_tile_in_range(TileRange& range) {
  const game::ShapeTiles& it = range.tiles;
  const auto tile = game::next_shape_tile(range.tiles);
  if (!tile) return std::nullopt;
  const auto column = static_cast<std::uint16_t>(tile->x - it.origin.x);
  const auto row = static_cast<std::uint16_t>(tile->y - it.origin.y);
  const auto kind = game::shape_cell_at(*it.shape, it.rotation, column, row);
  return game::pack_tile(*tile) | (std::uint64_t{static_cast<std::uint8_t>(kind) & 3u} << 48);
}

void mark_sector_present(base::HashSet<SectorKey>& loaded, SectorKey key) { loaded.insert(key); }

void mark_sector_empty(WorldMirror& mirror, SectorKey key) {
  forget_sector(mirror, key);
  mark_sector_present(mirror.loaded_sectors, key);
}

std::expected<void, MissingNode> apply_sector(WorldMirror& mirror, game::Sector sector) {
  const SectorKey key = sector.place;
  forget_sector(mirror, key);
  if (!game::store_sector_ground(mirror.levels, key, std::span<const game::GroundKind>(sector.ground))) return {};
  mirror.stamp = next_world_stamp();
  mark_sector_present(mirror.loaded_sectors, key);
  game::TileSet& blocked = mirror.blocked_tiles;

  std::vector<Tile> node_tiles;
  node_tiles.reserve(sector.nodes.size());
  auto& node_entries = scratch<std::pair<Tile, const game::NodeDef*>>();
  for (const game::PlacedNode& node : sector.nodes) {
    node_entries.emplace_back(node.tile, node.node);
    blocked.set_tile_flag(node.tile);
    node_tiles.push_back(node.tile);
  }
  mirror.nodes_by_tile.insert_or_assign_each(node_entries);
  if (!node_tiles.empty()) mirror.node_tiles_by_sector.insert_or_assign(key, std::move(node_tiles));
  const std::size_t old_npcs = mirror.npcs.size();
  const std::size_t old_stations = mirror.stations.size();
  const std::size_t old_passages = mirror.passages.size();

  // Numbered by their place in the sector sorted by tile, as the server numbers them.
  std::uint64_t index = 0;
  in_tile_order(sector.people, [&](const game::PlacedNpc& npc) {
    if (!npc.roams) block_footprint(blocked, npc.look->body, npc.rotation, npc.tile, true);
    mirror.npcs.push_back(NpcEntry{placed_id(key, index++), npc.npc, npc.look, pack_xy(npc.tile), npc.tile.level,
                                   npc.rotation, npc.roams});
  });

  index = 0;
  auto& station_cells = scratch<std::pair<Tile, std::uint64_t>>();
  in_tile_order(sector.stations, [&](const game::PlacedStation& station) {
    const std::uint64_t id = placed_id(key, index++);
    game::for_each_shape_tile(station.station->shape, station.rotation, station.tile, [&](Tile t, game::ShapeCell) {
      blocked.set_tile_flag(t);
      station_cells.emplace_back(t, id);
    });
    mirror.stations.push_back(
        StationEntry{station.station, id, station.tile.x, station.tile.y, station.tile.level, station.rotation});
  });
  mirror.stations_by_tile.emplace_each(station_cells);

  in_tile_order(sector.passages, [&](const game::PlacedPassage& passage) {
    blocked.set_tile_flag(passage.tile);
    mirror.passages.push_back(PassageEntry{placed_id(key, 0), passage.passage, passage.tile, passage.destination,
                                           passage.rotation, passage.flag != 0});
  });
  merge_by_id(mirror.passages, old_passages);

  const std::uint64_t packed_key = game::pack_sector_key(key);
  auto& decor_cells = scratch<std::pair<Tile, DecorRef>>();
  for (std::size_t i = 0; i < sector.decor.size(); ++i) {
    const game::PlacedDecor& piece = sector.decor[i];
    if (piece.decor->layer != game::DecorLayer::Standing) continue;
    game::for_each_shape_tile(piece.decor->shape, piece.rotation, piece.tile, [&](Tile t, game::ShapeCell kind) {
      decor_cells.emplace_back(t, DecorRef{packed_key, i});
      if (kind == game::ShapeCell::Solid) blocked.set_tile_flag(t);
    });
  }
  mirror.decor_by_tile.emplace_each(decor_cells);
  mirror.decor_by_sector.insert_or_assign(key, std::move(sector.decor));

  auto& wall_entries = scratch<std::pair<WallKey, WallKind>>();
  for (const game::PlacedWall& wall : sector.walls) {
    apply_wall_sides(mirror.sides.grids, wall, wall.wall->kind != WallKind::Doorway);
    wall_entries.emplace_back(WallKey{wall.tile, wall_direction(wall.side)}, wall.wall->kind);
  }
  mirror.sides.wall_map.insert_or_assign_each(wall_entries);
  mirror.sides.walls_by_sector.insert_or_assign(key, std::move(sector.walls));

  merge_by_id(mirror.npcs, old_npcs);
  for (const RoamingNpc& roamer : mirror.header.roamers) {
    auto at = std::lower_bound(mirror.npcs.begin(), mirror.npcs.end(), roamer.id,
                               [](const NpcEntry& e, std::uint64_t id) { return e.id < id; });
    if (at != mirror.npcs.end() && at->id == roamer.id && at->roams) {
      at->tile_xy = pack_xy(roamer.tile);
      at->level = roamer.tile.level;
    }
  }
  merge_by_id(mirror.stations, old_stations);

  auto states = collect_node_states(mirror);
  if (!states) return std::unexpected(states.error());
  mirror.node_states = std::move(*states);
  return {};
}

void forget_sector(WorldMirror& mirror, SectorKey key) {
  if (mirror.loaded_sectors.erase(key) == 0) return;
  mirror.stamp = next_world_stamp();
  (void)game::store_sector_ground(mirror.levels, key, std::nullopt);
  game::TileSet& blocked = mirror.blocked_tiles;

  // Every placed thing lies inside its sector, so the sector's own node
  // tiles are all the node entries that lie in it.
  if (auto nodes = mirror.node_tiles_by_sector.extract(key)) {
    auto& tiles = scratch<Tile>();
    for (const Tile t : nodes.mapped())
      if (in_sector(t, key)) tiles.push_back(t);
    mirror.nodes_by_tile.erase_each(tiles, [&](std::size_t i) { game::clear_tile_flag(blocked, tiles[i]); });
  }

  erase_sector_entries(mirror.npcs, key, [&](const NpcEntry& npc) {
    // A roaming person blocked nothing; one standing still blocks where it was placed.
    if (!npc.roams) block_footprint(blocked, npc.look->body, npc.rotation, unpack_xy(npc.tile_xy, npc.level), false);
  });

  auto& station_tiles = scratch<Tile>();
  erase_sector_entries(mirror.stations, key, [&](const StationEntry& station) {
    // A station's footprint lies inside its sector: its tiles are the
    // sector's entries of the stations by tile.
    game::for_each_shape_tile(station.station->shape, station.rotation, Tile{station.x, station.y, station.level},
                              [&](Tile t, game::ShapeCell) {
                                game::clear_tile_flag(blocked, t);
                                if (in_sector(t, key)) station_tiles.push_back(t);
                              });
  });
  mirror.stations_by_tile.erase_each(station_tiles);

  erase_sector_entries(mirror.passages, key,
                       [&](const PassageEntry& passage) { game::clear_tile_flag(blocked, passage.tile); });

  if (auto decor = mirror.decor_by_sector.extract(key)) {
    auto& decor_tiles = scratch<Tile>();
    for (const game::PlacedDecor& piece : decor.mapped()) {
      if (piece.decor->layer != game::DecorLayer::Standing) continue;
      game::for_each_shape_tile(piece.decor->shape, piece.rotation, piece.tile, [&](Tile t, game::ShapeCell kind) {
        decor_tiles.push_back(t);
        if (kind == game::ShapeCell::Solid) game::clear_tile_flag(blocked, t);
      });
    }
    mirror.decor_by_tile.erase_each(decor_tiles);
  }

  if (auto walls = mirror.sides.walls_by_sector.extract(key)) {
    auto& wall_keys = scratch<WallKey>();
    for (const game::PlacedWall& wall : walls.mapped()) {
      apply_wall_sides(mirror.sides.grids, wall, false);
      wall_keys.push_back(WallKey{wall.tile, wall_direction(wall.side)});
    }
    mirror.sides.wall_map.erase_each(wall_keys);
  }
}

std::expected<std::optional<NodeState>, MissingNode> node_state_at(NodeStateWalk& walk) {
  const WorldMirror& mirror = *walk.mirror;
  const auto& items = mirror.header.node_states;
  while (walk.next < items.size()) {
    const NodeStateItem& item = items[walk.next++];
    if (!mirror.loaded_sectors.contains(sector_of_tile(item.tile))) continue;
    auto node = mirror.nodes_by_tile.find(item.tile);
    if (node == mirror.nodes_by_tile.end()) return std::unexpected(MissingNode{item.tile});
    return NodeState{item.leading, node->second, item.reference, pack_xy(item.tile), item.tile.level};
  }
  return std::optional<NodeState>{};
}

std::expected<std::vector<NodeState>, MissingNode> collect_node_states(const WorldMirror& mirror) {
  std::vector<NodeState> states;
  NodeStateWalk walk{&mirror, 0};
  for (;;) {
    auto state = node_state_at(walk);
    if (!state) return std::unexpected(state.error());
    if (!*state) return states;
    states.push_back(**state);
  }
}

const StationEntry* entry_at_tile(const WorldMirror& mirror, Tile tile) {
  auto key = mirror.stations_by_tile.find(tile);
  if (key == mirror.stations_by_tile.end()) return nullptr;
  auto at = std::lower_bound(mirror.stations.begin(), mirror.stations.end(), key->second,
                             [](const StationEntry& e, std::uint64_t id) { return e.id < id; });
  return at != mirror.stations.end() && at->id == key->second ? &*at : nullptr;
}

std::optional<Tile> own_tile(const WorldMirror& mirror) {
  for (const HeaderPlayer& p : mirror.header.players)
    if (p.id == mirror.own_player) return p.tile;
  return std::nullopt;
}

}  // namespace dm::client
