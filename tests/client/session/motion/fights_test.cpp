/*
 * Checks what is shown of a fight at a fractional tick t, worked out from the lists in
 * FightMirror. Blows and shots give the arm swing and the current opponent, once by walking the
 * lists and once through FightIndex, which must agree. Body trails and tracks give a monster's
 * pose. The last tests follow world events into fallen figures: collect_fight_events picks them
 * out and record_fight_events then stores them with their tick.
 */
#include "client/session/motion/fights.hpp"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "base/angles.hpp"
#include "client/session/motion/motion_fixture.hpp"
#include "client/session/motion/tracks.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using testing_motion::OWN;

const FighterKey ME{OWN};
const FighterKey FOE{PlayerId{2, 1}};
// The number's type makes this key a monster; a player key is built from a PlayerId.
const FighterKey BEAST{std::uint32_t{7}};

// A shot other than 0 marks the blow as the arrival of a shot, which fight_swing_at does not treat
// as a swing of the attacker.
Blow blow(std::uint64_t tick, FighterKey attacker, FighterKey target, std::uint8_t shot = 0) {
  Blow b;
  b.tick = tick;
  b.attacker = attacker;
  b.target = target;
  b.amount = 3;
  b.shot = shot;
  return b;
}

Shot shot(std::uint64_t tick, FighterKey shooter, FighterKey target) {
  Shot s;
  s.tick = tick;
  s.shooter = shooter;
  s.target = target;
  return s;
}

TEST(FightSwingAt, ImpactFallsOnTheBlowsTick) {
  FightMirror fights;
  // With length 2 the swing covers ticks 99 to 101, both ends included. The arm starts at 0.55, is
  // drawn back to 0 at 99.8 and reaches 1 at the impact. The flash starts there and fades in 0.24
  // ticks, so at 100.12 it is 1 - 0.12 / 0.24 = 0.5.
  fights.blows = {blow(100, ME, BEAST)};
  struct Case {
    double t;
    std::optional<Swing> swing;
  } cases[] = {
      {99.0, Swing{0.55f, 0.0f}},   {99.8, Swing{0.0f, 0.0f}},   {100.0, Swing{1.0f, 1.0f}},
      {100.12, Swing{1.0f, 0.5f}},
      {100.24, Swing{0.987831f, 0.0f}},  // the arm eases back after the stroke
      {101.0, Swing{0.55f, 0.0f}},
      {101.01, std::nullopt},       {98.99, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const auto s = fight_swing_at(fights, ME, 2.0, c.t);
    ASSERT_EQ(s.has_value(), c.swing.has_value());
    // Both are empty here, so there is nothing to dereference.
    if (!c.swing) continue;
    EXPECT_NEAR(s->flash, c.swing->flash, 1e-5);
    EXPECT_NEAR(s->arm, c.swing->arm, 1e-5);
  }
}

TEST(FightSwingAt, TheArrivalOfAShotIsNoSwing) {
  FightMirror fights;
  fights.blows = {blow(100, ME, BEAST, 1)};
  EXPECT_FALSE(fight_swing_at(fights, ME, 2.0, 100.0));
  // The shot's own record carries the release, so it brings the swing back even though the blow of
  // the same tick is still ignored.
  fights.shots = {shot(100, ME, BEAST)};
  EXPECT_TRUE(fight_swing_at(fights, ME, 2.0, 100.0)) << "the release itself swings";
}

TEST(FightEventAt, NamesTheNewestRecentOpponent) {
  // This is the player behind FOE. The fall cancels a blow against them only once it is shown:
  // with the blow at 100 and the fall at 102, the opponent is FOE at 101 and nobody at 103.
  FallenFigure fell;
  fell.player = PlayerId{2, 1};
  fell.tick = 102;
  struct Case {
    const char* what;
    std::vector<Blow> blows;
    std::vector<Shot> shots;
    std::vector<FallenFigure> fallen;
    double t;
    std::optional<FighterKey> opponent;
  };
  // A blow counts from its own tick to 8 ticks later, both included, whether the fighter struck or
  // was struck. A shot may already count one tick ahead. When the newest blow and shot share a
  // tick the shot decides, otherwise the later one.
  const std::vector<Case> cases = {
      {"struck by a monster", {blow(100, BEAST, ME)}, {}, {}, 104.0, BEAST},
      {"a blow 8 ticks old still counts", {blow(100, ME, BEAST)}, {}, {}, 108.0, BEAST},
      {"a blow 8.5 ticks old is forgotten", {blow(100, ME, BEAST)}, {}, {}, 108.5, std::nullopt},
      {"a blow to come is not yet seen", {blow(100, ME, BEAST)}, {}, {}, 99.5, std::nullopt},
      {"the newest blow decides", {blow(100, ME, BEAST), blow(101, FOE, ME)}, {}, {}, 102.0, FOE},
      {"blows between others pass by", {blow(101, FOE, BEAST)}, {}, {}, 102.0, std::nullopt},
      {"a blow after which its target fell", {blow(100, ME, FOE)}, {}, {fell}, 103.0, std::nullopt},
      {"the target falls only later", {blow(100, ME, FOE)}, {}, {fell}, 101.0, FOE},
      {"a shot one tick ahead", {}, {shot(101, ME, BEAST)}, {}, 100.0, BEAST},
      {"a shot not older than the blow wins", {blow(100, FOE, ME)}, {shot(100, ME, BEAST)}, {}, 101.0, BEAST},
      {"an older shot loses to the blow", {blow(101, FOE, ME)}, {shot(100, ME, BEAST)}, {}, 101.0, FOE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FightMirror fights;
    fights.blows = c.blows;
    fights.shots = c.shots;
    fights.fallen_figures = c.fallen;
    EXPECT_EQ(fight_event_at(fights, ME, c.t), c.opponent);
  }
}

// The index answers as the walks over the whole lists do, at every moment
// around a busy stretch of fights: fighters that share a number across
// players and monsters, a fighter striking itself, blows before and after a
// fall, arrivals of shots, shots with and without blows.
TEST(FightIndex, AnswersAsTheWalksDo) {
  // All of these contain the number 7, so an index that looked at the number alone would mix them
  // up. twin_monster equals BEAST, which makes the blow at 106 a monster striking itself.
  const FighterKey twin_player{PlayerId{0, 7}}, twin_monster{std::uint32_t{7}}, other_gen{PlayerId{7, 7}};
  const std::vector<FighterKey> fighters = {ME, FOE, BEAST, twin_player, twin_monster, other_gen, FighterKey{9u}};
  FallenFigure fell;
  fell.player = PlayerId{2, 1};
  fell.tick = 104;
  FightMirror fights;
  fights.fallen_figures = {fell};
  fights.blows = {blow(98, ME, BEAST),           blow(100, ME, FOE),           blow(100, BEAST, ME),
                  blow(101, twin_monster, ME),   blow(101, twin_player, FOE),  blow(102, ME, BEAST, 1),
                  blow(103, FOE, twin_monster),  blow(103, other_gen, other_gen), blow(105, BEAST, twin_player),
                  blow(106, twin_monster, BEAST), blow(107, ME, twin_monster, 1)};
  fights.shots = {shot(99, twin_player, BEAST), shot(102, FighterKey{9u}, ME), shot(104, twin_player, ME),
                  shot(106, FighterKey{9u}, FOE), shot(108, ME, BEAST)};
  // One index serves all moments, so entries left over from an earlier rebuild would show as a
  // difference.
  FightIndex index;
  // A step of 0.125 is exact in binary, so t lands exactly on whole ticks, where the limits lie.
  // The range begins before the first blow and ends more than 8 ticks after the last shot at 108.
  for (double t = 94.0; t <= 118.0; t += 0.125) {
    index.rebuild(fights, t);
    for (std::size_t f = 0; f < fighters.size(); ++f) {
      SCOPED_TRACE(testing::Message() << "t " << t << ", fighter " << f);
      EXPECT_EQ(index.event_at(fighters[f]), fight_event_at(fights, fighters[f], t));
      // Both lengths are asked after a single rebuild, so the index must not settle on one length
      // when it is built.
      for (const double length : {1.0, 2.0}) {
        const auto walked = fight_swing_at(fights, fighters[f], length, t);
        const auto indexed = index.swing_at(fighters[f], length);
        ASSERT_EQ(indexed.has_value(), walked.has_value());
        if (!walked) continue;
        // Compared exactly, not within a tolerance: the index has to arrive at the very same
        // numbers as the walk.
        EXPECT_EQ(indexed->arm, walked->arm);
        EXPECT_EQ(indexed->flash, walked->flash);
      }
    }
  }
}

game::BodyState place(Tile head, game::Direction facing) {
  game::BodyState b;
  b.head = head;
  b.facing = facing;
  return b;
}

TEST(BlendBodyPoses, TurnsTheShortWayAndBlendsTheLinks) {
  BodyTrails trails;
  // Facings 7 and 1 lie an eighth of a turn to either side of straight up. Their plain mean, 4,
  // would point down, so the blend has to go across 0. The head is halfway at x 11, and a width of
  // 2 adds 0.5 to the centre.
  trails[7] = {BodySample{10, place({10, 10, 0}, 7)}, BodySample{12, place({12, 10, 0}, 1)}};
  const std::vector<game::BodyLink> links = {game::BodyLink{game::LinkKind::Head, 0, 0, 0, 2}};
  const auto pose = blend_body_poses(trails, 7, links, 11.0);
  ASSERT_TRUE(pose);
  EXPECT_NEAR(pose->heading, -base::HALF_PI, 1e-5) << "through straight up, not through pi";
  ASSERT_EQ(pose->links.count, 1);
  EXPECT_NEAR(pose->links.centres[0].x, 11.5f, 1e-5) << "a link two tiles wide is centred between tiles";

  trails[7].back().place.facing = game::NO_STEP;
  EXPECT_FALSE(blend_body_poses(trails, 7, links, 11.0)) << "no facing yet, no pose";
}

TEST(SampleBodyTrail, OneSampleHoldsForAnyTime) {
  BodyTrails trails;
  // With nothing to blend, both ends are the same sample and the fraction is 1, before its tick as
  // well as after it.
  trails[7] = {BodySample{10, place({10, 10, 0}, 2)}};
  for (double t : {0.0, 10.0, 50.0}) {
    const auto s = sample_body_trail(trails, 7, t);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->fraction, 1.0f);
    EXPECT_EQ(s->earlier, s->later);
    EXPECT_EQ(s->later->head, (Tile{10, 10, 0}));
  }
  EXPECT_FALSE(sample_body_trail(trails, 8, 10.0));
}

TEST(MonsterBodyPose, TrackedMonstersFollowTheirTrackAndFallenOnesStandTillTheirTick) {
  FightMirror fights;
  game::Monster plain;
  plain.body = game::plain_body();
  Track track = new_track(10, {5, 5, 0});
  // One tile in one tick, so tick 10.5 is shown halfway, at x 5.5.
  push_track_stop(track, 11, {6, 5, 0}, std::nullopt);
  fights.monster_tracks.insert_or_assign(7, MonsterTrack{track, &plain});
  const auto walking = monster_body_pose(fights, 7, 10.5);
  ASSERT_TRUE(walking);
  EXPECT_NEAR(walking->x, 5.5f, 1e-6);

  MonsterFall fall;
  // Monster 8 has no track, only this record. It keeps the figure on its tile before tick 20, and
  // from tick 20 on there is no pose.
  fall.id = 8;
  fall.tick = 20;
  fall.monster = &plain;
  fall.tile = {30, 30, 0};
  fights.monster_falls = {fall};
  const auto lying = monster_body_pose(fights, 8, 19.5);
  ASSERT_TRUE(lying);
  EXPECT_EQ(lying->x, 30.0f);
  EXPECT_FALSE(monster_body_pose(fights, 8, 20.0));
}

TEST(CollectFightEvents, TakesWhoFellYieldedOrDiedOnTheShownLevel) {
  SessionState s = testing_motion::session_with_world(100);
  testing_motion::add_player(s, OWN, {5, 5, 0}, "me");
  testing_motion::add_player(s, {2, 1}, {6, 5, 0}, "fell");
  testing_motion::add_player(s, {3, 1}, {7, 5, 0}, "gave_up");
  testing_motion::add_player(s, {4, 1}, {8, 5, 1}, "elsewhere");
  // Gives the falling player something to say, so that the empty chat below proves the text was
  // left out.
  s.said_texts.insert_or_assign(PlayerId{2, 1}, std::pair{std::string("ouch"), std::uint64_t{200}});
  const std::vector<game::WorldEvent> events = {
      game::world_event::YouDied{}, game::world_event::PlayerFell{{2, 1}}, game::world_event::Yielded{{3, 1}},
      game::world_event::PlayerFell{{4, 1}}};
  // The order of the events is kept. YouDied names no player and stands for OWN, and the fall of
  // player 4 is dropped because that player is on level 1.
  auto collected = collect_fight_events(s, events);
  ASSERT_EQ(collected.size(), 3u);
  EXPECT_EQ(collected[0].player, OWN);
  EXPECT_EQ(collected[1].roamer.name, "fell");
  EXPECT_FALSE(collected[1].roamer.chat) << "a falling figure says nothing";
  EXPECT_FALSE(collected[1].yielded);
  EXPECT_TRUE(collected[2].yielded);

  // Takes the collected list over, so it must not be read afterwards; the entries are looked up in
  // fallen_figures instead.
  record_fight_events(s, std::move(collected), 100, 0);
  ASSERT_EQ(s.fights.fallen_figures.size(), 3u);
  EXPECT_EQ(s.fights.fallen_figures[2].tick, 100u);
  EXPECT_TRUE(s.fights.fallen_figures[2].yielded);

  // Without a world no level is shown, so no event can match.
  SessionState none = new_session_state();
  EXPECT_TRUE(collect_fight_events(none, events).empty());
}

TEST(EventsMatch, ComparesTheKindAndEveryField) {
  namespace we = game::world_event;
  // Ate holds a pointer to the food. The target of a Hit is either a player or a monster, and
  // which of the two it is counts as well: player 7,0 does not match monster 7.
  const std::vector<game::WorldEvent> events = {
      we::YouDied{}, we::Hit{PlayerId{1, 1}, std::uint32_t{7}, 4}, we::Ate{&game::items::trout, 0}};
  struct Case {
    const char* what;
    game::WorldEvent pattern;
    bool found;
  };
  const std::vector<Case> cases = {
      {"a kind without fields", we::YouDied{}, true},
      {"the same blow", we::Hit{PlayerId{1, 1}, std::uint32_t{7}, 4}, true},
      {"another amount", we::Hit{PlayerId{1, 1}, std::uint32_t{7}, 5}, false},
      {"a player where a monster was struck", we::Hit{PlayerId{1, 1}, PlayerId{7, 0}, 4}, false},
      {"the same food", we::Ate{&game::items::trout, 0}, true},
      {"other food", we::Ate{&game::items::salmon, 0}, false},
      {"a kind not in the list", we::PlayerFell{PlayerId{1, 1}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(events_match(c.pattern, events), c.found);
  }
}

}  // namespace
}  // namespace dm::client
