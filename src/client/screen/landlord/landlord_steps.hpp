#pragma once
// The Landlord's commission sheet's steps over its block, as the panel
// table names them.
#include "client/screen/landlord/landlord_layout.hpp"
#include "client/widgets/panel_passes.hpp"

namespace dm::client {

namespace landlord_sheet_step {
ClickOutcome press(const PanelPressAt& at, const LandlordSheetLayout& sheet);
void draw(const PanelDrawing& d, const LandlordSheetLayout& sheet);
}  // namespace landlord_sheet_step

struct LandlordSheetSteps {
  using Block = LandlordSheetLayout;
  static constexpr auto lay_out = lay_out_landlord_sheet;
  static constexpr auto press = landlord_sheet_step::press;
  static constexpr auto draw = landlord_sheet_step::draw;
};

}  // namespace dm::client
