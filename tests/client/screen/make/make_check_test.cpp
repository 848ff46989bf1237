// The make rule replayed on copies: every refusal in its order, the pack's
// taking and giving, and experience with the level it reaches.
#include "client/screen/make/make_check.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/content/tables.hpp"

namespace dm::client {
namespace {

using game::ItemDef;
using game::ItemStack;
using game::RefusalKind;
using game::Skill;

// The third number is the most one slot holds. Ore and bars stop at 3, so small counts are enough
// to fill a pile or overfill it.
const ItemDef ore{"t_ore", "Ore", 3, "", nullptr, std::nullopt, false};
const ItemDef coal{"t_coal", "Coal", 100, "", nullptr, std::nullopt, false};
const ItemDef bar{"t_bar", "Bar", 3, "", nullptr, std::nullopt, false};
const ItemDef other{"t_other", "Other", 10, "", nullptr, std::nullopt, false};
const ItemDef pick_a{"t_pick_a", "Bronze pick", 1, "", nullptr, std::nullopt, false};
const ItemDef pick_b{"t_pick_b", "Iron pick", 1, "", nullptr, std::nullopt, false};
const ItemDef pick_c{"t_pick_c", "Steel pick", 1, "", nullptr, std::nullopt, false};

// Each tier names its item, then the level it asks for: 1, 10 and 20, from the weakest to the
// strongest.
const std::array<game::ToolDef, 3> pick_tiers{{{&pick_a, 1, 0}, {&pick_b, 10, 1}, {&pick_c, 20, 2}}};
const game::ToolKind picks{"t_picks", "pick", pick_tiers};

const std::array<ItemStack, 1> three_ore{{{&ore, 3}}};
const std::array<ItemStack, 2> ore_and_coal{{{&ore, 1}, {&coal, 2}}};
const std::array<ItemStack, 1> five_bars{{{&bar, 5}}};
const std::array<ItemStack, 1> one_bar{{{&bar, 1}}};
const std::array<game::Requirement, 1> needs_cooking_5{{{Skill::Cooking, 5}}};

// Every recipe here trains Smithing and gives 10 experience. The tool kind says what sort of tool
// is needed, and least names the weakest tier that will do.
game::RecipeDef recipe(std::span<const ItemStack> in, std::span<const ItemStack> out, std::uint8_t level = 1,
                       const game::ToolKind* tool = nullptr, const ItemDef* least = nullptr,
                       std::span<const game::Requirement> requires_ = {}) {
  return {"t_recipe", nullptr, {Skill::Smithing, level, in, out, 10, 4, {}, tool, least}, requires_, std::nullopt};
}

// Thresholds are stored from level 1 at index 0, so the level passed must be at least 1.
std::uint32_t xp_for_level(std::uint8_t level) { return game::xp_thresholds()[level - 1]; }

// All other skills stay at zero experience, which counts as level 1; the Cooking refusal below
// relies on that.
SkillXp xp_with(Skill skill, std::uint32_t xp) {
  SkillXp all{};
  all[static_cast<std::size_t>(skill)] = xp;
  return all;
}

// An empty list is a pack with no slots at all, while a nullopt entry is a slot that exists and is
// free.
game::Inventory pack(std::vector<std::optional<ItemStack>> slots) { return slots; }

using Pile = std::pair<const ItemDef*, std::uint64_t>;  // (none, 0) for an empty slot
// Flattens the slots into plain pairs that can be compared in one go. Items are compared by
// address, so the definitions above must be the very same objects.
std::vector<Pile> piles(const game::Inventory& inventory) {
  std::vector<Pile> out;
  for (const auto& slot : inventory) out.push_back(slot ? Pile{slot->item, slot->count} : Pile{nullptr, 0});
  return out;
}

struct RefusalCase {
  std::string name;
  game::RecipeDef recipe;
  SkillXp xp;
  game::Inventory pack;
  game::Equipment worn;
  game::Refusal expected;
};

// Several cases would fail more than one step, and the refusal expected is that of the earliest:
// own level, further levels, tool, inputs, then room for the output. The first case has an empty
// pack as well, yet only the level is reported.
TEST(MakeCheck, RefusesAtTheFirstFailingStepInOrder) {
  const auto smith_12 = xp_with(Skill::Smithing, xp_for_level(12));
  const auto smith_5 = xp_with(Skill::Smithing, xp_for_level(5));
  game::Equipment wearing_b;
  // The pick is worn and not in the pack, which shows that worn tools count as owned. At Smithing
  // 5 neither this one (10) nor the packed steel one (20) can be used, and the refusal names the
  // lower of the two.
  wearing_b.worn[0] = &pick_b;
  // Refusals for inputs carry the full amount needed, not the shortfall: with 1 of 2 coal the
  // answer says 2. A pile of 4 ore is above the cap of 3 and counts as nothing. In the full pack
  // the pile of 2 bars has room for one more, so five cannot fit.
  const std::vector<RefusalCase> cases{
      {"own level too low, before anything else", recipe(three_ore, one_bar, 12), smith_5, pack({}), {},
       game::Refusal::needs_level(Skill::Smithing, 12, 5)},
      {"a further level too low", recipe(three_ore, one_bar, 1, nullptr, nullptr, needs_cooking_5), smith_12,
       pack({ItemStack{&ore, 3}}), {}, game::Refusal::needs_level(Skill::Cooking, 5, 1)},
      {"no tool of the kind", recipe(three_ore, one_bar, 1, &picks), smith_12, pack({ItemStack{&ore, 3}}), {},
       game::Refusal::needs_tool(picks)},
      {"an owned tier is too high: the lowest owned in range", recipe({}, one_bar, 1, &picks), smith_5,
       pack({ItemStack{&pick_c, 1}}), wearing_b, game::Refusal::wear_needs_level(pick_b, Skill::Smithing, 10, 5)},
      {"the least tool is missing; a weaker tier does not count", recipe({}, one_bar, 1, &picks, &pick_b), smith_12,
       pack({ItemStack{&pick_a, 1}}), {}, game::Refusal::needs_item(pick_b)},
      {"an input short", recipe(ore_and_coal, one_bar), smith_12, pack({ItemStack{&ore, 1}, ItemStack{&coal, 1}}), {},
       game::Refusal::needs_items(coal, 2)},
      {"no pack slots at all", recipe(three_ore, one_bar), smith_12, pack({}), {},
       game::Refusal::needs_items(ore, 3)},
      {"an overfull pile is not held", recipe(three_ore, one_bar), smith_12, pack({ItemStack{&ore, 4}}), {},
       game::Refusal::needs_items(ore, 3)},
      {"the pack is full", recipe({}, five_bars), smith_12, pack({ItemStack{&bar, 2}, ItemStack{&other, 1}}), {},
       game::Refusal(RefusalKind::InventoryFull)},
  };
  for (const RefusalCase& c : cases) {
    const MakeOutcome outcome = tally_items(c.xp, c.recipe, c.pack, c.worn);
    // Stops here if the make went through, since there would be no error to read on the next line.
    ASSERT_FALSE(outcome.has_value()) << c.name;
    EXPECT_EQ(outcome.error(), c.expected) << c.name;
  }
}

// The effects come in a fixed order, inputs, outputs, experience and then any level reached, and
// the lists are compared whole, so order matters.
TEST(MakeCheck, SucceedsWithTheEffectsInOrder) {
  game::Equipment wearing_a;
  wearing_a.worn[0] = &pick_a;
  struct Case {
    std::string name;
    game::RecipeDef recipe;
    SkillXp xp;
    game::Equipment worn;
    std::vector<MakeEffect> expected;
  };
  // The second case starts one point below level 2, so the 10 gained cross the threshold and add a
  // fourth effect. From zero the same 10 points do not get there. The worn bronze pick meets the
  // tool need although the pack holds none.
  const std::vector<Case> cases{
      {"no level crossed", recipe(three_ore, one_bar), xp_with(Skill::Smithing, 0), {},
       {{MakeEffectKind::InputTaken, &ore, 3},
        {MakeEffectKind::OutputGiven, &bar, 1},
        {.kind = MakeEffectKind::XpGained, .skill = Skill::Smithing, .amount = 10}}},
      {"just below a threshold, with a worn tool", recipe(three_ore, one_bar, 1, &picks),
       xp_with(Skill::Smithing, xp_for_level(2) - 1), wearing_a,
       {{MakeEffectKind::InputTaken, &ore, 3},
        {MakeEffectKind::OutputGiven, &bar, 1},
        {.kind = MakeEffectKind::XpGained, .skill = Skill::Smithing, .amount = 10},
        {.kind = MakeEffectKind::LevelReached, .skill = Skill::Smithing, .level = 2}}},
  };
  for (const Case& c : cases) {
    // The three ore lie in two piles, 2 and 1, with a free slot between. They are added up across
    // the slots and reported as one effect of 3.
    const MakeOutcome outcome =
        tally_items(c.xp, c.recipe, pack({ItemStack{&ore, 2}, std::nullopt, ItemStack{&ore, 1}}), c.worn);
    ASSERT_TRUE(outcome.has_value()) << c.name;
    EXPECT_EQ(*outcome, c.expected) << c.name;
  }
}

TEST(MakeCheck, ExperienceAtTheCapGainsNoLevel) {
  // Experience already stands at the cap of 1,000,000,000. The recipe takes nothing, so a list of
  // two effects leaves no place for a level reached.
  const auto outcome =
      tally_items(xp_with(Skill::Smithing, 1'000'000'000), recipe({}, one_bar), pack({std::nullopt}), {});
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(outcome->size(), 2u);
}

TEST(MakeCheck, TakesFromTheLastPileAndGivesIntoStacksThenEmptySlots) {
  const auto xp = xp_with(Skill::Smithing, 0);
  const std::array<ItemStack, 1> three{{{&ore, 3}}};
  // This form changes the pack it is given, so the test can look at the slots afterwards. Taking 3
  // ore empties the last pile of 2 first and then takes 1 from the first pile, leaving 1. The
  // emptied slot stays where it is and nothing moves up.
  game::Inventory taken = pack({ItemStack{&ore, 2}, ItemStack{&other, 1}, ItemStack{&ore, 2}});
  ASSERT_TRUE(tally_items_on(xp, recipe(three, {}), taken, {}));
  EXPECT_EQ(piles(taken), (std::vector<Pile>{{&ore, 1}, {&other, 1}, {nullptr, 0}}));

  // Five bars go 1 onto the pile of 2, which is then full at 3, then 3 into the first free slot
  // and the last 1 into the next.
  game::Inventory given = pack({ItemStack{&bar, 2}, std::nullopt, std::nullopt});
  ASSERT_TRUE(tally_items_on(xp, recipe({}, five_bars), given, {}));
  EXPECT_EQ(piles(given), (std::vector<Pile>{{&bar, 3}, {&bar, 3}, {&bar, 1}}));
}

TEST(MakeCheck, ExperiencePairsOfOneSkillAreSummedAndCapped) {
  WorldHeader header;
  // The two entries add up to 1,800,000,000, which is cut to the cap. Keeping just the last entry
  // would give 900,000,000 and fail.
  header.skills = {{Skill::Smithing, 900'000'000}, {Skill::Smithing, 900'000'000}};
  EXPECT_EQ(skill_experience(header)[static_cast<std::size_t>(Skill::Smithing)], 1'000'000'000u);
}

}  // namespace
}  // namespace dm::client
