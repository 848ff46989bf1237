// The player's own shots as the world update brings them, and the stance
// the world scene then draws the player in: how far the bow is drawn, how
// far the casting hand reaches and how bright its glow is, tick by tick
// around the release.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/art/pawns/held_poses.hpp"
#include "client/screen/world/world_fixture.hpp"
#include "client/screen/world/world_overlays.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using namespace testing_world;
namespace items = game::items;

// The fixture's session with the player holding `weapon`, after the update
// of tick 1001 in which the player shot steel arrows at the cow; `shooter`
// is whose shot it was.
SessionState after_a_shot(const game::ItemDef& weapon, PlayerId shooter = OWN) {
  SessionState s = fixture();
  s.world->worn_items.worn[static_cast<std::size_t>(game::EquipPart::Weapon)] = &weapon;
  const std::vector<game::WorldEvent> shot{game::world_event::Shot{shooter, COW, &items::steel_arrows}};
  next_update(s, shot);
  return s;
}

// The player's figure as the world scene is fed it at display tick t.
game::Roamer own_figure_at(SessionState& s, double t) {
  s.display_tick = t;
  const game::EmptyTileSource tiles;
  const WorldScene scene = world_scene(s, view_over({100, 100, 0}), tiles, 0.0f);
  for (const game::Roamer& r : scene.contents.people)
    if (r.kind == game::PersonKind::OwnPlayer) return r;
  ADD_FAILURE() << "no own figure at " << t;
  return {};
}

TEST(RangedStance, DrawAimAndReleaseFollowTheOwnShotsTicks) {
  struct Case {
    double t;
    float draw, reach, glow;
    std::uint8_t pose;  // 0 just released, 1 ready
  };
  // The shot leaves at tick 1001: the string comes back over the last 0.9
  // ticks before it, the arm rises over 0.8 and lowers over 0.8 after, the
  // release flares 0.3 ticks before and fades half a tick after.
  const Case cases[] = {
      {1000.0, 0.0f, 0.0f, 0.0f, 1},           // a whole tick ahead: ready, nothing drawn yet
      {1000.5, 0.5253123f, 0.28125f, 0.0f, 1},  // half way through the draw
      {1000.9, 1.0f, 0.96875f, 0.6666667f, 1},  // within 0.12 of the release: fully drawn
      {1001.0, 1.0f, 1.0f, 1.0f, 1},            // the release itself
      {1001.3, 0.0f, 0.71875f, 0.4f, 0},        // just released, the arm coming down
      {1001.7, 0.0f, 0.03125f, 0.0f, 1},        // ready again after 0.6 ticks
  };
  for (const game::ItemDef* weapon : {&items::shortbow, &items::student_wand}) {
    SessionState s = after_a_shot(*weapon);
    ASSERT_EQ(s.fights.shots.size(), 1u) << "the update's shot is kept";
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(weapon->key) + " at " + std::to_string(c.t));
      const game::Roamer r = own_figure_at(s, c.t);
      EXPECT_NEAR(r.bow_draw, c.draw, 1e-5f);
      EXPECT_NEAR(r.cast_reach, c.reach, 1e-5f);
      EXPECT_NEAR(r.cast_glow, c.glow, 1e-5f);
      EXPECT_EQ(r.fight_pose, c.pose);
      EXPECT_EQ(r.fight_ammo, &items::steel_arrows) << "the arrows the shot carried";

      // What the figure art makes of it: the bow drawn that far, the casting
      // hand glowing that bright.
      const HeldPose held = pawn_held_pose(r, 0, 0, 48, 1, 0, {0, 0});
      if (weapon == &items::shortbow) {
        ASSERT_EQ(held.variant, HeldVariant::BowDraw);
        EXPECT_EQ(held.bow.draw, r.bow_draw);
        EXPECT_EQ(held.bow.ammo, &items::steel_arrows);
      } else {
        ASSERT_EQ(held.variant, HeldVariant::Cast);
        EXPECT_EQ(held.cast.glow, r.cast_glow);
      }
    }
  }
}

TEST(RangedStance, OfTwoShotsInFlightTheNearestLeadsTheStance) {
  struct Case {
    double t;
    float draw, reach, glow;
    std::uint8_t pose;
  };
  // Shots leave at ticks 1001 and 1002: before the first the draw is
  // towards it, after the second the arm comes down from it, and between
  // them the one just released lowers the arm while the next draws.
  const Case cases[] = {
      {1000.5, 0.5253123f, 0.28125f, 0.0f, 1},  // half way through the first draw
      {1001.0, 1.0f, 1.0f, 1.0f, 1},            // the first release, the second a tick ahead
      {1001.5, 0.5253123f, 0.28125f, 0.0f, 0},  // between the two
      {1002.3, 0.0f, 0.71875f, 0.4f, 0},        // just after the second
  };
  SessionState s = after_a_shot(items::shortbow);
  const std::vector<game::WorldEvent> second{game::world_event::Shot{OWN, COW, &items::steel_arrows}};
  next_update(s, second);
  ASSERT_EQ(s.fights.shots.size(), 2u) << "both shots are kept";
  for (const Case& c : cases) {
    SCOPED_TRACE("at " + std::to_string(c.t));
    const game::Roamer r = own_figure_at(s, c.t);
    EXPECT_NEAR(r.bow_draw, c.draw, 1e-5f);
    EXPECT_NEAR(r.cast_reach, c.reach, 1e-5f);
    EXPECT_NEAR(r.cast_glow, c.glow, 1e-5f);
    EXPECT_EQ(r.fight_pose, c.pose);
  }
}

TEST(RangedStance, OnlyTheOwnShotsOfARangedOrMagicWeaponDrawIt) {
  // Half way through the draw, as above, but a sword's swing is no shot and
  // someone else's shot is not the player's.
  SessionState sword = after_a_shot(items::steel_sword);
  const game::Roamer with_sword = own_figure_at(sword, 1000.5);
  EXPECT_EQ(with_sword.fight_pose, 2) << "facing the cow it shot at, sword ready";
  EXPECT_EQ(with_sword.bow_draw, 0.0f);
  EXPECT_EQ(with_sword.cast_reach, 0.0f);

  SessionState others = after_a_shot(items::shortbow, OTHER);
  const game::Roamer bystander = own_figure_at(others, 1000.5);
  EXPECT_EQ(bystander.fight_pose, game::FIGHT_POSE_NONE);
  EXPECT_EQ(bystander.bow_draw, 0.0f);

  // More than a tick before a shot, or a whole tick after it, the stance is
  // the fight's, not the shot's: its arrows are no longer on the string.
  SessionState later = after_a_shot(items::shortbow);
  EXPECT_EQ(own_figure_at(later, 999.9).bow_draw, 0.0f);
  const game::Roamer after = own_figure_at(later, 1002.0);
  EXPECT_EQ(after.cast_reach, 0.0f);
  EXPECT_EQ(after.fight_ammo, nullptr) << "none worn";
}

}  // namespace
}  // namespace dm::client
