#pragma once
// What a left press does on the Landlord's sheet: its close button closes
// it; anywhere else on it nothing.
#include "client/screen/landlord/landlord_layout.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_passes.hpp"

namespace dm::client {

bool hit_landlord_sheet_close(const LandlordSheetLayout& layout, float x, float y);
ClickOutcome click_landlord_sheet(SessionState& state, const LandlordSheetLayout& sheet, float x, float y);

}  // namespace dm::client
