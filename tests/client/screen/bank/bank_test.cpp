/*
 * Checks the bank from its piles to the pointer: bank_view picks the blocks to show,
 * bank_tab_contents ties them to a session, layout_bank places them, and hit_bank names the part
 * under a point. The tests share one frame, so their coordinates can be compared with each other.
 * A layout is a snapshot of the contents it was made from, so the tests build it anew after
 * changing the tab, the search or the piles. The last test sweeps many bank shapes to hold the hit
 * indexes inside their lists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "client/screen/bank/bank_layout.hpp"
#include "client/screen/bank/bank_contents.hpp"
#include "client/screen/bank/bank_fixture.hpp"
#include "client/screen/bank/bank_steps.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using Tag = BankHit::Tag;
using game::ItemStack;
namespace items = game::items;

using testing_bank::FRAME;

// The tabs differ in size, 2, 1 and 2 piles, and each has an item with "arrow" in its name, so a
// search draws from all three and its order can be seen.
BankTabs three_tabs() {
  return {{{&items::knife, 1}, {&items::arrow_shafts, 40}},
          {{&items::bronze_arrows, 12}},
          {{&items::iron_arrows, 5}, {&items::sinew, 2}}};
}

using testing_bank::bank_open;

// Changes one panel step by step and looks at the blocks that come out, first by tab and then by
// search.
TEST(BankView, BlocksByTabSearchAndSelection) {
  const BankTabs tabs = three_tabs();
  BankPanel panel;
  // All tabs: the named tabs first, tab 0 last.
  BankBlocks all = bank_view(panel, tabs);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0][0].item, &items::bronze_arrows);
  EXPECT_EQ(all[1][0].item, &items::iron_arrows);
  EXPECT_EQ(all[2][0].item, &items::knife);
  panel.tab = 2;
  ASSERT_EQ(bank_view(panel, tabs).size(), 1u);
  EXPECT_EQ(bank_view(panel, tabs)[0].size(), 2u);
  // The tab stays at 9 during the search below, which shows that a search looks through the whole
  // bank whatever tab is selected.
  panel.tab = 9;  // out of range shows all
  EXPECT_EQ(bank_view(panel, tabs).size(), 3u);
  // A search is one block in the same tab order, case-blind, whatever tab.
  panel.search.text = "ARROW";
  const BankBlocks found = bank_view(panel, tabs);
  ASSERT_EQ(found.size(), 1u);
  ASSERT_EQ(found[0].size(), 3u);
  EXPECT_EQ(found[0][0].item, &items::bronze_arrows);
  EXPECT_EQ(found[0][1].item, &items::iron_arrows);
  EXPECT_EQ(found[0][2].item, &items::arrow_shafts);
  // Searching an empty bank still gives one block, with nothing in it, whereas without a search an
  // empty bank gives no blocks at all.
  EXPECT_TRUE(bank_view(panel, {}).front().empty());
  panel.search.text.clear();
  panel.tab = 0;
  EXPECT_TRUE(bank_view(panel, {}).empty());
}

// The item under each cell of the grid, as pressing it picks the pile up.
std::vector<const game::ItemDef*> piles_under_the_cells(SessionState& state) {
  // The layout is made once, before the presses, so its cells and counts agree throughout the
  // loop.
  const BankLayout bank = layout_bank(FRAME, *bank_tab_contents(state), 0, 0);
  std::vector<const game::ItemDef*> found;
  for (std::uint64_t b = 0; b < bank.block_counts.size(); ++b) {
    for (std::uint64_t j = 0; j < bank.block_counts[b]; ++j) {
      const shapes::Rect cell = bank_cell(bank, b, j);
      // A press 24 px in from the cell's corner falls within the cell, clear of the gap before the
      // next one at the 54 pitch.
      const ClickOutcome pressed = BankSteps::press({state, {cell.x + 24, cell.y + 24}, 0, 0.0}, bank);
      const auto* pile = std::get_if<click_outcome::PressPile>(&pressed);
      // A press that picks up no pile is recorded as null, so a dead cell shows as a mismatch in
      // the list instead of being skipped.
      found.push_back(pile != nullptr ? pile->item : nullptr);
    }
  }
  return found;
}

// The tab buttons, clicked in turn: a named tab shows its own piles alone,
// the first one after "All tabs" as much as any other, and "All tabs" shows
// every tab again, the named ones first.
TEST(BankView, AClickedTabShowsItsPilesAlone) {
  SessionState state = bank_open(three_tabs());
  struct Click {
    std::uint64_t tab;
    std::vector<const game::ItemDef*> shown;
  };
  // Tab 1 is clicked both first and again after "All tabs", so narrowing the view is tried from a
  // fresh panel and from one that has been through other tabs.
  const Click clicks[] = {
      {1, {&items::bronze_arrows}},
      {2, {&items::iron_arrows, &items::sinew}},
      {0, {&items::bronze_arrows, &items::iron_arrows, &items::sinew, &items::knife, &items::arrow_shafts}},
      {1, {&items::bronze_arrows}},
  };
  for (const Click& c : clicks) {
    SCOPED_TRACE(::testing::Message() << "tab " << c.tab);
    // Each click changes which blocks are shown, so the layout is made again before the next one.
    const BankLayout bank = layout_bank(FRAME, *bank_tab_contents(state), 0, 0);
    const shapes::Rect tab = bank.tabs[c.tab];
    BankSteps::press({state, {tab.x + tab.w / 2, tab.y + tab.h / 2}, 0, 0.0}, bank);
    EXPECT_EQ(state.bank_panel->tab, c.tab);
    EXPECT_EQ(piles_under_the_cells(state), c.shown);
  }
}

TEST(BankView, ContentsNeedAnOpenBankAndHaveTabZero) {
  SessionState state = new_session_state();
  EXPECT_FALSE(bank_tab_contents(state));
  state.bank_panel.emplace();
  // An open panel without any inventory view is given a single empty tab 0, which also yields one
  // empty block. Callers can count on tab 0 being there.
  const auto empty = bank_tab_contents(state);  // no world, no kept view
  ASSERT_TRUE(empty);
  ASSERT_EQ(empty->tabs.size(), 1u);
  EXPECT_TRUE(empty->tabs[0].empty());
  EXPECT_EQ(empty->blocks.size(), 1u);
  const SessionState open = bank_open(three_tabs());
  const auto contents = bank_tab_contents(open);
  ASSERT_TRUE(contents);
  EXPECT_EQ(contents->tabs.size(), 3u);
  // The contents point at the session's own panel and hold no copy of it, so they must not be used
  // after that panel is closed.
  EXPECT_EQ(contents->state, &*open.bank_panel);
  EXPECT_EQ(bank_pile_count(contents->tabs), 5u);
}

TEST(BankLayout, BlocksStackWithSeparatorsAndScroll) {
  SessionState state = bank_open(three_tabs());
  BankLayout layout = layout_bank(FRAME, *bank_tab_contents(state), 0, 0);
  ASSERT_EQ(layout.tabs.size(), 3u);
  // Tabs start at x 116 on a 50 pitch, so tab 1 is at 166, and the new-tab button takes the next
  // place after three tabs, 116 + 150 = 266.
  EXPECT_EQ(layout.tabs[1], (shapes::Rect{166, 106, 44, 38}));
  EXPECT_EQ(layout.new_tab, (shapes::Rect{266, 106, 44, 38}));
  EXPECT_EQ(layout.grid, (shapes::Rect{126, 166, 534, 290}));
  EXPECT_EQ(layout.block_counts, (std::vector<std::uint64_t>{1, 2, 2}));
  // One row each, 10 between blocks, separators 3 below each end.
  EXPECT_EQ(layout.block_tops, (std::vector<float>{166, 230, 294}));
  // Each separator carries the index of the block below it. The first row ends at 166 + 54 = 220,
  // and 3 more gives 223.
  EXPECT_EQ(layout.separators, (std::vector<BankSeparator>{{1, 223}, {2, 287}}));
  // Three rows of 54 and two gaps of 10 make 182.
  EXPECT_EQ(layout.content_height, 182);
  // An empty block takes no room and gets no separator.
  state.inventory_view.view->bank = {{{&items::knife, 1}}, {}, {{&items::sinew, 2}}};
  layout = layout_bank(FRAME, *bank_tab_contents(state), 0, 0);
  // The empty tab 1 comes first and shares its top with tab 2's block; tab 0 follows at 166 + 54 +
  // 10 = 230.
  EXPECT_EQ(layout.block_tops, (std::vector<float>{166, 166, 230}));
  EXPECT_EQ(layout.separators, (std::vector<BankSeparator>{{2, 223}}));
  // A search moves the grid down for its heading; the scroll stays within
  // the content and a scroll that is no number is 0.
  std::vector<ItemStack> many(300, {&items::knife, 1});
  state.inventory_view.view->bank = {many};
  state.bank_panel->search.text = "kni";
  layout = layout_bank(FRAME, *bank_tab_contents(state), 0, 1e9f);
  EXPECT_EQ(layout.grid.y, 188);
  // The 300 piles fill 30 rows of ten, 1620 high in all.
  EXPECT_EQ(layout.content_height, 30 * 54);
  // The heading takes 22 from the 290 high grid and leaves 268, so the huge scroll is held to 1620
  // - 268 = 1352.
  EXPECT_EQ(layout.scroll, 30 * 54 - 268);
  EXPECT_EQ(layout.block_tops[0], 188 - layout.scroll);
  // NaN compares false with everything, so a plain range check could let it through and spoil each
  // block's top.
  EXPECT_EQ(layout_bank(FRAME, *bank_tab_contents(state), 0, std::nanf("")).scroll, 0);
}

struct HitCase {
  const char* what;
  float x, y;
  BankHit hit;
};

// Edges count as part of a box on both sides: the last tab starts at x 216 and is still hit at 216
// + 44 = 260. The close button lies inside the title bar's strip, so it has to be tried first to
// be reachable. "All" starts at 196 + 4 * 41 = 360.
TEST(BankHitTest, PartsAndTheirEdges) {
  const SessionState state = bank_open(three_tabs());
  const BankLayout bank = layout_bank(FRAME, *bank_tab_contents(state), 0, 0);
  // Quantity buttons: x from 196 on a 41 pitch, 36 wide (the last 46), y 471..499.
  const HitCase cases[] = {
      {"outside", 99, 200, {}},
      {"area but not the box", 100, 521, {}},
      {"close before title bar", 656, 58, {Tag::Close}},
      {"title bar", 100, 50, {Tag::TitleBar}},
      {"first tab's left edge", 116, 106, {Tag::Tab, 0}},
      {"last tab's right edge", 260, 144, {Tag::Tab, 2}},
      {"between tabs", 162, 120, {Tag::Inside}},
      {"new tab", 266, 106, {Tag::NewTab}},
      {"search's far corner", 684, 142, {Tag::Search}},
      {"quantity 1 right edge", 232, 471, {Tag::Quantity, 0, 0, 0}},
      {"5 px gap after it", 234, 480, {Tag::Inside}},
      {"quantity All", 360, 499, {Tag::Quantity, 0, 0, 4}},
      {"below the row", 200, 499.5f, {Tag::Inside}},
      {"loot chest", 508, 466, {Tag::LootChest}},
      {"deposit inventory", 590, 504, {Tag::DepositInventory}},
      {"deposit worn", 684, 466, {Tag::DepositWorn}},
      {"first pile", 126, 166, {Tag::Pile, 0, 0}},
      {"pile of tab 0, last block", 180, 294, {Tag::Pile, 2, 1}},
      {"gap between cells", 176, 180, {Tag::Inside}},
      {"grid without a cell", 400, 400, {Tag::Inside}},
  };
  for (const HitCase& c : cases) EXPECT_EQ(hit_bank(bank, c.x, c.y), c.hit) << c.what;

  // The loot view swaps the deposit buttons for "Bank all".
  SessionState loot = bank_open(three_tabs());
  loot.bank_panel->loot_view = true;
  const BankLayout chest = layout_bank(FRAME, *bank_tab_contents(loot), 3, 0);
  // This point and the next were the two separate deposit buttons in the normal view; here both
  // belong to one wide button.
  EXPECT_EQ(hit_bank(chest, 590, 504), (BankHit{Tag::BankAll}));
  EXPECT_EQ(hit_bank(chest, 684, 466), (BankHit{Tag::BankAll}));
  // With three loot piles, 108 is two pitches of 54 and lands on position 2. At 162 the fourth
  // cell would begin, but there is no pile for it, so the hit is only Inside.
  EXPECT_EQ(hit_bank(chest, 126 + 108, 188), (BankHit{Tag::LootPile, 0, 2}));
  EXPECT_EQ(hit_bank(chest, 126 + 162, 188), (BankHit{Tag::Inside}));
}

// Every point of the panel, over many bank shapes: each hit's indexes lie
// inside the lists the panel shows.
TEST(BankHitTest, SweepKeepsEveryIndexInItsList) {
  // Shape 0 is the plain view, 1 a search, 2 the loot view and 3 one selected tab. With no tabs,
  // the session has no inventory view at all.
  for (int tabs = 0; tabs <= 10; ++tabs) {
    for (int shape = 0; shape < 4; ++shape) {
      const bool search = shape == 1, loot = shape == 2;
      SessionState state = new_session_state();
      state.bank_panel.emplace();
      if (tabs > 0) {
        InventoryView view;
        // Pile counts vary by tab and shape: in shape 0, tab 0 gets none and tab 1 gets 97 % 37 =
        // 23. Banks of ten tabs use the modulus 1000, so their last tab reaches 873 piles and
        // needs scrolling.
        for (int t = 0; t < tabs; ++t)
          view.bank.push_back(std::vector<ItemStack>(static_cast<std::size_t>((t * 97 + shape * 31) % (tabs == 10 ? 1000 : 37)),
                                                     {&items::knife, 3}));
        state.inventory_view.view = std::move(view);
      }
      if (search) state.bank_panel->search.text = "kn";
      if (shape == 3) state.bank_panel->tab = static_cast<std::uint64_t>(tabs / 2);
      state.bank_panel->loot_view = loot;
      // Only the number of loot piles matters to the layout, so the session's loot chest itself
      // stays empty.
      const std::uint64_t loot_piles = loot ? 1000 : 0;
      const auto contents = bank_tab_contents(state);
      ASSERT_TRUE(contents);
      // The last value lies far beyond the content, which makes the layout hold it at the end.
      for (float scroll : {0.0f, 200.0f, 1e6f}) {
        const BankLayout layout = layout_bank(FRAME, *contents, loot_piles, scroll);
        ASSERT_EQ(layout.tabs.size(), contents->tabs.size());
        // The sweep begins and ends 10 px outside the 600 x 470 panel, so points off it are tried
        // too. Its step of 3.5 is smaller than the 5 px gap between quantity buttons.
        for (float y = 40; y <= 530; y += 3.5f) {
          for (float x = 90; x <= 710; x += 3.5f) {
            const BankHit hit = hit_bank(layout, x, y);
            switch (hit.tag) {
              case Tag::Tab: ASSERT_LT(hit.index, contents->tabs.size()); break;
              case Tag::Pile:
                ASSERT_FALSE(loot);
                // A pile's index counts the shown blocks, not the tabs. It is asserted before the
                // next line uses it to reach into blocks.
                ASSERT_LT(hit.index, contents->blocks.size());
                ASSERT_LT(hit.position, contents->blocks[hit.index].size());
                break;
              case Tag::LootPile: ASSERT_TRUE(loot); ASSERT_LT(hit.position, loot_piles); break;
              case Tag::Quantity: ASSERT_LE(hit.choice, 4); break;
              default: break;
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace dm::client
