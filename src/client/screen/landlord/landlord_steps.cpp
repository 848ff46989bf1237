#include "client/screen/landlord/landlord_steps.hpp"

#include "client/screen/landlord/commission_sheet.hpp"
#include "client/screen/landlord/landlord_press.hpp"

namespace dm::client {

namespace landlord_sheet_step {

ClickOutcome press(const PanelPressAt& at, const LandlordSheetLayout& sheet) {
  return click_landlord_sheet(at.state, sheet, at.p.x, at.p.y);
}

void draw(const PanelDrawing& d, const LandlordSheetLayout& sheet) { draw_landlord_sheet(d.state, sheet, d.seen); }

}  // namespace landlord_sheet_step

}  // namespace dm::client
