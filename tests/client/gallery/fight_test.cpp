/*
 * Checks the scene data of the fight panel and the heights panel without drawing anything. The
 * panel functions return plain lists, and the tests address their entries by fixed index, so the
 * order of a list is part of what is checked. Each list's length is asserted before it is indexed,
 * which stops a test early when an entry is added or removed. Bars, numbers and people are also
 * compared with each other, since they have to share exact positions.
 */
#include "client/gallery/fight.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "client/gallery/heights.hpp"
#include "client/gallery/sheet_frame.hpp"
#include "game/content/registry.hpp"

namespace dm::client {
namespace {

// Definitions are compared by address, so an equal key in a different object would not match. In
// the expected values nullptr stands for no item or no creature.
const game::ItemDef* item(std::string_view key) { return game::item_by_key(key); }
const game::MonsterDef* monster(std::string_view key) { return &sheet_monster(key); }

TEST(FightPanel, StrikesAndHitsCarryAnItemOnlyWhereTheirKindTakesOne) {
  const std::vector<Missile> strikes = fight_strikes();
  ASSERT_EQ(strikes.size(), 5u);
  // Row i describes strike i. The size check above has to agree with the number of rows here,
  // because the loop below runs over the strikes and indexes this table.
  const struct {
    MissileKind kind;
    const game::ItemDef* item;
    const game::MonsterDef* shooter;
    const game::MonsterDef* target;
  } expected[] = {
      {MissileKind::Arrow, item("iron_arrows"), nullptr, monster("cow")},
      {MissileKind::SpellBolt, nullptr, nullptr, monster("ironshell_tortoise")},
      {MissileKind::SpellBolt, item("splinter_scroll"), nullptr, nullptr},
      {MissileKind::PuffBall, nullptr, monster("barmling"), nullptr},
      {MissileKind::StoneClod, nullptr, monster("gravelmaw"), nullptr},
  };
  for (std::size_t i = 0; i < strikes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(strikes[i].kind, expected[i].kind);
    EXPECT_EQ(strikes[i].item, expected[i].item);
    EXPECT_EQ(strikes[i].shooter, expected[i].shooter);
    EXPECT_EQ(strikes[i].target, expected[i].target);
    // Both ends share one y, so these strikes fly level across the panel.
    EXPECT_EQ(strikes[i].from_y, 9.12f);
    EXPECT_EQ(strikes[i].to_y, 9.12f);
  }
  const std::vector<Impact> hits = fight_hits();
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].item, nullptr);
  EXPECT_EQ(hits[1].item, item("splinter_scroll"));
  for (const Impact& hit : {hits[2], hits[3]}) {
    // Either kind is accepted at either place; what matters is that these two kinds come without
    // an item.
    EXPECT_TRUE(hit.kind == 2 || hit.kind == 4);
    EXPECT_EQ(hit.item, nullptr);
  }
}

TEST(FightPanel, OnlyRowsWithADamageNumberGiveOneEveryRowAHealthBar) {
  const std::vector<HitNumber> numbers = fight_hit_numbers();
  ASSERT_EQ(numbers.size(), 3u);
  EXPECT_EQ(numbers[0].creature, std::optional<std::string_view>("cow"));
  EXPECT_EQ(numbers[0].amount, 2u);
  EXPECT_EQ(numbers[1].creature, std::optional<std::string_view>("chicken"));
  // A hit for 0 still yields a number, so an amount of zero must not be treated as no number.
  EXPECT_EQ(numbers[1].amount, 0u);
  EXPECT_EQ(numbers[2].creature, std::nullopt);
  EXPECT_EQ(numbers[2].amount, 12u);
  // The same spot as bars[3] below: the person hit for 12 there has an empty health bar.
  EXPECT_EQ(numbers[2].x, 6.0f);
  EXPECT_EQ(numbers[2].y, 5.6f);
  for (const HitNumber& n : numbers) EXPECT_EQ(n.age, 0.3f);

  const std::vector<HealthBar> bars = fight_health_bars();
  ASSERT_EQ(bars.size(), 6u);
  // This literal is the float nearest to one third, so the exact comparison holds for a fraction
  // computed as 1 / 3 in float.
  EXPECT_EQ(bars[1].fraction, 0.33333334f);
  EXPECT_EQ(bars[3].x, 6.0f);
  EXPECT_EQ(bars[3].y, 5.6f);
  EXPECT_EQ(bars[3].fraction, 0.0f);
  // The rows without a creature stand on people of the panel.
  const std::vector<game::Roamer> people = fight_people();
  for (const HealthBar& bar : bars) {
    if (bar.creature) continue;
    // The match is exact, without tolerance, so a bar and its person must get their coordinates
    // from the same values.
    const bool on_someone = std::any_of(people.begin(), people.end(),
                                        [&](const game::Roamer& p) { return p.x == bar.x && p.y == bar.y; });
    EXPECT_TRUE(on_someone) << bar.x << ", " << bar.y;
  }
}

TEST(FightPanel, TheRingAlternatesArchersAndMagesRoundTheCompass) {
  const std::vector<game::Roamer> people = fight_people();
  ASSERT_EQ(people.size(), 25u);
  for (std::size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    // The ring fills indices 5 to 20 as archer and mage in turn: i = 7 gives the archer at 19 and
    // the mage at 20. Five people come before it and four after.
    const game::Roamer& archer = people[5 + 2 * i];
    const game::Roamer& mage = people[6 + 2 * i];
    EXPECT_EQ(archer.facing, COMPASS[i].facing);
    EXPECT_EQ(mage.facing, COMPASS[i].facing);
    EXPECT_EQ(archer.fight_pose, 1);
    EXPECT_EQ(archer.name, "");
    EXPECT_EQ(archer.worn.worn[0], item(i % 2 == 0 ? "shortbow" : "oak_shortbow"));
    // Bows repeat after two and arrows after three, so the first six archers each show a different
    // pairing. For i = 4 it is the shortbow with bronze arrows, for i = 5 the oak shortbow with
    // iron arrows.
    EXPECT_EQ(archer.fight_ammo, item(i % 3 == 0 ? "bone_arrows" : i % 3 == 1 ? "bronze_arrows" : "iron_arrows"));
    EXPECT_FLOAT_EQ(mage.x - archer.x, 5.75f);
    EXPECT_EQ(mage.fight_ammo, nullptr);
    EXPECT_EQ(mage.worn.worn[0], item("apprentice_wand"));
  }
  EXPECT_EQ(people[3].name, "Falling");
  EXPECT_EQ(people[3].fading, 1u);
  EXPECT_EQ(people[3].tip, 0.5f);
  EXPECT_EQ(people[24].name, "Rising");
  EXPECT_EQ(people[24].worn, game::Equipment{});
}

TEST(FightPanel, WalkersStandBelowOrBesideTheirStandingTwins) {
  const std::vector<game::SceneCreature> creatures = fight_creatures(0.0f);
  ASSERT_EQ(creatures.size(), 100u);
  struct Pair {
    std::string_view key;
    float dx, dy;
  };
  const Pair pairs[] = {{"chicken", 0, 0.8f}, {"barmling", 0, 0.8f}, {"cow", 0, 0.95f}, {"sheep", 5.75f, 0},
                        {"ironshell_tortoise", 5.75f, 0}};
  for (std::size_t row = 0; row < 5; ++row) {
    for (std::size_t i = 0; i < 8; ++i) {
      SCOPED_TRACE(testing::Message() << pairs[row].key << " " << i);
      // Here the walkers follow as a block of eight, not one by one: row 4, i 7 compares 71 with
      // 79. These five rows cover the first 80 of the 100 creatures.
      const game::SceneCreature& still = creatures[16 * row + i];
      const game::SceneCreature& walker = creatures[16 * row + 8 + i];
      EXPECT_EQ(still.monster->key, pairs[row].key);
      EXPECT_EQ(walker.monster, still.monster);
      EXPECT_EQ(still.pose.moving, 0u);
      EXPECT_EQ(walker.pose.moving, 1u);
      // The offset is a difference of two rounded float positions, so a small tolerance is needed.
      EXPECT_NEAR(walker.x - still.x, pairs[row].dx, 1e-5f);
      EXPECT_NEAR(walker.y - still.y, pairs[row].dy, 1e-5f);
      EXPECT_FLOAT_EQ(walker.pose.walk_phase, 0.13f * static_cast<float>(i));
      EXPECT_EQ(walker.facing, creature_facing(i));
    }
  }
  // A creature looking north looks along -pi/2.
  EXPECT_FLOAT_EQ(creatures[0].facing, -base::PI / 2.0f);
}

TEST(HeightsPanel, TheTileFitsBesideTheYardAndStopsAt48) {
  struct Case {
    float yard, w, h;
    std::optional<float> tile;
  };
  // At height 720 and yard 33 the width decides: 1280 reaches the cap of 48, 1000 leaves 41, and
  // 700 leaves no tile at all. The last case has width enough but is too low.
  for (const Case& c : {Case{33, 1280, 720, 48.0f}, Case{41, 1920, 1080, 48.0f}, Case{33, 1000, 720, 41.0f},
                        Case{33, 700, 720, std::nullopt}, Case{33, 1280, 300, std::nullopt}}) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    EXPECT_EQ(heights_tile(c.yard, c.w, c.h), c.tile);
  }
}

TEST(HeightsPanel, FightersStrikeAndTheFadingRowAlternates) {
  const std::vector<game::SceneCreature> creatures = heights_creatures(0.5f);
  ASSERT_EQ(creatures.size(), 57u);
  for (std::size_t i = 0; i < 48; ++i) {
    // Standing and walking creatures alternate here, so odd indices move: 0 stands, 1 walks.
    EXPECT_EQ(creatures[i].pose.moving, i % 2) << i;
    EXPECT_EQ(creatures[i].pose.attack_swing, 0.0f) << i;
  }
  for (std::size_t i = 48; i < 51; ++i) EXPECT_EQ(creatures[i].pose.attack_swing, 1.0f) << i;
  for (std::size_t i = 51; i < 57; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(creatures[i].pose.dying, 1u);
    // The fading row starts at the odd index 51, so odd means half fallen: 51 has 0.5 and 52 has
    // 1.0.
    EXPECT_EQ(creatures[i].pose.fall, i % 2 == 1 ? 0.5f : 1.0f);
    EXPECT_EQ(creatures[i].pose.alpha, 1.0f);
    EXPECT_EQ(creatures[i].y, 11.6f);
  }
  EXPECT_FLOAT_EQ(creatures[1].pose.walk_phase, 1.0f);
  EXPECT_EQ(heights_person().worn.worn[0], item("steel_sword"));
}

}  // namespace
}  // namespace dm::client
