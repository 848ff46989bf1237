/*
 * Checks the two halves of telling a player why an action is refused: check_tool finds the refusal
 * from skills, pack and worn items, and requirement_text turns a refusal into one line of text.
 * The tool tests use a small axe kind of their own with three tiers, so their levels do not depend
 * on the game's tool tables. Experience is given as amounts, and skill_level_in converts it to the
 * level that the tiers are compared with.
 */
#include "client/session/requirements.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/content/catalog.hpp"
#include "game/content/registry.hpp"
#include "game/content/tables.hpp"

namespace dm::client {
namespace {

namespace items = game::items;

// A vowel in either case gets "an". The rule looks at a byte, not at sound or letter: the accented
// capital E begins with a non-ASCII byte in UTF-8 and so gets "a", as does a digit.
TEST(RequirementText, TheArticleBeforeAToolKindFollowsItsFirstByte) {
  struct Case {
    std::string_view name;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{{"Axe", "Needs an Axe"},
                                         {"unusual saw", "Needs an unusual saw"},
                                         {"Hammer", "Needs a Hammer"},
                                         {"9-point chisel", "Needs a 9-point chisel"},
                                         {"\u00c9tui", "Needs a \u00c9tui"},
                                         {"", "Needs a "}}) {
    SCOPED_TRACE(c.name);
    const game::ToolKind kind{"test", c.name, {}};
    EXPECT_EQ(requirement_text(game::Refusal::needs_tool(kind)), c.text);
  }
}

TEST(RequirementText, EachRefusalReadsInOneLine) {
  // The skill is picked by number and its name read from the table, so the expected texts follow a
  // renamed skill.
  const game::Skill skill = game::Skill{5};
  const std::string skill_name(game::skill_def(skill).name);
  const std::string item_name(items::steel_axe.name);
  // Of the two numbers only the required level, 15, reaches the text; the player's own 10 is left
  // out.
  EXPECT_EQ(requirement_text(game::Refusal::needs_level(skill, 15, 10)), "Needs " + skill_name + " 15");
  EXPECT_EQ(requirement_text(game::Refusal::needs_items(items::knife, 3)),
            "Needs 3 " + std::string(items::knife.name));
  EXPECT_EQ(requirement_text(game::Refusal::wear_needs_level(items::steel_axe, skill, 20, 5)),
            item_name + " needs " + skill_name + " 20");
  EXPECT_EQ(requirement_text(game::RefusalKind::InventoryFull), "Inventory is full");
  // The least tool: the game's "requires" reads "Needs".
  const std::string least = requirement_text(game::Refusal::needs_item(items::iron_axe));
  EXPECT_EQ(least.find("requires"), std::string::npos);
  // rfind with position 0 can match only at the start, so this asks whether the text begins with
  // "Needs ".
  EXPECT_EQ(least.rfind("Needs ", 0), 0u) << least;
  EXPECT_NE(least.find(items::iron_axe.name), std::string::npos);
  // Any other refusal keeps the game's own text.
  EXPECT_EQ(requirement_text(game::RefusalKind::TooFarAway), game::text(game::RefusalKind::TooFarAway));
}

// Three tiers of levels 1, 10 and 20; the action's least tool is the second.
const std::array<game::ToolDef, 3> TIERS{{{&items::bronze_axe, 1, 0}, {&items::iron_axe, 10, 0}, {&items::steel_axe, 20, 0}}};
const game::ToolKind AXE{"test_axe", "Axe", TIERS};

// An action that wants an axe, with the least acceptable tier given by the caller; null means that
// no least tool is named. It keeps the address of AXE, which therefore lives at namespace scope.
game::ActionDef chop(const game::ItemDef* least) {
  game::ActionDef action{};
  action.skill = game::Skill{5};
  action.level = 1;
  action.tool = &AXE;
  action.least_tool = least;
  return action;
}

// Gives the smallest experience that reaches the level. Thresholds are indexed from level 1, so
// level 12 reads entry 11, and level 1 or below is simply 0.
std::vector<protocol::SkillXp> at_level(std::uint8_t level) {
  return {{game::Skill{5}, level <= 1 ? 0 : game::xp_thresholds()[level - 1u]}};
}

// Tiers below the least tool do not count, even when the player's level would allow them. Among
// the rest one usable tool is enough, and if all are too advanced the refusal names the lowest: at
// level 5 with iron and steel that is iron at 10, whatever their order in the pack.
TEST(CheckTool, TiersFromTheLeastToolOn) {
  struct Case {
    const char* what;
    std::uint8_t level;
    std::vector<const game::ItemDef*> pack;
    const game::ItemDef* worn;
    std::optional<game::Refusal> refusal;
  };
  const game::ActionDef action = chop(&items::iron_axe);
  for (const Case& c : std::vector<Case>{
           {"only the third tier, too advanced", 5, {&items::steel_axe}, nullptr,
            game::Refusal::wear_needs_level(items::steel_axe, game::Skill{5}, 20, 5)},
           {"only the first tier, before the start", 5, {&items::bronze_axe}, nullptr,
            game::Refusal::needs_item(items::iron_axe)},
           {"second and third at level 12", 12, {&items::steel_axe, &items::iron_axe}, nullptr, std::nullopt},
           {"the second worn at level 12", 12, {}, &items::iron_axe, std::nullopt},
           {"both held, both too advanced: the lowest", 5, {&items::steel_axe, nullptr, &items::iron_axe}, nullptr,
            game::Refusal::wear_needs_level(items::iron_axe, game::Skill{5}, 10, 5)},
           {"nothing held", 30, {}, nullptr, game::Refusal::needs_item(items::iron_axe)},
       }) {
    SCOPED_TRACE(c.what);
    // Confirms that at_level really yields the level the row names, before the result is judged by
    // it.
    ASSERT_EQ(skill_level_in(at_level(c.level), game::Skill{5}), c.level);
    game::Inventory pack;
    for (const game::ItemDef* item : c.pack) {
      // A null in the row becomes an empty slot, which the search has to step over.
      if (item) pack.emplace_back(game::ItemStack{item, 1});
      else pack.emplace_back(std::nullopt);
    }
    WornItems worn{};
    // One worn slot is enough to show that a worn tool counts like one in the pack.
    worn[0] = c.worn;
    EXPECT_EQ(check_tool(at_level(c.level), action, pack, worn), c.refusal);
  }
  // Without a least tool the kind itself is missing; with no tool nothing is.
  EXPECT_EQ(check_tool({}, chop(nullptr), {}, WornItems{}), game::Refusal::needs_tool(AXE));
  game::ActionDef bare = chop(nullptr);
  bare.tool = nullptr;
  EXPECT_EQ(check_tool({}, bare, {}, WornItems{}), std::nullopt);
}

// With the skill listed twice the first pair wins, so the 5,000,000 in the second is ignored. A
// skill that is not listed has the level of 0 experience.
TEST(CheckTool, TheFirstPairOfASkillGivesItsLevel) {
  const std::vector<protocol::SkillXp> skills{{game::Skill{5}, 0}, {game::Skill{5}, 5'000'000}};
  EXPECT_EQ(skill_level_in(skills, game::Skill{5}), game::skill_level_for_xp(0));
  EXPECT_EQ(skill_level_in({}, game::Skill{3}), game::skill_level_for_xp(0));
}

}  // namespace
}  // namespace dm::client
