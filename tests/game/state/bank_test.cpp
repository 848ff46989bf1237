/*
 * Tests the moves between pack, bank and worn equipment, which all go through move_bank_items with
 * a different move value for each kind. A row gives the belongings before, the move, the refusal
 * if one is expected, and the three parts afterwards as text. run() builds fresh belongings for
 * each row, so rows do not affect one another. Levels are set high there, and the one level
 * refusal is tested apart from the tables. The last test calls the add and take helpers directly
 * to check what they return and how they treat excess counts.
 */
#include "game/state/bank.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "game/world_view.hpp"
#include "items_fixture.hpp"

namespace dm::game {
namespace {

using namespace testing_items;

// "logs 3 | gem 1, bow 1": tabs separated by bars.
std::string show_bank(const Bank& bank) {
  std::string out;
  for (std::size_t t = 0; t < bank.tabs.size(); ++t) {
    // An empty tab adds no text but keeps its bar, so " | gem 2" means an empty tab 0 and a gem
    // stack in tab 1. A bank without tabs and one with a single empty tab both print as "".
    if (t > 0) out += " | ";
    out += show(bank.tabs[t]);
  }
  return out;
}

struct Case {
  const char* name;
  Inventory pack;
  Bank bank;
  Equipment eq;
  BankMove move;
  std::optional<Refusal> refusal;
  std::string pack_after;
  std::string bank_after;
  // Rows that leave this out expect nothing to be worn after the move.
  std::string worn_after = "";
};

// Returns void because ASSERT leaves with a plain return. A failed ASSERT skips the remaining rows
// but not the code after run() in the calling test.
void run(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    Belongings v;
    v.pack = c.pack;
    v.bank = c.bank;
    v.equipment = c.eq;
    // High enough in every skill that no row of the tables is refused for its level.
    v.xp.fill(4'000'000'000u);
    RuleResult r = move_bank_items(v, c.move);
    if (c.refusal) {
      ASSERT_FALSE(r.has_value()) << c.name;
      EXPECT_EQ(r.error(), *c.refusal) << c.name;
    } else {
      EXPECT_TRUE(r.has_value()) << c.name;
    }
    // The three parts are compared after refusals too, so a refused move that had already shifted
    // something would fail here.
    EXPECT_EQ(show(v.pack), c.pack_after) << c.name;
    EXPECT_EQ(show_bank(v.bank), c.bank_after) << c.name;
    EXPECT_EQ(show(v.equipment), c.worn_after) << c.name;
  }
}

// tabs({}) is a bank with no tab at all, tabs({{}}) one with an empty tab 0. The rows use both,
// since a deposit has to work on either.
Bank tabs(std::vector<std::vector<ItemStack>> t) { return Bank{std::move(t)}; }

TEST(BankMoves, Deposit) {
  using bank_move::Deposit;
  // Deposit names slot, item, count and tab. Asking for 5 logs from slot 0 of 3, 1, 4 takes those
  // 3, then 2 from the last slot, and leaves the middle one alone. A full stack is no refusal: the
  // move succeeds and nothing changes. For the stack of UINT64_MAX a plain MAX - count would wrap
  // to 2^63 of room, so it has to count as full.
  run({
      {"named slot first, then from the last slot back",
       {stack(logs, 3), stack(logs, 1), stack(logs, 4)}, tabs({{}}), {}, Deposit{0, &logs, 5, 0},
       std::nullopt, "-, logs 1, logs 2", "logs 5"},
      {"a new stack goes to tab 0 when the tab is past the last", {stack(logs, 2)}, tabs({{}, {{&gem, 1}}}), {},
       Deposit{0, &logs, 2, 9}, std::nullopt, "-", "logs 2 | gem 1"},
      {"a banked item joins its stack whatever the tab", {stack(gem, 1)}, tabs({{}, {{&gem, 1}}}), {},
       Deposit{0, &gem, 1, 0}, std::nullopt, "-", " | gem 2"},
      {"a full stack takes nothing", {stack(logs, 2)}, tabs({{{&logs, MAX}}}), {}, Deposit{0, &logs, 2, 0},
       std::nullopt, "logs 2", "logs 9223372036854775807"},
      {"an over-full stack from the server takes nothing", {stack(logs, 2)}, tabs({{{&logs, UINT64_MAX}}}), {},
       Deposit{0, &logs, 2, 0}, std::nullopt, "logs 2", "logs 18446744073709551615"},
      {"no tab at all reads as an empty tab 0", {stack(logs, 2)}, tabs({}), {}, Deposit{0, &logs, 2, 3},
       std::nullopt, "-", "logs 2"},
      {"empty slot", {empty}, tabs({{}}), {}, Deposit{0, &logs, 1, 0}, RefusalKind::NothingInSlot, "-", ""},
      {"slot past the pack", {}, tabs({{}}), {}, Deposit{2, &logs, 1, 0}, RefusalKind::NothingInSlot, "", ""},
      {"another item", {stack(gem, 1)}, tabs({{}}), {}, Deposit{0, &logs, 1, 0}, RefusalKind::NotThereAnymore,
       "gem 1", ""},
  });
}

TEST(BankMoves, DepositPackAndWorn) {
  using namespace bank_move;
  // Pack items may go in part: with room for 1 of 2 logs, one stays behind. Worn ammunition goes
  // whole or not at all: with room for 5, the 30 arrows stay worn while the sword is still banked.
  // At MAX - 30 they just fit, at MAX - 29 they do not. Lack of room is a success without change,
  // but a wrong or empty worn slot is a refusal. Worn slots run from 0 to 7, so 8 is past the end.
  run({
      {"everything that fits", {stack(logs, 2), empty, stack(gem, 1)}, tabs({{{&logs, MAX - 1}}, {{&bow, 1}}}), {},
       DepositPack{1}, std::nullopt, "logs 1, -, -", "logs 9223372036854775807 | bow 1, gem 1"},
      {"pack into a bank without tabs", {stack(gem, 1)}, tabs({}), {}, DepositPack{0}, std::nullopt, "-", "gem 1"},
      {"all worn slots", {}, tabs({{}}), Equipment{{&sword, &shield, nullptr, nullptr, nullptr, nullptr, nullptr, &arrows}, 30},
       DepositWorn{0}, std::nullopt, "", "sword 1, shield 1, arrows 30"},
      {"worn ammunition that does not fit stays worn", {}, tabs({{{&arrows, MAX - 5}}}),
       Equipment{{&sword, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &arrows}, 30}, DepositWorn{0},
       std::nullopt, "", "arrows 9223372036854775802, sword 1", "ammo:arrows 30"},
      // A stack with exactly the room for what is worn takes it; one short, it stays worn.
      {"worn ammunition that just fits", {}, tabs({{{&arrows, MAX - 30}}}),
       Equipment{{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &arrows}, 30}, DepositWorn{0},
       std::nullopt, "", "arrows 9223372036854775807"},
      {"worn ammunition one short of fitting", {}, tabs({{{&arrows, MAX - 29}}}),
       Equipment{{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &arrows}, 30}, DepositWorn{0},
       std::nullopt, "", "arrows 9223372036854775778", "ammo:arrows 30"},
      {"one worn item that just fits", {}, tabs({{{&shield, MAX - 1}}}), Equipment{{&sword, &shield}, 0},
       DepositWornItem{1, &shield, 0}, std::nullopt, "", "shield 9223372036854775807", "weapon:sword"},
      {"one worn item with no room", {}, tabs({{{&shield, MAX}}}), Equipment{{&sword, &shield}, 0},
       DepositWornItem{1, &shield, 0}, std::nullopt, "", "shield 9223372036854775807", "weapon:sword shield:shield"},
      {"one worn item", {}, tabs({{}}), Equipment{{&sword, &shield}, 0}, DepositWornItem{1, &shield, 0},
       std::nullopt, "", "shield 1", "weapon:sword"},
      {"one worn item, nothing there", {}, tabs({{}}), {}, DepositWornItem{1, &shield, 0},
       RefusalKind::NothingInSlot, "", ""},
      {"one worn item, another there", {}, tabs({{}}), Equipment{{&sword}, 0}, DepositWornItem{0, &bow, 0},
       RefusalKind::NotThereAnymore, "", "", "weapon:sword"},
      {"one worn item, slot past the equipment", {}, tabs({{}}), {}, DepositWornItem{8, &bow, 0},
       RefusalKind::NothingInSlot, "", ""},
  });
}

TEST(BankMoves, Withdraw) {
  using bank_move::Withdraw;
  // Withdraw names item, count and an optional pack slot. Gems take a slot each, so asking for 3
  // with two empty slots moves 2 and leaves 3 of 5 banked. A partial withdrawal succeeds;
  // InventoryFull is for when nothing could move. A target that cannot take the item is where the
  // search starts, but a target past the pack is refused. Emptying a later tab removes it, while
  // tab 0 stays.
  run({
      {"single items into empty slots", {empty, stack(logs, 1), empty}, tabs({{{&gem, 5}}}), {},
       Withdraw{&gem, 3, std::nullopt}, std::nullopt, "gem 1, logs 1, gem 1", "gem 3"},
      {"the last of a stack alone in tab 2 removes the tab", {empty}, tabs({{{&logs, 1}}, {{&bow, 1}}, {{&gem, 1}}}),
       {}, Withdraw{&gem, 1, std::nullopt}, std::nullopt, "gem 1", "logs 1 | bow 1"},
      {"the last of tab 0 leaves it empty", {empty}, tabs({{{&gem, 1}}, {{&bow, 1}}}), {},
       Withdraw{&gem, 1, std::nullopt}, std::nullopt, "gem 1", " | bow 1"},
      {"tops up stacks first", {empty, stack(logs, 2)}, tabs({{{&logs, 10}}}), {}, Withdraw{&logs, 4, std::nullopt},
       std::nullopt, "-, logs 6", "logs 6"},
      {"a full target searches on", {stack(gem, 1), stack(logs, 1), empty}, tabs({{{&gem, 5}}}), {},
       Withdraw{&gem, 5, 0}, std::nullopt, "gem 1, logs 1, gem 1", "gem 4"},
      {"into the target's stack", {empty, stack(logs, 2)}, tabs({{{&logs, 10}}}), {}, Withdraw{&logs, 4, 1},
       std::nullopt, "-, logs 6", "logs 6"},
      {"no room", {stack(gem, 1)}, tabs({{{&gem, 5}}}), {}, Withdraw{&gem, 1, std::nullopt},
       RefusalKind::InventoryFull, "gem 1", "gem 5"},
      {"no room from the target", {stack(gem, 1)}, tabs({{{&gem, 5}}}), {}, Withdraw{&gem, 1, 0},
       RefusalKind::InventoryFull, "gem 1", "gem 5"},
      {"no pack at all", {}, tabs({{{&gem, 5}}}), {}, Withdraw{&gem, 1, std::nullopt}, RefusalKind::InventoryFull,
       "", "gem 5"},
      {"target past the pack", {empty}, tabs({{{&gem, 5}}}), {}, Withdraw{&gem, 1, 4}, RefusalKind::NothingInSlot,
       "-", "gem 5"},
      {"not banked", {empty}, tabs({{}}), {}, Withdraw{&gem, 1, std::nullopt}, RefusalKind::NotInBank, "-", ""},
      {"no tab at all", {empty}, tabs({}), {}, Withdraw{&gem, 1, std::nullopt}, RefusalKind::NotInBank, "-", ""},
      {"nothing asked for", {empty}, tabs({{{&gem, 5}}}), {}, Withdraw{&gem, 0, std::nullopt}, std::nullopt, "-",
       "gem 5"},
  });
}

TEST(BankMoves, MoveInBank) {
  using bank_move::MoveInBank;
  // MoveInBank names item, tab and position. The tab is counted before the source tab disappears:
  // the gem sent to tab 3 lands beside the sword, though that tab is number 2 once the gem's old
  // tab is gone. Position 99 is cut to the end of the tab. One past the last tab makes a new one;
  // anything further is refused.
  run({
      {"to one past the last tab makes a new tab", {}, tabs({{{&logs, 1}, {&gem, 1}}}), {}, MoveInBank{&gem, 1, 0},
       std::nullopt, "", "logs 1 | gem 1"},
      {"the only stack of tab 1 to the end of tab 3", {},
       tabs({{{&logs, 1}}, {{&gem, 1}}, {{&bow, 1}}, {{&sword, 1}}}), {}, MoveInBank{&gem, 3, 99}, std::nullopt, "",
       "logs 1 | bow 1 | sword 1, gem 1"},
      {"within a tab", {}, tabs({{{&logs, 1}, {&gem, 1}, {&bow, 1}}}), {}, MoveInBank{&bow, 0, 0}, std::nullopt, "",
       "bow 1, logs 1, gem 1"},
      {"tab 0 stays when emptied", {}, tabs({{{&gem, 1}}, {{&logs, 1}}}), {}, MoveInBank{&gem, 1, 0}, std::nullopt,
       "", " | gem 1, logs 1"},
      {"tab past the end", {}, tabs({{{&gem, 1}}}), {}, MoveInBank{&gem, 2, 0}, RefusalKind::NotInBank, "", "gem 1"},
      {"not banked", {}, tabs({{{&gem, 1}}}), {}, MoveInBank{&logs, 0, 0}, RefusalKind::NotInBank, "", "gem 1"},
  });
}

TEST(BankMoves, WearFromBank) {
  using bank_move::WearFromBank;
  // The tab in the move is where items coming off go, here tab 1 for sword and shield. With MAX -
  // 20 arrows worn, 20 of the 50 banked are added and 30 stay. Displaced ammunition must fit
  // whole: 7 bolts against room for 1 refuse the move, and both bank and equipment stay as they
  // were.
  run({
      {"two-handed sends sword and shield to the bank", {}, tabs({{{&great_sword, 1}}, {{&gem, 1}}}),
       Equipment{{&sword, &shield}, 0}, WearFromBank{&great_sword, 1}, std::nullopt, "",
       " | gem 1, sword 1, shield 1", "weapon:great_sword"},
      {"the whole stack of ammunition", {}, tabs({{{&arrows, 50}}}), Equipment{}, WearFromBank{&arrows, 0},
       std::nullopt, "", "", "ammo:arrows 50"},
      {"more of the worn ammunition, up to the limit", {}, tabs({{{&arrows, 50}}}),
       Equipment{{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &arrows}, MAX - 20},
       WearFromBank{&arrows, 0}, std::nullopt, "", "arrows 30", "ammo:arrows 9223372036854775807"},
      {"other ammunition goes to the bank", {}, tabs({{{&arrows, 50}}}),
       Equipment{{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &bolts}, 7},
       WearFromBank{&arrows, 0}, std::nullopt, "", "bolts 7", "ammo:arrows 50"},
      {"what comes off must fit the bank whole", {}, tabs({{{&arrows, 50}, {&bolts, MAX - 1}}}),
       Equipment{{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &bolts}, 7},
       WearFromBank{&arrows, 0}, RefusalKind::InventoryFull, "", "arrows 50, bolts 9223372036854775806",
       "ammo:bolts 7"},
      {"not banked", {}, tabs({{}}), {}, WearFromBank{&sword, 0}, RefusalKind::NotInBank, "", ""},
      {"not wearable", {}, tabs({{{&gem, 1}}}), {}, WearFromBank{&gem, 0}, RefusalKind::NotWearable, "", "gem 1"},
  });
  // Done without run(), whose high xp would meet the requirement. Fresh belongings count as level
  // 1, and the refusal carries the skill, the level needed and the level held.
  Belongings v;
  v.bank = tabs({{{&helm, 1}}});
  RuleResult r = move_bank_items(v, bank_move::WearFromBank{&helm, 0});
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error(), Refusal::needs_level(Skill::Defence, 10, 1));
  EXPECT_EQ(show_bank(v.bank), "helm 1");
}

TEST(AddToBank, GivesBackWhatDidNotFit) {
  Bank bank = tabs({{{&logs, MAX - 3}}});
  // The return value is what was left over: room for 3 out of 10 gives back 7.
  EXPECT_EQ(add_to_bank(bank, logs, 10, 0), 7u);
  EXPECT_EQ(add_to_bank(bank, logs, 0, 0), 0u);
  // Tab 5 does not exist, so the new stack goes to tab 0. It is cut to the stack limit and the
  // rest is handed back.
  EXPECT_EQ(add_to_bank(bank, gem, UINT64_MAX, 5), UINT64_MAX - MAX);
  EXPECT_EQ(show_bank(bank), "logs 9223372036854775807, gem 9223372036854775807");
  take_from_bank(bank, sword, 1);  // not banked: ignored
  // Taking more than is banked empties the stack and drops its entry; the count does not wrap
  // below zero.
  take_from_bank(bank, gem, UINT64_MAX);
  EXPECT_EQ(show_bank(bank), "logs 9223372036854775807");
}

}  // namespace
}  // namespace dm::game
