/*
 * Checks where BankSteps::drop says a dragged pile would land, given a session and a bank layout
 * made from it. Three answers are told apart: no value off the panel, an empty spot on the panel
 * where nothing can be taken, and a filled spot over a pile, a tab or the new-tab button.
 */
#include "client/screen/bank/bank_steps.hpp"

#include <gtest/gtest.h>

#include "bank_fixture.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

namespace items = game::items;
using testing_bank::bank_open;
using testing_bank::FRAME;

// Two px in from the corner keeps the point clear of the edges.
shapes::Point inside(const shapes::Rect& r) { return {r.x + 2, r.y + 2}; }

TEST(BankDrop, WhereAPileWouldLand) {
  const SessionState state = bank_open({{{&items::logs, 40}, {&items::knife, 1}}, {{&items::bronze_arrows, 7}}});
  const BankLayout bank = layout_bank(FRAME, *bank_tab_contents(state), 0, 0);
  struct Case {
    const char* name;
    shapes::Point at;
    std::optional<PanelDropSpot> want;
  };
  // With every tab shown the first tab's block comes last.
  const Case cases[] = {
      {"another tab's pile is found where it is kept", inside(bank_cell(bank, 0, 0)),
       PanelDropSpot{0, &items::bronze_arrows, PilePlace{1, 0}}},
      {"a pile past the first", inside(bank_cell(bank, 1, 1)), PanelDropSpot{0, &items::knife, PilePlace{0, 1}}},
      {"a tab takes the pile at its end", inside(bank.tabs[1]), PanelDropSpot{1, nullptr, PilePlace{1, 1}}},
      {"the new-tab button makes a tab after the last", inside(bank.new_tab), PanelDropSpot{2, nullptr, PilePlace{2, 0}}},
      {"the search field takes nothing", inside(bank.search), PanelDropSpot{}},
      {"off the bank", {FRAME.rect.x - 5, FRAME.rect.y}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BankSteps::drop({state, c.at}, bank), c.want);
  }

  // Without its state the bank takes nothing, though the point is on it.
  SessionState closed = state;
  // The layout still dates from the open bank, so only the missing panel state can turn the
  // new-tab button into an empty spot.
  closed.bank_panel.reset();
  EXPECT_EQ(BankSteps::drop({closed, inside(bank.new_tab)}, bank), PanelDropSpot{});
}

}  // namespace
}  // namespace dm::client
