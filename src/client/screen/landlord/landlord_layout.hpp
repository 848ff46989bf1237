#pragma once
// The commission sheet's block of the screen layout: the sheet, its lines
// and the marks of the commissions done.
#include <vector>

#include "client/widgets/panel_frame.hpp"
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

}  // namespace dm::client
