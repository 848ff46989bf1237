/*
 * Applies world updates that carry shots, blows, deaths and the like to a session, and checks the
 * fight records the session keeps from them. A session is first given a header at tick 100, then
 * later headers with the same figures, so that a difference comes from the events or from the
 * passing ticks. Later tests leave the session aside: one ages records by hand against a display
 * time, another calls the helpers that pick and sort the tiles of a body.
 */
#include "client/session/updates/fight_events.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "client/session/updates/world_fixture.hpp"
#include "client/session/updates/world_update.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using namespace testing_world;
namespace e = game::world_event;

// The player at (10, 10) and Bob wherever the case puts him; a cow and a
// serpent the header lists.
SessionState fight_session(Tile bob = {20, 10, 0}) {
  SessionState s = grass_session();
  WorldHeader h = header_at(100, {10, 10, 0});
  h.players.push_back(player(BOB, bob));
  h.monsters = {monster(7, COW, {30, 10, 0}, 5)};
  apply_world_update(s, std::move(h), {});
  return s;
}

// Repeats the figures of fight_session at a later tick, with the player still at (10, 10). A test
// that moves Bob must pass the same tile to both, or he would appear to have walked.
WorldHeader next_header(std::uint64_t tick, Tile bob = {20, 10, 0}) {
  WorldHeader h = header_at(tick, {10, 10, 0});
  h.players.push_back(player(BOB, bob));
  h.monsters = {monster(7, COW, {30, 10, 0}, 5)};
  return h;
}

TEST(FightEvents, ShotsFlyByDistance) {
  struct Case {
    Tile bob;
    std::uint64_t flight;
  };
  // Distances of 10, 3 and 1 tiles give flights of 3, 1 and 1 ticks, so even a shot at a neighbour
  // takes a tick. Bob on another level gives 16384. The trace prints only x, so the first and last
  // cases both show as 20.
  for (const Case& c : std::vector<Case>{{{20, 10, 0}, 3}, {{13, 10, 0}, 1}, {{11, 10, 0}, 1}, {{20, 10, 1}, 16384}}) {
    SCOPED_TRACE(c.bob.x);
    SessionState s = fight_session(c.bob);
    const std::vector<game::WorldEvent> shot{e::Shot{OWN, BOB, nullptr}};
    apply_world_update(s, next_header(101, c.bob), shot);
    ASSERT_EQ(s.fights.shots.size(), 1u);
    EXPECT_EQ(s.fights.shots[0].flight, c.flight);
  }
}

TEST(FightEvents, BlowsArriveForTheOldestOpenShotOfAnEarlierUpdate) {
  SessionState s = fight_session();
  const std::vector<game::WorldEvent> two_shots{e::Shot{OWN, 7u, nullptr}, e::Shot{OWN, 7u, nullptr}, e::Hit{OWN, 7u, 1}};
  apply_world_update(s, next_header(101), two_shots);
  ASSERT_EQ(s.fights.shots.size(), 2u);
  EXPECT_EQ(s.fights.shots[0].hit, 0);  // a blow of the same update is not its shot's arrival
  EXPECT_FALSE(s.fights.blows.back().shot);

  // One blow at tick 102 settles one shot. The first of the two takes it and the second stays
  // open, and the landed record carries the tick of the arrival, not the 101 of the shot.
  const std::vector<game::WorldEvent> arrival{e::Hit{OWN, 7u, 2}};
  apply_world_update(s, next_header(102), arrival);
  EXPECT_EQ(s.fights.shots[0].hit, 1);
  EXPECT_EQ(s.fights.shots[1].hit, 0);
  EXPECT_TRUE(s.fights.blows.back().shot);
  ASSERT_EQ(s.fights.landed_shots.size(), 1u);
  EXPECT_EQ(s.fights.landed_shots[0].tick, 102u);
}

TEST(FightEvents, OpponentFollowsThePlayersOwnAttacks) {
  SessionState s = fight_session();
  const std::vector<game::WorldEvent> melee{e::Hit{OWN, 7u, 1}};
  apply_world_update(s, next_header(101), melee);
  // The pair holds the monster's id and the tick of the blow.
  EXPECT_EQ(s.fights.opponent, (std::pair<std::uint32_t, std::uint64_t>{7, 101}));

  // Orders still on their way: a blow on another monster does not change it.
  s.fights.orders_sent = 1;
  WorldHeader h = next_header(102);
  h.monsters.push_back(monster(9, COW, {31, 11, 0}, 5));
  const std::vector<game::WorldEvent> other{e::Hit{OWN, 9u, 1}};
  apply_world_update(s, std::move(h), other);
  EXPECT_EQ(s.fights.opponent->first, 7u);

  // Walking nowhere for more than eight ticks lets it go.
  WorldHeader later = next_header(111);
  // With the order handled, nothing is on its way any more to hold the opponent. Tick 111 is past
  // the limit of eight from either blow: 10 after the one at 101 and 9 after the one at 102.
  later.orders_handled = 1;
  apply_world_update(s, std::move(later), {});
  EXPECT_FALSE(s.fights.opponent.has_value());
}

TEST(FightEvents, ADeathClosesWhatThePlayerWasDoing) {
  SessionState s = fight_session();
  s.open_dialog.emplace();
  s.selected_pack_slot = std::pair{std::uint64_t{0}, &game::items::iron_bar};
  s.pending_order_arrival.state = PendingOrderArrival::State::Waiting;
  // The blow comes before the death in the same update, so the opponent it would set must be gone
  // again by the end.
  const std::vector<game::WorldEvent> death{e::Hit{OWN, 7u, 1}, e::YouDied{}};
  apply_world_update(s, next_header(101), death);
  EXPECT_FALSE(s.fights.opponent.has_value());
  EXPECT_EQ(s.fights.death_tick, 101u);
  EXPECT_FALSE(s.open_dialog.has_value());
  EXPECT_FALSE(s.selected_pack_slot.has_value());
  EXPECT_EQ(s.pending_order_arrival.state, PendingOrderArrival::State::None);
}

TEST(FightEvents, RecordsExpireByTheirOwnSpans) {
  struct Case {
    double display;
    // The counts expected to be left at that display time.
    std::size_t blows, shots, falls, meals;
  };
  // Blow, shot (flight 3, not hit), fall and meal all at tick 100; span 8 at 0.6 s.
  const std::vector<Case> cases = {
      {103.5, 1, 1, 1, 0}, {103.6, 1, 1, 0, 0}, {107.0, 1, 1, 0, 0}, {107.1, 1, 0, 0, 0}, {108.0, 1, 0, 0, 0},
      {109.0, 0, 0, 0, 0}, {101.0, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    FightMirror f;
    f.blows.push_back(Blow{100});
    Shot shot;
    shot.tick = 100;
    shot.flight = 3;
    f.shots.push_back(shot);
    MonsterFall fall;
    fall.tick = 100;
    f.monster_falls.push_back(fall);
    f.meal_ticks.push_back(100);
    // Each kind ends by its own rule. At 107.0 the shot is still kept and at 107.1 it is gone, 7
    // ticks after it was made, while the blow lasts through 108.0. The fall goes between 103.5 and
    // 103.6, and the meal, still there at 101.0, before 103.5.
    expire_fight_records(f, c.display, 0.6);
    EXPECT_EQ(f.blows.size(), c.blows);
    EXPECT_EQ(f.shots.size(), c.shots);
    EXPECT_EQ(f.monster_falls.size(), c.falls);
    EXPECT_EQ(f.meal_ticks.size(), c.meals);
  }
}

TEST(FightEvents, ManyTileBodiesGiveTheirNearestClearTile) {
  // The serpent's head at (40, 10), its body trailing west to (38, 10).
  SessionState s = grass_session();
  // Built anew for each header, since each header is moved into the session. A count of 2 makes
  // only the first two steps part of the body, which gives the links (40, 10), (39, 10) and (38,
  // 10).
  auto serpent = [] {
    HeaderMonster m = monster(8, SERPENT, {40, 10, 0}, 30);
    m.trail.steps = {6, 6, 8, 8, 8, 8, 8, 8};
    m.trail.count = 2;
    m.facing = 2;
    return m;
  };
  WorldHeader h = header_at(100, {33, 10, 0});
  h.monsters = {serpent()};
  apply_world_update(s, std::move(h), {});
  WorldHeader next = header_at(101, {33, 10, 0});
  next.monsters = {serpent()};
  const std::vector<game::WorldEvent> shot{e::Shot{8u, OWN, nullptr}};
  apply_world_update(s, std::move(next), shot);
  ASSERT_EQ(s.fights.shots.size(), 1u);
  // A ranged serpent shoots from the link nearest the player: its head is 7 tiles away, past the band of 6.
  EXPECT_EQ(s.fights.shots[0].shooter_tile, (Tile{38, 10, 0}));
  EXPECT_EQ(s.fights.shots[0].missile, 3u);
}

TEST(FightEvents, BandTilesKeepBitOrderAndSortStably) {
  game::BodyFootprint fp;
  fp.origin_x = 0;
  fp.origin_y = 0;
  // Cells are numbered along rows of 17, so 17 is (0, 1) and 18 is (1, 1).
  for (int n : {0, 1, 2, 17, 18}) fp.set_cell(n);  // (0..2, 0) and (0..1, 1)
  const Tile ref{3, 0, 0};
  EXPECT_EQ(collect_band_tiles(fp, ref, 1, 3, false),
            (std::vector<Tile>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}}));
  // The tiles at distance 3, (0, 0) and (0, 1), drop out when the last argument is true.
  EXPECT_EQ(collect_band_tiles(fp, ref, 1, 3, true), (std::vector<Tile>{{1, 0, 0}, {2, 0, 0}, {1, 1, 0}}));
  std::vector<Tile> tiles = collect_band_tiles(fp, ref, 0, 65535, false);
  // The distances are 1 for (2, 0), 2 for (1, 0) and (1, 1), and 3 for (0, 0) and (0, 1). Tiles at
  // equal distance keep the order they were collected in, which an unstable sort would not
  // promise.
  sort_tiles_by_distance(tiles, ref);
  EXPECT_EQ(tiles, (std::vector<Tile>{{2, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {0, 1, 0}}));
  EXPECT_TRUE(collect_band_tiles(fp, Tile{3, 0, 1}, 0, 65534, false).empty());  // another level
}

}  // namespace
}  // namespace dm::client
