#pragma once
// The Landlord's commission sheet's steps over its block, as the panel
// table names them.
#include "client/screen/landlord/landlord_layout.hpp"
#include "client/widgets/panel_passes.hpp"

namespace dm::client {

struct LandlordSheetSteps {
  using Block = LandlordSheetLayout;
  static constexpr auto lay_out = lay_out_landlord_sheet;
  static ClickOutcome press(const PanelPressAt& at, const LandlordSheetLayout& sheet);
  static void draw(const PanelDrawing& d, const LandlordSheetLayout& sheet);
};

}  // namespace dm::client
