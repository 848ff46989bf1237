/*
 * Finds a panel's frame through its table row and gathers the open ones in STACKING_ORDER, which
 * is what puts the front panel first.
 */
#include "client/screen/frame/screen_layout.hpp"

#include "client/screen/frame/panel_table.hpp"

namespace dm::client {

const PanelFrame* panel_frame(const ScreenLayout& layout, PanelKind kind) { return panel_row(kind).frame(layout); }

OpenPanels open_panel_frames(const ScreenLayout& layout) {
  OpenPanels open;
  for (const PanelKind kind : STACKING_ORDER)
    if (const PanelFrame* frame = panel_frame(layout, kind)) open.push_back({kind, *frame});
  return open;
}

}  // namespace dm::client
