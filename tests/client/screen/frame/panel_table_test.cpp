#include "client/screen/frame/panel_table.hpp"

#include <algorithm>
#include <cstddef>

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

}  // namespace
}  // namespace dm::client
