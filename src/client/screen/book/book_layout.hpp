#pragma once
// The Town Book window's block of the screen layout: its tabs, the list, the
// Write page's editor and buttons.
#include "client/widgets/panel_frame.hpp"
#include "shapes/list.hpp"

namespace dm::client {

struct TownBookLayout {
  PanelFrame frame;
  shapes::Rect suggestions_tab;
  shapes::Rect write_tab;
  shapes::Rect list;
  shapes::Rect list_scroll_bar;
  shapes::Rect editor_heading;
  shapes::Rect editor_note;
  shapes::Rect editor;
  shapes::Rect signing;
  shapes::Rect send;
  shapes::Rect cancel;
  shapes::Rect lower_heading;
  shapes::Rect lower_list;
  float divider_y = 0;
};

}  // namespace dm::client
