#include "client/screen/landlord/landlord_steps.hpp"

#include "client/screen/landlord/commission_sheet.hpp"

namespace dm::client {

namespace landlord_sheet_step {

void draw(const PanelDrawing& d, const LandlordSheetLayout& sheet) { draw_landlord_sheet(d.state, sheet, d.seen); }

}  // namespace landlord_sheet_step

}  // namespace dm::client
