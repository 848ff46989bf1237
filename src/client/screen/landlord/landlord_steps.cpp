/*
 * Forwards the panel table's press and draw passes to the sheet's own functions, unpacking the
 * state and pointer each of them needs from the pass's arguments.
 */
#include "client/screen/landlord/landlord_steps.hpp"

#include "client/screen/landlord/commission_sheet.hpp"
#include "client/screen/landlord/landlord_press.hpp"

namespace dm::client {

ClickOutcome LandlordSheetSteps::press(const PanelPressAt& at, const LandlordSheetLayout& sheet) {
  return click_landlord_sheet(at.state, sheet, at.p.x, at.p.y);
}

void LandlordSheetSteps::draw(const PanelDrawing& d, const LandlordSheetLayout& sheet) {
  draw_landlord_sheet(d.state, sheet, d.seen);
}

}  // namespace dm::client
