/*
 * Checks that pressing a worn slot starts an item press, carrying the item and its slot, only
 * where something is worn.
 */
#include "client/screen/frame/behind_panels.hpp"

#include <gtest/gtest.h>

#include "game/content/registry.hpp"

namespace dm::client {
namespace {

TEST(PressWornSlot, OnlyASlotHoldingAnItem) {
  SessionState s = new_session_state();
  s.phase = session_phase::Playing{};
  s.world.emplace();
  const game::ItemDef* bow = game::item_by_key("shortbow");
  ASSERT_NE(bow, nullptr);
  s.world->worn_items.worn[0] = bow;
  const ItemPress pressed = press_worn_slot(s, {5, 6}, 0);
  EXPECT_EQ(pressed.item, bow);
  EXPECT_EQ(pressed.slot, 0u);
  EXPECT_EQ(pressed.state, PressState::Pressed);
  EXPECT_EQ(press_worn_slot(s, {5, 6}, 2).state, PressState::None);
  // A slot number as large as 200 has to give the same None as the empty slot 2.
  EXPECT_EQ(press_worn_slot(s, {5, 6}, 200).state, PressState::None);
}

}  // namespace
}  // namespace dm::client
