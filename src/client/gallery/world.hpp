#pragma once
// The plain gallery's world: its sketch, the node states by column, the
// lists the world drawing gets (nodes, stations, ground items, targets)
// and the item cells of the grid beside it.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "client/art/world/scene.hpp"
#include "game/content/defs.hpp"
#include "game/state/sketch.hpp"

namespace dm::client {

// The 56 rows of 20 tiles, row 0 first.
std::span<const std::string_view> plain_gallery_rows();
// The rows parsed; a refused sketch stops the program.
game::Sketch plain_gallery_map();

// The state a sketch node's column gives it: full (column 10), depleted
// (12), locked (14), targeted (16).
enum class GalleryNodeState : std::uint8_t { Full = 0, Depleted = 1, Locked = 2, Targeted = 3 };

struct GalleryNodeMark {
  const game::NodeDef* node = nullptr;
  game::Tile tile;
  bool depleted = false;
  bool locked = false;
  GalleryNodeState state = GalleryNodeState::Full;
};
// A node outside columns 10 to 17 stops the program.
std::vector<GalleryNodeMark> world_gallery_marks(std::span<const game::PlacedNode> nodes);

// The nodes people work at, one row per kind, eight a row; each row's two
// tools are held by alternate workers.
struct WorkNodeRow {
  const game::NodeDef* node;
  const game::ItemDef* first_tool;
  const game::ItemDef* second_tool;
  std::uint16_t y;
};
std::span<const WorkNodeRow> work_node_rows();
// The node of row `r` worked from side k stands at (2 + 2k, row y).
inline game::Tile work_node_tile(const WorkNodeRow& row, std::size_t k) {
  return game::Tile{static_cast<std::uint16_t>(2 + 2 * k), row.y, 0};
}

// The rows of stations people work at from all eight sides.
struct WorkStationRow {
  const game::StationDef* station;
  std::uint16_t y;
};
std::span<const WorkStationRow> work_station_rows();

// The four archery benches, turned 0 to 3 quarter turns.
std::span<const game::PlacedStation> archery_benches();

// The sketch's nodes with their states, then the worked nodes.
std::vector<SceneNode> plain_gallery_nodes(std::span<const GalleryNodeMark> marks);
// The sketch's stations, then the worked stations and the benches.
std::vector<game::PlacedStation> plain_gallery_stations(std::span<const game::PlacedStation> sketch_stations);
std::vector<SceneGroundItem> plain_gallery_ground_items();
// A ring on every targeted node, one on a bare tile and one round each
// bench's footprint.
std::vector<SceneTarget> plain_gallery_targets(std::span<const GalleryNodeMark> marks);

// The grid's cells: every item of the skills and of the further item lists
// once (coins left out), then coins in seven amounts.
struct ItemCell {
  const game::ItemDef* item = nullptr;
  std::uint64_t count = 1;
};
std::vector<ItemCell> plain_gallery_item_cells();

}  // namespace dm::client
