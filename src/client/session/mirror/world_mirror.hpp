#pragma once
// The client's copy of the world around the player: the ground, what stands
// on every tile, the sides walls close, and the identity of every placed
// person, station and passage, built from the sectors the server sends.
// Every derived structure is the union of what the loaded sectors put there,
// so one sector can be taken out again exactly.
#include <array>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/flat_map.hpp"
#include "base/siphash.hpp"
#include "game/content/defs.hpp"
#include "game/figures.hpp"
#include "game/monsters.hpp"
#include "game/state/inventory.hpp"
#include "game/state/map.hpp"
#include "game/state/sector/codec.hpp"
#include "game/state/shape.hpp"
#include "game/state/tile_set.hpp"
#include "game/world_event.hpp"
#include "protocol/messages/view_record.hpp"

namespace dm::client {

using game::SectorKey;
using game::Tile;

// ---- keys ----

// The 48-bit identity of a placed person, station or passage, which the
// server uses too: level << 32 | sector y << 22 | sector x << 12 | index.
constexpr std::uint64_t placed_id(SectorKey sector, std::uint64_t index) {
  return (std::uint64_t{sector.level} << 32) | (std::uint64_t{sector.y & 0x3ffu} << 22) |
         (std::uint64_t{sector.x & 0x3ffu} << 12) | (index & 0xfffu);
}

constexpr SectorKey placed_id_sector(std::uint64_t id) {
  return SectorKey{static_cast<game::Level>((id >> 32) & 0xffffu), static_cast<std::uint16_t>((id >> 12) & 0x3ffu),
                   static_cast<std::uint16_t>((id >> 22) & 0x3ffu)};
}

constexpr SectorKey sector_of_tile(Tile t) {
  return SectorKey{t.level, static_cast<std::uint16_t>(t.x >> 6), static_cast<std::uint16_t>(t.y >> 6)};
}

// x in the low half, y in the high half.
constexpr std::uint32_t pack_xy(Tile t) { return std::uint32_t{t.x} | (std::uint32_t{t.y} << 16); }
constexpr Tile unpack_xy(std::uint32_t xy, game::Level level) {
  return Tile{static_cast<std::uint16_t>(xy & 0xffffu), static_cast<std::uint16_t>(xy >> 16), level};
}

// Sector-keyed ordered maps run by level, then sector row, then column.
constexpr std::uint64_t sector_order(SectorKey k) {
  return (std::uint64_t{k.level} << 20) | (std::uint64_t{k.y} << 10) | std::uint64_t{k.x};
}
struct SectorOrder {
  bool operator()(SectorKey a, SectorKey b) const { return sector_order(a) < sector_order(b); }
};
template <class V>
using SectorMap = std::map<SectorKey, V, SectorOrder>;

// The next value of the world's process-wide change counter.
std::uint64_t next_world_stamp();

// ---- the header ----

// The per-update header. The mirror reads only the node-state items and the
// roaming-person list; the world update reads the rest.
struct HeaderPlayer {
  game::PlayerId id;
  Tile tile;
  bool sway = false;        // the byte after the tile: the figure sways
  std::optional<game::Direction> facing;  // the work direction; none when not at work
  const game::RecipeDef* recipe = nullptr;
  std::uint8_t tool_tier = 0;
  std::uint8_t ticks = 0;  // what the current action still takes
  game::FigureName name;  // made as it arrived, shared by every header and figure after
  game::Equipment worn;
  std::optional<std::uint8_t> health;  // of 255; none shows a full bar
};

struct HeaderMonster {
  std::uint32_t id = 0;
  std::uint16_t kind = 0;  // index into the monster kinds
  Tile tile;
  std::uint32_t hitpoints = 0;
  game::Trail trail;                      // the body's last steps back from its tile
  game::Direction facing = game::NO_STEP;  // 8: none
};

// Where a monster's body lies, as its list entry gives it.
constexpr game::BodyState body_place(const HeaderMonster& m) { return game::BodyState{m.tile, m.trail, m.facing}; }

// Kind 7 means no activity. A kind-0 activity's data begins with its tile:
// x | y << 16 (four bytes, lowest first), then the level (two bytes).
inline constexpr std::uint16_t NO_ACTIVITY = 7;
inline constexpr std::size_t ACTIVITY_BYTES = 14;
struct HeaderActivity {
  std::uint16_t kind = NO_ACTIVITY;
  std::array<std::uint8_t, ACTIVITY_BYTES> data{};
};
struct NodeStateItem {
  std::array<std::uint64_t, 2> leading{};
  std::uint64_t reference = 0;
  Tile tile;
};
struct RoamingNpc {
  std::uint64_t id = 0;  // a PlacedId
  Tile tile;
  std::uint8_t facing = 0;  // 0..7
  bool working = false;
};

// A grave lying in the world, with the name of the player it holds the
// belongings of.
struct GraveMark {
  std::uint64_t id = 0;
  std::string owner;
  Tile tile;
  friend bool operator==(const GraveMark&, const GraveMark&) = default;
};

struct WorldHeader {
  std::vector<protocol::SkillXp> skills;  // the player's experience per skill
  std::vector<HeaderPlayer> players;
  std::vector<NodeStateItem> node_states;
  std::vector<HeaderMonster> monsters;
  std::vector<RoamingNpc> roamers;  // sorted by id
  std::vector<GraveMark> graves;     // in view, the server's order
  std::uint64_t tick = 0;
  std::vector<Tile> pending_steps;                           // next step first
  std::uint32_t ground_pile_count = 0;
  game::FigureName own_name;
  HeaderActivity activity;
  bool running = false;  // the player runs rather than walks
  std::uint32_t item_actions_handled = 0;  // of all the player's item actions, as the server counts
  std::uint32_t orders_handled = 0;
  std::uint32_t hitpoints = 0;
  Tile own_tile;
};

// ---- what the lists hold ----

struct NpcEntry {
  std::uint64_t id = 0;
  const game::NpcDef* npc = nullptr;
  const game::OutfitDef* look = nullptr;
  std::uint32_t tile_xy = 0;
  game::Level level = 0;
  std::uint8_t rotation = 0;
  bool roams = false;
  friend bool operator==(const NpcEntry&, const NpcEntry&) = default;
};

struct StationEntry {
  const game::StationDef* station = nullptr;
  std::uint64_t id = 0;
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  game::Level level = 0;
  std::uint8_t rotation = 0;
  friend bool operator==(const StationEntry&, const StationEntry&) = default;
};

struct PassageEntry {
  std::uint64_t id = 0;
  const game::PassageDef* passage = nullptr;
  Tile tile;
  Tile destination;
  std::uint8_t rotation = 0;
  bool flag = false;  // the way up, standing; else the way down, flat
  friend bool operator==(const PassageEntry&, const PassageEntry&) = default;
};

struct NodeState {
  std::array<std::uint64_t, 2> leading{};
  const game::NodeDef* node = nullptr;
  std::uint64_t reference = 0;
  std::uint32_t tile_xy = 0;
  game::Level level = 0;
  friend bool operator==(const NodeState&, const NodeState&) = default;
};

struct GroundItem {
  Tile tile;
  std::uint8_t kind = 0;
  const game::ItemDef* item = nullptr;
  std::uint64_t id = 0;  // the server's id, which taking it names
  std::uint64_t count = 0;
  friend bool operator==(const GroundItem&, const GroundItem&) = default;
};
struct GraveRecord {
  std::uint64_t id = 0;
  std::vector<game::ItemStack> items;
  std::array<std::uint32_t, 2> values{};  // the first: ticks it still lies
  std::uint64_t expiry_tick = 0;          // set when the world update installs it
};

// ---- sides ----

// Which side of its tile a wall piece stands on: AlongX the side towards
// y - 1, AlongY the side towards x - 1.
enum class WallDirection : std::uint8_t { AlongX = 0, AlongY = 1 };
// A placed wall's or a tile query's direction byte: 0 along x, any other
// value along y.
constexpr WallDirection wall_direction(std::uint8_t direction) {
  return direction == 0 ? WallDirection::AlongX : WallDirection::AlongY;
}

struct WallKey {
  Tile tile;
  WallDirection direction = WallDirection::AlongX;
  friend constexpr bool operator==(const WallKey&, const WallKey&) = default;
};
inline void hash_append(base::SipHash13& h, const WallKey& k) {
  hash_append(h, k.tile);
  hash_append(h, k.direction);
}
using WallMap = base::FlatHashMap<WallKey, game::WallKind>;

// The side grids of every level, the wall on each side, and each sector's
// walls as decoded, which say what to take out again.
struct WorldSides {
  game::Sides grids;
  WallMap wall_map;
  SectorMap<std::vector<game::PlacedWall>> walls_by_sector;
};

// Where a standing decor piece lies: its sector (packed) and its place in
// that sector's decor list.
struct DecorRef {
  std::uint64_t sector = 0;
  std::uint64_t index = 0;
  friend bool operator==(const DecorRef&, const DecorRef&) = default;
};

// The level the mirror shows, with the flag the server sends beside it: it
// turns on the scene's other colours and its darkness.
struct LevelSpec {
  game::MapLevel level;
  bool flag = false;
  friend bool operator==(const LevelSpec&, const LevelSpec&) = default;
};

struct WorldMirror {
  game::AreaList levels;
  game::TileSet blocked_tiles;
  std::vector<NpcEntry> npcs;          // sorted by id
  std::vector<StationEntry> stations;  // sorted by id
  std::vector<PassageEntry> passages;  // sorted by id
  WorldHeader header;
  std::vector<game::Monster> monster_kinds;
  game::Inventory pack;
  std::vector<GroundItem> ground_items;
  std::vector<NodeState> node_states;
  WorldSides sides;
  std::optional<GraveRecord> grave;
  base::HashSet<SectorKey> loaded_sectors;
  base::FlatHashMap<Tile, const game::NodeDef*> nodes_by_tile;
  // Each sector's node tiles, so that forgetting a sector finds its nodes
  // without walking the whole map.
  SectorMap<std::vector<Tile>> node_tiles_by_sector;
  base::FlatHashMap<Tile, std::uint64_t> stations_by_tile;
  base::FlatHashMap<Tile, DecorRef> decor_by_tile;
  SectorMap<std::vector<game::PlacedDecor>> decor_by_sector;
  game::PlayerId own_player;
  game::Equipment worn_items;
  std::uint64_t stamp = 0;
  LevelSpec current_level;
};

// ---- footprints ----

// The occupied cells of a placed footprint, row after row: each a packed
// tile with its cell kind (0 solid, 1 open) in bits 48-49. Cells past the
// map's last tile coordinate are skipped.
struct TileRange {
  game::ShapeTiles tiles;
  TileRange(const game::Shape& shape, std::uint8_t rotation, Tile tile) : tiles(shape, rotation, tile) {}
};
std::optional<std::uint64_t> next_tile_in_range(TileRange& range);

constexpr Tile range_tile(std::uint64_t cell) {
  return Tile{static_cast<std::uint16_t>(cell & 0xffffu), static_cast<std::uint16_t>((cell >> 16) & 0xffffu),
              static_cast<game::Level>((cell >> 32) & 0xffffu)};
}
constexpr game::ShapeCell range_kind(std::uint64_t cell) { return static_cast<game::ShapeCell>((cell >> 48) & 3u); }

// ---- sectors ----

// A node-state item of a loaded sector with no resource node at its tile:
// the server runs content this client does not know.
struct MissingNode {
  Tile tile;
  friend bool operator==(const MissingNode&, const MissingNode&) = default;
};

// Stores one decoded sector, replacing an earlier copy of it whole. A sector
// whose ground has no place on the shown level is dropped without error.
[[nodiscard]] std::expected<void, MissingNode> apply_sector(WorldMirror& mirror, game::Sector sector);

// Takes out everything one sector put into the mirror; nothing, not even a
// new stamp, for a sector that is not loaded.
void forget_sector(WorldMirror& mirror, SectorKey key);

void mark_sector_present(base::HashSet<SectorKey>& loaded, SectorKey key);

// A sector the server reports empty: forgotten, then counted as loaded.
void mark_sector_empty(WorldMirror& mirror, SectorKey key);

// The node states of the header's items in loaded sectors, in item order.
struct NodeStateWalk {
  const WorldMirror* mirror = nullptr;
  std::size_t next = 0;
};
// The next state; none at the end.
[[nodiscard]] std::expected<std::optional<NodeState>, MissingNode> node_state_at(NodeStateWalk& walk);
[[nodiscard]] std::expected<std::vector<NodeState>, MissingNode> collect_node_states(const WorldMirror& mirror);

// The station covering a tile; none when no station does.
const StationEntry* entry_at_tile(const WorldMirror& mirror, Tile tile);

// The player's own tile from the header; none when the header does not list the player.
std::optional<Tile> own_tile(const WorldMirror& mirror);

}  // namespace dm::client
