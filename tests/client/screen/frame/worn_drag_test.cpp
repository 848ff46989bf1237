// A worn item dragged off its slot on the game screen, while the server may
// change what the slot holds before the drop.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "client/screen/frame/screen_run.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using namespace testing_frame;
namespace ia = protocol::item_action;
namespace items = game::items;

constexpr auto WEAPON = static_cast<std::uint8_t>(game::EquipPart::Weapon);

std::vector<protocol::ItemAction> item_actions(const Messages& sent) {
  std::vector<protocol::ItemAction> out;
  for (const protocol::ClientMessage& m : sent)
    if (const auto* a = std::get_if<protocol::client_message::DoItem>(&m)) out.push_back(a->action);
  return out;
}

TEST(WornDrag, TakesOffOnlyTheItemItDraggedOffTheSlot) {
  struct Case {
    const char* what;
    const game::ItemDef* worn_at_drop;  // what the server says the slot holds by then
    bool into_a_slot;                   // over the inventory tab until it opens, then onto pack slot 9
    std::vector<protocol::ItemAction> sent;
  };
  const Case cases[] = {
      {"onto the inventory tab, the sword still worn", &items::iron_sword, false,
       {ia::RemoveWorn{WEAPON, &items::iron_sword, std::nullopt}}},
      {"onto a pack slot, the sword still worn", &items::iron_sword, true,
       {ia::RemoveWorn{WEAPON, &items::iron_sword, 9}}},
      {"onto the inventory tab, a mace worn there by then", &items::iron_mace, false, {}},
      {"onto a pack slot, a mace worn there by then", &items::iron_mace, true, {}},
      {"onto the inventory tab, the slot emptied by then", nullptr, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenRun run;
    run.state.world->pack.assign(28, std::nullopt);
    run.state.world->pack[0] = game::ItemStack{&items::iron_mace, 1};
    run.state.world->worn_items.worn[WEAPON] = &items::iron_sword;
    run.state.side_tab = SideTab::Equipment;

    EXPECT_TRUE(run.frame(ScreenRun::worn_slot(WEAPON), true, true).empty());
    EXPECT_TRUE(run.hold(ScreenRun::worn_slot(WEAPON, 12)).empty());
    ASSERT_EQ(run.ui.worn_press.state, PressState::Dragging);
    // The server's word of the worn items, taken in with the next update.
    game::Equipment worn;
    worn.worn[WEAPON] = c.worn_at_drop;
    run.from_server(protocol::WornItems{worn});
    run.world_update(101, Tile{10, 10, 0});
    EXPECT_TRUE(run.hold(ScreenRun::side_tab(0), c.into_a_slot ? 0.5 : 0.05).empty());
    EXPECT_EQ(run.state.side_tab, c.into_a_slot ? SideTab::Inventory : SideTab::Equipment);
    const ScreenRun::At drop = c.into_a_slot ? ScreenRun::pack_slot(9) : ScreenRun::side_tab(0);
    run.hold(drop);
    EXPECT_EQ(item_actions(run.frame(drop, false, false, true)), c.sent);
    EXPECT_EQ(run.ui.worn_press.state, PressState::None);
  }
}

// The player wields a bronze mace and, before the server answers, drags it off
// its slot again: the slot shows the mace by then, and the mace comes off
// though the server still has the sword worn.
TEST(WornDrag, TakesOffWhatTheSlotShowsBeforeTheServerAnswers) {
  ScreenRun run;
  run.state.world->pack.assign(28, std::nullopt);
  run.state.world->pack[0] = game::ItemStack{&items::bronze_mace, 1};
  run.state.world->worn_items.worn[WEAPON] = &items::iron_sword;
  run.state.side_tab = SideTab::Inventory;
  EXPECT_EQ(item_actions(run.choose(ScreenRun::pack_slot(0), is_option<menu_option::Wear>)),
            (std::vector<protocol::ItemAction>{ia::Wear{0, &items::bronze_mace}}));
  run.state.side_tab = SideTab::Equipment;

  EXPECT_TRUE(run.frame(ScreenRun::worn_slot(WEAPON), true, true).empty());
  EXPECT_TRUE(run.hold(ScreenRun::worn_slot(WEAPON, 12)).empty());
  ASSERT_EQ(run.ui.worn_press.state, PressState::Dragging);
  EXPECT_EQ(run.ui.worn_press.item, &items::bronze_mace);
  EXPECT_TRUE(run.hold(ScreenRun::side_tab(0), 0.5).empty());
  run.hold(ScreenRun::pack_slot(9));
  EXPECT_EQ(item_actions(run.frame(ScreenRun::pack_slot(9), false, false, true)),
            (std::vector<protocol::ItemAction>{ia::RemoveWorn{WEAPON, &items::bronze_mace, 9}}));
}

}  // namespace
}  // namespace dm::client
