/*
 * Handles a press on the sheet: one off the panel is reported as not consumed, one on it is used
 * up, and the close button also clears `sheet_open`.
 */
#include "client/screen/landlord/landlord_press.hpp"

namespace dm::client {

bool hit_landlord_sheet_close(const LandlordSheetLayout& layout, float x, float y) {
  return over_panel(layout.frame, x, y) && on_close_button(layout.frame, x, y);
}

ClickOutcome click_landlord_sheet(SessionState& state, const LandlordSheetLayout& sheet, float x, float y) {
  if (!over_panel(sheet.frame, x, y)) return click_outcome::NotConsumed{};
  if (hit_landlord_sheet_close(sheet, x, y)) state.sheet_open = false;
  return click_outcome::Done{};
}

}  // namespace dm::client
