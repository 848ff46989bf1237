/*
 * Tests how raw monster definitions and body links are checked, and how a monster's level is
 * worked out. The failing cases change a valid rat and compare the whole error: kind, field path,
 * and where they apply the value and allowed range. Validation reports only the first problem it
 * meets, so some cases also fix the order of the checks. A valid definition comes back with its
 * loot items looked up, its body built and its level set.
 */
#include "game/monsters.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace dm::game {
namespace {

// Has to pass validation as it stands: a case that changes one field could otherwise fail on
// another one first.
MonsterDef rat() {
  MonsterDef d;
  d.key = "rat";
  d.name = "Rat";
  d.examine = "A rat.";
  d.hitpoints = 5;
  d.attack = 1;
  d.defence = 1;
  d.speed = 4;
  d.respawn_ticks = 20;
  return d;
}

using CK = ContentError::Kind;

// A link with neither behind nor by set is read as a head.
RawLink head(std::uint8_t size = 1) { return RawLink{.size = size}; }
// The first argument is the index of a link earlier in the list, and ahead and right are offsets
// from that link.
RawLink by(std::uint8_t earlier, std::int8_t ahead, std::int8_t right, std::uint8_t size) {
  return RawLink{.by = earlier, .ahead = ahead, .right = right, .size = size};
}
RawLink behind(std::uint8_t place, std::uint8_t size = 1) { return RawLink{.behind = place, .size = size}; }

TEST(ValidateMonsterDef, ReportsTheFirstFailingField) {
  struct Case {
    const char* name;
    std::function<void(MonsterDef&)> change;
    ContentError error;
  };
  // An OutOfRange error carries the value, then the lowest and highest allowed. For a loot maximum
  // the lowest is the line's own minimum: min 5 and max 4 give 4, 5, 1000000. The case with a bad
  // body and an unknown loot item expects the body's error, which puts the body check first.
  const std::vector<Case> cases = {
      {"capital in key", [](MonsterDef& d) { d.key = "Rat"; }, {CK::NotSnakeCase, "key"}},
      {"empty key", [](MonsterDef& d) { d.key = ""; }, {CK::NotSnakeCase, "key"}},
      {"65-byte key", [](MonsterDef& d) { d.key = std::string(65, 'a'); }, {CK::NotSnakeCase, "key"}},
      {"long name", [](MonsterDef& d) { d.name = std::string(25, 'a'); },
       {.kind = CK::TooManyCharacters, .field = "name", .high = 24}},
      // 24 characters in 25 bytes: the length passes, the character does not.
      {"length in code points", [](MonsterDef& d) { d.name = std::string(23, 'a') + "\xc3\xa9"; },
       {CK::NotPlainText, "name"}},
      {"non-ASCII name", [](MonsterDef& d) { d.name = "Ra\xc3\xa9"; },
       {CK::NotPlainText, "name"}},
      {"tab in name", [](MonsterDef& d) { d.name = "R\tat"; }, {CK::NotPlainText, "name"}},
      {"blank name", [](MonsterDef& d) { d.name = "   "; }, {CK::Blank, "name"}},
      {"long examine", [](MonsterDef& d) { d.examine = std::string(161, 'a'); },
       {.kind = CK::TooManyCharacters, .field = "examine", .high = 160}},
      {"no hitpoints", [](MonsterDef& d) { d.hitpoints = 0; }, {CK::OutOfRange, "hitpoints", 0, 1, 1000000}},
      {"attack 0", [](MonsterDef& d) { d.attack = 0; }, {CK::OutOfRange, "attack", 0, 1, 200}},
      {"defence 201", [](MonsterDef& d) { d.defence = 201; }, {CK::OutOfRange, "defence", 201, 1, 200}},
      {"accuracy", [](MonsterDef& d) { d.accuracy = 1001; }, {CK::OutOfRange, "accuracy", 1001, 0, 1000}},
      {"damage", [](MonsterDef& d) { d.damage = 1001; }, {CK::OutOfRange, "damage", 1001, 0, 1000}},
      {"armour", [](MonsterDef& d) { d.armour = 5000; }, {CK::OutOfRange, "armour", 5000, 0, 1000}},
      {"speed", [](MonsterDef& d) { d.speed = 0; }, {CK::OutOfRange, "speed", 0, 1, 100}},
      {"respawn", [](MonsterDef& d) { d.respawn_ticks = 1'000'001; },
       {CK::OutOfRange, "respawn_ticks", 1000001, 1, 1000000}},
      {"body before loot", [](MonsterDef& d) { d.body = {behind(1)}; d.loot = {{"nope", 1, 1, 0}}; },
       {CK::HeadNotFirst, "body[0]"}},
      {"unknown loot item", [](MonsterDef& d) { d.loot = {{"logs", 1, 2, 0}, {"nope", 1, 1, 0}}; },
       {.kind = CK::UnknownItem, .field = "loot[1].item", .key = "nope"}},
      {"loot min 0", [](MonsterDef& d) { d.loot = {{"logs", 0, 2, 0}}; },
       {CK::OutOfRange, "loot[0].min", 0, 1, 1000000}},
      {"loot max below min", [](MonsterDef& d) { d.loot = {{"logs", 5, 4, 0}}; },
       {CK::OutOfRange, "loot[0].max", 4, 5, 1000000}},
      {"17 loot lines", [](MonsterDef& d) { d.loot.assign(17, LootLine{"logs", 1, 1, 0}); },
       {.kind = CK::TooManyLootLines, .field = "loot", .high = 16}},
  };
  for (const Case& c : cases) {
    MonsterDef d = rat();
    c.change(d);
    auto result = validate_monster_def(d);
    // Stops the test here on a wrongly accepted definition, since error() may only be read from a
    // failed result.
    ASSERT_FALSE(result.has_value()) << c.name;
    EXPECT_EQ(result.error(), c.error) << c.name << ": " << text(result.error());
  }
}

TEST(ValidateMonsterDef, BuildsTheCheckedMonster) {
  MonsterDef d = rat();
  // These edges must pass: a digit and an underscore in the key, accuracy 0 and an empty examine
  // text, though a name of blanks is refused above.
  d.key = "rat_2";
  d.accuracy = 0;
  d.examine = "";
  d.class_a = 2;
  d.monster_flag = true;
  d.loot = {{"bones", 1, 1, 77}};
  auto m = validate_monster_def(d);
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->key, "rat_2");
  ASSERT_EQ(m->loot.size(), 1u);
  // The loot key is now a pointer to the item itself, found during validation.
  EXPECT_EQ(m->loot[0].item->key, "bones");
  EXPECT_EQ(m->loot[0].value, 77);
  EXPECT_TRUE(is_plain_body(m->body));
  EXPECT_EQ(m->class_a, 2);
  EXPECT_TRUE(m->monster_flag);
  EXPECT_GE(m->level, 1);
}

TEST(ValidateBodyLinks, LinkRules) {
  struct Case {
    const char* name;
    std::vector<RawLink> links;
    std::optional<ContentError> error;
  };
  // Every link here is wrong on its own too, with behind 99 and size 0, so getting TooManyLinks
  // for the whole body shows that the count is checked before the links.
  std::vector<RawLink> seventeen(17, RawLink{.behind = 99, .size = 0});
  // The reach cases fit one sum: the earlier link's reach, plus |ahead| + |right| or behind, plus
  // half the size rounded down, at most 8. Offsets of 3 and -3 with size 5 give 6 + 2 = 8 and
  // pass; size 6 gives 6 + 3 = 9 and fails. The -128 case guards the absolute value, since 128
  // does not fit in an int8_t.
  const std::vector<Case> cases = {
      {"17 links fail before any is read", seventeen,
       ContentError{.kind = CK::TooManyLinks, .field = "body", .high = 16}},
      {"both behind and by", {RawLink{.behind = 1, .by = 0, .size = 1}}, ContentError{CK::BehindAndBy, "body[0]"}},
      {"ahead without by", {RawLink{.ahead = 1, .size = 1}}, ContentError{CK::AheadWithoutBy, "body[0]"}},
      {"head size 0", {head(0)}, ContentError{CK::OutOfRange, "body[0].size", 0, 1, 8}},
      {"head size 9", {head(9)}, ContentError{CK::OutOfRange, "body[0].size", 9, 1, 8}},
      {"first link behind", {behind(1)}, ContentError{CK::HeadNotFirst, "body[0]"}},
      {"second head", {head(), head()}, ContentError{CK::SecondHead, "body[1]"}},
      {"by itself", {head(), by(1, 0, 0, 1)}, ContentError{.kind = CK::ByNotEarlier, .field = "body[1].by", .high = 0}},
      {"behind 0", {head(), behind(0)}, ContentError{CK::OutOfRange, "body[1].behind", 0, 1, 8}},
      {"behind 9", {head(), behind(9)}, ContentError{CK::OutOfRange, "body[1].behind", 9, 1, 8}},
      {"reach 6 size 5", {head(), by(0, 3, -3, 5)}, std::nullopt},
      {"reach 6 size 6", {head(), by(0, 3, -3, 6)}, ContentError{.kind = CK::PastReach, .field = "body[1]", .high = 8}},
      {"reach adds up", {head(), by(0, 2, 2, 1), by(1, 2, 2, 1)}, std::nullopt},
      {"reach past", {head(), by(0, 2, 2, 1), by(1, 3, 2, 1)},
       ContentError{.kind = CK::PastReach, .field = "body[2]", .high = 8}},
      {"-128 counts 128", {head(), by(0, -128, 0, 1)},
       ContentError{.kind = CK::PastReach, .field = "body[1]", .high = 8}},
      {"behind 8 size 1", {head(), behind(8)}, std::nullopt},
      {"behind 8 size 2", {head(), behind(8, 2)}, ContentError{.kind = CK::PastReach, .field = "body[1]", .high = 8}},
  };
  for (const Case& c : cases) {
    auto result = validate_body_links(c.links);
    if (c.error) {
      ASSERT_FALSE(result.has_value()) << c.name;
      EXPECT_EQ(result.error(), *c.error) << c.name << ": " << text(result.error());
    } else {
      EXPECT_TRUE(result.has_value()) << c.name;
    }
  }
  auto plain = validate_body_links(std::vector<RawLink>{head()});
  ASSERT_TRUE(plain.has_value());
  EXPECT_TRUE(is_plain_body(*plain));
  // No links at all counts as the same plain body as one head of size 1, while a lone head of size
  // 3 does not.
  auto none = validate_body_links({});
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(is_plain_body(*none));
  auto big = validate_body_links(std::vector<RawLink>{head(3)});
  ASSERT_TRUE(big.has_value());
  EXPECT_FALSE(is_plain_body(*big));
  auto chain = validate_body_links(std::vector<RawLink>{head(), behind(2, 3), by(1, 1, -1, 1)});
  ASSERT_TRUE(chain.has_value());
  // The second field holds the place for a Behind link and the earlier index for a By link; the
  // numbers a kind doesn't use stay 0.
  EXPECT_EQ(**chain, (std::vector<BodyLink>{{LinkKind::Head, 0, 0, 0, 1},
                                            {LinkKind::Behind, 2, 0, 0, 3},
                                            {LinkKind::By, 1, 1, -1, 1}}));
}

TEST(MonsterLevel, FromTheReferenceGear) {
  // Ratings that land exactly on level 30 (the gear of 20 and above is
  // 180/180/15), and hitpoints 25: round((27.5 + 30 + 30) / 3) = 29.
  MonsterDef d = rat();
  d.attack = 30;
  d.accuracy = 180;
  d.damage = 15;
  d.speed = 4;
  d.defence = 30;
  d.armour = 180;
  d.hitpoints = 25;
  EXPECT_EQ(monster_level(d), 29);
  // A faster attack raises the damage rating.
  d.speed = 2;
  EXPECT_GT(monster_level(d), 29);
  // The weakest and strongest definitions stay within 1..200.
  MonsterDef weak = rat();
  weak.hitpoints = 1;
  EXPECT_EQ(monster_level(weak), 1);
  // Takes each rating at the strongest end of its allowed range, so the cap at 200 is tested with
  // the largest valid input.
  MonsterDef strong = rat();
  strong.hitpoints = 1'000'000;
  strong.attack = strong.defence = 200;
  strong.accuracy = strong.damage = strong.armour = 1000;
  strong.speed = 1;
  EXPECT_EQ(monster_level(strong), 200);
}

}  // namespace
}  // namespace dm::game
