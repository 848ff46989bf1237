/*
 * Checks that collecting the recipes of a station walks the skills in turn and keeps the order of
 * each skill's list. One test runs against the game's real content, the other against two small
 * made-up skills passed in explicitly, so the ordering rule is tested apart from content changes.
 * Results are compared by recipe key, which keeps failures readable.
 */
#include "client/session/station_recipes.hpp"

#include <gtest/gtest.h>

#include <span>
#include <string_view>
#include <vector>

#include "game/content/catalog.hpp"
#include "game/content/tables.hpp"

namespace dm::client {
namespace {

// Turns recipe pointers into keys so that a failed comparison prints names and not addresses. The
// views refer to text owned by the definitions, which outlive the tests.
std::vector<std::string_view> recipe_keys(const std::vector<const game::RecipeDef*>& recipes) {
  std::vector<std::string_view> out;
  for (const game::RecipeDef* r : recipes) out.push_back(r->key);
  return out;
}

// These lists follow the real content, so adding or moving a furnace or campfire recipe means
// updating them here.
TEST(StationRecipes, RecipesAtAStationFollowSkillAndListOrder) {
  const auto keys = [](const game::StationDef& s) {
    std::vector<std::string_view> out;
    for (const game::RecipeDef* r : collect_skill_entries(s)) out.push_back(r->key);
    return out;
  };
  EXPECT_EQ(keys(game::stations::furnace),
            (std::vector<std::string_view>{"smelt_bronze_bar", "smelt_iron_bar", "smelt_steel_bar"}));
  EXPECT_EQ(keys(game::stations::campfire),
            (std::vector<std::string_view>{"cook_beef", "cook_chicken", "cook_shrimp", "cook_grumble_chop",
                                           "roast_mossbuck_haunch", "cook_trout", "cook_salmon"}));
  // For the anvil just the first two keys are fixed, so recipes can be added further down without
  // touching the test. The size check comes first because the indexing below would otherwise read
  // past a short list.
  const auto anvil = keys(game::stations::anvil);
  ASSERT_GE(anvil.size(), 2u);
  EXPECT_EQ(anvil[0], "smith_bronze_arrowheads");
  EXPECT_EQ(anvil[1], "smith_bronze_axe");
  // Stations are told apart by address, so a recipe has to point at the very same definition
  // object and not at an equal copy.
  for (const game::RecipeDef* r : collect_skill_entries(game::stations::anvil))
    EXPECT_EQ(r->station, &game::stations::anvil);
}

// Two small skills whose recipes interleave two stations, with one recipe
// made anywhere: the anvil's come from both skills, the first skill's first.
game::RecipeDef made_at(std::string_view key, const game::StationDef* station) {
  // The key is passed on as a view and not as owned text; the callers use string literals, which
  // last for the whole program.
  return {.key = key, .station = station, .action = {}, .requires_ = {}, .failure = std::nullopt};
}
// These live at namespace scope because the arrays and skills below refer to them by address. They
// are set up from top to bottom, so an entry has to stand before the ones that use it.
const game::RecipeDef anvil_a = made_at("anvil_a", &game::stations::anvil);
const game::RecipeDef fire_a = made_at("fire_a", &game::stations::campfire);
const game::RecipeDef anvil_b = made_at("anvil_b", &game::stations::anvil);
const game::RecipeDef fire_b = made_at("fire_b", &game::stations::campfire);
const game::RecipeDef anvil_c = made_at("anvil_c", &game::stations::anvil);
// A null station means the recipe needs none. It must not turn up in the list of any station.
const game::RecipeDef anywhere = made_at("anywhere", nullptr);
const game::RecipeDef* const first_recipes[] = {&anvil_a, &fire_a, &anvil_b};
const game::RecipeDef* const second_recipes[] = {&fire_b, &anvil_c, &anywhere};

// The span refers to the caller's array, so the array has to live as long as the skill.
game::SkillDef skill_of(std::string_view key, std::span<const game::RecipeDef* const> recipes) {
  return {.key = key, .name = key, .items = {}, .nodes = {}, .nodes_label = {}, .gear_label = {}, .tools = {},
          .recipes = recipes, .unlocks = std::nullopt};
}
const game::SkillDef first_skill = skill_of("first", first_recipes);
const game::SkillDef second_skill = skill_of("second", second_recipes);
const game::SkillDef* const two_skills[] = {&first_skill, &second_skill};

TEST(StationRecipes, EachSkillInTurnThenItsListOrder) {
  struct Case {
    const char* what;
    std::span<const game::SkillDef* const> skills;
    const game::StationDef* station;
    std::vector<std::string_view> keys;
  };
  // For the anvil the first skill gives anvil_a and anvil_b, skipping fire_a between them, and the
  // second then gives anvil_c. A station without recipes gives an empty list, with the small
  // skills as well as with the game's own table.
  const Case cases[] = {
      {"recipes in two skills", two_skills, &game::stations::anvil, {"anvil_a", "anvil_b", "anvil_c"}},
      {"one recipe in each skill", two_skills, &game::stations::campfire, {"fire_a", "fire_b"}},
      {"a station with none", two_skills, &game::stations::lectern, {}},
      {"the game's book stand has none", game::skill_table(), &game::stations::lectern, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(recipe_keys(collect_skill_entries(c.skills, *c.station)), c.keys) << c.what;
}

}  // namespace
}  // namespace dm::client
