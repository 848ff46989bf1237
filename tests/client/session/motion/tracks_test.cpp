/*
 * Checks how the client turns tick-stamped tiles into smooth motion, and how players, roaming
 * people and monsters are looked up for drawing. The sampling and pushing tables build a track
 * from a list of stops and compare what comes out with expected values. The later tests fill a
 * world header by hand and call the lookups on it, moving the header tick on themselves where a
 * result depends on earlier updates.
 */
#include "client/session/motion/tracks.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "client/session/motion/motion_fixture.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using testing_motion::OWN;

struct Stop {
  std::uint64_t tick;
  Tile tile;
  std::optional<Tile> via;
};

// stops needs at least one entry, since front() on an empty vector is undefined. The first entry
// only seeds the track, so a via given there is ignored.
Track track_of(const std::vector<Stop>& stops) {
  Track track = new_track(stops.front().tick, stops.front().tile);
  for (std::size_t i = 1; i < stops.size(); ++i) push_track_stop(track, stops[i].tick, stops[i].tile, stops[i].via);
  return track;
}

struct SampleCase {
  const char* what;
  std::vector<Stop> stops;
  double t;
  std::optional<Tile> look_ahead;
  float x, y;
  std::optional<UnitVector> heading;
  std::optional<UnitVector> next_heading;
  std::optional<float> walked;
};

TEST(SampleTrack, FollowsTheStopsAtTheDisplayTick) {
  const Tile a{5, 5, 0}, b{6, 5, 0}, c{6, 6, 0};
  constexpr float D = 0.70710677f;
  // A corner splits the step's time evenly between its two legs: at 10.25 half of the leg to (6,
  // 5) is done, and at 10.75 half of the leg on to (7, 6), giving (6.5, 5.5). walked counts a
  // diagonal tile as 1, hence 1.5. The next heading shows at 0.85 of a step but not yet at 0.75.
  // look_ahead serves when the track has no later stop; in the last row the later stop on the same
  // tile wins over (9, 9).
  const std::vector<SampleCase> cases = {
      {"one stop, long before", {{10, a}}, 0.0, {}, 5, 5, {}, {}, {}},
      {"one stop, long after", {{10, a}}, 99.0, {}, 5, 5, {}, {}, {}},
      {"before the first stop", {{10, a}, {11, b}}, 9.0, {}, 5, 5, {}, {}, {}},
      {"at the newest stop", {{10, a}, {11, b}}, 11.0, {}, 6, 5, {}, {}, {}},
      {"half a step", {{10, a}, {11, b}}, 10.5, {}, 5.5f, 5, UnitVector{1, 0}, {}, 0.5f},
      {"two stops on one tile", {{10, a}, {11, a}}, 10.5, {}, 5, 5, {}, {}, {}},
      {"corner, first half", {{10, a}, {11, {7, 6, 0}, b}}, 10.25, {}, 5.5f, 5, UnitVector{1, 0}, {}, 0.5f},
      {"corner, second half", {{10, a}, {11, {7, 6, 0}, b}}, 10.75, {}, 6.5f, 5.5f, UnitVector{D, D}, {}, 1.5f},
      {"turning early into the next step", {{10, a}, {11, b}, {12, c}}, 10.85, {}, 5.85f, 5, UnitVector{1, 0},
       UnitVector{0, 1}, 0.85f},
      {"not yet turning", {{10, a}, {11, b}, {12, c}}, 10.75, {}, 5.75f, 5, UnitVector{1, 0}, {}, 0.75f},
      {"the look-ahead past the newest stop", {{10, a}, {11, b}}, 10.9, Tile{7, 5, 0}, 5.9f, 5, UnitVector{1, 0},
       UnitVector{1, 0}, 0.9f},
      {"a next stop on the same tile gives no turn", {{10, a}, {11, b}, {12, b}}, 10.9, Tile{9, 9, 0}, 5.9f, 5,
       UnitVector{1, 0}, {}, 0.9f},
  };
  for (const SampleCase& c : cases) {
    SCOPED_TRACE(c.what);
    const MotionSample s = sample_track(track_of(c.stops), c.t, c.look_ahead);
    EXPECT_NEAR(s.x, c.x, 1e-5);
    EXPECT_NEAR(s.y, c.y, 1e-5);
    ASSERT_EQ(s.heading.has_value(), c.heading.has_value());
    if (c.heading) {
      EXPECT_NEAR((*s.heading)[0], (*c.heading)[0], 1e-6);
      EXPECT_NEAR((*s.heading)[1], (*c.heading)[1], 1e-6);
    }
    ASSERT_EQ(s.next_heading.has_value(), c.next_heading.has_value());
    if (c.next_heading) {
      EXPECT_NEAR((*s.next_heading)[0], (*c.next_heading)[0], 1e-6);
      EXPECT_NEAR((*s.next_heading)[1], (*c.next_heading)[1], 1e-6);
    }
    ASSERT_EQ(s.walked.has_value(), c.walked.has_value());
    if (c.walked) {
      EXPECT_NEAR(*s.walked, *c.walked, 1e-5);
    }
  }
}

struct PushCase {
  const char* what;
  std::vector<Stop> stops;
  std::vector<std::uint64_t> ticks;  // what the track keeps
  float walked;                      // at the newest stop
  std::uint16_t via_flag;
};

TEST(PushTrackStop, KeepsAtMostFourStopsAndRestartsOnAJump) {
  const Tile a{5, 5, 0};
  // walked adds up the larger axis distance of each step, so 5 to 6 to 8 gives 1 + 2 = 3, and it
  // goes on counting when old stops are trimmed: 5 tiles with four stops left. A standstill or a
  // jump sets it to 0. A bend is kept on a two-tile step whose via tile touches both ends, as (6,
  // 5) does for (5, 5) and (7, 6); (8, 6) is three tiles from the start.
  const std::vector<PushCase> cases = {
      {"a step walks on", {{1, a}, {2, {6, 5, 0}}, {3, {8, 5, 0}}}, {1, 2, 3}, 3.0f, 0},
      {"three tiles away is a jump", {{1, a}, {2, {6, 5, 0}}, {3, {9, 5, 0}}}, {3}, 0.0f, 0},
      {"another level is a jump", {{1, a}, {2, {5, 5, 1}}}, {2}, 0.0f, 0},
      {"standing still resets the walk", {{1, a}, {2, {6, 5, 0}}, {3, {6, 5, 0}}}, {1, 2, 3}, 0.0f, 0},
      {"a sixth stop keeps the four newest",
       {{1, a}, {2, {6, 5, 0}}, {3, {7, 5, 0}}, {4, {8, 5, 0}}, {5, {9, 5, 0}}, {6, {10, 5, 0}}},
       {3, 4, 5, 6},
       5.0f,
       0},
      {"a corner through a touching tile", {{1, a}, {2, {7, 6, 0}, Tile{6, 5, 0}}}, {1, 2}, 2.0f, 1},
      {"a via tile that touches only one end", {{1, a}, {2, {7, 6, 0}, Tile{8, 6, 0}}}, {1, 2}, 2.0f, 0},
      {"no corner on a one-tile step", {{1, a}, {2, {6, 6, 0}, Tile{6, 5, 0}}}, {1, 2}, 1.0f, 0},
  };
  for (const PushCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Track track = track_of(c.stops);
    std::vector<std::uint64_t> ticks;
    for (std::size_t i = 0; i < track.count; ++i) ticks.push_back(track.stops[i].tick);
    EXPECT_EQ(ticks, c.ticks);
    EXPECT_EQ(track.stops[track.count - 1].walked, c.walked);
    EXPECT_EQ(track.stops[track.count - 1].via_flag, c.via_flag);
  }
}

TEST(PawnDrawnPosition, SamplesTheTrackWithThePendingStepOrStandsOnTheListedTile) {
  SessionState s = testing_motion::session_with_world(11);
  testing_motion::add_player(s, OWN, {6, 5, 0});
  testing_motion::add_player(s, {2, 1}, {20, 20, 0});
  Track track = new_track(10, {5, 5, 0});
  push_track_stop(track, 11, {6, 5, 0}, std::nullopt);
  s.player_tracks.insert_or_assign(OWN, track);
  s.world->header.pending_steps = {{6, 6, 0}};
  // Nine tenths into the step, where the next heading already shows. The track ends at (6, 5), so
  // the pending step to (6, 6) has to supply that heading, which is (0, 1).
  s.display_tick = 10.9;

  const MotionSample own = pawn_drawn_position(s, *s.world, OWN);
  ASSERT_TRUE(own.next_heading);
  EXPECT_NEAR((*own.next_heading)[1], 1.0f, 1e-6);
  const MotionSample other = pawn_drawn_position(s, *s.world, {2, 1});
  EXPECT_EQ(other.x, 20.0f);
  EXPECT_FALSE(other.walked);
  // An id that is neither tracked nor listed yields (0, 0) rather than a failure.
  const MotionSample unknown = pawn_drawn_position(s, *s.world, {9, 9});
  EXPECT_EQ(unknown.x, 0.0f);
  EXPECT_EQ(unknown.y, 0.0f);
}

TEST(UpdateTracks, FollowsTheRoamingListAndItsWorkingRuns) {
  SessionState s = testing_motion::session_with_world(100);
  WorldMirror& m = *s.world;
  // The last value says whether the roamer works. Just 7 does, so 7 alone gets a working_since,
  // taken from the header tick of 100.
  m.header.roamers = {{7, {10, 10, 0}, 0, 1}, {8, {20, 20, 0}, 0, 0}};
  update_tracks(s.npc_motion, m);
  s.npc_motion.facing.insert_or_assign(8, 1.0f);
  EXPECT_EQ(s.npc_motion.working_since.at(7), 100u);
  EXPECT_FALSE(s.npc_motion.working_since.contains(8));

  m.header.tick = 101;
  m.header.roamers = {{7, {11, 10, 0}, 0, 1}};
  update_tracks(s.npc_motion, m);
  EXPECT_EQ(s.npc_motion.working_since.at(7), 100u) << "a run of work keeps its first tick";
  EXPECT_EQ(s.npc_motion.tracks.at(7).count, 2);
  EXPECT_FALSE(s.npc_motion.tracks.contains(8));
  EXPECT_FALSE(s.npc_motion.facing.contains(8)) << "who left the list loses its facing";

  m.header.tick = 102;
  m.header.roamers = {{7, {11, 10, 0}, 0, 0}};
  update_tracks(s.npc_motion, m);
  m.header.tick = 103;
  m.header.roamers = {{7, {11, 10, 0}, 0, 1}};
  update_tracks(s.npc_motion, m);
  EXPECT_EQ(s.npc_motion.working_since.at(7), 103u) << "one update without work ends the run";
}

TEST(FighterTrackPosition, ReadsTheHeaderThenTheMonsterTracks) {
  SessionState s = testing_motion::session_with_world(100);
  WorldMirror& m = *s.world;
  m.monster_kinds.resize(1);
  m.header.monsters = {{3, 0, {4, 4, 0}}};
  testing_motion::add_player(s, {2, 1}, {9, 9, 0});
  game::Monster gone;
  Track track = new_track(90, {30, 30, 0});
  push_track_stop(track, 91, {31, 30, 0}, std::nullopt);
  // Monster 4 is not in the header, so its position comes from the newest stop, (31, 30), and its
  // kind from the pointer stored beside the track. That pointer is handed back as it is, so gone
  // has to outlive its use.
  s.fights.monster_tracks.insert_or_assign(4, MonsterTrack{track, &gone});

  const HeaderLookup lookup(m.header);
  const auto listed = fighter_track_position(s.fights, m, lookup, FighterKey{std::uint32_t{3}});
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->monster, &m.monster_kinds[0]);
  EXPECT_EQ(listed->tile, (Tile{4, 4, 0}));
  const auto tracked = fighter_track_position(s.fights, m, lookup, FighterKey{std::uint32_t{4}});
  ASSERT_TRUE(tracked);
  EXPECT_EQ(tracked->monster, &gone);
  EXPECT_EQ(tracked->tile, (Tile{31, 30, 0}));
  const auto player = fighter_track_position(s.fights, m, lookup, FighterKey{PlayerId{2, 1}});
  ASSERT_TRUE(player);
  EXPECT_EQ(player->monster, nullptr);
  EXPECT_EQ(player->tile, (Tile{9, 9, 0}));
  EXPECT_FALSE(fighter_track_position(s.fights, m, lookup, FighterKey{std::uint32_t{5}}));
  EXPECT_FALSE(fighter_track_position(s.fights, m, lookup, FighterKey{PlayerId{2, 2}}));
}

TEST(HeaderLookup, FindsTheFirstOfEqualIdsAsAWalkDownTheListDoes) {
  WorldHeader h;
  h.monsters = {{9, 0, {1, 1, 0}}, {3, 0, {2, 2, 0}}, {3, 0, {5, 5, 0}}, {7, 0, {3, 3, 0}}};
  h.players.resize(3);
  h.players[0].id = PlayerId{4, 2};
  h.players[1].id = PlayerId{4, 1};
  h.players[2].id = PlayerId{4, 2};
  h.players[2].tile = {8, 8, 0};
  // The lookup hands out pointers into the header's own lists, so they can dangle once a list
  // grows or shrinks. Monster 3 sits at indexes 1 and 2 of an unsorted list, and index 1 has to
  // win.
  const HeaderLookup lookup(h);
  EXPECT_EQ(lookup.monster(3), &h.monsters[1]);
  EXPECT_EQ(lookup.monster(9), &h.monsters[0]);
  EXPECT_EQ(lookup.monster(8), nullptr);
  EXPECT_EQ(lookup.player(PlayerId{4, 2}), &h.players[0]);
  EXPECT_EQ(lookup.player(PlayerId{4, 1}), &h.players[1]);
  EXPECT_EQ(lookup.player(PlayerId{1, 4}), nullptr) << "index and generation are not interchangeable";
  EXPECT_EQ(HeaderLookup(WorldHeader{}).player(PlayerId{}), nullptr);
}

TEST(TargetTileNear, CountsFootprintCellsWithin26TilesOnTheLevel) {
  static constexpr std::string_view rows[] = {"XXX", "XXX"};
  static const game::OutfitDef wide{"wide", "Wide", game::Shape::of_rows(rows)};
  SessionState s = testing_motion::session_with_world();
  const NpcEntry standing = testing_motion::add_npc(s, game::npcs::assay_ledger, wide, {100, 100, 0});
  const NpcEntry roaming = testing_motion::add_npc(s, game::npcs::assay_ledger, wide, {100, 100, 0}, 0, true);
  struct Case {
    Tile from;
    bool near;
  } cases[] = {
      {{128, 100, 0}, true},   // the nearest cell is (102, 100)
      {{129, 100, 0}, false},
      {{74, 74, 0}, true},
      {{73, 100, 0}, false},
      {{101, 100, 1}, false},  // another level
  };
  // The footprint covers x 100 to 102 and y 100 to 101, and each axis is measured by itself: from
  // (74, 74) both are 26 away, which still counts, although the straight line is longer. From 73
  // the nearest cell is 27 away, and so it is from 129.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << "," << c.from.level);
    EXPECT_EQ(target_tile_near(*s.world, c.from, standing), c.near);
  }
  EXPECT_FALSE(target_tile_near(*s.world, {100, 100, 0}, roaming)) << "a roaming person counts only while listed";
  // The listed tile is hundreds of tiles away and the answer still turns true, so the distance to
  // it is not what decides here.
  s.world->header.roamers = {{roaming.id, {500, 500, 0}, 0, 0}};
  EXPECT_TRUE(target_tile_near(*s.world, {100, 100, 0}, roaming));
}

}  // namespace
}  // namespace dm::client
