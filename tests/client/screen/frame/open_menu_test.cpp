/*
 * Checks which options a context menu offers at a point of the game screen, where the menu's box
 * is put, and which pack slot lies under a point. The menu tests fill a session, work out the
 * regions and then the layout from it, and ask for a menu at points mostly taken from the panels'
 * own cell and row helpers. The layout is made once per test, so later changes to the session act
 * through the state handed to open_context_menu. Where a whole list of options is compared, order
 * counts and Cancel comes last. The two closing tests use literal offsets and boxes instead.
 */
#include "client/screen/frame/open_menu.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/screen/menu/menu_fixture.hpp"
#include "client/screen/frame/layout_screen.hpp"
#include "client/screen/log/bars.hpp"
#include "client/session/quest_book.hpp"
#include "client/session/social/friends.hpp"
#include "client/screen/side/pack_grid.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

namespace mo = menu_option;
namespace et = examine_target;
namespace items = game::items;
using shapes::Rect;

// Has to stay the same size as the 1280 by 720 given to screen_regions in the tests.
const Rect MENU_SCREEN{0, 0, 1280, 720};

// No menu and a menu without rows both come out as an empty list, and labels are dropped. Tests
// that care whether a menu exists check the optional itself.
std::vector<MenuOption> options_of(const std::optional<ContextMenu>& menu) {
  std::vector<MenuOption> out;
  if (menu)
    for (const MenuEntry& row : menu->rows) out.push_back(row.option);
  return out;
}

shapes::Point rect_centre(const Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// Take carries the cell's index in the grave, not the amount: 250 coins in cell 1 give Take with 1
// and Examine with 250. The knife in cell 0 is examined as an item, without a count.
TEST(OpenContextMenu, CoinsInTheGraveWindowAreTakenOrExaminedByTheirCount) {
  SessionState s = testing_menu::playing();
  s.open_grave = 1;
  InventoryView view;
  view.grave = {{&items::knife, 1}, {&items::coins, 250}};
  s.inventory_view.view = view;
  const ScreenRegions regions = screen_regions(1280, 720, SideTab::Inventory);
  // The grave has to be open in the session before this call, or the layout would have no grave
  // block to take cells from.
  const ScreenLayout layout = layout_screen(s, regions, PanelPlaces{}, MENU_SCREEN);
  ASSERT_TRUE(layout.block<PanelKind::Grave>());
  const shapes::Point at = rect_centre(grave_cell(*layout.block<PanelKind::Grave>(), 1));
  // No world tile is passed, so the options can come from the grave window alone.
  EXPECT_EQ(options_of(open_context_menu(s, regions, layout, MENU_SCREEN, std::nullopt, at.x, at.y)),
            (std::vector<MenuOption>{mo::Take{&items::coins, 1}, mo::Examine{et::Coins{250}}, mo::Cancel{}}));
  const shapes::Point knife = rect_centre(grave_cell(*layout.block<PanelKind::Grave>(), 0));
  EXPECT_EQ(options_of(open_context_menu(s, regions, layout, MENU_SCREEN, std::nullopt, knife.x, knife.y)),
            (std::vector<MenuOption>{mo::Take{&items::knife, 0}, mo::Examine{et::Item{&items::knife}}, mo::Cancel{}}));
  // The panel's body away from its items opens nothing, even with a world tile behind it.
  const Rect body = layout.block<PanelKind::Grave>()->frame.rect;
  // A tile is passed here on purpose: if the panel let the pointer through, the world's options
  // would open a menu.
  EXPECT_FALSE(open_context_menu(s, regions, layout, MENU_SCREEN, testing_menu::HERE, body.x + 6, body.y + body.h - 6));
  // Not playing: nothing at all.
  s.phase = session_phase::Connecting{};
  // Same point and layout as the coins above, so the phase alone makes the difference.
  EXPECT_FALSE(open_context_menu(s, regions, layout, MENU_SCREEN, std::nullopt, at.x, at.y));
}

// Both calls pass the same pile as the tile under the pointer and differ just in the point. Over
// the dialog the pile is ignored; at the screen's left edge it is offered although the dialog is
// still open.
TEST(OpenContextMenu, AModalDialogUnderThePointerOpensNothing) {
  SessionState s = testing_menu::playing();
  s.bank_panel.emplace();
  s.amount_prompt.kind = AmountPromptKind::Withdraw;  // a withdrawal's amount, over the bank
  const Tile pile{12, 10, 0};
  testing_menu::add_ground(s, 1, items::knife, pile);
  const ScreenRegions regions = screen_regions(1280, 720, SideTab::Inventory);
  const ScreenLayout layout = layout_screen(s, regions, PanelPlaces{}, MENU_SCREEN);
  ASSERT_TRUE(layout.block<PanelKind::AmountPicker>());
  const shapes::Point on = rect_centre(layout.block<PanelKind::AmountPicker>()->frame.rect);
  EXPECT_FALSE(open_context_menu(s, regions, layout, MENU_SCREEN, pile, on.x, on.y));
  const std::vector<MenuOption> outside = options_of(open_context_menu(s, regions, layout, MENU_SCREEN, pile, 5, 300));
  ASSERT_FALSE(outside.empty());
  // The 1 is the id the knife was put on the ground with.
  EXPECT_EQ(outside.front(), MenuOption{mo::TakeGround{1}});
}

// With the knife held from slot 0, its own slot offers nothing but Cancel, while the axe's slot
// offers the use of one on the other. The UseOn value names the target's slot and item first, then
// the held item and its slot.
TEST(OpenContextMenu, APackSlotWhileAnItemIsHeld) {
  SessionState s = testing_menu::playing();
  InventoryView view;
  view.slots = {game::ItemStack{&items::knife, 1}, std::nullopt, game::ItemStack{&items::iron_axe, 1}};
  s.inventory_view.view = view;
  s.selected_pack_slot = {0, &items::knife};
  const ScreenRegions regions = screen_regions(1280, 720, SideTab::Inventory);
  const ScreenLayout layout = layout_screen(s, regions, PanelPlaces{}, MENU_SCREEN);
  const shapes::Point corner{regions.side_panel.x, regions.side_panel.y};
  // The session is captured by reference, so clearing the held item further down changes what the
  // same call returns.
  const auto at = [&](std::uint64_t slot) {
    const shapes::Point c = rect_centre(pack_cell(corner, slot));
    return options_of(open_context_menu(s, regions, layout, MENU_SCREEN, std::nullopt, c.x, c.y));
  };
  EXPECT_EQ(at(0), (std::vector<MenuOption>{mo::Cancel{}}));
  EXPECT_EQ(at(2), (std::vector<MenuOption>{mo::UseOn{mo::UseTarget::PackItem, 2, &items::iron_axe, &items::knife, 0}, mo::Cancel{}}));
  EXPECT_TRUE(at(1).empty());  // an empty slot offers nothing, not even Cancel
  s.selected_pack_slot.reset();
  const std::vector<MenuOption> plain = at(2);
  // Guards the index from the end below. The options ahead of Examine are left open, so adding one
  // doesn't break this test.
  ASSERT_GE(plain.size(), 4u);
  EXPECT_EQ(plain.back(), MenuOption{mo::Cancel{}});
  EXPECT_EQ(plain[plain.size() - 2], MenuOption{mo::Examine{et::Item{&items::iron_axe}}});
}

TEST(OpenContextMenu, ALogLineNamingAPlayerOffersWhatItAsks) {
  SessionState s = testing_menu::playing();
  LogLine request{"Bob wishes to trade with you.", "Bob", LogLineKind::TradeRequest};
  // The trade option is built from this id, not from the name in the line.
  request.player_id = testing_menu::BOB;
  push_log_line(s.log, request);
  push_log_line(s.log, LogLine{"Nothing interesting happens.", std::nullopt, LogLineKind::Description});
  const ScreenRegions regions = screen_regions(1280, 720, SideTab::Inventory);
  const ScreenLayout layout = layout_screen(s, regions, PanelPlaces{}, MENU_SCREEN);
  const LogRows rows = log_rows(s, regions);
  ASSERT_EQ(rows.shown.size(), 2u);
  // Rows are 18 high and 9 reaches the middle of one: a line whose first row is 3 is hit at top +
  // 54 + 9 = top + 63. A wrapped line is hit on its first row.
  const auto row_y = [&](std::size_t i) { return rows.top + 18 * static_cast<float>(rows.shown[i].first_row) + 9; };
  const float x = regions.chat_panel.x + 30;
  EXPECT_EQ(options_of(open_context_menu(s, regions, layout, MENU_SCREEN, std::nullopt, x, row_y(0))),
            (std::vector<MenuOption>{mo::TradeWith{testing_menu::BOB}, mo::Cancel{}}));
  // A line that names nobody, and the log's empty rows above the lines, offer nothing.
  EXPECT_FALSE(open_context_menu(s, regions, layout, MENU_SCREEN, std::nullopt, x, row_y(1)));
  EXPECT_FALSE(open_context_menu(s, regions, layout, MENU_SCREEN, std::nullopt, x, rows.top + 2));
  // An open quest dialogue takes the log's place.
  open_dialogue(s.open_dialog, {game::one_line_page("Hello.")}, DialogueFollowUp{}, false, 0, 9);
  // This point offered the trade before. The layout is older than the dialogue, so the refusal has
  // to come from the session's state.
  EXPECT_FALSE(open_context_menu(s, regions, layout, MENU_SCREEN, std::nullopt, x, row_y(0)));
}

// The friends are stored pending first, yet the rows come grouped with online first, so the
// indices below follow the rows and not the stored order.
TEST(OpenContextMenu, AFriendsRowOffersMessagingUnlessStillPending) {
  SessionState s = testing_menu::playing();
  const PlayerName ann = *player_name("Ann");
  const PlayerName cid = *player_name("Cid");
  s.friends = {Friend{FriendState::Pending, cid}, Friend{FriendState::Online, ann}};
  const ScreenRegions regions = screen_regions(1280, 720, SideTab::Social);
  const ScreenLayout layout = layout_screen(s, regions, PanelPlaces{}, MENU_SCREEN);
  const Rect& side = regions.side_panel;
  // Online first: its header, Ann; then the pending group's header, Cid.
  const std::vector<FriendRow> rows = layout_friend_rows(side.x, side.w, side.y + 78, friend_groups(s.friends), 0);
  ASSERT_EQ(rows.size(), 4u);
  const auto at = [&](const FriendRow& row) {
    const shapes::Point c = rect_centre(row.box);
    return options_of(open_context_menu(s, regions, layout, MENU_SCREEN, std::nullopt, c.x, c.y));
  };
  EXPECT_EQ(at(rows[1]), (std::vector<MenuOption>{mo::Message{ann}, mo::RemoveFriend{ann}, mo::Cancel{}}));
  EXPECT_EQ(at(rows[3]), (std::vector<MenuOption>{mo::RemoveFriend{cid}, mo::Cancel{}}));
  EXPECT_TRUE(at(rows[0]).empty());  // a group's header
  // The rows scrolled up under the name field are not in the list's area.
  s.friends_scroll = 70;
  const std::vector<FriendRow> scrolled =
      layout_friend_rows(side.x, side.w, side.y + 78, friend_groups(s.friends), s.friends_scroll);
  // Proves that Ann's row ends above the list's top, 78 below the panel's, so the empty result
  // comes from the list's edge and not from a point between rows.
  ASSERT_LT(scrolled[1].box.y + scrolled[1].box.h, side.y + 78);
  EXPECT_TRUE(at(scrolled[1]).empty());
  // Cid's row has moved up by the same scroll but is still in the list, so the hit test has to
  // follow the scroll too.
  EXPECT_EQ(at(scrolled[3]), (std::vector<MenuOption>{mo::RemoveFriend{cid}, mo::Cancel{}}));
}

// The cases fit cells 56 wide on a pitch of 60, four to a row, starting at (12, 26) in the panel.
// Slot 5 is column 1 of row 1, so it spans 72 to 128 across and 86 to 142 down, both edges
// included. The point (200, 220) is in column 3 of row 3: 3 * 4 + 3 = 15.
TEST(PackGrid, CellsOnTheirPitchAndOnlyOnThePackTab) {
  ScreenRegions regions = screen_regions(1280, 720, SideTab::Inventory);
  const float sx = regions.side_panel.x, sy = regions.side_panel.y;
  struct Case {
    float x, y;
    std::optional<std::uint64_t> slot;
  };
  for (const Case& c : std::vector<Case>{{sx + 72, sy + 86, 5},
                                         {sx + 128, sy + 142, 5},
                                         {sx + 130, sy + 100, std::nullopt},  // the gap between 5 and 6
                                         {sx + 12, sy + 26, 0},
                                         {sx + 11.5f, sy + 26, std::nullopt},
                                         {sx + 200, sy + 220, 15}}) {
    SCOPED_TRACE(::testing::Message() << c.x - sx << ", " << c.y - sy);
    EXPECT_EQ(pack_slot_rects(regions, c.x, c.y, 28), c.slot);
  }
  // The last argument is the number of slots: 15 of them end at index 14, so the cell that gave 15
  // above now gives nothing.
  EXPECT_EQ(pack_slot_rects(regions, sx + 200, sy + 220, 15), std::nullopt);  // past the slots
  EXPECT_EQ(pack_slot_rects(regions, sx + 72, sy + 86, 0), std::nullopt);
  // The same point gave slot 5 with 28 slots, so the tab alone rules it out.
  regions.side_tab = SideTab::Equipment;
  EXPECT_EQ(pack_slot_rects(regions, sx + 72, sy + 86, 28), std::nullopt);
}

// Heights fit 30 plus 22 a row: 96 for three rows, 52 for one. The box starts at x - 70 and y - 8,
// so (400, 300) gives (330, 292). It is then pushed inside: 1280 - 140 = 1140 at the right, 720 -
// 96 = 624 at the bottom. When the area is too small, the left and top edges win over the right
// and bottom ones. For 400.5 the left edge is 330.5 and becomes 331, where rounding to even would
// give 330.
TEST(PlaceContextMenu, SizedByItsRowsAndKeptInsideTheArea) {
  // The short label keeps the box at its least width of 140, so the cases vary by position alone.
  const auto cancels = [](std::size_t n) {
    return std::vector<MenuEntry>(n, MenuEntry{mo::Cancel{}, OptionLabel{.verb = "Cancel"}});
  };
  struct Case {
    const char* what;
    Rect area;
    float x, y;
    Rect box;
  };
  for (const Case& c : std::vector<Case>{
           {"centred on x, 8 above y", MENU_SCREEN, 400, 300, {330, 292, 140, 96}},
           {"at the right edge: pushed left", MENU_SCREEN, 1270, 300, {1140, 292, 140, 96}},
           {"near the bottom: pushed up", MENU_SCREEN, 400, 700, {330, 624, 140, 96}},
           {"at the top left corner", {100, 50, 1000, 500}, 90, 40, {100, 50, 140, 96}},
           {"larger than its area: at the left and top edges", {10, 20, 100, 60}, 400, 300, {10, 20, 140, 96}},
           {"halves round away from zero", MENU_SCREEN, 400.5f, 300.5f, {331, 293, 140, 96}},
       }) {
    SCOPED_TRACE(c.what);
    const std::optional<ContextMenu> menu = place_context_menu(cancels(3), c.area, c.x, c.y);
    ASSERT_TRUE(menu);
    EXPECT_EQ((Rect{menu->x, menu->y, menu->width, menu->height}), c.box);
  }
  // Without rows there is no menu at all, rather than an empty box.
  EXPECT_FALSE(place_context_menu({}, MENU_SCREEN, 400, 300));
  // A row wider than 120 widens the box to 20 more than it.
  OptionLabel wide{.name = std::string(60, 'W'), .name_class = ColourClass::Item, .verb = "Use"};
  const std::optional<ContextMenu> menu = place_context_menu({MenuEntry{mo::Cancel{}, wide}}, MENU_SCREEN, 640, 300);
  ASSERT_TRUE(menu);
  // The exact width depends on the measured text, so the test asks just for more than the minimum.
  EXPECT_GT(menu->width, 140.0f);
  EXPECT_EQ(menu->height, 52.0f);
}

}  // namespace
}  // namespace dm::client
