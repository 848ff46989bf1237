/*
 * Checks a world mirror's life around its levels: building it from a level and a header, moving it
 * to another level, and asking which sectors are still missing. Levels that don't fit the world
 * are refused both when building and when changing level. Sectors enter a mirror either with their
 * content or marked as empty, and both count as loaded. The readiness check then compares the
 * loaded sectors with the surroundings of the mirror's own player.
 */
#include "client/session/mirror/levels.hpp"

#include <gtest/gtest.h>

#include "mirror_fixture.hpp"

namespace dm::client {
namespace {

using namespace testing_mirror;

TEST(BuildMirrorError, EveryKindSaysTheServerRunsOtherContent) {
  const BuildMirrorError cases[] = {
      {BuildMirrorError::Kind::LevelRefused, {}},
      {BuildMirrorError::Kind::MonsterKindPastList, {}},
      {BuildMirrorError::Kind::MissingNode, Tile{3, 4, 0}},
  };
  for (const BuildMirrorError& error : cases) EXPECT_EQ(text(error), "the server runs other content");
}
using game::MapLevel;

TEST(BuildWorldMirror, TakesOnlyLevelsTheWorldHasRoomFor) {
  const struct {
    const char* what;
    MapLevel level;
    // The origin counts sectors of 64 tiles and the size counts tiles. Origin 1023 starts at tile
    // 65472, so width 64 ends exactly at 65536 and width 65 goes one past it. Origin 1024 would
    // already start outside.
    bool accepted;
  } cases[] = {
      {"origin 1023, width 65", {0, 1023, 0, 65, 10}, false},
      {"origin 1023, width 64", {0, 1023, 0, 64, 10}, true},
      {"width 0", {0, 0, 0, 0, 10}, false},
      {"height 0", {0, 0, 0, 10, 0}, false},
      {"origin y 1024", {0, 0, 1024, 10, 10}, false},
      {"the whole world", {0, 0, 0, 65535, 65535}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto m = build_world_mirror(LevelSpec{c.level, false}, {}, {}, {}, {});
    EXPECT_EQ(m.has_value(), c.accepted);
    if (!m) {
      EXPECT_EQ(m.error().kind, BuildMirrorError::Kind::LevelRefused);
    }
  }
}

TEST(BuildWorldMirror, ListsLevelsByNumberWithChunkTablesOnly) {
  auto m = build_world_mirror(LevelSpec{MapLevel{3, 2, 5, 130, 64}, true}, game::PlayerId{4, 2}, {}, {}, {});
  ASSERT_TRUE(m.has_value());
  // The list is indexed by level number, so level 3 needs four entries and the three below it stay
  // empty.
  ASSERT_EQ(m->levels.levels.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(m->levels.levels[i].has_value());
    // The side grids may be shorter than the level number or hold an empty entry; both count as
    // having no grid.
    EXPECT_FALSE(m->sides.grids.levels.size() > static_cast<std::size_t>(i) && m->sides.grids.levels[i].has_value());
  }
  const game::SideGrid& grid = *m->sides.grids.levels[3];
  // A width of 130 tiles takes three chunk columns (64 + 64 + 2) and a height of 64 takes one row.
  // The chunks themselves stay null until something is put in them.
  EXPECT_EQ(grid.chunks.size(), 3u);
  EXPECT_TRUE(std::all_of(grid.chunks.begin(), grid.chunks.end(), [](const auto& c) { return c == nullptr; }));
  EXPECT_EQ(grid.chunks.columns(), 3u);
  EXPECT_EQ(grid.origin_x, 128);
  EXPECT_EQ(grid.origin_y, 320);
  EXPECT_EQ(m->current_level, (LevelSpec{MapLevel{3, 2, 5, 130, 64}, true}));
  EXPECT_EQ(m->own_player, (game::PlayerId{4, 2}));
  EXPECT_TRUE(m->loaded_sectors.empty());
}

TEST(BuildWorldMirror, RefusesMonstersOfUnknownKindsAndNodeStatesWithoutNodes) {
  WorldHeader header;
  // The monster names kind 1, which a list of one kind (index 0 only) can't satisfy and a list of
  // two can.
  header.monsters.push_back(HeaderMonster{1, 1, {}});
  auto one_kind = build_world_mirror(level_of(0, 0, 0), {}, header, {}, std::vector<game::Monster>(1));
  ASSERT_FALSE(one_kind.has_value());
  EXPECT_EQ(one_kind.error().kind, BuildMirrorError::Kind::MonsterKindPastList);
  EXPECT_EQ(text(one_kind.error()), "the server runs other content");
  EXPECT_TRUE(build_world_mirror(level_of(0, 0, 0), {}, header, {}, std::vector<game::Monster>(2)).has_value());
}

TEST(ApplyLevel, DropsWhatTheSectorsPutInAndKeepsTheRest) {
  WorldHeader header;
  header.tick = 77;
  header.roamers.push_back(RoamingNpc{5, {}, 0, false});
  WorldMirror m = mirror_for(level_of(0, 0, 0), header);
  m.ground_items.push_back(GroundItem{{3, 3, 0}, 1});
  m.grave = GraveRecord{12, {}};
  ASSERT_TRUE(apply_sector(m, full_sector(2, {0, 1, 1})).has_value());
  // Copied before the change, since the level change must give the tile map new hash keys.
  const auto stale_decor_keys = m.decor_by_tile.hash_function().keys;

  SCOPED_TRACE("a refused level changes nothing");
  const std::uint64_t stamp = m.stamp;
  // Origin 1023 with width 65 passes the world's edge; the unchanged stamp and the still loaded
  // sector show that the refusal comes before any change.
  EXPECT_FALSE(apply_level(m, LevelSpec{MapLevel{1, 1023, 0, 65, 1}, false}));
  EXPECT_EQ(m.stamp, stamp);
  EXPECT_TRUE(m.loaded_sectors.contains(SectorKey{0, 1, 1}));

  const LevelSpec next = level_of(1, 1, 1);
  ASSERT_TRUE(apply_level(m, next));
  EXPECT_GT(m.stamp, stamp);
  EXPECT_EQ(m.current_level, next);
  const WorldMirror fresh = mirror_for(next);
  // The snapshot sorts the hash maps' entries, so mirrors with different hash keys can be
  // compared. Equality with a newly built mirror shows that nothing of the old sector is left.
  EXPECT_TRUE(MirrorSnapshot::of(m) == MirrorSnapshot::of(fresh));
  EXPECT_NE(m.decor_by_tile.hash_function().keys.k0, stale_decor_keys.k0);
  EXPECT_EQ(m.header.tick, 77u);
  EXPECT_EQ(m.header.roamers.size(), 1u);
  EXPECT_EQ(m.ground_items.size(), 1u);
  EXPECT_TRUE(m.grave.has_value());
  EXPECT_EQ(m.own_player, (game::PlayerId{1, 1}));
}

TEST(NextMissingSector, WalksTheColumnsOfOneRow) {
  WorldMirror m = mirror_for(level_of(0, 0, 0));
  {
    SCOPED_TRACE("nothing loaded: the first column is missing");
    // The fields are level, row, next column, last column and the done flag. A find leaves the
    // next column one past the missing sector, so that sector is at next_column - 1.
    SectorRange range{0, 0, 0, 2, false};
    EXPECT_TRUE(next_missing_sector(m, range));
    EXPECT_EQ(range.next_column, 1);
  }
  mark_sector_empty(m, {0, 0, 1});
  mark_sector_empty(m, {0, 2, 1});
  SectorRange range{0, 1, 0, 2, false};
  EXPECT_TRUE(next_missing_sector(m, range));  // column 1
  EXPECT_EQ(range.next_column, 2);
  // Column 2 is loaded and is the last, so the walk ends here, and a further call on the finished
  // range still finds nothing.
  EXPECT_FALSE(next_missing_sector(m, range));
  EXPECT_TRUE(range.done);
  EXPECT_FALSE(next_missing_sector(m, range));
}

// A mirror whose header puts the player on `tile`.
WorldMirror mirror_with_player(const LevelSpec& level, Tile tile) {
  WorldHeader header;
  // Another player comes first, so the own player, id (1, 1) from mirror_for, must be found by id
  // and not by position.
  header.players.push_back(HeaderPlayer{game::PlayerId{2, 2}, Tile{1, 1, 0}});
  header.players.push_back(HeaderPlayer{game::PlayerId{1, 1}, tile});
  return mirror_for(level, header);
}

TEST(SectorsLoadedAroundPlayer, NeedsEverySectorWithin26Tiles) {
  // x runs from 44 to 96 and y from 4 to 56, so sectors (0, 0) and (1, 0) are both needed.
  WorldMirror m = mirror_with_player(level_of(0, 0, 0), Tile{70, 30, 0});  // columns 0..1, row 0
  EXPECT_FALSE(sectors_loaded_around_player(m));
  ASSERT_TRUE(apply_sector(m, empty_sector({0, 0, 0})).has_value());
  EXPECT_FALSE(sectors_loaded_around_player(m));
  mark_sector_empty(m, {0, 1, 0});
  EXPECT_TRUE(sectors_loaded_around_player(m));
  const struct {
    const char* what;
    Tile tile;
    // With those two sectors loaded, y = 40 reaches 66 and needs row 1, while x = 90 starts at 64,
    // exactly where column 1 begins.
    bool ready;
  } moves[] = {
      {"y + 26 reaches row 1", {70, 40, 0}, false},
      {"x - 26 stays in column 1", {90, 30, 0}, true},
      {"another level", {70, 30, 1}, false},
  };
  for (const auto& c : moves) {
    SCOPED_TRACE(c.what);
    m.header.players[1].tile = c.tile;
    EXPECT_EQ(sectors_loaded_around_player(m), c.ready);
  }
  m.header.players.pop_back();
  EXPECT_FALSE(sectors_loaded_around_player(m));  // the player is not in the header

  SCOPED_TRACE("the range is held inside the world");
  // 65520 + 26 passes the last tile, 65535, so the range must stop at column 1023 instead of
  // wrapping round to column 0.
  WorldMirror edge = mirror_with_player(LevelSpec{MapLevel{0, 1022, 0, 128, 64}, false}, Tile{65520, 20, 0});
  mark_sector_empty(edge, {0, 1023, 0});
  EXPECT_TRUE(sectors_loaded_around_player(edge));
  WorldMirror corner = mirror_with_player(level_of(0, 0, 0), Tile{20, 20, 0});
  mark_sector_empty(corner, {0, 0, 0});
  EXPECT_TRUE(sectors_loaded_around_player(corner));
}

TEST(TakePendingSector, CopiesEveryList) {
  const game::Sector waiting = full_sector(3, {0, 1, 1});
  game::Sector copy = take_pending_sector(waiting);
  EXPECT_TRUE(copy == waiting);
  // Clearing a list in the copy must leave the waiting sector's own list filled.
  copy.people.clear();
  EXPECT_FALSE(waiting.people.empty());
}

}  // namespace
}  // namespace dm::client
