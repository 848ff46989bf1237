#pragma once
// The fixed regions of the game screen for one frame: the status bar along
// the top, the world view, the chat panel under it, the side panel with its
// tab strip on the right, and the buttons and chat line inside them. Logical
// units, y down; every region shrinks to nothing rather than going negative.
#include <array>
#include <cstdint>

#include "base/geometry.hpp"
#include "client/session/side_tab.hpp"

namespace dm::client {

struct ScreenRegions {
  base::Rect top_bar;
  base::Rect world_view;
  base::Rect chat_panel;
  base::Rect side_tab_strip;
  std::array<base::Rect, 5> side_tabs;
  base::Rect side_panel;
  base::Rect clock;
  base::Rect run_button;
  base::Rect stop_button;
  base::Rect chat_scope;
  base::Rect chat_line;
  SideTab side_tab = SideTab::Inventory;
  friend bool operator==(const ScreenRegions&, const ScreenRegions&) = default;
};

// The regions of a logical screen of width x height with the side tab shown.
ScreenRegions screen_regions(float width, float height, SideTab side_tab);

}  // namespace dm::client
