/*
 * Checks which people and sector pieces a tile query finds. The first test pins the overlap rule
 * for a single drawn position. The next two go through a whole session, where a walking person's
 * track, sampled at display_tick, decides which tiles the person is drawn on. The last asks the
 * world for placed decor, which has a fixed tile and no track.
 */
#include "client/session/motion/world_queries.hpp"

#include <gtest/gtest.h>

#include "client/session/mirror/mirror_fixture.hpp"
#include "client/session/motion/motion_fixture.hpp"
#include "client/session/motion/tracks.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using testing_motion::playing;

TEST(DrawnPositionCovers, TakesTheRoundedTileOrAThirdOfTheSquare) {
  const HitBox dormeur{-0.9f, -2.1f, 1.8f, 2.55f};
  struct Case {
    float x, y;
    HitBox box;
    Tile tile;
    bool covers;
  };
  // The box is left, top, width and height around the drawn position, and a tile reaches half a
  // tile to each side of its coordinates. The Dormeur at (5, 5) thus spans x 4.1 to 5.9 and y 2.9
  // to 5.45. It covers 0.4 x 0.95 = 0.38 of (4, 5), just above a third, but only 0.4 x 0.6 = 0.24
  // of (4, 3).
  const Case cases[] = {
      // Half-way between (5, 5) and (6, 5): rounds to 6, overlaps 5 by a half.
      {5.5f, 5.0f, {}, {5, 5, 0}, true},
      {5.5f, 5.0f, {}, {6, 5, 0}, true},
      {5.5f, 5.0f, {}, {5, 6, 0}, false},
      {5.7f, 5.0f, {}, {5, 5, 0}, false},  // an overlap of 0.3
      // A Dormeur standing on (5, 5): its tall box reaches two rows up.
      {5.0f, 5.0f, dormeur, {5, 5, 0}, true},
      {5.0f, 5.0f, dormeur, {5, 4, 0}, true},
      {5.0f, 5.0f, dormeur, {5, 3, 0}, true},
      {5.0f, 5.0f, dormeur, {4, 5, 0}, true},
      {5.0f, 5.0f, dormeur, {6, 5, 0}, true},
      {5.0f, 5.0f, dormeur, {4, 4, 0}, true},
      {5.0f, 5.0f, dormeur, {6, 4, 0}, true},
      {5.0f, 5.0f, dormeur, {5, 6, 0}, false},
      {5.0f, 5.0f, dormeur, {4, 3, 0}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(drawn_position_covers(c.x, c.y, c.box, c.tile), c.covers)
        << c.x << "," << c.y << " on " << c.tile.x << "," << c.tile.y;
}

TEST(NpcsDrawnAt, FindsAWalkingPersonOnBothTilesItIsBetween) {
  SessionState s = playing();
  NpcEntry& walker = testing_motion::add_npc(s, game::npcs::elder, *game::npcs::farmer.outfit, {5, 5, 0}, 0, true);
  s.world->header.roamers.push_back(RoamingNpc{walker.id, {6, 5, 0}, 0, false});
  Track track = new_track(100, {5, 5, 0});
  push_track_stop(track, 101, {6, 5, 0}, std::nullopt);
  s.npc_motion.tracks.insert_or_assign(walker.id, track);
  // Find the moment the track is drawn half-way.
  double t = 100.0;
  while (sample_track(track, t, std::nullopt).x < 5.5f && t < 101.0) t += 0.001;
  // npcs_drawn_at takes no time of its own, so the moment found above has to go into the session.
  s.display_tick = t;
  ASSERT_NEAR(tracked_position_of(s, walker.id)->at(0), 5.5f, 0.01f);
  for (const Tile tile : {Tile{5, 5, 0}, Tile{6, 5, 0}}) {
    const auto found = npcs_drawn_at(s, tile);
    ASSERT_EQ(found.size(), 1u) << tile.x;
    EXPECT_EQ(found[0]->id, walker.id);
  }
  EXPECT_TRUE(npcs_drawn_at(s, {5, 6, 0}).empty());
}

TEST(NpcsDrawnAt, PutsTheFigureNearestTheViewerFirst) {
  SessionState s = playing();
  testing_motion::add_npc(s, game::npcs::farmer, *game::npcs::farmer.outfit, {5, 5, 0});
  // A Dormeur a row lower stands in front, its tall figure over (5, 5).
  testing_motion::add_npc(s, game::npcs::elder, *game::npcs::elder.outfit, {5, 6, 0});
  const auto found = npcs_drawn_at(s, {5, 5, 0});
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->npc, &game::npcs::elder);
  EXPECT_EQ(found[1]->npc, &game::npcs::farmer);
  // The farmer on (5, 5) doesn't reach down into row 6, so one figure is left there.
  ASSERT_EQ(npcs_drawn_at(s, {5, 6, 0}).size(), 1u);
}

TEST(SectorEntryAtTile, AnswersThePiecePlacedThereAndNothingElsewhere) {
  game::Sector sector = testing_mirror::empty_sector(SectorKey{0, 0, 0});
  sector.decor.push_back(game::PlacedDecor{&game::decor::broker_desk, Tile{20, 20, 0}, 0});
  SessionState s = playing(sector);
  const auto at = sector_entry_at_tile(*s.world, {20, 20, 0});
  ASSERT_TRUE(at);
  EXPECT_EQ(at->decor, &game::decor::broker_desk);
  EXPECT_EQ(at->tile, (Tile{20, 20, 0}));
  EXPECT_FALSE(sector_entry_at_tile(*s.world, {30, 30, 0}));
}

}  // namespace
}  // namespace dm::client
