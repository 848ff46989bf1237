/*
 * Checks the bank panel's short texts, its tooltips and its drawing. A session from bank_open is
 * laid out, and layout and session then go together into the tooltip or draw call. They are
 * separate arguments, so a test can pair a layout with a session that has since changed. The
 * drawing checks search the shared shape list by colour, which is why fresh() comes between two
 * drawings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/screen/bank/bank_contents.hpp"
#include "client/screen/bank/draw_bank.hpp"
#include "client/widgets/colour_bounds.hpp"
#include "client/widgets/palette.hpp"
#include "client/screen/bank/bank_fixture.hpp"
#include "game/content/catalog.hpp"
#include "shapes/clip.hpp"

namespace dm::client {
namespace {

using Tag = BankHit::Tag;
using testing::bounds_in;
namespace items = game::items;

using testing_bank::FRAME;

using testing_bank::bank_open;

// Uses the state's own loot count and no scroll. The contents are dereferenced unchecked, so this
// takes only states for which bank_tab_contents has a result.
BankLayout laid_out(const SessionState& state) {
  return layout_bank(FRAME, *bank_tab_contents(state), state.loot_chest.size(), 0);
}

std::vector<std::string> texts(const PlacedTooltip& tip) {
  std::vector<std::string> out;
  for (const TooltipLine& l : tip.lines) out.push_back(l.text);
  return out;
}

TEST(BankTexts, CountsResultsAndBadges) {
  EXPECT_EQ(bank_count_text(1), "1 item");
  EXPECT_EQ(bank_count_text(0), "0 items");
  EXPECT_EQ(bank_results_text(0, "ore"), "0 results for \u201core\u201d");
  EXPECT_EQ(bank_results_text(1, "ore"), "1 result for \u201core\u201d");
  struct Badge {
    std::uint64_t piles;
    const char* text;
    float width;
  };
  // The badge grows by 6 a digit: 18 for one, 24 for two, 30 for three. At 1000 the text becomes
  // "999+" and the width stays 30.
  for (const Badge& b : {Badge{1000, "999+", 30}, Badge{999, "999", 30}, Badge{12, "12", 24}, Badge{3, "3", 18}}) {
    EXPECT_EQ(loot_badge(b.piles).text, b.text);
    EXPECT_EQ(loot_badge(b.piles).width, b.width);
  }
}

TEST(BankTooltip, PartsDragsAndPiles) {
  // List 1 is tab 1 and list 2 is tab 2, so the axe is found in block 0 and the coins in block 1,
  // one less than their list index.
  SessionState state = bank_open({{{&items::knife, 1}}, {{&items::iron_axe, 1}}, {{&items::coins, 50}}});
  const BankLayout layout = laid_out(state);
  // Probes 2 inside the top-left corner of a part. The state is captured by reference, so the
  // panel reset at the end is seen by the last probe.
  const auto at = [&](const shapes::Rect& r, const game::ItemDef* dragged = nullptr) {
    return bank_tooltip_lines(layout, state, dragged, r.x + 2, r.y + 2);
  };
  EXPECT_EQ(texts(at(layout.tabs[0])), (std::vector<std::string>{"All tabs"}));
  EXPECT_EQ(texts(at(layout.tabs[2])), (std::vector<std::string>{"Tab 2"}));
  EXPECT_EQ(texts(at(layout.new_tab)), (std::vector<std::string>{"New tab", "Drag a pile here to start a tab"}));
  EXPECT_EQ(texts(at(layout.loot_chest)), (std::vector<std::string>{"Loot chest"}));
  EXPECT_EQ(texts(at(layout.deposit_worn)), (std::vector<std::string>{"Deposit worn"}));
  const PlacedTooltip drag = at(layout.new_tab, &items::knife);
  EXPECT_EQ(texts(drag), (std::vector<std::string>{"New tab", "Drop Knife to start a tab"}));
  // Placed 8 below the pointer, not the button: the pointer is at new_tab.y + 2, so the tooltip
  // starts at new_tab.y + 10.
  EXPECT_EQ(drag.y, layout.new_tab.y + 2 + 8);
  EXPECT_EQ(texts(at(layout.tabs[0], &items::knife)), (std::vector<std::string>{"All tabs", "Drop Knife out of its tab"}));
  EXPECT_EQ(texts(at(layout.tabs[1], &items::knife)), (std::vector<std::string>{"Tab 1", "Drop Knife in this tab"}));
  EXPECT_TRUE(at(layout.search, &items::knife).lines.empty());
  // Block 0 is tab 1: the axe, whose needs a new player does not meet.
  const auto axe = texts(at(bank_cell(layout, 0, 0)));
  ASSERT_EQ(axe.size(), 5u);
  EXPECT_EQ(axe[0], "Iron axe");
  EXPECT_EQ(texts(at(bank_cell(layout, 1, 0)))[1], "50 coins in the bank");
  // A layout older than the contents finds no pile past their lists.
  BankLayout stale = layout;
  // Block 0 really has one pile. With four claimed, the pointer hits cell 3, and index 3 has to be
  // refused against a list of one.
  stale.block_counts = {4, 4, 4};
  EXPECT_TRUE(bank_tooltip_lines(stale, state, nullptr, bank_cell(stale, 0, 3).x + 1, bank_cell(stale, 0, 3).y + 1)
                  .lines.empty());
  state.bank_panel.reset();
  EXPECT_TRUE(at(layout.tabs[0]).lines.empty());
}

// Tooltips over every part of layouts made for other bank states than the
// one shown: each index is checked against the lists of this frame.
TEST(BankTooltip, StaleLayoutsFindNothingOutOfRange) {
  std::vector<SessionState> states;
  states.push_back(new_session_state());
  states.back().bank_panel.emplace();  // no bank copy
  states.push_back(bank_open(BankTabs(10, std::vector<game::ItemStack>(100, {&items::sinew, 2}))));
  states.push_back(bank_open({{{&items::knife, 1}}}));
  states.back().bank_panel->search.text = "kn";
  states.push_back(bank_open({{}}));
  states.back().bank_panel->loot_view = true;
  states.back().loot_chest.assign(3, {&items::knife, 1});
  std::vector<BankLayout> layouts;
  // 1000 loot piles is far more than the three put in the chest above, so the loot view's layout
  // is stale even for its own session.
  for (const SessionState& s : states) layouts.push_back(layout_bank(FRAME, *bank_tab_contents(s), 1000, 0));
  for (const SessionState& state : states) {
    for (const BankLayout& layout : layouts) {
      // Steps of 9 give 47 rows of 67 points for each of the 16 pairings. Where neither condition
      // below holds, the calls only have to return.
      for (float y = 100; y <= 520; y += 9) {
        for (float x = 100; x <= 700; x += 9) {
          const BankHit hit = hit_bank(layout, x, y);
          const PlacedTooltip plain = bank_tooltip_lines(layout, state, nullptr, x, y);
          const PlacedTooltip dragged = bank_tooltip_lines(layout, state, &items::knife, x, y);
          if (hit.tag == Tag::Pile || hit.tag == Tag::LootPile) {
            EXPECT_TRUE(dragged.lines.empty());
          }
          if (hit.tag == Tag::LootPile && hit.position >= state.loot_chest.size()) {
            EXPECT_TRUE(plain.lines.empty());
          }
        }
      }
    }
  }
}

class BankDrawing : public testing::WidgetTest {};

// The box around everything in the selected rim's colour is compared with the box that spans the
// expected parts. The pointer is far off screen so that no hover look mixes in.
TEST_F(BankDrawing, TabLooksBySelectionAndSearch) {
  SessionState state = bank_open({{{&items::knife, 1}}, {{&items::sinew, 3}}});
  BankLayout layout = laid_out(state);
  // The chosen quantity button is drawn selected too.
  state.bank_click_amount = BankQuantity::All;
  draw_bank(layout, state, {}, -10000, -10000);
  const shapes::Rect all = bank_quantity_button(layout, 4);
  const shapes::Rect tab = layout.tabs[0];
  EXPECT_EQ(bounds_in(palette::SELECTED_RIM), (shapes::Rect{tab.x, tab.y, all.x + all.w - tab.x, all.y + all.h - tab.y}));
  // With a search, no tab is selected.
  fresh();
  state.bank_panel->search.text = "s";
  layout = laid_out(state);
  draw_bank(layout, state, {}, -10000, -10000);
  EXPECT_EQ(bounds_in(palette::SELECTED_RIM), all);
  // The loot view selects the loot-chest button; "Bank all" is disabled while empty.
  fresh();
  state.bank_panel->search.text.clear();
  state.bank_panel->loot_view = true;
  layout = laid_out(state);
  draw_bank(layout, state, {}, -10000, -10000);
  const shapes::Rect chest = layout.loot_chest;
  // From the quantity button's left edge to the chest button's right edge. The height is the chest
  // button's alone, so no selected tab stretches the box.
  EXPECT_EQ(bounds_in(palette::SELECTED_RIM), (shapes::Rect{all.x, chest.y, chest.x + chest.w - all.x, chest.h}));
  EXPECT_TRUE(bounds_in(palette::GOLD_DISABLED));
}

TEST_F(BankDrawing, GridCellsStayInTheViewportAndTheClipComesBack) {
  // What one cell adds of the cell rim's colour.
  const auto rim_vertices = [&](const SessionState& state) {
    fresh();
    draw_bank(laid_out(state), state, {}, -10000, -10000);
    return shapes::testing::vertices_in(palette::FIELD_RIM);
  };
  // The rims an empty bank has anyway; taken from those of a bank with one pile, they leave the
  // cost of one cell.
  const std::size_t base = rim_vertices(bank_open({{}}));
  const std::size_t per_cell = rim_vertices(bank_open({{{&items::knife, 1}}})) - base;
  ASSERT_GT(per_cell, 0u);
  std::vector<game::ItemStack> many(1000, {&items::sinew, 2});
  // Shape 0 shows the tabs, 1 the loot view and 2 a search, each with 1000 piles of sinew to draw
  // from.
  for (int shape = 0; shape < 3; ++shape) {
    SessionState state = bank_open({{{&items::knife, 1}}, many, {}});
    if (shape == 1) state.loot_chest = many;
    state.bank_panel->loot_view = shape == 1;
    if (shape == 2) state.bank_panel->search.text = "sin";
    const auto contents = bank_tab_contents(state);
    const BankLayout layout = layout_bank(FRAME, *contents, state.loot_chest.size(), 600);
    const shapes::ClipRect before = shapes::clip_rect_slot();
    fresh();
    draw_bank(layout, state, {&items::knife, &items::bronze_arrows, true, true}, 300, 300);
    EXPECT_EQ(shapes::clip_rect_slot().tag, before.tag);
    // Only the cells that meet the viewport are drawn: at most 7 rows of ten.
    const std::size_t rims = shapes::testing::vertices_in(palette::FIELD_RIM);
    // Drawing all 1000 piles would break this limit, an empty grid the next one. Two cells' worth
    // are allowed beyond the 70.
    EXPECT_LE(rims, base + 2 * per_cell + 70 * per_cell);
    EXPECT_GE(rims, base + 40 * per_cell);
  }
  fresh();
  SessionState closed = new_session_state();
  // The layout comes from an open bank, so the closed session alone must decide that nothing is
  // drawn.
  draw_bank(laid_out(bank_open({})), closed, {}, 0, 0);
  EXPECT_TRUE(shapes::shape_list().vertices.empty());
}

}  // namespace
}  // namespace dm::client
