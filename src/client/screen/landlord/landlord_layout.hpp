#pragma once
// The commission sheet's block of the screen layout: the sheet, its lines
// and the marks of the commissions done.
#include <optional>
#include <vector>

#include "client/session/session_state.hpp"
#include "client/widgets/panel_frame.hpp"
#include "client/widgets/panel_place.hpp"
#include "shapes/list.hpp"

namespace dm::client {

struct LandlordSheetLayout {
  std::vector<shapes::Point> marks;
  PanelFrame frame;
  shapes::Rect title;
  shapes::Rect content;
  shapes::Rect first_line;
  shapes::Rect second_line;
};

// The sheet's block while it is open and its sketches are known, with a
// mark for each commission done.
std::optional<LandlordSheetLayout> lay_out_landlord_sheet(const PanelSpace& s, const SessionState& state);

}  // namespace dm::client
