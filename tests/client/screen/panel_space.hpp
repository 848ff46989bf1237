#pragma once
// Where a panel's own lay-out step places it on a screen of that size the
// player moved nothing on: the space the whole screen's lay-out gives it.
#include "client/widgets/panel_place.hpp"
#include "client/widgets/screen_regions.hpp"

namespace dm::client::testing_screen {

inline PanelSpace unmoved_panel_space(float w, float h) {
  static const PanelPlaces nothing_moved;
  return {nothing_moved, screen_regions(w, h, SideTab::Inventory).world_view, {0, 0, w, h}};
}

}  // namespace dm::client::testing_screen
