/*
 * Pins down the scene data of the fauna gallery: creatures, people, strikes, hits and map. The
 * checks lean on the order of the list from fauna_creatures: indices 0 to 95 are standing and
 * walking pairs, 96 to 101 the fight row, 102 to 113 the fading row. A creature inserted early
 * shifts these offsets in several tests at once. Strikes, hits and people are matched by index in
 * the same way.
 */
#include "client/gallery/fauna.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "client/gallery/screen.hpp"
#include "client/gallery/sheet_frame.hpp"

namespace dm::client {
namespace {

TEST(FaunaGallery, TheFightRowStrikesAndNoOtherCreatureDoes) {
  const std::vector<game::SceneCreature> creatures = fauna_creatures(0.75f);
  ASSERT_EQ(creatures.size(), 114u);
  for (std::size_t i = 0; i < creatures.size(); ++i) {
    // The fight row starts at 96 because the pairs come first: 3 groups * 2 sides * 8 columns * 2
    // creatures = 96.
    const bool fight_row = i >= 96 && i < 102;
    EXPECT_EQ(creatures[i].pose.attack_swing, fight_row ? 1.0f : 0.0f) << i;
    EXPECT_EQ(creatures[i].has_links, 0u) << i;
  }
  const std::vector<game::SceneCreature> row = fauna_gallery_creatures();
  ASSERT_EQ(row.size(), 6u);
  for (std::size_t i = 0; i < row.size(); ++i) {
    // The fight row also has a function of its own. Comparing the definition's address and x ties
    // both lists together, so entry 96 + i has to stay the same creature as row[i].
    EXPECT_EQ(creatures[96 + i].monster, row[i].monster);
    EXPECT_EQ(creatures[96 + i].x, row[i].x);
    EXPECT_EQ(row[i].y, 11.35f);
  }
  // Thistlewisp and dungrumbler flank Iron.
  EXPECT_EQ(row[0].monster->key, "thistlewisp");
  EXPECT_EQ(row[0].x, 11.9f);
  EXPECT_EQ(row[1].monster->key, "dungrumbler");
  EXPECT_EQ(row[1].x, 14.25f);
}

TEST(FaunaGallery, TheFadingRowAlternatesHalfAndWholeFades) {
  const std::vector<game::SceneCreature> creatures = fauna_creatures(0.0f);
  constexpr std::string_view ORDER[] = {"grumbleback", "thistlewisp", "dungrumbler", "mossbuck", "inkcap",
                                        "loghermit"};
  for (std::size_t j = 0; j < 12; ++j) {
    SCOPED_TRACE(j);
    const game::SceneCreature& c = creatures[102 + j];
    const bool first = j % 2 == 0;
    // Two neighbours share a key: j = 4 and j = 5 both give ORDER[2], the dungrumbler, first half
    // fallen and facing 0, then fully fallen and facing pi.
    EXPECT_EQ(c.monster->key, ORDER[j / 2]);
    EXPECT_EQ(c.pose.dying, 1u);
    EXPECT_EQ(c.pose.fall, first ? 0.5f : 1.0f);
    EXPECT_EQ(c.pose.alpha, 1.0f);
    EXPECT_EQ(c.facing, first ? 0.0f : base::PI);
    EXPECT_EQ(c.y, 14.65f);
  }
  for (std::size_t i = 0; i < 102; ++i) EXPECT_EQ(creatures[i].pose.dying, 0u) << i;
}

TEST(FaunaGallery, WalkingTwinsStandBelowTheirStandingOnesOutOfStep) {
  const std::vector<game::SceneCreature> creatures = fauna_creatures(0.0f);
  const float dy[] = {1.35f, 1.75f, 1.45f};
  for (std::size_t pair = 0; pair < 3; ++pair) {
    for (std::size_t side = 0; side < 2; ++side) {
      for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(testing::Message() << pair << " " << side << " " << i);
        // A walker directly follows its standing twin. For pair 2, side 1, i 7 this is 64 + 16 +
        // 14 = 94 with the walker at 95, the last index before the fight row.
        const std::size_t at = 32 * pair + 16 * side + 2 * i;
        const game::SceneCreature& still = creatures[at];
        const game::SceneCreature& walker = creatures[at + 1];
        EXPECT_EQ(still.pose.moving, 0u);
        EXPECT_EQ(walker.pose.moving, 1u);
        EXPECT_EQ(walker.x, still.x);
        EXPECT_FLOAT_EQ(walker.y - still.y, dy[pair]);
        EXPECT_FLOAT_EQ(walker.pose.walk_phase, 0.13f * static_cast<float>(i));
        EXPECT_EQ(still.facing, creature_facing(i));
        // With a step of 1.7 the eighth creature stands at x 12.7 on the first side and 26.3 on
        // the second, still inside the 28 tiles of the map.
        EXPECT_FLOAT_EQ(still.x, static_cast<float>(i) * 1.7f + (side == 0 ? 0.8f : 14.4f));
      }
    }
  }
}

TEST(FaunaGallery, EveryStrikeEndsOnIronAndEveryHitOnAStruckPerson) {
  const std::vector<game::Roamer> people = fauna_people();
  ASSERT_EQ(people.size(), 5u);
  ASSERT_EQ(people[0].name, "Iron");
  for (const Missile& strike : fauna_strikes()) {
    EXPECT_EQ(strike.to_x, people[0].x);
    EXPECT_EQ(strike.to_y, people[0].y);
    EXPECT_EQ(strike.from_y, people[0].y);
    ASSERT_NE(strike.shooter, nullptr);
    EXPECT_EQ(strike.target, nullptr);
    EXPECT_EQ(strike.item, nullptr);
  }
  const std::vector<Impact> hits = fauna_hits();
  ASSERT_EQ(hits.size(), 4u);
  for (std::size_t k = 0; k < hits.size(); ++k) {
    EXPECT_EQ(people[1 + k].name, "Struck");
    EXPECT_EQ(hits[k].x, people[1 + k].x);
    EXPECT_EQ(hits[k].y, people[1 + k].y);
    // Hit k belongs to strike k, so there must be at least as many strikes as hits. The hit holds
    // its kind as a number, hence the cast.
    EXPECT_EQ(hits[k].kind, static_cast<std::uint64_t>(fauna_strikes()[k].kind));
  }
}

TEST(FaunaGallery, TheMapIs28By16WithTheSpawnInTheCorner) {
  const game::Sketch map = fauna_sketch();
  const game::MapLevel level = gallery_level(map);
  EXPECT_EQ(level.width, 28);
  EXPECT_EQ(level.height, 16);
  EXPECT_EQ(map.spawns, (std::vector<game::Tile>{{27, 15, 0}}));
}

}  // namespace
}  // namespace dm::client
