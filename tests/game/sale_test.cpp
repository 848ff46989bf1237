/*
 * Tests four separate pieces of game logic: selling pack items to an NPC, listing the step keys
 * for a quest's state, telling whether one of those keys is still unfinished, and building a
 * one-line dialogue page. Sales and step keys are driven by tables, whose rows name the input and
 * the exact expected result. A sale changes the pack it is given, so each row works on a copy and
 * compares both the reported lines and the pack afterwards. The open-step test instead grows one
 * set of finished keys, so its statements depend on their order.
 */
#include "game/sale.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "game/content/catalog.hpp"
#include "game/quests.hpp"
#include "state/items_fixture.hpp"

namespace dm::game {
namespace {

using testing_items::show;
using testing_items::stack;
// Stands for an empty pack slot in the rows below; show() prints it as "-".
const std::optional<ItemStack> none = std::nullopt;

TEST(SellToNpc, OutcomesAndRefusals) {
  const NpcDef& buyer = npcs::antiquary;
  const ItemDef& shafts = items::arrow_shafts;
  const ItemDef& logs = items::logs;  // 1 coin per 10
  const ItemDef& coins = items::coins;
  struct Case {
    const char* name;
    Inventory pack;
    std::vector<SoldStack> sold;
    std::optional<Refusal> refusal;
    std::vector<SaleLine> outcome;
    std::string pack_after;
  };
  // Prices round down over the item's whole count. 30 shafts at 1 per 25 bring 1 coin and all 30
  // go; 20 bring none, so there is no Got line. Logs of 6 and 4 are priced together as 10 and
  // bring 1 coin, where each alone would bring nothing. Naming one slot twice is refused even
  // though 5 + 5 is well within the 20 held.
  const std::vector<Case> cases = {
      {"30 shafts at 1 per 25", {stack(shafts, 30), none}, {{0, &shafts, 30}}, std::nullopt,
       {{SaleLineKind::Gave, &shafts, 30}, {SaleLineKind::Got, &coins, 1}}, "coins 1, -"},
      {"20 shafts bring nothing but go", {stack(shafts, 20)}, {{0, &shafts, 20}}, std::nullopt,
       {{SaleLineKind::Gave, &shafts, 20}}, "-"},
      {"two slots of one item make one line", {stack(logs, 6), stack(logs, 4), stack(coins, 7)},
       {{0, &logs, 6}, {1, &logs, 4}}, std::nullopt,
       {{SaleLineKind::Gave, &logs, 10}, {SaleLineKind::Got, &coins, 1}}, "-, -, coins 8"},
      {"the same slot twice", {stack(logs, 20)}, {{0, &logs, 5}, {0, &logs, 5}}, RefusalKind::NotThereAnymore, {},
       "logs 20"},
      {"slot past the pack", {stack(logs, 20)}, {{3, &logs, 5}}, RefusalKind::NothingInSlot, {}, "logs 20"},
      {"empty slot", {none}, {{0, &logs, 5}}, RefusalKind::NothingInSlot, {}, "-"},
      {"another item in the slot", {stack(logs, 20)}, {{0, &shafts, 5}}, RefusalKind::NotThereAnymore, {},
       "logs 20"},
      {"not bought here", {stack(coins, 20)}, {{0, &coins, 5}}, RefusalKind::NotWanted, {}, "coins 20"},
      {"count 0", {stack(logs, 20)}, {{0, &logs, 0}}, RefusalKind::NotThereAnymore, {}, "logs 20"},
      {"more than the slot holds", {stack(logs, 20)}, {{0, &logs, 21}}, RefusalKind::NotThereAnymore, {},
       "logs 20"},
      {"coins need room", {stack(logs, 20), stack(shafts, 1)}, {{0, &logs, 10}}, RefusalKind::InventoryFull, {},
       "logs 20, arrow_shafts 1"},
      {"an emptied slot takes the coins", {stack(logs, 10), stack(shafts, 1)}, {{0, &logs, 10}}, std::nullopt,
       {{SaleLineKind::Gave, &logs, 10}, {SaleLineKind::Got, &coins, 1}}, "coins 1, arrow_shafts 1"},
  };
  for (const Case& c : cases) {
    Inventory pack = c.pack;
    auto result = sell_to_npc(pack, buyer, c.sold);
    if (c.refusal) {
      // ASSERT guards the read of error() and ends the whole test, so the rows after a failing one
      // do not run.
      ASSERT_FALSE(result.has_value()) << c.name;
      EXPECT_EQ(result.error(), *c.refusal) << c.name;
    } else {
      ASSERT_TRUE(result.has_value()) << c.name;
      EXPECT_EQ(*result, c.outcome) << c.name;
    }
    // Checked after refusals as well: a refused sale must leave the pack as it was.
    EXPECT_EQ(show(pack), c.pack_after) << c.name;
  }
}

TEST(SellToNpc, CoinsSaturateInsteadOfWrapping) {
  // A person who buys logs at a huge price: the sum saturates and what does
  // not fit under the stack limit spills into the next empty slot.
  static const std::array<Price, 1> prices = {{{&items::logs, UINT64_MAX, 1}}};
  NpcDef greedy = npcs::antiquary;
  greedy.buys = prices;
  Inventory logs_pack = {stack(items::logs, 3), stack(items::coins, 5), none};
  auto result = sell_to_npc(logs_pack, greedy, std::vector<SoldStack>{{0, &items::logs, 3}});
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->back(), (SaleLine{SaleLineKind::Got, &items::coins, UINT64_MAX}));
  // Three logs at UINT64_MAX each saturate to 2^64 - 1 coins. The stack of 5 has room for 2^63 -
  // 6, the slot the logs left takes a full 2^63 - 1, and 6 remain for the last slot.
  EXPECT_EQ(show(logs_pack), "coins 9223372036854775807, coins 9223372036854775807, coins 6");
}

TEST(QuestStepKeys, ByState) {
  using S = StepKey;
  struct Case {
    std::uint64_t steps;
    std::uint8_t state;
    std::uint8_t current;
    std::vector<StepKey> keys;
  };
  // State 1 lists the steps before the current one as done and then the current one, held to the
  // last step: 9 of 5 becomes at(4). State 2 ignores the current step and closes with all_done.
  // Other values, such as 0 and 7, read as not begun.
  const std::vector<Case> cases = {
      {5, 1, 2, {S::done(0), S::done(1), S::at(2)}},
      {5, 1, 9, {S::done(0), S::done(1), S::done(2), S::done(3), S::at(4)}},
      {5, 1, 0, {S::at(0)}},
      {3, 2, 0, {S::done(0), S::done(1), S::done(2), S::all_done()}},
      {0, 2, 0, {S::all_done()}},
      {5, 0, 3, {S::not_begun()}},
      {5, 7, 3, {S::not_begun()}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(quest_step_keys(c.steps, c.state, c.current), c.keys) << c.steps << "/" << int{c.state};
  }
  // No steps wraps to 255 as a byte.
  EXPECT_EQ(quest_step_keys(0, 1, 200).back(), S::at(200));
  // The count is capped, not cut to its low byte: 1000 gives 255 done keys plus all_done, while
  // 1000 mod 256 would leave 232 steps.
  EXPECT_EQ(quest_step_keys(1000, 2, 0).size(), 256u);
}

TEST(QuestHasOpenStep, AnyReachedKeyNotFinished) {
  base::HashSet<StepKey> finished;
  EXPECT_TRUE(quest_has_open_step(3, std::nullopt, finished));  // not begun is a key too
  finished.insert(StepKey::not_begun());
  EXPECT_FALSE(quest_has_open_step(3, std::nullopt, finished));
  finished.insert(StepKey::done(0));
  // At step 1 the reached keys are done(0) and at(1). The first is in the set, the second is not
  // until the next insert.
  EXPECT_TRUE(quest_has_open_step(3, QuestProgress{1, 1}, finished));
  finished.insert(StepKey::at(1));
  EXPECT_FALSE(quest_has_open_step(3, QuestProgress{1, 1}, finished));
  // Finishing at(1) does not finish done(1), so completing the quest opens new keys.
  EXPECT_TRUE(quest_has_open_step(3, QuestProgress{2, 0}, finished));
}

TEST(OneLinePage, OneLineNoAnswersNoNote) {
  const DialoguePage page = one_line_page("Tear up the Landlord's sheet?");
  EXPECT_EQ(page.lines, (std::vector<std::string>{"Tear up the Landlord's sheet?"}));
  EXPECT_TRUE(page.answers.empty());
  EXPECT_FALSE(page.note.has_value());
}

}  // namespace
}  // namespace dm::game
