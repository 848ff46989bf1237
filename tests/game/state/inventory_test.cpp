/*
 * Tests the rules for pack slots, worn equipment, picking items up, and trade offers. Most tests
 * are tables whose rows hold a starting state, a call and the state expected afterwards, written
 * as text. Two helpers build those states: one fills belongings with high xp, the other puts items
 * into the worn slots their definitions name. Callers pass both a slot and the item they expect in
 * it, so many rows check what happens when the two disagree. Stack counts near the limit appear
 * throughout to show that sums are cut or saturate instead of wrapping.
 */
#include "game/state/inventory.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "game/world_view.hpp"
#include "items_fixture.hpp"

namespace dm::game {
namespace {

using namespace testing_items;

constexpr std::uint32_t TOP_XP = 4'000'000'000u;  // level 200

// Sets every skill to TOP_XP, so a refusal in the tables comes from slots, items or room and not
// from a level.
Belongings view_of(Inventory pack, Equipment eq = {}) {
  Belongings v;
  v.pack = std::move(pack);
  v.equipment = eq;
  v.xp.fill(TOP_XP);
  return v;
}

// The index into worn is the item's own part, so the order of the list does not matter, and a
// second item for the same part would replace the first. Each item must be wearable, since equip
// is read without a check. Ammunition needs its count passed too; it is 0 otherwise.
Equipment wearing(std::vector<const ItemDef*> items, std::uint64_t ammo = 0) {
  Equipment eq;
  for (const ItemDef* item : items) eq.worn[static_cast<std::size_t>(item->equip->part)] = item;
  eq.ammo_count = ammo;
  return eq;
}

TEST(FindSlotFor, SameItemStackBeatsAnEmptySlot) {
  // Nine slots, all empty until the two lines below fill slots 2 and 3.
  Inventory pack(9);
  pack[2] = stack(logs, 3);
  pack[3] = stack(gem, 1);
  struct Case {
    const char* name;
    Inventory pack;
    const ItemDef* item;
    std::size_t start;
    std::optional<std::size_t> slot;
  };
  Inventory full_logs = {stack(logs, MAX), empty, stack(logs, MAX)};
  // Stacks are looked for in the whole pack before an empty slot is considered: from slot 5, logs
  // still go to slot 2. The gem does not stack, so its own slot 3 is no candidate and the empty
  // slot 5 is. Both searches wrap around the end. A start equal to the pack's size gives no slot,
  // even though slot 2 could take the logs.
  const std::vector<Case> cases = {
      {"stack before the start wins over an empty slot after it", pack, &logs, 5, 2},
      {"an empty slot from the start", pack, &gem, 5, 5},
      {"empty slots wrap around", {stack(gem, 1), empty, stack(gem, 1)}, &gem, 2, 1},
      {"full stacks are passed over", full_logs, &logs, 0, 1},
      {"start past the end", pack, &logs, 9, std::nullopt},
      {"nothing fits", {stack(gem, 1), stack(logs, 1)}, &gem, 0, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(find_slot_for(c.pack, *c.item, c.start), c.slot) << c.name;
}

TEST(PackRoom, OverFullStacksCountAsFull) {
  // Counts from the server may break the stack limit; room never wraps.
  EXPECT_EQ(pack_room({stack(gem, 3), empty}, gem), 1u);
  // The over-full stack counts as 0 room, not as a wrapped difference, which leaves the MAX of the
  // empty slot.
  EXPECT_EQ(pack_room({stack(logs, UINT64_MAX), empty}, logs), MAX);
  EXPECT_EQ(pack_room({empty, empty, empty}, logs), UINT64_MAX);  // saturates
  EXPECT_EQ(held_count({stack(logs, UINT64_MAX), stack(logs, 5)}, logs), UINT64_MAX);
  Inventory pack = {stack(logs, UINT64_MAX), empty};
  // The result is the count that found no place. The 10 logs skip the over-full stack, whose count
  // is left as it is.
  EXPECT_EQ(put_into_pack(pack, logs, 10), 0u);
  EXPECT_EQ(show(pack), "logs 18446744073709551615, logs 10");
}

TEST(EquipFromSlot, WearsAndPutsBackWhatComesOff) {
  struct Case {
    const char* name;
    Inventory pack;
    Equipment eq;
    std::uint64_t slot;
    const ItemDef* item;
    std::optional<Refusal> refusal;
    std::string pack_after;
    std::string worn_after;
  };
  // The slot the item leaves is free for what comes off. A great sword over sword and shield
  // therefore needs one more empty slot, and without it nothing changes. Ammunition moves as a
  // stack: with MAX - 10 worn, 10 of 40 are taken and 30 stay in the pack. At the limit the call
  // succeeds and moves nothing. Other ammunition is swapped, so 5 bolts land where the arrows
  // were.
  const std::vector<Case> cases = {
      {"two-handed over sword and shield", {stack(great_sword, 1), empty, stack(gem, 1)},
       wearing({&sword, &shield}), 0, &great_sword, std::nullopt, "sword 1, shield 1, gem 1", "weapon:great_sword"},
      {"two-handed with no room for the shield", {stack(great_sword, 1), stack(gem, 1)},
       wearing({&sword, &shield}), 0, &great_sword, RefusalKind::InventoryFull, "great_sword 1, gem 1",
       "weapon:sword shield:shield"},
      {"shield takes off a two-handed weapon", {stack(shield, 1)}, wearing({&great_sword}), 0, &shield,
       std::nullopt, "great_sword 1", "shield:shield"},
      {"shield beside a sword", {stack(shield, 1)}, wearing({&sword}), 0, &shield, std::nullopt, "-",
       "weapon:sword shield:shield"},
      {"slot past the pack", {stack(sword, 1)}, {}, 4, &sword, RefusalKind::NothingInSlot, "sword 1", ""},
      {"empty slot", {empty}, {}, 0, &sword, RefusalKind::NothingInSlot, "-", ""},
      {"another item", {stack(gem, 1)}, {}, 0, &sword, RefusalKind::NotThereAnymore, "gem 1", ""},
      {"not wearable", {stack(gem, 1)}, {}, 0, &gem, RefusalKind::NotWearable, "gem 1", ""},
      {"ammunition, all of the slot", {stack(arrows, 40)}, {}, 0, &arrows, std::nullopt, "-", "ammo:arrows 40"},
      {"more of the worn ammunition, up to the limit", {stack(arrows, 40)}, wearing({&arrows}, MAX - 10), 0,
       &arrows, std::nullopt, "arrows 30", "ammo:arrows 9223372036854775807"},
      {"worn ammunition already at the limit", {stack(arrows, 40)}, wearing({&arrows}, MAX), 0, &arrows,
       std::nullopt, "arrows 40", "ammo:arrows 9223372036854775807"},
      {"other ammunition goes back to the pack", {stack(arrows, 40), stack(gem, 1)}, wearing({&bolts}, 5), 0,
       &arrows, std::nullopt, "bolts 5, gem 1", "ammo:arrows 40"},
  };
  for (const Case& c : cases) {
    Belongings v = view_of(c.pack, c.eq);
    RuleResult r = equip_from_slot(v, c.slot, *c.item);
    if (c.refusal) {
      ASSERT_FALSE(r.has_value()) << c.name;
      EXPECT_EQ(r.error(), *c.refusal) << c.name;
    } else {
      EXPECT_TRUE(r.has_value()) << c.name;
    }
    EXPECT_EQ(show(v.pack), c.pack_after) << c.name;
    EXPECT_EQ(show(v.equipment), c.worn_after) << c.name;
  }
}

TEST(EquipFromSlot, FirstUnmetRequirementIsTheRefusal) {
  Belongings v = view_of({stack(helm, 1)});
  v.xp.fill(0);
  RuleResult r = equip_from_slot(v, 0, helm);
  ASSERT_FALSE(r.has_value());
  // The helm needs Defence 10 and Melee 5, and neither is met here. Defence is the one reported;
  // Melee shows up once Defence has been raised.
  EXPECT_EQ(r.error(), Refusal::needs_level(Skill::Defence, 10, 1));
  v.xp[static_cast<std::size_t>(Skill::Defence)] = TOP_XP;
  r = equip_from_slot(v, 0, helm);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error(), Refusal::needs_level(Skill::Melee, 5, 1));
  // Two refusals have passed by now and the helm must still be in its slot, or the last attempt
  // would have nothing to wear.
  EXPECT_EQ(show(v.pack), "helm 1");
  v.xp[static_cast<std::size_t>(Skill::Melee)] = TOP_XP;
  EXPECT_TRUE(equip_from_slot(v, 0, helm).has_value());
  EXPECT_EQ(show(v.equipment), "head:helm");
}

TEST(UnequipToInventory, IntoTheTargetOrTheFirstRoom) {
  struct Case {
    const char* name;
    Inventory pack;
    Equipment eq;
    std::uint64_t slot;
    const ItemDef* item;
    std::optional<std::uint64_t> target;
    std::optional<Refusal> refusal;
    std::string pack_after;
    std::string worn_after;
  };
  // A target holding a wearable item for the same part turns the call into a swap. Putting on the
  // great sword also takes off the shield, which needs an empty slot besides the one swapped, so
  // the full pack refuses. A target with an unrelated item falls back to the first empty slot, but
  // a target past the pack is refused. Ammunition comes off whole: 40 arrows join 5 to make 45,
  // while room for 1 refuses them.
  const std::vector<Case> cases = {
      {"into the empty target", {empty, empty}, wearing({&sword}), 0, &sword, 1, std::nullopt, "-, sword 1", ""},
      {"a weapon on the target is a swap", {stack(gem, 1), stack(great_sword, 1)}, wearing({&sword, &shield}), 0,
       &sword, 1, RefusalKind::InventoryFull, "gem 1, great_sword 1", "weapon:sword shield:shield"},
      {"swap with room", {empty, stack(great_sword, 1)}, wearing({&sword, &shield}), 0, &sword, 1, std::nullopt,
       "shield 1, sword 1", "weapon:great_sword"},
      {"target holds something else: first empty slot", {stack(gem, 1), empty}, wearing({&sword}), 0, &sword, 0,
       std::nullopt, "gem 1, sword 1", ""},
      {"no room", {stack(gem, 1)}, wearing({&sword}), 0, &sword, std::nullopt, RefusalKind::InventoryFull, "gem 1",
       "weapon:sword"},
      {"ammunition joins its stack", {empty, stack(arrows, 5)}, wearing({&arrows}, 40), 7, &arrows, std::nullopt,
       std::nullopt, "-, arrows 45", ""},
      {"ammunition onto its own stack at the target", {stack(arrows, 5)}, wearing({&arrows}, 40), 7, &arrows, 0,
       std::nullopt, "arrows 45", ""},
      {"ammunition that does not fit", {stack(arrows, MAX - 1)}, wearing({&arrows}, 40), 7, &arrows, std::nullopt,
       RefusalKind::InventoryFull, "arrows 9223372036854775806", "ammo:arrows 40"},
      {"nothing worn", {empty}, {}, 2, &helm, std::nullopt, RefusalKind::NothingInSlot, "-", ""},
      {"slot past the equipment", {empty}, {}, 8, &helm, std::nullopt, RefusalKind::NothingInSlot, "-", ""},
      {"another item worn", {empty}, wearing({&sword}), 0, &great_sword, std::nullopt, RefusalKind::NotThereAnymore,
       "-", "weapon:sword"},
      {"target past the pack", {empty}, wearing({&sword}), 0, &sword, 3, RefusalKind::NothingInSlot, "-",
       "weapon:sword"},
  };
  for (const Case& c : cases) {
    Belongings v = view_of(c.pack, c.eq);
    RuleResult r = unequip_to_inventory(v, c.slot, *c.item, c.target);
    if (c.refusal) {
      ASSERT_FALSE(r.has_value()) << c.name;
      EXPECT_EQ(r.error(), *c.refusal) << c.name;
    } else {
      EXPECT_TRUE(r.has_value()) << c.name;
    }
    EXPECT_EQ(show(v.pack), c.pack_after) << c.name;
    EXPECT_EQ(show(v.equipment), c.worn_after) << c.name;
  }
}

TEST(TakeIntoInventory, OneEntryOrEverything) {
  {
    std::vector<ItemStack> ground = {{&logs, 7}, {&gem, 1}};
    Inventory pack = {stack(logs, 3), empty};
    EXPECT_TRUE(take_into_inventory(&logs, 0, ground, pack).has_value());
    EXPECT_EQ(show(pack), "logs 10, -");
    EXPECT_EQ(show(ground), "gem 1");
    // The logs entry was erased and the gem moved up to index 0, so the same request now meets
    // another item. An index past the list, as in the next line, is a different refusal.
    EXPECT_EQ(take_into_inventory(&logs, 0, ground, pack).error(), RefusalKind::NotThereAnymore);
    EXPECT_EQ(take_into_inventory(&gem, 5, ground, pack).error(), RefusalKind::NothingInSlot);
  }
  {
    std::vector<ItemStack> ground = {{&gem, 2}};
    Inventory pack = {empty, stack(logs, 1)};
    // A named entry is taken whole or not at all: two gems need two slots and there is one, so
    // pack and ground stay unchanged.
    EXPECT_EQ(take_into_inventory(&gem, 0, ground, pack).error(), RefusalKind::InventoryFull);
    EXPECT_EQ(show(pack), "-, logs 1");
    EXPECT_EQ(show(ground), "gem 2");
    // Taking all: what fits goes, the rest stays in the list.
    EXPECT_TRUE(take_into_inventory(nullptr, 0, ground, pack).has_value());
    EXPECT_EQ(show(pack), "gem 1, logs 1");
    EXPECT_EQ(show(ground), "gem 1");
    // Taking everything is refused when not a single item could move. The call above moved one gem
    // of two and counted as a success.
    EXPECT_EQ(take_into_inventory(nullptr, 0, ground, pack).error(), RefusalKind::InventoryFull);
  }
  {
    // The first entry cannot fit at all, the second can.
    std::vector<ItemStack> ground = {{&gem, 1}, {&logs, 4}};
    Inventory pack = {stack(logs, 1)};
    EXPECT_TRUE(take_into_inventory(nullptr, 0, ground, pack).has_value());
    EXPECT_EQ(show(pack), "logs 5");
    EXPECT_EQ(show(ground), "gem 1");
    std::vector<ItemStack> nothing;
    // An empty list is a success, although nothing moves here either.
    EXPECT_TRUE(take_into_inventory(nullptr, 0, nothing, pack).has_value());
  }
}

TEST(Offers, AddTrimAndCover) {
  Inventory pack = {stack(logs, 4), stack(logs, 2), stack(ring, 1)};
  Offer offer = {{&logs, 4}};
  // The count asked for is cut to what is held beyond the offer: the pack has 4 + 2 logs and 4 are
  // offered already, so 10 becomes 2. The result is the count added.
  auto added = add_to_offer(offer, pack, 10, logs);
  ASSERT_TRUE(added.has_value());
  EXPECT_EQ(*added, 2u);
  EXPECT_EQ(offer, (Offer{{&logs, 6}}));
  // All 6 logs are on offer, so there is nothing left to add, and the offer stays as it is.
  EXPECT_EQ(add_to_offer(offer, pack, 10, logs).error(), RefusalKind::NothingInSlot);
  EXPECT_EQ(add_to_offer(offer, pack, 1, ring).error(), RefusalKind::CannotChangeHands);
  EXPECT_EQ(*add_to_offer(offer, {stack(gem, 1)}, 1, gem), 1u);
  EXPECT_EQ(offer, (Offer{{&logs, 6}, {&gem, 1}}));

  offer.insert(offer.begin(), {nullptr, 2});  // a line naming no item holds nothing
  // Only 3 logs are held now, so that line shrinks from 6 to 3. The gem line falls to 0 and is
  // dropped.
  trim_to_held(offer, {stack(logs, 3)});
  EXPECT_EQ(offer, (Offer{{&logs, 3}}));

  const std::vector<ItemStack> available = {{&logs, 3}, {&logs, 4}, {&gem, 1}};
  const std::vector<ItemStack> wanted = {{&logs, 5}, {&gem, 2}, {nullptr, 1}, {&logs, 1}, {&sword, 1}};
  // One count comes back for each wanted line, in order. Logs are covered from the first stack of
  // 3; the second stack of 4 is not added to it. What one line uses is gone for the next, so the
  // later request for 1 log gets 0. Lines without an item, or with one that is not available, also
  // get 0.
  EXPECT_EQ(covered_counts(available, wanted), (std::vector<std::uint64_t>{3, 1, 0, 0, 0}));
  EXPECT_EQ(show(clone_stacks(available)), "logs 3, logs 4, gem 1");
}

TEST(EquipmentTotals, ByWeaponStyle) {
  struct Case {
    const char* name;
    Equipment eq;
    EquipmentTotals totals;
  };
  // Fields a row leaves out keep their defaults. The weapon sets the style, and with it whether a
  // shield's penalty counts: beside the bow, accuracy drops from 50 to 48 and the penalty of 2 is
  // reported, while the sword row expects none. Arrows without a weapon add nothing at all.
  const std::vector<Case> cases = {
      {"nothing worn", {}, {}},
      {"ammunition without a weapon adds nothing", wearing({&arrows}, 10), {}},
      {"bow and arrows", wearing({&bow, &arrows}, 10),
       {.accuracy = 50, .damage = 3, .range = 7, .style = CombatStyle::Ranged}},
      {"shield penalties by the weapon's style", wearing({&bow, &shield}),
       {.accuracy = 48, .against = {5, 3, -1}, .penalty = 2, .range = 7, .style = CombatStyle::Ranged}},
      {"sword, shield, helm", wearing({&sword, &shield, &helm}),
       {.accuracy = 30, .damage = 5, .against = {7, 5, 1}, .range = 1}},
      {"speed 0 keeps 4, range 0 is kept", wearing({&stick}),
       {.accuracy = 1, .speed = 4, .range = 0, .style = CombatStyle::Magic}},
      {"power and speed of the weapon", wearing({&great_sword}),
       {.accuracy = 60, .damage = 12, .power = 225, .speed = 7, .range = 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(equipment_totals(c.eq), c.totals) << c.name;
}

TEST(WearIntoFreeSlot, OnlyIntoAFreeMatchingSlot) {
  Equipment eq = wearing({&great_sword});
  wear_into_free_slot(eq, 1, shield);  // beside a two-handed weapon
  wear_into_free_slot(eq, 2, sword);   // wrong part
  wear_into_free_slot(eq, 0, sword);   // taken
  wear_into_free_slot(eq, 9, sword);   // no such slot
  // None of the four calls reports an error; each leaves the equipment untouched.
  EXPECT_EQ(show(eq), "weapon:great_sword");
  Equipment with_shield = wearing({&shield});
  // The weapon slot is free here, but a two-handed weapon also needs the shield slot to be empty.
  wear_into_free_slot(with_shield, 0, great_sword);
  EXPECT_EQ(show(with_shield), "shield:shield");
  // Ammunition put on this way counts as a single piece.
  wear_into_free_slot(with_shield, 7, arrows);
  EXPECT_EQ(show(with_shield), "shield:shield ammo:arrows 1");
}

}  // namespace
}  // namespace dm::game
