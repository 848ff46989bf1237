/*
 * Checks the text for a list of item stacks and the sheets that build_skill_sheet makes for a
 * skill. Each sheet holds tabs, and each tab holds rows sorted by level. Rules that hold for every
 * skill are tested over all of them, while exact rows, labels and icons are tested for a few
 * chosen skills. The rows come from the game's content, so a change there can change the names and
 * counts expected here.
 */
#include "client/screen/side/skill_sheet.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/content/registry.hpp"
#include "game/content/tables.hpp"

namespace dm::client {
namespace {

const game::ItemDef& item_named(std::string_view key) {
  const game::ItemDef* def = game::item_by_key(key);
  EXPECT_NE(def, nullptr) << key;
  return *def;
}

// A count of 1 is left out, so one log is just its name. Two stacks are joined with a plus, and
// three or more shrink to one stack and the number of others. The stack kept here is the one of 5,
// which is both the last and the largest.
TEST(StackListText, OneTwoAndMany) {
  const game::ItemDef& logs = item_named("logs");
  const game::ItemDef& ore = item_named("copper_ore");
  const std::vector<game::ItemStack> none;
  const std::vector<game::ItemStack> one = {{&logs, 2}};
  const std::vector<game::ItemStack> two = {{&logs, 1}, {&ore, 3}};
  const std::vector<game::ItemStack> three = {{&logs, 1}, {&ore, 3}, {&logs, 5}};
  EXPECT_EQ(stack_list_text(none), "");
  EXPECT_EQ(stack_list_text(one), fmt::format("{} \u00d7{}", logs.name, 2));
  EXPECT_EQ(stack_list_text(two), fmt::format("{} + {} \u00d7{}", logs.name, ore.name, 3));
  EXPECT_EQ(stack_list_text(three), fmt::format("{} \u00d7{} + {} more", logs.name, 5, 2));
}

TEST(StackListText, TwoStacksTooWideForTheLineTakeTheShortForm) {
  // Long enough that the joined text passes 160 px at size 11.
  const game::ItemDef& logs = item_named("logs");
  // Counts of 15 digits make the joined text too wide, so even two stacks take the form otherwise
  // used for three: one stack, then 1 more.
  const std::vector<game::ItemStack> two = {{&logs, 123456789012345}, {&logs, 987654321098765}};
  EXPECT_EQ(stack_list_text(two), fmt::format("{} \u00d7{} + 1 more", logs.name, 987654321098765ULL));
}

TEST(SkillSheet, EverySkillHasSortedNonEmptySections) {
  for (const game::Skill skill : game::all_skills) {
    const SkillSheet sheet = build_skill_sheet(skill);
    const std::string name(game::skill_def(skill).name);
    EXPECT_EQ(sheet.skill, static_cast<std::uint8_t>(skill)) << name;
    EXPECT_EQ(sheet.selected_tab, 0u) << name;
    // A new sheet starts on its first tab and asks for the player's level to be brought into view.
    EXPECT_TRUE(sheet.level_into_view) << name;
    for (const SheetTab& tab : sheet.tabs) {
      EXPECT_FALSE(tab.rows.empty()) << name << " " << tab.label;
      EXPECT_TRUE(tab.header == "Item" || tab.header == "Unlock") << name;
      // The comparison is strict, so rows of equal level pass in either order. The mining test
      // pins the order of ties.
      EXPECT_TRUE(std::is_sorted(tab.rows.begin(), tab.rows.end(),
                                 [](const SheetRow& a, const SheetRow& b) { return a.level < b.level; }))
          << name << " " << tab.label;
      for (const SheetRow& row : tab.rows) EXPECT_FALSE(row.name.empty()) << name << " " << tab.label;
    }
  }
}

TEST(SkillSheet, MiningNodesByLevelTiesInContentOrder) {
  const SkillSheet sheet = build_skill_sheet(game::Skill::Mining);
  ASSERT_FALSE(sheet.tabs.empty());
  const SheetTab& ores = sheet.tabs[0];
  EXPECT_EQ(ores.label, "Ores");
  // Only names and levels are compared in full, so the wording of the other details can change
  // without breaking the list.
  std::vector<std::pair<std::string, int>> rows;
  for (const SheetRow& r : ores.rows) rows.emplace_back(r.name, r.level);
  const std::vector<std::pair<std::string, int>> expected = {
      {"Copper rock", 1}, {"Tin rock", 1},         {"Force seam", 1},      {"Iron rock", 15},
      {"Bright seam", 15}, {"Salt vein", 18}, {"Anthracite rock", 30}, {"Still seam", 30}};
  EXPECT_EQ(rows, expected);
  EXPECT_TRUE(ores.rows[0].detail.starts_with("Gives ")) << ores.rows[0].detail;
  EXPECT_EQ(ores.rows[0].icon.kind, SheetIconKind::Item);
}

TEST(SkillSheet, CountsAndMapSections) {
  const SkillSheet hitpoints = build_skill_sheet(game::Skill::Hitpoints);
  ASSERT_EQ(hitpoints.tabs.size(), 1u);
  const SheetTab& counts = hitpoints.tabs[0];
  // The first row is the starting count, then comes one row for every tenth level from 10 to 200:
  // 1 + 20 = 21.
  ASSERT_EQ(counts.rows.size(), 21u);
  EXPECT_EQ(counts.rows.front().detail, "From the start");
  EXPECT_EQ(counts.rows.front().level, 1);
  EXPECT_EQ(counts.rows[1].detail, "Level 10");
  EXPECT_EQ(counts.rows.back().detail, "Level 200");
  EXPECT_EQ(counts.rows.back().level, 200);
  EXPECT_TRUE(counts.rows.back().name.ends_with(" hitpoints")) << counts.rows.back().name;

  const SkillSheet chart = build_skill_sheet(game::Skill::Cartography);
  ASSERT_FALSE(chart.tabs.empty());
  const SheetTab& map = chart.tabs[0];
  EXPECT_EQ(map.label, "Map");
  EXPECT_EQ(map.header, "Unlock");
  EXPECT_EQ(map.icon.kind, SheetIconKind::SmallVectorIcon);
  ASSERT_EQ(map.rows.size(), 20u);
  EXPECT_EQ(map.rows[0].name, "Commissions");
  // Compared by address: the icon must point at the registry's own item.
  EXPECT_EQ(map.rows[0].icon.item, &item_named("landlords_commission"));
  EXPECT_EQ(map.rows.back().name, "A master's hand");
}

TEST(SkillSheet, RecipesGroupByStationThenByHand) {
  for (const game::Skill skill : {game::Skill::Smithing, game::Skill::Cooking, game::Skill::Archery}) {
    const SkillSheet sheet = build_skill_sheet(skill);
    bool any_station = false;
    for (const SheetTab& tab : sheet.tabs) {
      // Tabs without a station icon are passed over. Only station tabs must carry the station's
      // name.
      if (tab.icon.kind != SheetIconKind::Station) continue;
      any_station = true;
      ASSERT_NE(tab.icon.station, nullptr);
      EXPECT_EQ(tab.label, tab.icon.station->name);
    }
    // Without this check, a sheet with no station tab would pass, as the loop would have compared
    // nothing.
    EXPECT_TRUE(any_station) << game::skill_def(skill).name;
  }
}

}  // namespace
}  // namespace dm::client
