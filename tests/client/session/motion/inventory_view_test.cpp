/*
 * Checks how the inventory view is derived: the server's copy of pack, bank, ground, grave and
 * worn items is the base, and the actions waiting in item_actions.sent are replayed over it. The
 * view tests fill a SessionState through pack_session, put actions in that list and compare the
 * result. The view can be returned as an optional or written into storage the caller keeps, and
 * both forms must agree. The last two tests cover experience sums and handing a view to the game
 * rules.
 */
#include "client/session/motion/inventory_view.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/session/motion/motion_fixture.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using testing_motion::OWN;
using testing_motion::pack_text;
namespace items = game::items;
namespace act = protocol::item_action;

// The player at (10, 10) with a pack of four slots.
SessionState pack_session(game::Inventory pack) {
  SessionState s = testing_motion::session_with_world();
  testing_motion::add_player(s, OWN, {10, 10, 0});
  s.world->pack = std::move(pack);
  return s;
}

using testing_motion::stack;

TEST(BuildInventoryView, WithNothingPendingShowsTheServersCopy) {
  SessionState s = pack_session({stack(items::trout, 2), std::nullopt});
  s.world->worn_items.worn[static_cast<std::size_t>(game::EquipPart::Head)] = &items::bronze_full_helm;
  // Bones share the player's tile but carry 1 where the logs carry 0, and coins lie one tile east,
  // so ground_here must hold the logs alone.
  s.world->ground_items = {
      {{10, 10, 0}, 0, &items::logs}, {{10, 10, 0}, 1, &items::bones}, {{11, 10, 0}, 0, &items::coins}};
  s.world->grave = GraveRecord{4, {stack(items::iron_bar, 3)}};
  // Seven against three listed items: the view's pile count must come from the header, not from
  // the list's length.
  s.world->header.ground_pile_count = 7;

  const auto view = build_inventory_view(s);
  ASSERT_TRUE(view);
  EXPECT_EQ(pack_text(view->slots), pack_text(s.world->pack));
  ASSERT_EQ(view->bank.size(), 1u) << "one empty tab without a bank copy";
  EXPECT_TRUE(view->bank[0].empty());
  EXPECT_EQ(view->ground_here, (std::vector<const game::ItemDef*>{&items::logs}));
  EXPECT_EQ(view->ground_pile_count, 7u);
  ASSERT_EQ(view->grave.size(), 1u);
  EXPECT_EQ(view->grave[0].item, &items::iron_bar);
  EXPECT_EQ(view->worn, s.world->worn_items);
  EXPECT_FALSE(view->ate);

  EXPECT_FALSE(build_inventory_view(new_session_state()));
}

// Equal text means the same items, counts and order. Each stack's item must be non-null, since its
// key is read without a check.
std::string stacks_text(const std::vector<game::ItemStack>& stacks) {
  std::string out;
  for (const game::ItemStack& st : stacks) out += std::string(st.item->key) + " x" + std::to_string(st.count) + "; ";
  return out;
}

// The tab counts are asserted before the loop because it indexes got.bank by want's size. A failed
// ASSERT leaves this helper alone; the calling test goes on to its next step.
void expect_same_view(const InventoryView& got, const InventoryView& want) {
  EXPECT_EQ(pack_text(got.slots), pack_text(want.slots));
  ASSERT_EQ(got.bank.size(), want.bank.size());
  for (std::size_t i = 0; i < want.bank.size(); ++i) EXPECT_EQ(stacks_text(got.bank[i]), stacks_text(want.bank[i])) << i;
  EXPECT_EQ(got.ground_here, want.ground_here);
  EXPECT_EQ(got.ground_pile_count, want.ground_pile_count);
  EXPECT_EQ(stacks_text(got.grave), stacks_text(want.grave));
  EXPECT_EQ(got.worn, want.worn);
  EXPECT_EQ(got.ate, want.ate);
}

// The drawing pass writes the view over the storage the last pass left:
// through every change of the belongings, shrinking ones included, it stays
// the view made afresh.
TEST(BuildInventoryView, WrittenOverKeptStorageItIsTheViewMadeAfresh) {
  SessionState s = pack_session({stack(items::trout, 3), stack(items::logs, 2), std::nullopt});
  const auto head = static_cast<std::size_t>(game::EquipPart::Head);
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // The steps build on one another, since the lambdas change the same session by reference, so
  // their order matters. The view's bank goes from two tabs to one, one and none, its slots from
  // three to three, one and none.
  const std::vector<Step> steps = {
      {"a bank, a grave, piles here and an eat pending",
       [&] {
         s.bank = BankTabs{{stack(items::coins, 100), stack(items::logs, 4)}, {stack(items::iron_bar, 1)}};
         s.world->grave = GraveRecord{4, {stack(items::iron_bar, 3), stack(items::bones, 1)}};
         s.world->ground_items = {{{10, 10, 0}, 0, &items::logs}, {{10, 10, 0}, 0, &items::bones}};
         s.world->header.ground_pile_count = 5;
         s.item_actions.sent = {act::Eat{0, &items::trout}};
       }},
      {"the bank closed, the grave and the piles gone, nothing pending",
       [&] {
         s.bank.reset();
         s.world->grave.reset();
         s.world->ground_items = {{{11, 10, 0}, 0, &items::coins}};
         s.world->header.ground_pile_count = 1;
         s.item_actions.sent.clear();
       }},
      {"a smaller bank, a smaller pack, a helm worn and a drop pending",
       [&] {
         s.bank = BankTabs{{stack(items::trout, 1)}};
         s.world->pack = {stack(items::logs, 1)};
         s.world->worn_items.worn[head] = &items::bronze_full_helm;
         s.item_actions.sent = {act::DropItem{0, &items::logs}};
       }},
      {"an empty bank and an empty pack", [&] {
         // A bank copy without tabs is not the same as no copy: this gives a view with no tabs,
         // the reset above one empty tab.
         s.bank = BankTabs{};
         s.world->pack.clear();
         s.world->worn_items = {};
         s.item_actions.sent.clear();
       }},
  };
  InventoryView kept;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    ASSERT_TRUE(build_inventory_view(s, kept));
    const std::optional<InventoryView> fresh = build_inventory_view(s);
    ASSERT_TRUE(fresh);
    expect_same_view(kept, *fresh);
    // A slot emptied by a pending drop still counts: in the step with the one-slot pack both sides
    // are 1.
    EXPECT_EQ(view_slot_count(s), fresh->slots.size());
  }

  // Without a world the kept storage is left as it was.
  SessionState none = new_session_state();
  EXPECT_FALSE(build_inventory_view(none, kept));
  EXPECT_TRUE(kept.bank.empty());
  EXPECT_EQ(view_slot_count(none), 0u);
}

// A new pile needs a count below 32. From 31 the logs go down and make 32; from 32 they stay in
// the pack; with logs already on the tile they join that pile and the count stays 32.
TEST(BuildInventoryView, ReplaysDropsAgainstThePileLimit) {
  struct Case {
    const char* what;
    std::uint32_t piles;
    bool already_there;
    bool dropped;
    std::uint64_t piles_after;
  } cases[] = {
      {"a new pile under the limit", 31, false, true, 32},
      {"no new pile past 31", 32, false, false, 32},
      {"onto its own pile past the limit", 32, true, true, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionState s = pack_session({stack(items::logs, 1), std::nullopt});
    s.world->header.ground_pile_count = c.piles;
    if (c.already_there) s.world->ground_items = {{{10, 10, 0}, 0, &items::logs}};
    // The second drop names slot 1, which is empty, so it must change neither pack nor count.
    s.item_actions.sent = {act::DropItem{0, &items::logs}, act::DropItem{1, &items::logs}};
    const auto view = build_inventory_view(s);
    ASSERT_TRUE(view);
    EXPECT_EQ(!view->slots[0].has_value(), c.dropped);
    EXPECT_EQ(view->ground_pile_count, c.piles_after);
  }
}

// Two meals are pending, yet three trout become two and not one: after the first sets ate, the
// second is passed over.
TEST(BuildInventoryView, AtMostOneEatPerView) {
  SessionState s = pack_session({stack(items::trout, 3), stack(items::logs, 1)});
  s.item_actions.sent = {act::Eat{0, &items::trout}, act::Eat{0, &items::trout}};
  auto view = build_inventory_view(s);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->slots[0]->count, 2u);
  EXPECT_TRUE(view->ate);

  // The refused logs don't use up the meal, so the trout after them is still eaten, counted again
  // from the server's three.
  s.item_actions.sent = {act::Eat{1, &items::logs}, act::Eat{0, &items::trout}};
  view = build_inventory_view(s);
  EXPECT_EQ(view->slots[1]->count, 1u) << "logs are no food";
  EXPECT_EQ(view->slots[0]->count, 2u);
}

// Each case replays one action on a fresh session; slots is the pack expected afterwards, equal to
// pack where the action is refused.
TEST(BuildInventoryView, RefusedRulesChangeNothing) {
  const game::Inventory pack = {stack(items::steel_platebody, 1), stack(items::logs, 5), stack(items::return_scroll, 2),
                                std::nullopt};
  struct Case {
    const char* what;
    protocol::ItemAction action;
    game::Inventory slots;
  };
  // Breaking takes one scroll of two, while tearing up takes the whole stack of five logs. The
  // slots run from 0 to 3, so a move to 4 is refused.
  const std::vector<Case> cases = {
      {"a wear the levels refuse", act::Wear{0, &items::steel_platebody}, pack},
      {"a break of anything but the scroll", act::Break{1, &items::logs}, pack},
      {"a break of the scroll",
       act::Break{2, &items::return_scroll},
       {stack(items::steel_platebody, 1), stack(items::logs, 5), stack(items::return_scroll, 1), std::nullopt}},
      {"tearing up what is not in the slot", act::TearUp{1, &items::trout}, pack},
      {"tearing up",
       act::TearUp{1, &items::logs},
       {stack(items::steel_platebody, 1), std::nullopt, stack(items::return_scroll, 2), std::nullopt}},
      {"a move",
       act::MoveSlot{1, 3},
       {stack(items::steel_platebody, 1), std::nullopt, stack(items::return_scroll, 2), stack(items::logs, 5)}},
      {"a move past the pack", act::MoveSlot{1, 4}, pack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionState s = pack_session(pack);
    s.item_actions.sent = {c.action};
    const auto view = build_inventory_view(s);
    ASSERT_TRUE(view);
    EXPECT_EQ(pack_text(view->slots), pack_text(c.slots));
    EXPECT_EQ(view->worn, game::Equipment{});
  }
}

TEST(BuildInventoryView, AWearAllowedMovesTheItemOntoTheFigure) {
  SessionState s = pack_session({stack(items::bronze_full_helm, 1), std::nullopt});
  s.world->header.skills = {{game::Skill::Defence, 500'000}};
  s.item_actions.sent = {act::Wear{0, &items::bronze_full_helm}};
  const auto view = build_inventory_view(s);
  ASSERT_TRUE(view);
  EXPECT_FALSE(view->slots[0]);
  EXPECT_EQ(view->worn.worn[static_cast<std::size_t>(game::EquipPart::Head)], &items::bronze_full_helm);
}

// Two entries of 600,000,000 make 1,200,000,000 and are held at one billion, while 5 and 7 give
// 12. The single 4,000,000,000 shows that the cap also applies where nothing is added.
TEST(SkillExperience, SumsEachSkillAndHoldsItAtOneBillion) {
  WorldHeader h;
  const auto skill = [](int i) { return static_cast<game::Skill>(i); };
  h.skills = {{skill(1), 600'000'000}, {skill(1), 600'000'000}, {skill(2), 5},
              {skill(2), 7},           {skill(13), 4'000'000'000u}, {skill(14), 9}};
  const SkillXp xp = skill_experience(h);
  EXPECT_EQ(xp[1], 1'000'000'000u);
  EXPECT_EQ(xp[2], 12u);
  EXPECT_EQ(xp[13], 1'000'000'000u);
  EXPECT_EQ(xp[0], 0u);
}

// new_inventory_view passes on slots, worn items and experience but puts one empty tab in place of
// the bank, so the five coins are left out. inventory_view_from keeps both tabs.
TEST(NewInventoryView, GivesTheRulesTheViewsSlotsAndOneEmptyTab) {
  InventoryView view;
  view.slots = {stack(items::logs, 1)};
  view.bank = {{stack(items::coins, 5)}, {}};
  view.worn.worn[0] = &items::bronze_sword;
  SkillXp xp{};
  xp[3] = 77;
  const game::Belongings plain = new_inventory_view(view, xp);
  EXPECT_EQ(pack_text(plain.pack), pack_text(view.slots));
  ASSERT_EQ(plain.bank.tabs.size(), 1u);
  EXPECT_TRUE(plain.bank.tabs[0].empty());
  EXPECT_EQ(plain.xp, xp);
  EXPECT_EQ(plain.equipment, view.worn);
  EXPECT_EQ(inventory_view_from(view, xp).bank.tabs.size(), 2u);
}

}  // namespace
}  // namespace dm::client
