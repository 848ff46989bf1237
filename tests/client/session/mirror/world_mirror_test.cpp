/*
 * Checks that a WorldMirror follows the sectors stored and removed through apply_sector,
 * mark_sector_empty and forget_sector. Most tests take a MirrorSnapshot, run some of these calls
 * and compare snapshots, so that a leftover entry shows up wherever it sits. The stamp is checked
 * apart from the snapshot, because it goes on rising even when the content returns to what it was.
 * Other tests build small sectors by hand to pin down ids, blocked tiles, wall sides and the node
 * states taken from the header.
 */
#include "client/session/mirror/world_mirror.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "mirror_fixture.hpp"

namespace dm::client {
namespace {

using namespace testing_mirror;
using game::GroundKind;
using game::Sector;

TEST(MirrorKeys, BitLayouts) {
  // An id holds the index in bits 0 to 11, the sector's x from bit 12, its y from bit 22 and the
  // level from bit 32. Sorting by id therefore sorts by level, then y, then x, then index. The
  // packed key has another layout, with the level lowest. An index of 4096 has to lose its top
  // bit, or it would read back as sector x 1.
  const struct {
    SectorKey sector;
    std::uint64_t index;
    std::uint64_t id;
    std::uint64_t packed_key;
  } cases[] = {
      {{0, 0, 0}, 0, 0, 0},
      {{0, 1, 0}, 0, 1u << 12, 1ull << 16},
      {{0, 0, 1}, 0, 1u << 22, 1ull << 32},
      {{1, 0, 0}, 0, 1ull << 32, 1},
      {{0, 0, 0}, 4095, 4095, 0},
      {{0, 0, 0}, 4096, 0, 0},  // only 12 bits of the index count
      {{65535, 1023, 1023}, 5, 0xffff'ffff'f005ull, 0x03ff'03ff'ffffull},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sector.level << "," << c.sector.x << "," << c.sector.y << " #" << c.index);
    EXPECT_EQ(placed_id(c.sector, c.index), c.id);
    EXPECT_EQ(game::pack_sector_key(c.sector), c.packed_key);
    EXPECT_EQ(placed_id_sector(c.id), c.sector);
  }
}

TEST(TileRange, GivesEachOccupiedCellWithItsKind) {
  // X is a solid cell, o an open one and a dot no cell at all. The dot in the second row is why
  // only three tiles come out, row by row.
  static constexpr std::string_view rows[] = {"Xo", ".X"};
  const game::Shape shape = game::Shape::of_rows(rows);
  {
    TileRange range(shape, 0, Tile{10, 20, 3});
    std::vector<std::pair<Tile, game::ShapeCell>> cells;
    while (auto c = next_tile_in_range(range)) cells.emplace_back(range_tile(*c), range_kind(*c));
    const std::vector<std::pair<Tile, game::ShapeCell>> want = {{{10, 20, 3}, game::ShapeCell::Solid},
                                                                {{11, 20, 3}, game::ShapeCell::Open},
                                                                {{11, 21, 3}, game::ShapeCell::Solid}};
    EXPECT_EQ(cells, want);
  }
  {
    SCOPED_TRACE("cells past the last coordinate are skipped");
    // Only the shape's first cell fits here. The other two would lie at x 65536, which must not
    // wrap round to 0 on the far side of the map.
    TileRange range(shape, 0, Tile{65535, 65535, 0});
    auto first = next_tile_in_range(range);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(range_tile(*first), (Tile{65535, 65535, 0}));
    EXPECT_FALSE(next_tile_in_range(range).has_value());
  }
}

// Storing a sector and forgetting it again leaves the mirror as it was, also
// where its walls closed sides of the neighbouring sectors' tiles.
TEST(ForgetSector, UndoesExactlyWhatTheStoreDid) {
  const struct {
    const char* what;
    std::uint32_t seed;
    SectorKey at;
    LevelSpec level;
  } cases[] = {
      {"inside a level, neighbours all round", 3, {2, 11, 21}, level_of(2, 10, 20)},
      {"another full sector", 8, {2, 11, 21}, level_of(2, 10, 20)},
      {"at the world's corner", 5, {0, 0, 0}, level_of(0, 0, 0, 2, 2)},
      {"on a level cut short", 12, {7, 1, 1}, LevelSpec{game::MapLevel{7, 0, 0, 100, 90}, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A neighbour to the left, with a node the header reports a state for.
    Sector left = full_sector(c.seed + 100, SectorKey{c.at.level, static_cast<std::uint16_t>(c.at.x == 0 ? 1 : c.at.x - 1), c.at.y});
    // For a sector in column 0 there is nothing to the left, so left then lies in column 1.
    WorldHeader header;
    if (!left.nodes.empty()) header.node_states.push_back(NodeStateItem{{7, 8}, 9, left.nodes.front().tile});
    WorldMirror m = mirror_for(c.level, header);
    ASSERT_TRUE(apply_sector(m, left).has_value());
    // Taken after the neighbour is stored, so that the sides its own walls closed belong to the
    // state that must come back.
    const MirrorSnapshot before = MirrorSnapshot::of(m);
    const std::uint64_t stamp_before = m.stamp;

    const Sector s = full_sector(c.seed, c.at);
    // Each kind of content has to be present, because for a missing kind the comparison below
    // would pass without testing the removal.
    ASSERT_FALSE(s.nodes.empty() || s.people.empty() || s.stations.empty() || s.walls.empty() || s.decor.empty() ||
                 s.passages.empty());
    ASSERT_TRUE(apply_sector(m, s).has_value());
    ASSERT_NE(MirrorSnapshot::of(m), before);
    ASSERT_TRUE(m.loaded_sectors.contains(c.at));
    // The header reports only the neighbour's node, so forgetting the sector at c.at must leave
    // these states as they are.
    const std::vector<NodeState> states = m.node_states;

    forget_sector(m, c.at);
    EXPECT_TRUE(MirrorSnapshot::of(m) == before);
    EXPECT_GT(m.stamp, stamp_before);
    EXPECT_EQ(m.node_states, states);
  }
}

// Among many loaded sectors, stored and forgotten in scrambled orders, each
// forgetting takes out its own entries only: the mirror equals one that
// stored just the sectors left, and storing the others again restores it.
TEST(ForgetSector, TakesOutOnlyItsOwnAmongManySectors) {
  const LevelSpec level = level_of(3, 0, 0, 4, 3);
  std::vector<Sector> sectors;
  for (std::uint16_t y = 0; y < 3; ++y)
    for (std::uint16_t x = 0; x < 4; ++x)
      sectors.push_back(full_sector(40u + y * 4u + x, SectorKey{3, x, y}));
  WorldMirror all = mirror_for(level);
  for (const Sector& s : sectors) ASSERT_TRUE(apply_sector(all, s).has_value());

  WorldMirror m = mirror_for(level);
  // Steps of 5 through 12 sectors reach each one once, since 5 and 12 share no factor: 0, 5, 10,
  // 3, 8, 1 and so on.
  for (std::size_t k = 0; k < sectors.size(); ++k) ASSERT_TRUE(apply_sector(m, sectors[k * 5 % sectors.size()]).has_value());
  // The first and the last by id, and some between, in no order.
  const std::size_t gone[] = {6, 0, 11, 5, 2};
  for (std::size_t g : gone) forget_sector(m, sectors[g].place);

  // Holds the seven sectors that were kept, stored in plain order and never forgotten. Equality
  // with m shows both that the removal is exact and that the order of arrival leaves no trace.
  WorldMirror left = mirror_for(level);
  for (std::size_t k = 0; k < sectors.size(); ++k) {
    if (std::find(std::begin(gone), std::end(gone), k) == std::end(gone)) {
      ASSERT_TRUE(apply_sector(left, sectors[k]).has_value());
    }
  }
  EXPECT_TRUE(MirrorSnapshot::of(m) == MirrorSnapshot::of(left));

  for (std::size_t g : gone) ASSERT_TRUE(apply_sector(m, sectors[g]).has_value());
  EXPECT_TRUE(MirrorSnapshot::of(m) == MirrorSnapshot::of(all));
}

TEST(ForgetSector, WhatWasNotStoredKeepsEvenTheStamp) {
  WorldMirror m = mirror_for(level_of(0, 0, 0));
  ASSERT_TRUE(apply_sector(m, full_sector(1, {0, 1, 1})).has_value());
  const MirrorSnapshot before = MirrorSnapshot::of(m);
  const std::uint64_t stamp = m.stamp;
  // Inside the level but never stored. The stamp must not move for a call that changed nothing.
  forget_sector(m, {0, 2, 2});
  forget_sector(m, {1, 1, 1});  // the same place on another level
  EXPECT_EQ(m.stamp, stamp);
  EXPECT_TRUE(MirrorSnapshot::of(m) == before);
}

TEST(ForgetSector, AnEmptySectorIsLoadedUntilForgotten) {
  WorldMirror m = mirror_for(level_of(0, 0, 0));
  const MirrorSnapshot before = MirrorSnapshot::of(m);
  // An empty sector has no content, but its entry in loaded_sectors sets it apart from one that
  // has not arrived. Forgetting it removes that entry, which is a change and moves the stamp.
  mark_sector_empty(m, {0, 1, 1});
  EXPECT_TRUE(m.loaded_sectors.contains(SectorKey{0, 1, 1}));
  const std::uint64_t stamp = m.stamp;
  forget_sector(m, {0, 1, 1});
  EXPECT_GT(m.stamp, stamp);
  EXPECT_TRUE(MirrorSnapshot::of(m) == before);

  SCOPED_TRACE("a stored sector reported empty loses its content");
  ASSERT_TRUE(apply_sector(m, full_sector(2, {0, 1, 1})).has_value());
  mark_sector_empty(m, {0, 1, 1});
  MirrorSnapshot after = MirrorSnapshot::of(m);
  EXPECT_TRUE(m.loaded_sectors.contains(SectorKey{0, 1, 1}));
  // The loaded entry is the one difference expected here, so it is evened out before comparing;
  // whatever else remained of the sector would still fail the test.
  after.loaded = before.loaded;
  EXPECT_TRUE(after == before);
}

TEST(ApplySector, ArrivingTwiceIsArrivingOnce) {
  for (std::uint32_t seed : {4u, 9u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    WorldMirror once = mirror_for(level_of(1, 4, 4));
    WorldMirror twice = mirror_for(level_of(1, 4, 4));
    const Sector s = full_sector(seed, {1, 5, 5});
    ASSERT_TRUE(apply_sector(once, s).has_value());
    ASSERT_TRUE(apply_sector(twice, s).has_value());
    ASSERT_TRUE(apply_sector(twice, s).has_value());
    EXPECT_TRUE(MirrorSnapshot::of(once) == MirrorSnapshot::of(twice));
    EXPECT_EQ(twice.decor_by_sector.size(), 1u);
  }
  SCOPED_TRACE("a new copy replaces the old one whole");
  WorldMirror replaced = mirror_for(level_of(1, 4, 4));
  WorldMirror fresh = mirror_for(level_of(1, 4, 4));
  ASSERT_TRUE(apply_sector(replaced, full_sector(4, {1, 5, 5})).has_value());
  // Anything of the seed 4 copy that the seed 9 copy does not overwrite would stay behind if the
  // old content were not taken out first.
  ASSERT_TRUE(apply_sector(replaced, full_sector(9, {1, 5, 5})).has_value());
  ASSERT_TRUE(apply_sector(fresh, full_sector(9, {1, 5, 5})).has_value());
  EXPECT_TRUE(MirrorSnapshot::of(replaced) == MirrorSnapshot::of(fresh));
}

TEST(ApplySector, NumbersPeopleAndStationsByTileAndKeepsListsSorted) {
  WorldMirror m = mirror_for(level_of(0, 0, 0));
  // The entries are added out of order on purpose. The index within a sector follows y first and
  // then x, so the person at 71,8 gets 0, the one at 67,9 gets 1 and the one at 69,9 gets 2.
  // Stations are counted separately from 0, so a person and a station may have the same id.
  Sector s = empty_sector({0, 1, 0});
  const game::OutfitDef* tunic = look("wine_tunic");
  for (Tile t : {Tile{64 + 5, 9, 0}, Tile{64 + 3, 9, 0}, Tile{64 + 7, 8, 0}})
    s.people.push_back(game::PlacedNpc{t, npc("banker"), tunic, 0, false});
  for (Tile t : {Tile{64 + 20, 30, 0}, Tile{64 + 10, 30, 0}})
    s.stations.push_back(game::PlacedStation{station("anvil"), t, 0});
  // An earlier sector to the left: its ids sort first.
  Sector left = empty_sector({0, 0, 0});
  left.people.push_back(game::PlacedNpc{Tile{1, 1, 0}, npc("banker"), tunic, 0, false});
  ASSERT_TRUE(apply_sector(m, s).has_value());
  // The left sector arrives second, yet its person must end up in front: with x 0 its id is 0,
  // while ids in sector x 1 start at 4096.
  ASSERT_TRUE(apply_sector(m, left).has_value());

  const std::uint64_t base = placed_id({0, 1, 0}, 0);
  ASSERT_EQ(m.npcs.size(), 4u);
  EXPECT_EQ(m.npcs[0].id, placed_id({0, 0, 0}, 0));
  const struct {
    std::uint16_t x, y;
    std::uint64_t index;
  } want[] = {{64 + 7, 8, 0}, {64 + 3, 9, 1}, {64 + 5, 9, 2}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(m.npcs[i + 1].id, base + want[i].index);
    EXPECT_EQ(m.npcs[i + 1].tile_xy, pack_xy(Tile{want[i].x, want[i].y, 0}));
  }
  ASSERT_EQ(m.stations.size(), 2u);
  EXPECT_EQ(m.stations[0].x, 64 + 10);
  EXPECT_EQ(m.stations[1].id, base + 1);
  const StationEntry* at = entry_at_tile(m, Tile{64 + 20, 30, 0});
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(at->id, base + 1);
  EXPECT_EQ(entry_at_tile(m, Tile{64 + 21, 30, 0}), nullptr);
}

TEST(ApplySector, RoamingPeopleBlockNothingAndFollowTheHeader) {
  WorldHeader header;
  const Tile roamed{70, 40, 0};
  // The id names index 1, which is the second person below: all three stand on row 2, so they are
  // numbered by x.
  header.roamers.push_back(RoamingNpc{placed_id({0, 1, 0}, 1), roamed, 2, false});
  WorldMirror m = mirror_for(level_of(0, 0, 0), header);
  Sector s = empty_sector({0, 1, 0});
  const Tile first{64 + 2, 2, 0}, second{64 + 4, 2, 0}, third{64 + 6, 2, 0};
  s.people.push_back(game::PlacedNpc{first, npc("banker"), look("wine_tunic"), 0, true});   // not named
  s.people.push_back(game::PlacedNpc{second, npc("banker"), look("wine_tunic"), 0, true});  // named
  s.people.push_back(game::PlacedNpc{third, npc("banker"), look("wine_tunic"), 0, false});
  ASSERT_TRUE(apply_sector(m, s).has_value());
  EXPECT_FALSE(m.blocked_tiles.tile_flag(first));
  EXPECT_FALSE(m.blocked_tiles.tile_flag(second));
  EXPECT_FALSE(m.blocked_tiles.tile_flag(roamed));
  EXPECT_TRUE(m.blocked_tiles.tile_flag(third));
  ASSERT_EQ(m.npcs.size(), 3u);
  EXPECT_EQ(m.npcs[0].tile_xy, pack_xy(first));
  // The header moves this person's tile but not their id or place in the list, which stays sorted
  // by id. The unnamed roamer keeps the tile given by the sector.
  EXPECT_EQ(m.npcs[1].tile_xy, pack_xy(roamed));
  EXPECT_EQ(m.npcs[2].tile_xy, pack_xy(third));

  forget_sector(m, {0, 1, 0});
  EXPECT_TRUE(m.npcs.empty());
  EXPECT_FALSE(m.blocked_tiles.tile_flag(third));
}

TEST(ApplySector, WallsCloseBothHalvesOfASideAndDoorwaysOpenThem) {
  WorldMirror m = mirror_for(level_of(0, 0, 0));
  const Tile at{70, 0, 0};
  // Sides closed beforehand on the tile and around it.
  game::set_tile_sides(m.sides.grids, at, game::SIDE_UP | game::SIDE_DOWN, true);
  // These two sides are the neighbours' halves of sides around the doorway tile. They show that a
  // doorway opens its own side only and leaves the others closed.
  game::set_tile_sides(m.sides.grids, Tile{69, 0, 0}, game::SIDE_RIGHT, true);
  game::set_tile_sides(m.sides.grids, Tile{70, 1, 0}, game::SIDE_UP, true);
  Sector s = empty_sector({0, 1, 0});
  // The doorway lies along the top of row 0, where no tile above exists to hold the other half.
  // Only SIDE_UP is taken off the tile itself, so SIDE_DOWN remains.
  s.walls.push_back(game::PlacedWall{wall("stone_doorway"), at, 0});
  // Turned by 1, a wall runs along the left side of its tile instead of the top. A side is stored
  // on both tiles that share it, so 64,5 closes to the left and 63,5 to the right.
  s.walls.push_back(game::PlacedWall{wall("stone_wall"), Tile{64, 5, 0}, 1});
  s.walls.push_back(game::PlacedWall{wall("stone_window"), Tile{80, 5, 0}, 0});
  ASSERT_TRUE(apply_sector(m, s).has_value());

  const auto& sides = m.sides.grids;
  EXPECT_EQ(sides.tile_sides(at), game::SIDE_DOWN);
  EXPECT_EQ(sides.tile_sides(Tile{69, 0, 0}), game::SIDE_RIGHT);
  EXPECT_EQ(sides.tile_sides(Tile{70, 1, 0}), game::SIDE_UP);
  EXPECT_EQ(sides.tile_sides(Tile{64, 5, 0}), game::SIDE_LEFT);
  EXPECT_EQ(sides.tile_sides(Tile{63, 5, 0}), game::SIDE_RIGHT);  // in the sector to the left
  EXPECT_EQ(sides.tile_sides(Tile{80, 5, 0}), game::SIDE_UP);
  EXPECT_EQ(sides.tile_sides(Tile{80, 4, 0}), game::SIDE_DOWN);
  EXPECT_EQ(m.sides.wall_map.at(WallKey{at, WallDirection::AlongX}), game::WallKind::Doorway);
  EXPECT_EQ(m.sides.wall_map.at(WallKey{Tile{80, 5, 0}, WallDirection::AlongX}), game::WallKind::Window);
  EXPECT_EQ(m.sides.wall_map.size(), 3u);
}

TEST(ApplySector, OnlyStandingDecorTakesTilesAndOnlyItsSolidCellsBlock) {
  // The piece takes both 74,70 and 75,70 but blocks only the first, whose cell is solid.
  static constexpr std::string_view rows[] = {"Xo"};
  static const game::DecorDef post_and_rope{.key = "test_post", .name = "Post", .examine = "", .layer = game::DecorLayer::Standing,
                                            .shape = game::Shape::of_rows(rows), .counter = false, .hang = 0, .afloat = false,
                                            .scenery_of = nullptr};
  WorldMirror m = mirror_for(level_of(0, 0, 0));
  Sector s = empty_sector({0, 1, 1});
  s.decor.push_back(game::PlacedDecor{decor("wallow"), Tile{70, 70, 0}, 0});    // floor
  s.decor.push_back(game::PlacedDecor{decor("banner"), Tile{72, 70, 0}, 0});    // hung
  s.decor.push_back(game::PlacedDecor{&post_and_rope, Tile{74, 70, 0}, 0});
  s.decor.push_back(game::PlacedDecor{decor("rampart"), Tile{74, 70, 0}, 0});   // a later piece on a taken tile
  ASSERT_TRUE(apply_sector(m, s).has_value());

  EXPECT_FALSE(m.decor_by_tile.contains(Tile{70, 70, 0}));
  EXPECT_FALSE(m.decor_by_tile.contains(Tile{72, 70, 0}));
  EXPECT_FALSE(m.blocked_tiles.tile_flag(Tile{70, 70, 0}));
  EXPECT_FALSE(m.blocked_tiles.tile_flag(Tile{72, 70, 0}));
  const std::uint64_t key = game::pack_sector_key({0, 1, 1});
  // A DecorRef is the packed sector key and the position in that sector's decor list. The post is
  // third in the list, so position 2, and the rampart after it does not take the tile over.
  EXPECT_EQ(m.decor_by_tile.at(Tile{74, 70, 0}), (DecorRef{key, 2}));
  EXPECT_EQ(m.decor_by_tile.at(Tile{75, 70, 0}), (DecorRef{key, 2}));
  EXPECT_TRUE(m.blocked_tiles.tile_flag(Tile{74, 70, 0}));
  EXPECT_FALSE(m.blocked_tiles.tile_flag(Tile{75, 70, 0}));
  EXPECT_EQ(m.decor_by_sector.at({0, 1, 1}).size(), 4u);
}

TEST(ApplySector, AStationTileClaimedTwiceKeepsTheFirstStation) {
  WorldMirror m = mirror_for(level_of(0, 0, 0));
  Sector s = empty_sector({0, 1, 1});
  s.stations.push_back(game::PlacedStation{station("archery_bench"), Tile{70, 70, 0}, 0});  // 70 and 71
  s.stations.push_back(game::PlacedStation{station("anvil"), Tile{71, 70, 0}, 0});
  ASSERT_TRUE(apply_sector(m, s).has_value());
  // The bench comes first by tile and has index 0, the anvil index 1. Both cover tile 71, and the
  // lookup keeps the lower one.
  EXPECT_EQ(m.stations_by_tile.at(Tile{71, 70, 0}), placed_id({0, 1, 1}, 0));
  EXPECT_EQ(entry_at_tile(m, Tile{71, 70, 0})->station, station("archery_bench"));
}

TEST(ApplySector, ASectorWithoutAPlaceOnTheLevelIsDropped) {
  // The first belongs to another level, the other two lie past the right and the lower edge.
  const SectorKey places[] = {{1, 1, 1}, {0, 3, 0}, {0, 0, 5}};
  for (SectorKey at : places) {
    SCOPED_TRACE(testing::Message() << at.level << "," << at.x << "," << at.y);
    WorldMirror m = mirror_for(level_of(0, 0, 0));
    const MirrorSnapshot before = MirrorSnapshot::of(m);
    const std::uint64_t stamp = m.stamp;
    // Dropping is not an error: the call still reports success, so only the unmoved stamp and the
    // snapshot tell that nothing was stored.
    ASSERT_TRUE(apply_sector(m, full_sector(6, at)).has_value());
    EXPECT_EQ(m.stamp, stamp);
    EXPECT_TRUE(MirrorSnapshot::of(m) == before);
  }
}

TEST(ApplySector, NodeStatesNeedTheirNodeOnceTheSectorIsLoaded) {
  const Tile node_tile{70, 70, 0}, bare_tile{71, 70, 0}, elsewhere{130, 130, 0};
  WorldHeader header;
  header.node_states.push_back(NodeStateItem{{1, 2}, 3, node_tile});
  // Tile 130,130 lies in sector 2,2. A state whose sector has not arrived is passed over without
  // an error, so node_states has one entry after the store.
  header.node_states.push_back(NodeStateItem{{4, 5}, 6, elsewhere});  // a sector not loaded
  WorldMirror m = mirror_for(level_of(0, 0, 0), header);
  Sector s = empty_sector({0, 1, 1});
  s.nodes.push_back(game::PlacedNode{node_tile, node("tree")});
  ASSERT_TRUE(apply_sector(m, s).has_value());
  ASSERT_EQ(m.node_states.size(), 1u);
  EXPECT_EQ(m.node_states[0], (NodeState{{1, 2}, node("tree"), 3, pack_xy(node_tile), 0}));

  // The tile lies in sector 1,1, which is loaded and has no node there. The error comes up while
  // storing sector 2,0, because each store matches the header's states against all loaded sectors
  // and not just the new one. The store itself is not rolled back.
  m.header.node_states.push_back(NodeStateItem{{7, 8}, 9, bare_tile});
  auto stored = apply_sector(m, empty_sector({0, 2, 0}));
  ASSERT_FALSE(stored.has_value());
  EXPECT_EQ(stored.error(), MissingNode{bare_tile});
  EXPECT_EQ(m.node_states.size(), 1u);  // left as it was
  EXPECT_TRUE(m.loaded_sectors.contains(SectorKey{0, 2, 0}));  // the stored sector stays
}

}  // namespace
}  // namespace dm::client
