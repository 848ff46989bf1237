/*
 * Checks how lists of recipes become make dialogs, using the real content tables. A station's
 * recipes are collected first and cut to a wanted length, because the length decides whether the
 * dialog lists recipes directly or offers materials to pick from. An item used on the station
 * narrows the list, and two items used on each other go through a separate entry point that needs
 * no station.
 */
#include "client/session/make_dialogs.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "game/content/catalog.hpp"
#include "game/content/registry.hpp"
#include "game/content/tables.hpp"

namespace dm::client {
namespace {

// Stations are compared by address, so the argument must be the catalog's own object and not a
// copy. The result follows the order of the skill table.
std::vector<const game::RecipeDef*> made_at(const game::StationDef& station) {
  std::vector<const game::RecipeDef*> out;
  for (const game::SkillDef* skill : game::skill_table())
    for (const game::RecipeDef* r : skill->recipes)
      if (r->station == &station) out.push_back(r);
  return out;
}

// Looks at the consumed inputs alone; a recipe's tool does not count.
bool takes(const game::RecipeDef* r, const game::ItemDef* item) {
  return std::any_of(r->action.inputs.begin(), r->action.inputs.end(),
                     [&](const game::ItemStack& s) { return s.item == item; });
}

TEST(MakeDialogFromRecipes, GroupsThirteenRecipesByMaterialAndListsTwelveDirectly) {
  const game::StationDef& bench = game::stations::archery_bench;
  std::vector<const game::RecipeDef*> all = made_at(bench);
  // Guards the slices below, which would run past the end with fewer recipes.
  ASSERT_GE(all.size(), 13u);
  const std::vector<const game::RecipeDef*> thirteen(all.begin(), all.begin() + 13);
  const std::vector<const game::RecipeDef*> twelve(all.begin(), all.begin() + 12);

  const auto grouped = make_dialog_from_recipes(bench, 9, thirteen, nullptr, {});
  ASSERT_TRUE(grouped);
  EXPECT_EQ(grouped->recipes, thirteen);
  EXPECT_EQ(grouped->title, bench.name);
  EXPECT_EQ(grouped->station, std::optional<std::uint64_t>{9});
  ASSERT_FALSE(grouped->tiles.empty());
  // A recipe is filed under its first input, so that item must be among the tiles.
  for (const game::RecipeDef* r : thirteen)
    EXPECT_NE(std::find(grouped->tiles.begin(), grouped->tiles.end(), r->action.inputs.front().item),
              grouped->tiles.end());
  // Tiles follow the item index rather than the order of the recipes. The dereference relies on
  // the tiles being registered items.
  EXPECT_TRUE(std::is_sorted(grouped->tiles.begin(), grouped->tiles.end(), [](auto* a, auto* b) {
    return *game::item_index_of(*a) < *game::item_index_of(*b);
  }));
  EXPECT_FALSE(grouped->picked);  // nothing held: no material chosen

  const auto direct = make_dialog_from_recipes(bench, 9, twelve, nullptr, {});
  ASSERT_TRUE(direct);
  EXPECT_TRUE(direct->tiles.empty());
  EXPECT_EQ(direct->recipes, twelve);
}

TEST(MakeDialogFromRecipes, KeepsOnlyWhatTheUsedItemGoesInto) {
  const game::StationDef& bench = game::stations::archery_bench;
  std::vector<const game::RecipeDef*> all = made_at(bench);
  const std::vector<const game::RecipeDef*> twelve(all.begin(), all.begin() + 12);
  // Taken from the first recipe, so at least that one must survive the filter.
  const game::ItemDef* material = twelve.front()->action.inputs.front().item;

  const auto kept = make_dialog_from_recipes(bench, 9, twelve, material, {});
  ASSERT_TRUE(kept);
  EXPECT_FALSE(kept->recipes.empty());
  for (const game::RecipeDef* r : kept->recipes) EXPECT_TRUE(takes(r, material)) << r->key;

  // Nothing at the bench takes coins: no dialog at all.
  EXPECT_FALSE(make_dialog_from_recipes(bench, 9, twelve, &game::items::coins, {}));

  // With materials, the used item chooses its own material.
  const std::vector<const game::RecipeDef*> thirteen(all.begin(), all.begin() + 13);
  const auto grouped = make_dialog_from_recipes(bench, 9, thirteen, material, {});
  ASSERT_TRUE(grouped);
  EXPECT_TRUE(grouped->picked);
  // picked_tile is an index into the sorted tiles and means something once picked is set.
  EXPECT_EQ(grouped->tiles.at(grouped->picked_tile), material);
}

TEST(MakeOptionsForUse, FindsTheRecipesOfTwoItemsUsedOnEachOther) {
  const game::RecipeDef& cut = game::recipes::cut_shafts_oak;
  // The recipe must be one made in the hands with a tool, or the use of two items would not lead
  // to it.
  ASSERT_EQ(cut.station, nullptr);
  ASSERT_NE(cut.action.tool, nullptr);
  const game::ItemDef* log = cut.action.inputs.front().item;
  const game::ItemDef* tool = cut.action.tool->tiers.front().item;
  const auto dialog = make_options_for_use(*tool, *log);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->title, "Make");
  EXPECT_FALSE(dialog->station);
  EXPECT_NE(std::find(dialog->recipes.begin(), dialog->recipes.end(), &cut), dialog->recipes.end());
  EXPECT_FALSE(make_options_for_use(game::items::coins, *log));
}

}  // namespace
}  // namespace dm::client
