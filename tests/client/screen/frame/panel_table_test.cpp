#include "client/screen/frame/panel_table.hpp"

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include <gtest/gtest.h>

namespace dm::client {
namespace {

// Every panel is laid out, pressed and drawn, and the tooltip pass asks
// exactly the panels that have a tooltip.
TEST(PanelTable, EveryRowHasItsStepsAndTheTooltipOrderItsPanels) {
  for (const PanelRow& row : panel_rows()) {
    SCOPED_TRACE(static_cast<int>(row.kind));
    EXPECT_NE(row.lay_out, nullptr);
    EXPECT_NE(row.press, nullptr);
    EXPECT_NE(row.draw, nullptr);
    const bool listed = std::ranges::find(TOOLTIP_ORDER, row.kind) != TOOLTIP_ORDER.end();
    EXPECT_EQ(listed, row.tooltip != nullptr);
  }
}

// The orders decide what the player sees and which panel a press reaches;
// the rows must give exactly these.
TEST(PanelTable, TheRowsGiveTheScreensOrders) {
  using K = PanelKind;
  struct Case {
    const char* order;
    std::span<const PanelKind> made;
    std::vector<PanelKind> expected;
  };
  const Case cases[] = {
      {"stacking, front first", STACKING_ORDER,
       {K::MuteDialog, K::UnmuteDialog, K::AmountPicker, K::TradeWindow, K::DuelWindow, K::TownBook, K::MakeDialog,
        K::SellWindow, K::Bank, K::Market, K::Grave, K::LandlordSheet, K::QuestComplete, K::Conversations, K::Map}},
      {"drawing, back first", DRAW_ORDER,
       {K::Map, K::Conversations, K::LandlordSheet, K::MakeDialog, K::SellWindow, K::TradeWindow, K::DuelWindow,
        K::Bank, K::Grave, K::QuestComplete, K::TownBook, K::Market, K::MuteDialog, K::AmountPicker,
        K::UnmuteDialog}},
      {"tooltips", TOOLTIP_ORDER,
       {K::AmountPicker, K::MuteDialog, K::UnmuteDialog, K::TradeWindow, K::DuelWindow, K::MakeDialog, K::SellWindow,
        K::Bank, K::Grave, K::Market, K::Map}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    EXPECT_EQ(std::vector<PanelKind>(c.made.begin(), c.made.end()), c.expected);
  }
}

}  // namespace
}  // namespace dm::client
