/*
 * Checks what happens when a dragged or clicked item is let go. The first test feeds times to the
 * tab switch that opens a side bar tab under a waiting drag. The others set one press in ScreenUi,
 * release it over a target and compare the resulting action. Deciding and acting are separate
 * steps: release_drag turns press and target into actions without the session, and act_on_drop
 * applies them to the session, which is where the bank's quantity choice counts.
 */
#include "client/screen/frame/drop.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/screen/frame/act.hpp"
#include "game/content/registry.hpp"

namespace dm::client {
namespace {

using DropKind = DropTarget::Kind;
namespace da = drop_action;

// Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value. An unknown
// key is reported by name and null is still returned.
const game::ItemDef* known_item(std::string_view key) {
  const game::ItemDef* def = game::item_by_key(key);
  EXPECT_NE(def, nullptr) << key;
  return def;
}

// slot carries the worn slot or the tab number, pack_slot the place in the pack; kind tells which
// of them to read. Panel and spot keep their defaults.
DropTarget side_target(DropKind kind, std::optional<std::uint8_t> slot, std::uint64_t pack_slot = 0) {
  DropTarget t;
  t.kind = kind;
  t.slot = slot;
  t.pack_slot = pack_slot;
  return t;
}
DropTarget pack_slot_target(std::uint64_t slot) { return side_target(DropKind::PackSlot, std::nullopt, slot); }
DropTarget worn_slot_target(std::uint8_t slot) { return side_target(DropKind::EquipmentSlot, slot); }
DropTarget tab_button(std::uint8_t tab) { return side_target(DropKind::SideBarTab, tab); }
// kind is left at its default, since for a panel it is the panel and the spot that describe the
// target.
DropTarget on_bank(PanelDropSpot spot) {
  DropTarget t;
  t.panel = PanelKind::Bank;
  t.spot = spot;
  return t;
}
DropTarget bank_grid_target(std::uint64_t tab) { return on_bank({.takes_into = tab}); }

TEST(SwitchTabUnderDrag, OpensAfterFourTenthsOfASecond) {
  SessionState state = new_session_state();
  ScreenUi ui;
  // The switch needs a drag in progress; the last part of this test shows that a mere press is not
  // enough.
  ui.pack_press = ItemPress{known_item("logs"), 0, {}, PressState::Dragging};
  switch_tab_under_drag(state, ui, tab_button(2), 10.0);
  // 0.3 s after the first call over the button, still short of the 0.4 s.
  switch_tab_under_drag(state, ui, tab_button(2), 10.3);
  EXPECT_EQ(state.side_tab, SideTab::Inventory);
  switch_tab_under_drag(state, ui, tab_button(2), 10.4);
  EXPECT_EQ(state.side_tab, SideTab::Skills);
  // The wait is cleared by the switch, so resting on the button does not count on from the old
  // start.
  EXPECT_EQ(ui.side_tab_hover.tab, std::nullopt);

  // Leaving the button earlier starts the wait again.
  switch_tab_under_drag(state, ui, tab_button(3), 11.0);
  // A call with any other target ends the wait; here the pointer has moved over to a pack slot.
  switch_tab_under_drag(state, ui, pack_slot_target(4), 11.2);
  switch_tab_under_drag(state, ui, tab_button(3), 11.3);
  // 0.5 s after the first touch at 11.0 but only 0.2 s after the return at 11.3. Had the wait not
  // started again, the tab would open here.
  switch_tab_under_drag(state, ui, tab_button(3), 11.5);
  EXPECT_EQ(state.side_tab, SideTab::Skills);
  // 0.45 s after the return, so now it opens.
  switch_tab_under_drag(state, ui, tab_button(3), 11.75);
  EXPECT_EQ(state.side_tab, SideTab::Quests);

  // A press not yet dragged never switches.
  ui.pack_press.state = PressState::Pressed;
  switch_tab_under_drag(state, ui, tab_button(1), 12.0);
  // A full second over the button, well past the wait, and still no switch.
  switch_tab_under_drag(state, ui, tab_button(1), 13.0);
  EXPECT_EQ(state.side_tab, SideTab::Quests);
}

struct DropCase {
  const char* name;
  char source;  // 'p' pack, 'b' bank pile, 'w' worn
  PressState press;
  DropTarget target;
  std::uint8_t quantity_choice;
  // Empty means that the release must produce no action at all.
  std::optional<DropAction> expected;
};

TEST(ReleaseDrag, WhatEachDropDoes) {
  const game::ItemDef* sword = known_item("iron_sword");
  const game::ItemDef* logs = known_item("logs");
  const game::ItemDef* helm = known_item("iron_full_helm");
  // The wearing cases below rest on the sword being something that can be equipped.
  ASSERT_NE(sword->equip, nullptr);
  const auto weapon = static_cast<std::uint8_t>(game::EquipPart::Weapon);
  const auto head = static_cast<std::uint8_t>(game::EquipPart::Head);
  // Points at the pile that the bank cases press, so a click let go here is on the item's own
  // pile.
  const DropTarget on_logs = on_bank({.takes_into = 0, .pile = logs, .moves_to = PilePlace{0, 0}});
  // The same spot with another panel's name. A bank pile dropped there must lose the spot, which
  // shows that a spot counts only when its panel is the pile's own.
  DropTarget grave_spot = on_logs;
  grave_spot.panel = PanelKind::Grave;
  // The press state separates a click from a drag: slot 2 let go on itself is SlotClick when
  // Pressed and nothing when Dragging. A sword goes on by the weapon slot or by tab 1 but is
  // refused by the head slot, and a worn item comes off by a pack slot or by tab 0. Bank piles
  // always give OwnPile, with the pack slot or spot filled in where the target has one that
  // applies.
  const std::vector<DropCase> cases = {
      {"pack click on its own slot", 'p', PressState::Pressed, pack_slot_target(2), 0, da::SlotClick{2}},
      {"pack drag back onto its own slot", 'p', PressState::Dragging, pack_slot_target(2), 0, std::nullopt},
      {"pack onto another slot", 'p', PressState::Dragging, pack_slot_target(5), 0, da::MovePackPile{2, 5}},
      {"sword onto the head slot", 'p', PressState::Dragging, worn_slot_target(head), 0, std::nullopt},
      {"sword onto the weapon slot", 'p', PressState::Dragging, worn_slot_target(weapon), 0,
       da::Option{menu_option::Wear{sword, 2}}},
      {"sword onto the equipment tab", 'p', PressState::Dragging, tab_button(1), 0,
       da::Option{menu_option::Wear{sword, 2}}},
      {"pack onto the bank grid", 'p', PressState::Dragging, bank_grid_target(3), 0, 
       da::OntoPanel{PanelKind::Bank, {.takes_into = 3}, dropped_pile::FromPack{2, sword, 1}}},
      {"bank click on its own pile", 'b', PressState::Pressed, on_logs, 0,
       da::OwnPile{PanelKind::Bank, logs, {.spot = on_logs.spot}}},
      {"bank click let go on the pack", 'b', PressState::Pressed, pack_slot_target(6), 0,
       da::OwnPile{PanelKind::Bank, logs, {.pack_slot = 6}}},
      {"bank pile into a pack slot", 'b', PressState::Dragging, pack_slot_target(6), 3,
       da::OwnPile{PanelKind::Bank, logs, {.dragged = true, .pack_slot = 6}}},
      {"bank pile onto a worn slot it does not fit", 'b', PressState::Dragging, worn_slot_target(head), 0,
       da::OwnPile{PanelKind::Bank, logs, {.dragged = true}}},
      {"bank pile onto another pile", 'b', PressState::Dragging,
       on_bank({.takes_into = 0, .pile = helm, .moves_to = PilePlace{1, 0}}), 0,
       da::OwnPile{PanelKind::Bank, logs,
                   {.dragged = true, .spot = PanelDropSpot{.takes_into = 0, .pile = helm, .moves_to = PilePlace{1, 0}}}}},
      {"bank pile onto another panel's spot", 'b', PressState::Dragging, grave_spot, 0,
       da::OwnPile{PanelKind::Bank, logs, {.dragged = true}}},
      {"worn click on its slot", 'w', PressState::Pressed, worn_slot_target(weapon), 0, da::WornClick{weapon}},
      {"worn onto a pack slot", 'w', PressState::Dragging, pack_slot_target(4), 0, da::TakeOff{weapon, 4}},
      {"worn onto the inventory tab", 'w', PressState::Dragging, tab_button(0), 0,
       da::TakeOff{weapon, std::nullopt}},
      {"worn onto the bank grid", 'w', PressState::Dragging, bank_grid_target(1), 0, 
       da::OntoPanel{PanelKind::Bank, {.takes_into = 1}, dropped_pile::FromWorn{weapon}}},
      {"worn onto the skills tab", 'w', PressState::Dragging, tab_button(2), 0, std::nullopt},
  };
  for (const DropCase& c : cases) {
    SessionState state = new_session_state();
    state.bank_click_amount = static_cast<BankQuantity>(c.quantity_choice);
    game::Inventory pack(8);
    // Slot 2 is the index the pack press below carries, so the press and the pack agree on the
    // sword.
    pack[2] = game::ItemStack{sword, 1};
    game::Equipment worn;
    worn.worn[weapon] = sword;
    ScreenUi ui;
    // The index is 2 for pack and bank presses and the equipment part for a worn one. Only the
    // bank press names a panel, which is how the release knows whose pile it is.
    const ItemPress pressed{c.source == 'w' ? sword : c.source == 'b' ? logs : sword,
                            c.source == 'w' ? weapon : std::uint64_t{2}, {}, c.press,
                            c.source == 'b' ? std::optional{PanelKind::Bank} : std::nullopt};
    (c.source == 'p' ? ui.pack_press : c.source == 'b' ? ui.panel_press : ui.worn_press) = pressed;
    const std::vector<DropAction> actions = release_drag(ui, c.target, pack, worn);
    if (c.expected) {
      // Stops the test on a wrong count, since actions[0] is read next.
      ASSERT_EQ(actions.size(), 1u) << c.name;
      EXPECT_EQ(actions[0], *c.expected) << c.name;
    } else {
      EXPECT_TRUE(actions.empty()) << c.name;
    }
    // All three presses are cleared by any release, including one that gives no action; otherwise
    // the drag would go on after the button is up.
    EXPECT_EQ(ui.pack_press.state, PressState::None) << c.name;
    EXPECT_EQ(ui.panel_press.state, PressState::None) << c.name;
    EXPECT_EQ(ui.worn_press.state, PressState::None) << c.name;
  }
}

TEST(ReleaseDrag, StackingBankPileIntoASlotFollowsTheQuantityChoice) {
  namespace bm = game::bank_move;
  using protocol::item_action::BankMove;
  const game::ItemDef* coins = known_item("coins");
  // The quantity choice is tested on a stacking item, so coins must hold more than one to a slot.
  ASSERT_GT(coins->max_stack, 1u);
  struct Case {
    bool bank_open;
    BankQuantity choice;
    std::vector<protocol::ItemAction> queued;
    AmountPromptKind prompt = AmountPromptKind::None;
  };
  // Five queues a withdrawal of 5 into slot 6. Asked queues nothing and opens the prompt, which
  // must be the kind that remembers a slot. All queues ALL_OF_IT, not the 500 seen in the view.
  for (const Case& c : std::vector<Case>{
           {true, BankQuantity::Five, {BankMove{bm::Withdraw{coins, 5, 6}}}},
           {true, BankQuantity::Asked, {}, AmountPromptKind::WithdrawIntoSlot},
           {true, BankQuantity::All, {BankMove{bm::Withdraw{coins, ALL_OF_IT, 6}}}},
           // With the bank closed its pile's drop does nothing.
           {false, BankQuantity::Five, {}}}) {
    SessionState state = new_session_state();
    state.phase = session_phase::Playing{};
    state.world.emplace();
    InventoryView view;
    view.slots.assign(8, std::nullopt);
    // The 500 coins stay in the view even when the bank is closed, so in the last case it is the
    // missing panel that stops the drop.
    view.bank = {{{coins, 500}}};
    state.inventory_view.view = std::move(view);
    if (c.bank_open) state.bank_panel.emplace();
    state.bank_click_amount = c.choice;
    ScreenUi ui;
    ui.panel_press = ItemPress{coins, 0, {}, PressState::Dragging, PanelKind::Bank};
    // The release gives the bank's own pile with pack slot 6; act_on_drop then reads the quantity
    // choice from the session.
    for (const DropAction& action : release_drag(ui, pack_slot_target(6), game::Inventory(8), {}))
      EXPECT_EQ(act_on_drop(state, action, {}), std::nullopt);
    // The whole queue is compared, so an extra action fails as well as a missing one.
    EXPECT_EQ(state.item_actions.to_send, c.queued) << static_cast<int>(c.choice);
    EXPECT_EQ(state.amount_prompt.kind, c.prompt) << static_cast<int>(c.choice);
  }
}

}  // namespace
}  // namespace dm::client
