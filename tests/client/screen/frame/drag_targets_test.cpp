/*
 * Checks how a pointer position becomes a side bar hit or a drop target. The layouts are built by
 * hand or by the real layout functions, and the points are taken from their rectangles or worked
 * out from their spacing. drop_target_at needs the session as well as the layouts, because the
 * open bank, its selected tab and its search decide where a pile would go. Many points lie on an
 * edge or in a gap, where a change of comparison or spacing shows first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "client/screen/bank/bank_contents.hpp"
#include "client/screen/frame/drag_targets.hpp"
#include "client/screen/side/equipment.hpp"
#include "client/screen/side/side_bar.hpp"
#include "client/screen/trade/windows_layout.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

namespace items = game::items;
using DropKind = DropTarget::Kind;

// In order: the screen, the panel, its close box and its title strip.
const PanelFrame BANK_FRAME{{0, 0, 1280, 720}, {100, 50, 600, 470}, {656, 58, 28, 28}, {100, 50, 600, 44}};

// Tab buttons are 44 wide and 50 apart, which leaves gaps of 6. The three command areas touch, so
// the edges at 1090 and 1180 belong to two of them.
SideBarLayout side_bar(SideTab page) {
  SideBarLayout s;
  s.panel = {1000, 120, 270, 500};
  for (std::size_t i = 0; i < 5; ++i) s.tabs[i] = {1012 + 50.0f * static_cast<float>(i), 70, 44, 44};
  s.content = {1000, 120};
  s.commands = {{{1000, 620, 90, 40}, {1090, 620, 90, 40}, {1180, 620, 90, 40}}};
  s.page = page;
  return s;
}

// An open bank with one pile of a knife in each tab, and a pack of 28 empty slots. The view is
// filled in directly, not built from a world.
SessionState with_bank(std::size_t tabs) {
  SessionState state = new_session_state();
  state.bank_panel.emplace();
  InventoryView view;
  view.slots.assign(28, std::nullopt);
  view.bank.assign(tabs, {{&items::knife, 1}});
  state.inventory_view.view = std::move(view);
  return state;
}

TEST(SideBar, CommandsThenTabs) {
  const SideBarLayout s = side_bar(SideTab::Inventory);
  using enum ScreenCommandKind;
  EXPECT_EQ(hit_side_bar(s, 1000, 620), (SideBarHit{ToggleRunning, 0}));
  EXPECT_EQ(hit_side_bar(s, 1090, 660), (SideBarHit{ToggleRunning, 0}));  // the shared edge is the first area's
  EXPECT_EQ(hit_side_bar(s, 1100, 640), (SideBarHit{StopActing, 0}));
  // 1180 + 90 and 620 + 40: the far corner of the last area still counts as inside.
  EXPECT_EQ(hit_side_bar(s, 1270, 660), (SideBarHit{ToggleChatScope, 0}));
  // 1012 + 4 * 50 is the left edge of tab 4, and 70 + 44 the bottom edge.
  EXPECT_EQ(hit_side_bar(s, 1212, 114), (SideBarHit{ShowTab, 4}));
  EXPECT_EQ(hit_side_bar(s, 1058, 90), (SideBarHit{}));  // between two tab buttons
  const EquipmentLayout worn = layout_equipment(1000, 120, 270);
  // Both opposite corners of a worn slot must hit it, so the edges are inclusive here too, and no
  // earlier slot may claim a corner.
  for (std::uint8_t i = 0; i < 8; ++i) {
    const shapes::Rect& r = worn.slots[i];
    EXPECT_EQ(hit_equipment_slots(worn, r.x, r.y), i);
    EXPECT_EQ(hit_equipment_slots(worn, r.x + r.w, r.y + r.h), i);
  }
  EXPECT_EQ(hit_equipment_slots(worn, 0, 0), std::nullopt);
}

TEST(DropTargets, WhatAPileWouldLandOn) {
  SessionState state = with_bank(3);
  ScreenLayout layout;
  // bank refers to the block stored inside layout, so layout has to stay alive and the block must
  // not be replaced while the points are read from it.
  const BankLayout& bank = layout.block<PanelKind::Bank>().emplace(layout_bank(BANK_FRAME, *bank_tab_contents(state), 0, 0));
  const ScreenLayout none;

  // The new-tab button of a bank with three tabs makes tab 3.
  DropTarget t = drop_target_at(state, side_bar(SideTab::Inventory), layout, bank.new_tab.x, bank.new_tab.y);
  EXPECT_EQ(t.kind, DropKind::Elsewhere);
  EXPECT_EQ(t.panel, PanelKind::Bank);
  EXPECT_EQ(t.spot.takes_into, 3u);
  EXPECT_EQ(t.spot.moves_to, (PilePlace{3, 0}));
  t = drop_target_at(state, side_bar(SideTab::Inventory), layout, bank.tabs[2].x, bank.tabs[2].y);
  EXPECT_EQ(t.spot.takes_into, 2u);
  // The grid takes the selected tab, or tab 0 while a search is entered.
  state.bank_panel->tab = 2;
  // The point lies well inside the bank's 100 to 700 by 50 to 520, on its grid.
  t = drop_target_at(state, side_bar(SideTab::Inventory), layout, 400, 400);
  EXPECT_EQ(t.spot.takes_into, 2u);
  // The selected tab is still 2, so the 0 below comes from the search text alone.
  state.bank_panel->search.text = "kn";
  t = drop_target_at(state, side_bar(SideTab::Inventory), layout, 400, 400);
  EXPECT_EQ(t.spot.takes_into, 0u);
  // Footer, search field and quantity buttons take nothing.
  for (const shapes::Point p : {shapes::Point{bank.deposit_worn.x, bank.deposit_worn.y},
                                shapes::Point{bank.search.x, bank.search.y},
                                shapes::Point{bank_quantity_button(bank, 2).x, bank_quantity_button(bank, 2).y}}) {
    // The bank is still reported as the panel under the pointer; what is missing is a tab to take
    // the pile.
    t = drop_target_at(state, side_bar(SideTab::Inventory), layout, p.x, p.y);
    EXPECT_EQ(t.kind, DropKind::Elsewhere);
    EXPECT_EQ(t.panel, PanelKind::Bank);
    EXPECT_FALSE(t.spot.takes_into);
  }

  // Over a trade window with the bank closed the pile lands nowhere.
  SessionState closed = with_bank(3);
  // The view keeps its three bank tabs, so it is the closed panel, not an empty bank, that leaves
  // the pile without a place.
  closed.bank_panel.reset();
  ScreenLayout trading;
  // 300 to 800 by 100 to 500 covers the point (400, 300) tried below.
  trading.block<PanelKind::TradeWindow>().emplace().frame = PanelFrame{{0, 0, 1280, 720}, {300, 100, 500, 400}, {}, {}};
  t = drop_target_at(closed, side_bar(SideTab::Inventory), trading, 400, 300);
  EXPECT_EQ(t.kind, DropKind::Elsewhere);
  EXPECT_FALSE(t.spot.takes_into);
  EXPECT_EQ(t.panel, std::nullopt);

  // The side bar: a pack slot, a worn slot, a tab button, a command area.
  t = drop_target_at(closed, side_bar(SideTab::Inventory), none, 1012 + 60 + 56, 146 + 60);
  EXPECT_EQ(t.kind, DropKind::PackSlot);
  EXPECT_EQ(t.pack_slot, 5u);
  t = drop_target_at(closed, side_bar(SideTab::Inventory), none, 1012 + 57, 146);
  EXPECT_EQ(t.kind, DropKind::Elsewhere);  // the gap between pack slots
  // Same origin and width as the panel in side_bar(), so the rectangle matches the one the drop is
  // tested against.
  const shapes::Rect head = layout_equipment(1000, 120, 270).slots[2];
  t = drop_target_at(closed, side_bar(SideTab::Equipment), none, head.x + 1, head.y + 1);
  EXPECT_EQ(t.kind, DropKind::EquipmentSlot);
  EXPECT_EQ(t.slot, 2);
  // 1012 + 50 and 70 give the top left corner of tab 1.
  t = drop_target_at(closed, side_bar(SideTab::Equipment), none, 1062, 70);
  EXPECT_EQ(t.kind, DropKind::SideBarTab);
  EXPECT_EQ(t.slot, 1);
  // A command area is no place for a pile, even with the bank open: neither a slot nor a tab comes
  // back.
  t = drop_target_at(state, side_bar(SideTab::Inventory), layout, 1100, 640);
  EXPECT_EQ(t.kind, DropKind::Elsewhere);
  EXPECT_EQ(t.slot, std::nullopt);
  EXPECT_FALSE(t.spot.takes_into);
}

}  // namespace
}  // namespace dm::client
