/*
 * Checks how figures turn: easing_weight gives the share of a turn to cover in a time step,
 * turn_towards applies it the short way round, and turn_figures does so for players, roamers and
 * people in place. Angle 0 points along growing x and HALF_PI along growing y, which is down. A
 * new figure starts at HALF_PI, so most expected values are one turn_towards step from there.
 */
#include "client/session/motion/facing.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/angles.hpp"
#include "client/session/motion/motion_fixture.hpp"
#include "client/session/motion/tracks.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using testing_motion::OWN;
constexpr float FRAME = 1.0f / 60.0f;

TEST(EasingWeight, CoversAFixedShareOfTheTurnPerFrame) {
  // Both values fit 1 - exp(-t / 0.07). A weight of this form makes the turn independent of the
  // frame rate: two frames leave 0.7881 * 0.7881 of the angle, the same as one frame of double
  // length.
  EXPECT_NEAR(easing_weight(FRAME), 0.2119f, 1e-4);
  EXPECT_NEAR(easing_weight(0.5f), 0.9992f, 1e-4);
}

TEST(TurnTowards, TakesTheShortWayRound) {
  // The expected step is for weight 1 and is scaled by w below. From 3 to -3 the plain difference
  // is -6, and adding a full turn gives 0.2832.
  struct Case {
    float from, to, step;  // the step for a whole weight
  } cases[] = {
      {3.0f, -3.0f, 0.2832f},  // across +-pi, not -6.0
      {-3.0f, 3.0f, -0.2832f},
      {0.0f, 1.0f, 1.0f},
      {0.5f, 0.5f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    const float w = easing_weight(FRAME);
    EXPECT_NEAR(turn_towards(c.from, c.to, w) - c.from, c.step * w, 1e-4);
  }
  EXPECT_NEAR(turn_towards(3.0f, -3.0f, 1.0f), 3.2832f, 1e-4) << "the angle is not wrapped back";
}

TEST(TurnFigures, PlayersFaceTheirStepTheirWorkOrKeepTheirAngle) {
  SessionState s = testing_motion::session_with_world(100);
  testing_motion::add_player(s, OWN, {10, 10, 0});
  testing_motion::add_player(s, {2, 1}, {20, 20, 0});
  testing_motion::add_player(s, {3, 1}, {30, 30, 0});
  // The track goes from row 10 at tick 100 to row 9 at tick 101. The display tick of 100.5 falls
  // between them, so the player is shown walking up, at angle -HALF_PI, and the hint to the right
  // does not count.
  Track walk = new_track(100, {10, 10, 0});
  push_track_stop(walk, 101, {10, 9, 0}, std::nullopt);
  s.player_tracks.insert_or_assign(OWN, walk);
  s.own_facing_hint = {1.0f, 0.0f};
  WorkRecord at_tree;
  static const game::ActionDef chop = game::nodes::tree.action;
  at_tree.action = &chop;
  at_tree.start_tick = 99;
  // One tile to the right of the player at 20,20, hence a target angle of 0.
  at_tree.work_tile = {21, 20, 0};
  s.player_work.insert_or_assign(PlayerId{2, 1}, at_tree);
  s.display_tick = 100.5;

  turn_figures(s, 0.5f);
  const float w = easing_weight(0.5f);
  EXPECT_NEAR(s.player_facing.at(OWN), turn_towards(base::HALF_PI, -base::HALF_PI, w), 1e-5) << "its step north";
  EXPECT_FALSE(s.own_facing_hint) << "walking clears the hint";
  EXPECT_NEAR(s.player_facing.at(PlayerId{2, 1}), turn_towards(base::HALF_PI, 0.0f, w), 1e-5) << "its tree";
  EXPECT_EQ(s.player_facing.at(PlayerId{3, 1}), base::HALF_PI) << "nothing to face: the new entry stays";
}

TEST(TurnFigures, RoamingPeopleFaceTheirListedCodeAndPeopleInPlaceTurnBack) {
  SessionState s = testing_motion::session_with_world(100);
  testing_motion::add_player(s, OWN, {10, 10, 0});
  const NpcEntry near = testing_motion::add_npc(s, game::npcs::banker, game::outfits::forge_apron, {12, 10, 0});
  const NpcEntry far = testing_motion::add_npc(s, game::npcs::banker, game::outfits::forge_apron, {80, 80, 0});
  s.npc_facing.insert_or_assign(near.id, 0.0f);
  s.npc_facing.insert_or_assign(far.id, 0.0f);
  // An entry from tick 90 is too old at tick 100, so the person turns back to HALF_PI. The entry
  // from tick 98 set further down still holds.
  s.npc_timed_entries.entries[near.id] = {{90, {1.0f, 0.0f}}};
  s.world->header.roamers = {{7, {40, 40, 0}, 4, 0}};
  // Makes the track of roamer 7 from the header's list; turn_figures needs it to have a figure to
  // turn.
  update_tracks(s.npc_motion, *s.world);
  s.npc_motion.tracks.insert_or_assign(8, new_track(100, {50, 50, 0}));  // no longer listed
  s.npc_motion.facing.insert_or_assign(8, 1.0f);

  turn_figures(s, 0.5f);
  const float w = easing_weight(0.5f);
  EXPECT_NEAR(s.npc_motion.facing.at(7), turn_towards(base::HALF_PI, base::HALF_PI, w), 1e-6);
  EXPECT_EQ(s.npc_motion.facing.at(8), 1.0f) << "neither walking nor listed";
  EXPECT_NEAR(s.npc_facing.at(near.id), turn_towards(0.0f, base::HALF_PI, w), 1e-6) << "its turn has passed";
  EXPECT_EQ(s.npc_facing.at(far.id), 0.0f) << "too far to turn";

  s.npc_timed_entries.entries[near.id] = {{98, {1.0f, 0.0f}}, {104, {0.0f, 1.0f}}};
  // Copied before the second call, since the first one has already moved the angle close to
  // HALF_PI.
  const float before = s.npc_facing.at(near.id);
  turn_figures(s, 0.5f);
  EXPECT_NEAR(s.npc_facing.at(near.id), turn_towards(before, 0.0f, w), 1e-6) << "the newest entry not ahead";
}

TEST(TurnFigures, AFighterFacesTheNearestTileOfALargeBody) {
  SessionState s = testing_motion::session_with_world(100);
  testing_motion::add_player(s, OWN, {10, 20, 0});
  // One link of size 3 around the head at 20,20. Seen from 10,20 its nearest column is x 19, where
  // rows 19, 20 and 21 tie, and the first gives the offset 9,-1.
  game::Monster large;
  large.body = std::make_shared<const std::vector<game::BodyLink>>(
      std::vector<game::BodyLink>{game::BodyLink{game::LinkKind::Head, 0, 0, 0, 3}});
  s.fights.monster_tracks.insert_or_assign(7, MonsterTrack{new_track(100, {20, 20, 0}), &large});
  game::BodyState body;
  body.head = {20, 20, 0};
  body.facing = 6;
  s.fights.body_trails[7] = {BodySample{100, body}};
  s.fights.blows = {Blow{100, &large, FighterKey{OWN}, FighterKey{std::uint32_t{7}}, 1, {20, 20, 0}, false}};
  s.display_tick = 100.2;

  turn_figures(s, 0.5f);
  // The body covers 19..21 on both axes; of the three nearest tiles the
  // top one comes first.
  const float w = easing_weight(0.5f);
  EXPECT_NEAR(s.player_facing.at(OWN), turn_towards(base::HALF_PI, std::atan2(-1.0f, 9.0f), w), 1e-6);
  EXPECT_FALSE(s.fights.monster_facing.contains(7)) << "a body of several tiles is not turned here";
}

TEST(TurnFigures, NothingWithoutAWorld) {
  SessionState s = new_session_state();
  turn_figures(s, FRAME);
  EXPECT_TRUE(s.player_facing.empty());
}

}  // namespace
}  // namespace dm::client
