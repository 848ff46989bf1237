/*
 * Exercises the content registries and the lookups around them: items, recipes and tool kinds by
 * index, key and record, then stations, landmarks, skill levels, prices and gear. An index is a
 * definition's first position in the list, found by its address, while a key lookup returns the
 * first record holding that key. Many expected values are positions or counts in the shipped
 * content, so adding or moving an item or recipe calls for new numbers here. Bad input to a
 * builder ends the process with code 1.
 */
#include "game/content/registry.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "game/content/catalog.hpp"

namespace dm::game {
namespace {

// Index 160 is the last item and 161 the first free one; 121 and 122 play the same part for
// recipes, 6 and 7 for tool kinds. Index 65535 tries the top of the index range.
TEST(Registry, LookupsByIndexKeyAndDefinitionAgree) {
  struct Case {
    std::string_view kind;
    std::size_t index;
    std::string_view key;  // empty: nothing at that index
  };
  const Case cases[] = {
      {"item", 0, "knife"},          {"item", 133, "landlords_commission"}, {"item", 134, "coins"},
      {"item", 135, "bones"},        {"item", 160, "gallery_key"},          {"item", 161, ""},
      {"item", 65535, ""},           {"recipe", 0, "carve_bone_arrowheads"}, {"recipe", 101, "cook_beef"},
      {"recipe", 121, "bind_master_atlas"}, {"recipe", 122, ""},            {"tool", 0, "knife"},
      {"tool", 6, "instrument"},     {"tool", 7, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.index);
    const auto index = static_cast<RegistryIndex>(c.index);
    std::string_view found_key;
    std::optional<RegistryIndex> back;
    const void* by_key = nullptr;
    const void* by_index = nullptr;
    if (c.kind == "item") {
      const ItemDef* def = item_by_index(index);
      by_index = def;
      // The commas put all three assignments under the one if, so a null def is not dereferenced.
      if (def) found_key = def->key, back = item_index_of(*def), by_key = item_by_key(def->key);
    } else if (c.kind == "recipe") {
      const RecipeDef* def = recipe_by_index(index);
      by_index = def;
      if (def) found_key = def->key, back = recipe_index_of(*def), by_key = recipe_by_key(def->key);
    } else {
      const ToolKind* def = tool_kind_by_index(index);
      by_index = def;
      if (def) found_key = def->key, back = tool_kind_index_of(*def), by_key = tool_kind_by_key(def->key);
    }
    if (c.key.empty()) {
      EXPECT_EQ(by_index, nullptr);
      continue;
    }
    ASSERT_NE(by_index, nullptr);
    EXPECT_EQ(found_key, c.key);
    EXPECT_EQ(back, index);
    EXPECT_EQ(by_key, by_index);  // the same record, by address
  }
}

// As a key lookup returns the first holder, a key used twice would fail at its second holder, so
// this also proves that shipped item and recipe keys are unique.
TEST(Registry, EveryRegisteredDefinitionRoundTrips) {
  const auto& items = item_registry();
  ASSERT_EQ(items.defs.size(), 161u);
  for (std::size_t i = 0; i < items.defs.size(); ++i) {
    EXPECT_EQ(item_index_of(*items.defs[i]), i) << items.defs[i]->key;
    EXPECT_EQ(item_by_key(items.defs[i]->key), items.defs[i]);
  }
  const auto& recipes = recipe_registry();
  ASSERT_EQ(recipes.defs.size(), 122u);
  for (std::size_t i = 0; i < recipes.defs.size(); ++i) {
    EXPECT_EQ(recipe_index_of(*recipes.defs[i]), i) << recipes.defs[i]->key;
    EXPECT_EQ(recipe_by_key(recipes.defs[i]->key), recipes.defs[i]);
  }
  EXPECT_EQ(tool_kind_registry().defs.size(), 7u);
  EXPECT_EQ(item_index_of(items::coins), 134);
}

TEST(Registry, KeysAreCaseSensitiveAndKindsApart) {
  EXPECT_EQ(recipe_by_key("cook_beef"), &recipes::cook_beef);
  EXPECT_EQ(recipe_by_key("Cook_beef"), nullptr);
  EXPECT_EQ(item_by_key("Coins"), nullptr);
  EXPECT_EQ(item_by_key("coins "), nullptr);
  EXPECT_EQ(item_by_key(""), nullptr);
  // "knife" names an item and a tool kind; "lectern" a station, not an item.
  EXPECT_EQ(item_by_key("knife"), &items::knife);
  EXPECT_EQ(tool_kind_by_key("knife"), &tools::knife);
  EXPECT_EQ(item_by_key("lectern"), nullptr);
}

TEST(Registry, DefinitionOutsideTheRegistryHasNoIndex) {
  static const ItemDef stranger{.key = "coins", .name = "Coins", .max_stack = UNLIMITED_STACK,
                                .examine = "Look alike.", .equip = nullptr, .food = std::nullopt, .bound = false};
  EXPECT_EQ(item_index_of(stranger), std::nullopt);
  // Lookup by key still finds the registered one: identity, not key, decides.
  EXPECT_EQ(item_by_key("coins"), &items::coins);
}

// The list is logs 0, coins 1, coins 2 and twin 3. Coins answers with 1, its first position, while
// twin has an index of its own because it is another object, though its key finds the first
// record.
TEST(Registry, RepeatsKeepTheirFirstPositionButStayListed) {
  static const ItemDef twin{.key = "logs", .name = "Other logs", .max_stack = 1, .examine = "x",
                            .equip = nullptr, .food = std::nullopt, .bound = false};
  const ItemDef* first[] = {&items::logs, &items::coins};
  const ItemDef* second[] = {&items::coins, &twin};
  const std::span<const ItemDef* const> sources[] = {first, second};
  const Registry<ItemDef> registry = build_registry<ItemDef>(sources);
  ASSERT_EQ(registry.defs.size(), 4u);
  EXPECT_EQ(registry.at(2), &items::coins);
  EXPECT_EQ(registry.index_of(items::coins), 1);
  EXPECT_EQ(registry.index_of(twin), 3);
  EXPECT_EQ(registry.find_key("logs"), &items::logs);  // the first holder of the key
}

TEST(Registry, HoldsAtMost65536Entries) {
  std::vector<const ItemDef*> full(REGISTRY_CAPACITY, &items::logs);
  // Repeats of logs fill the list and coins comes last, so its first position is 65 536 - 1 = 65
  // 535, the highest index.
  full.back() = &items::coins;
  {
    // The span and registry end with this block, since push_back below may move the vector's
    // storage and leave this span dangling.
    const std::span<const ItemDef* const> sources[] = {full};
    const Registry<ItemDef> registry = build_registry<ItemDef>(sources);
    EXPECT_EQ(registry.index_of(items::coins), 65535);
  }
  full.push_back(&items::bones);
  const std::span<const ItemDef* const> sources[] = {full};
  // EXPECT_EXIT runs the build in a child process, so the exit does not end the test run. Repeats
  // count towards the limit: this list has 65 537 entries but only three distinct items.
  EXPECT_EXIT(build_registry<ItemDef>(sources), testing::ExitedWithCode(1),
              "error: a registry has at most 65 536 entries");
}

TEST(Registry, FirstUseFromManyThreadsSeesOneBuild) {
  std::vector<const void*> seen(8);
  std::vector<std::thread> threads;
  // Each thread writes its own slot, so the writes need no lock, and joining comes before the
  // reads.
  for (std::size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&seen, i] { seen[i] = &npc_price_table(); });
  for (auto& t : threads) t.join();
  for (const void* p : seen) EXPECT_EQ(p, seen.front());
}

TEST(StationByKey, AnswersTheEightStationKeysOnly) {
  EXPECT_EQ(station_by_key("lectern"), &stations::lectern);
  EXPECT_EQ(station_by_key("lectern")->name, "Town Book");
  for (const StationDef* station : station_defs()) EXPECT_EQ(station_by_key(station->key), station);
  // Several are near misses: another case at the first or last letter, one character short, one
  // too long. A comparison of only a prefix or the length would let some through.
  for (std::string_view miss : {"Anvil", "forge", "", "anvi", "anvil_", "fountain", "drafting_tablE"})
    EXPECT_EQ(station_by_key(miss), nullptr) << miss;
}

TEST(LandmarkKey, ExactKeysOnly) {
  const std::pair<std::string_view, bool> cases[] = {
      {"harbour_fire", true}, {"well", true},      {"notice_board", true}, {"gate_arch", true},
      {"bench", false},       {"wells", false},    {"well ", false},       {"Well", false},
      {"", false},            {"gate_arc", false}, {"town_square", false},
  };
  for (const auto& [key, landmark] : cases) EXPECT_EQ(is_landmark_key(key), landmark) << key;
}

// A threshold counts once it is reached: 24 is still level 1 and 25 is level 2. Beyond the last
// threshold, 344 928 570, the level stays 200 up to the largest 32-bit value.
TEST(SkillLevelForXp, GivenPoints) {
  const std::pair<std::uint32_t, int> cases[] = {
      {0, 1},           {24, 1},           {25, 2},          {8'525'657, 100}, {8'525'658, 101},
      {344'928'569, 199}, {344'928'570, 200}, {4'294'967'295u, 200}, {49'974, 30}, {49'973, 29},
  };
  for (const auto& [xp, level] : cases) EXPECT_EQ(skill_level_for_xp(xp), level) << xp;
}

// The level is recomputed as a plain count and compared just below, at and just above each
// threshold. With 0, 25 and 55 as the first thresholds, xp 25 gives 2.
TEST(SkillLevelForXp, CountsThresholdsAtOrBelowAroundEveryThreshold) {
  const auto t = xp_thresholds();
  auto count = [&t](std::uint32_t xp) {
    int n = 0;
    for (std::uint32_t v : t) n += v <= xp;
    return n;
  };
  for (std::uint32_t v : t) {
    for (std::uint32_t xp : {v - 1, v, v + 1}) {
      // When v is 0, v - 1 wraps to the largest 32-bit value, and there is no xp below 0 to test.
      if (v == 0 && xp == v - 1) continue;
      EXPECT_EQ(skill_level_for_xp(xp), count(xp)) << xp;
    }
  }
}

TEST(NpcPrice, ByPersonAndItem) {
  const auto feather = npc_price(npcs::antiquary, items::feather);
  ASSERT_TRUE(feather);
  EXPECT_EQ(feather->item, &items::feather);
  EXPECT_EQ(feather->coins, 1u);
  EXPECT_EQ(feather->per, 100u);
  // Taken for nothing is a price, not its absence.
  const auto axe = npc_price(npcs::antiquary, items::bronze_axe);
  ASSERT_TRUE(axe);
  EXPECT_EQ(axe->coins, 0u);
  EXPECT_FALSE(npc_price(npcs::antiquary, items::coins));
  EXPECT_FALSE(npc_price(npcs::antiquary, items::gallery_key));
  for (const ItemDef* item : item_registry().defs) EXPECT_FALSE(npc_price(npcs::banker, *item)) << item->key;
}

// The stranger borrows the antiquary's key, yet gets no price for feathers, which the antiquary
// has. Table lookup therefore goes by record, and an unlisted person's own buys are searched in
// order: 3 is found before 9.
TEST(NpcPrice, PersonOutsideTheTableUsesItsFirstMatchingPrice) {
  static constexpr Price buys[] = {{&items::logs, 3, 1}, {&items::logs, 9, 1}};
  static const NpcDef stranger{.key = "antiquary", .name = "Stranger", .verb = "Talk-to", .glyph = U'a',
                               .gives = {}, .buys = buys, .closed = {}, .services = {}, .lines = {},
                               .examine = "", .outfit = &outfits::wool_robe};
  const auto price = npc_price(stranger, items::logs);
  ASSERT_TRUE(price);
  EXPECT_EQ(price->coins, 3u);
  EXPECT_FALSE(npc_price(stranger, items::feather));
}

// A per of 0 is refused even when a valid person comes first in the list.
TEST(NpcPrice, APriceForNoItemsStopsTheBuild) {
  static constexpr Price buys[] = {{&items::logs, 1, 0}};
  static const NpcDef broken{.key = "broken", .name = "Broken", .verb = "Talk-to", .glyph = U'x', .gives = {},
                             .buys = buys, .closed = {}, .services = {}, .lines = {}, .examine = "",
                             .outfit = &outfits::wool_robe};
  const NpcDef* people[] = {&npcs::banker, &broken};
  EXPECT_EXIT(build_npc_price_table(people), testing::ExitedWithCode(1), "error: a price is for one item or more");
  // The same person listed twice yields one entry and is not an error.
  const NpcDef* fine[] = {&npcs::antiquary, &npcs::antiquary};
  EXPECT_EQ(build_npc_price_table(fine).size(), 1u);
}

TEST(GearBySkill, ListsByLevelInRegistryOrder) {
  auto keys = [](Skill s) {
    std::vector<std::string_view> out;
    for (const ItemDef* item : gear_by_skill(s)) out.push_back(item->key);
    return out;
  };
  EXPECT_EQ(keys(Skill::Cartography),
            (std::vector<std::string_view>{"bound_atlas", "illuminated_atlas", "master_atlas"}));
  EXPECT_TRUE(keys(Skill::Cooking).empty());
  // Six bronze entries come first, then iron from 6 and steel from 12: lower levels first,
  // registry order within a level.
  const std::vector<std::string_view> melee = keys(Skill::Melee);
  ASSERT_EQ(melee.size(), 18u);
  EXPECT_EQ(std::vector(melee.begin(), melee.begin() + 6),
            (std::vector<std::string_view>{"bronze_axe", "bronze_pickaxe", "bronze_dagger", "bronze_sword",
                                           "bronze_mace", "bronze_2h_sword"}));
  EXPECT_EQ(melee[6], "iron_axe");
  EXPECT_EQ(melee[12], "steel_axe");
  const std::pair<Skill, std::size_t> sizes[] = {
      {Skill::Hitpoints, 0}, {Skill::Melee, 18},      {Skill::Defence, 51}, {Skill::Magic, 9},
      {Skill::Ranged, 7},    {Skill::Archery, 0},     {Skill::Alchemy, 0},  {Skill::Woodcutting, 3},
      {Skill::Mining, 3},    {Skill::Fishing, 0},     {Skill::Smithing, 0}, {Skill::Cooking, 0},
      {Skill::Cartography, 3}, {Skill::Trading, 0},
  };
  for (const auto& [skill, size] : sizes) EXPECT_EQ(gear_by_skill(skill).size(), size) << skill_name(skill);
  // Sorted by the level of that skill's requirement.
  for (Skill s : all_skills) {
    // Holds the previous item's level; equal levels are allowed. An item without a requirement for
    // s would read as level 0 and fail once a higher level has been seen.
    int last = 0;
    for (const ItemDef* item : gear_by_skill(s)) {
      int level = 0;
      for (const Requirement& r : item->equip->requires_)
        if (r.skill == s) {
          level = r.level;
          break;
        }
      EXPECT_GE(level, last) << item->key;
      last = level;
    }
  }
}

TEST(ReferenceGear, ByLevel) {
  // The values step up at 1, 10 and 20. Level 0 gives all zeros, and 200 and 255, the largest
  // byte, give the same as 20.
  const std::pair<int, ReferenceGear> cases[] = {
      {1, {60, 60, 5}},    {9, {60, 60, 5}},    {10, {120, 120, 10}}, {19, {120, 120, 10}},
      {20, {180, 180, 15}}, {200, {180, 180, 15}}, {0, {0, 0, 0}},     {255, {180, 180, 15}},
  };
  for (const auto& [level, gear] : cases) {
    const ReferenceGear got = reference_gear(static_cast<std::uint8_t>(level));
    EXPECT_EQ(got, gear) << level << ": " << got.armour << " " << got.accuracy << " " << got.damage;
  }
  // The table starts at level 1, so level 100 sits at index 99.
  EXPECT_EQ(reference_gear_table()[99], reference_gear(100));
}

TEST(ResolveItemKeys, FirstUnknownKeyFailsTheWalk) {
  // The good key comes first to show that a later unknown one fails the whole result, not just its
  // own row.
  const ItemKeyCount bad[] = {{"logs", 3}, {"nope", 1}};
  const auto failed = resolve_item_keys(bad);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), (ContentError{ContentError::Kind::NotChecked, "steps.item"}));

  const std::pair<std::string, std::uint64_t> good[] = {{"feather", 10}, {"logs", 3}};
  const auto stacks = resolve_item_keys(good);
  ASSERT_TRUE(stacks);
  ASSERT_EQ(stacks->size(), 2u);
  EXPECT_EQ((*stacks)[0].item, &items::feather);
  EXPECT_EQ((*stacks)[0].count, 10u);
  EXPECT_EQ((*stacks)[1].item, &items::logs);
  EXPECT_TRUE(resolve_item_keys(std::span<const ItemKeyCount>{})->empty());
}

// Width and alignment apply to the display name: Magic has 5 letters, so >8 puts three spaces
// before it.
TEST(SkillName, WritesTheDisplayNameWithFormatting) {
  EXPECT_EQ(fmt::format("{}", Skill::Woodcutting), "Woodcutting");
  EXPECT_EQ(fmt::format("[{:>8}]", Skill::Magic), "[   Magic]");
  EXPECT_EQ(fmt::format("[{:<9}]", Skill::Melee), "[Melee    ]");
  for (Skill s : all_skills) EXPECT_EQ(skill_name(s), skill_def(s).name);
}

TEST(SkillFromByte, RefusesFourteenAndAbove) {
  // Covers each possible byte. The counter is an int because a std::uint8_t would wrap before 256
  // and never end the loop.
  for (int b = 0; b < 256; ++b) {
    const auto skill = skill_from_byte(static_cast<std::uint8_t>(b));
    EXPECT_EQ(skill.has_value(), b < 14) << b;
    if (skill) {
      // The byte is also the skill's row in skill_table, so the enum order and the table order
      // must agree.
      EXPECT_EQ(&skill_def(*skill), skill_table()[b]);
    }
  }
}

}  // namespace
}  // namespace dm::game
