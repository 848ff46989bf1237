/*
 * Builds the data for the plain gallery: a text map and the lists of nodes, stations, ground
 * items, targets and item cells drawn from it. The parsed sketch's nodes go through
 * world_gallery_marks first, and the resulting marks feed both plain_gallery_nodes and
 * plain_gallery_targets, so a node's state and its ring agree. The sketch's stations go straight
 * to plain_gallery_stations. Work rows and benches are not letters in the map but come from the
 * constant tables here, whose coordinates must fit the map's free rows.
 */
#include "client/gallery/world.hpp"

#include <array>

#include "base/invariant.hpp"
#include "client/gallery/tile_set.hpp"
#include "game/content/catalog.hpp"
#include "game/content/tables.hpp"

namespace dm::client {
namespace {

namespace it = game::items;

// Rows 38 and 41 carry ~ in columns 2, 4 and so on to 16, exactly under the two shoal rows of
// WORK_NODES. Changing a shoal's y means moving its ~ row too.
constexpr std::array<std::string_view, 56> ROWS = {
    "~~~~~~~~-.........##", "~~~~~~~-..T.T.T.T.##", "~~~~~~-............#", "~~===-....O.O.O.O..#",
    "~~~~-...*.........##", "~~~-....*.r.r.r.r.##", "~~-..F.A*P.H.Y.l.q.t", "~-........C.C.C.C..#",
    "..................##", "..........N.N.N.N.##", "...................#", "..........I.I.I.I..#",
    "..................##", "..........s.s.s.s.##", "...................#", "..........f.f.f.f..#",
    "..................##", "..........b.b.b.b.##", "...................#", "..........n.n.n.n..#",
    "..................##", "..........v.v.v.v.##", "...................#", "..........S.S.S.S..#",
    "..................##", "..........R.R.R.R.##", "...................#", "..........L.L.L.L..#",
    "..................##", "..................##", "...................#", "...................#",
    "..................##", "..................##", "...................#", "...................#",
    "..................##", "..................##", "..~.~.~.~.~.~.~.~..#", "...................#",
    "..................##", "..~.~.~.~.~.~.~.~.##", "...................#", "...................#",
    "..................##", "..................##", "...................#", "...................#",
    "..................##", "..................##", "...................#", "...................#",
    "..................##", "..................##", ".@.................#", "..+++:::%%__;;,,^^^#",
};

// The last number is the map row. Work rows lie three apart, here and in WORK_STATIONS, so the
// people around row 32 use rows 31 to 33 and those around row 35 start at 34, without sharing a
// tile.
const std::array<WorkNodeRow, 4> WORK_NODES = {{
    {&game::nodes::tree, &it::bronze_axe, &it::iron_axe, 32},
    {&game::nodes::copper_rock, &it::bronze_pickaxe, &it::iron_pickaxe, 35},
    {&game::nodes::shrimp_shoal, &it::fishing_net, &it::fishing_net, 38},
    {&game::nodes::trout_shoal, &it::fishing_rod, &it::fishing_rod, 41},
}};

const std::array<WorkStationRow, 3> WORK_STATIONS = {{
    {&game::stations::anvil, 44},
    {&game::stations::furnace, 47},
    {&game::stations::campfire, 50},
}};

// Four columns apart, so a bench lying across two tiles stays clear of the next.
const std::array<game::PlacedStation, 4> BENCHES = {{
    {&game::stations::archery_bench, {2, 53, 0}, 0},
    {&game::stations::archery_bench, {6, 53, 0}, 1},
    {&game::stations::archery_bench, {10, 53, 0}, 2},
    {&game::stations::archery_bench, {14, 53, 0}, 3},
}};

constexpr std::array<std::uint64_t, 7> COIN_COUNTS = {1, 5, 42, 252, 140'000, 1'500'000, 1'500'000'000};

}  // namespace

std::span<const std::string_view> plain_gallery_rows() { return ROWS; }

game::Sketch plain_gallery_map() { return gallery_map(ROWS, "the gallery map is valid"); }

std::vector<GalleryNodeMark> world_gallery_marks(std::span<const game::PlacedNode> nodes) {
  std::vector<GalleryNodeMark> marks;
  marks.reserve(nodes.size());
  for (const game::PlacedNode& n : nodes) {
    // The range check guards the cast below: column 18 would give (18 - 10) / 2 = 4, past the last
    // state.
    base::require(n.tile.x >= 10 && n.tile.x <= 17, "a gallery node stands in columns 10 to 17");
    // Two columns share a state: 12 and 13 both give 1, Depleted.
    const auto state = static_cast<GalleryNodeState>((n.tile.x - 10) / 2);
    // Both flags come from the one state, so they are never set together. A targeted node has
    // neither and is told apart by its ring.
    marks.push_back({n.node, n.tile, state == GalleryNodeState::Depleted, state == GalleryNodeState::Locked, state});
  }
  return marks;
}

// The three spans below view constants that live as long as the program, so callers may keep them.
std::span<const WorkNodeRow> work_node_rows() { return WORK_NODES; }
std::span<const WorkStationRow> work_station_rows() { return WORK_STATIONS; }
std::span<const game::PlacedStation> archery_benches() { return BENCHES; }

// Adds 4 x 8 = 32 worked nodes after the marked ones. They name no depleted or locked value and so
// take SceneNode's defaults.
std::vector<SceneNode> plain_gallery_nodes(std::span<const GalleryNodeMark> marks) {
  std::vector<SceneNode> nodes;
  nodes.reserve(marks.size() + WORK_NODES.size() * 8);
  for (const GalleryNodeMark& m : marks) nodes.push_back({m.node, m.tile, m.depleted, m.locked});
  for (const WorkNodeRow& row : WORK_NODES)
    for (std::size_t k = 0; k < 8; ++k) nodes.push_back({row.node, work_node_tile(row, k)});
  return nodes;
}

std::vector<game::PlacedStation> plain_gallery_stations(std::span<const game::PlacedStation> sketch_stations) {
  std::vector<game::PlacedStation> stations(sketch_stations.begin(), sketch_stations.end());
  // Each row puts its station at columns 2 to 16 in steps of two; three rows of eight and four
  // benches add 28 stations to the sketch's own.
  for (const WorkStationRow& row : WORK_STATIONS)
    for (std::uint16_t k = 0; k < 8; ++k)
      stations.push_back({row.station, {static_cast<std::uint16_t>(2 + 2 * k), row.y, 0}, 0});
  stations.insert(stations.end(), BENCHES.begin(), BENCHES.end());
  return stations;
}

// Three different items share tile (2, 28), which shows a pile, while the coins lie on tiles of
// their own. The third field differs in each entry.
std::vector<SceneGroundItem> plain_gallery_ground_items() {
  return {
      {&it::logs, 1, 0, {1, 28, 0}},         {&it::copper_ore, 1, 1, {2, 28, 0}},
      {&it::bronze_axe, 1, 2, {2, 28, 0}},   {&it::oak_logs, 1, 3, {2, 28, 0}},
      {&it::coins, 15'300, 4, {3, 28, 0}},   {&it::coins, 1'500'000, 5, {4, 28, 0}},
  };
}

// Rings come in a fixed order: targeted nodes, the bare tile (3, 6), then the benches.
std::vector<SceneTarget> plain_gallery_targets(std::span<const GalleryNodeMark> marks) {
  std::vector<SceneTarget> targets;
  const auto place = [&](TargetBody body, game::Tile tile) {
    SceneTarget t;
    t.body = body;
    t.x = tile.x;
    t.y = tile.y;
    targets.push_back(std::move(t));
  };
  for (const GalleryNodeMark& m : marks)
    if (m.state == GalleryNodeState::Targeted) place(TargetBody{.kind = 0}, m.tile);
  place(TargetBody{.kind = TargetBody::NO_BODY}, {3, 6, 0});
  for (const game::PlacedStation& bench : BENCHES) {
    // An even number of quarter turns leaves the bench 2 by 1; rotations 1 and 3 make it 1 by 2.
    // The ring has to swap its sides in the same way.
    const bool across = (bench.rotation & 1) == 0;
    place(TargetBody{.kind = TargetBody::FOOTPRINT,
                     .width = static_cast<std::uint16_t>(across ? 2 : 1),
                     .height = static_cast<std::uint16_t>(across ? 1 : 2)},
          bench.tile);
  }
  return targets;
}

// Coins are skipped by address wherever a list holds them, since they get their own cells at the
// end. Nothing else is filtered: an item found in two lists would get two cells, so the lists must
// not overlap.
std::vector<ItemCell> plain_gallery_item_cells() {
  std::vector<ItemCell> cells;
  const auto add = [&](std::span<const game::ItemDef* const> items) {
    for (const game::ItemDef* item : items)
      if (item != &it::coins) cells.push_back({item, 1});
  };
  for (const game::SkillDef* skill : game::skill_table()) add(skill->items);
  add(game::coin_items());
  add(game::material_items());
  add(game::quest_items());
  add(game::key_items());
  for (std::uint64_t count : COIN_COUNTS) cells.push_back({&it::coins, count});
  return cells;
}

}  // namespace dm::client
