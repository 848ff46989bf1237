/*
 * Tests the pointer against the open panels' frames, either for one panel's view of it or for all
 * of them.
 */
#include "client/widgets/stacking.hpp"

namespace dm::client {

shapes::Point pointer_for_panel(std::span<const OpenPanel> front_first, PanelKind kind, float x, float y) {
  for (const OpenPanel& panel : front_first) {
    // Stops before the panel's own frame is tested, so neither it nor those behind it can hide the
    // pointer.
    if (panel.kind == kind) break;
    if (over_panel(panel.frame, x, y)) return FAR_POINTER;
  }
  return {x, y};
}

bool over_any_panel(std::span<const OpenPanel> open, float x, float y) {
  for (const OpenPanel& panel : open)
    if (over_panel(panel.frame, x, y)) return true;
  return false;
}

}  // namespace dm::client
