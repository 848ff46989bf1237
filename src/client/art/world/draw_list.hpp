#pragma once
// The one depth-sorted list of everything that stands up in the world view:
// what stands lower on the screen is drawn later, over what stands higher.
// The collector turns the frame's lists into items, each with a screen depth
// and a small layer for ties; the sort is stable, so the collection order
// decides between items of equal depth and layer.
#include <cstdint>
#include <span>
#include <vector>

#include "client/art/world/scene.hpp"
#include "client/art/world/stones.hpp"
#include "game/figures.hpp"
#include "game/state/map.hpp"
#include "game/state/sector/codec.hpp"

namespace dm::client {

enum class SceneItemTag : std::uint16_t {
  ScatterStone = 0,
  Bush = 1,
  RockTop = 2,
  Node = 3,
  Station = 4,
  Decor = 5,  // standing and hung; floor decor is drawn by the floor layer
  Wall = 6,
  Passage = 7,  // the standing part
  Grave = 8,
  Creature = 9,
  CreatureLink = 10,
  Person = 11,
  TargetRing = 12,  // the front half of one ground ellipse's ring
  End = 13,         // the collector is exhausted; never stored
};

// Layers, smaller first on equal depth.
enum class SceneItemLayer : std::uint8_t {
  Ground = 0,
  Raised = 1,  // hung decor, creatures, other people
  OwnFigure = 2,
  TargetRing = 3,
};

struct SceneItem {
  float depth = 0.0f;  // screen y
  SceneItemLayer layer = SceneItemLayer::Ground;
  SceneItemTag tag = SceneItemTag::End;
  game::Tile tile;  // a grave's tile
  // The index of the record in its tag's list; for a link the link index,
  // for a ring the ellipse index.
  std::uint64_t thing = 0;
  // For a link the creature's index, for a ring the target's index.
  std::uint64_t owner = 0;
};

// The frame's lists the collector reads, in collection order.
struct SceneSources {
  std::span<const ScatterStone> stones;
  std::span<const Bush> bushes;
  std::span<const RockTopRow> rock_tops;
  std::span<const SceneNode> nodes;
  std::span<const game::PlacedStation> stations;
  std::span<const game::PlacedDecor> decor;
  std::span<const game::PlacedWall> walls;
  std::span<const ScenePassage> passages;
  std::span<const game::Tile> graves;
  std::span<const game::SceneCreature> creatures;
  std::span<const game::Roamer> people;
  std::span<const SceneTarget> targets;
};

// The collector's state: one cursor through the lists in order, and the
// part-done creature or target.
struct SceneItemCursor {
  SceneSources sources;
  SceneView view;
  SceneItemTag list = SceneItemTag::ScatterStone;  // the list being read
  std::size_t at = 0;                              // the record within it
  std::size_t part = 0;                            // the link or ellipse within the record
  std::size_t parts = 0;                           // how many the record yields
};

SceneItemCursor scene_item_cursor(const SceneSources& sources, const SceneView& view);
// No fewer items than this will be collected.
std::size_t scene_item_size_bound(const SceneItemCursor& cursor);
// The next item; its tag is End once every list is read.
SceneItem next_scene_item(SceneItemCursor& cursor);

// Empties `items` (keeping its capacity) and fills it with every item.
void collect_scene_items(const SceneSources& sources, const SceneView& view, std::vector<SceneItem>& items);

// Depths under the total order of floats (-0 before +0, a NaN by its sign
// bit after or before every number), then the smaller layer.
bool scene_item_less(const SceneItem& a, const SceneItem& b);
// A stable insertion sort, for short lists.
void sort_scene_items_small(std::span<SceneItem> items);
// Stable: insertion up to 20 items, a merge sort on a per-thread scratch
// buffer beyond; fewer than two items are left as they are.
void sort_scene_items(std::span<SceneItem> items);

}  // namespace dm::client
