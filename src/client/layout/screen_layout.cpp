/*
 * Reports no frame for any panel kind, so callers must accept a null pointer.
 */
#include "client/layout/screen_layout.hpp"

namespace dm::client {

const PanelFrame* panel_frame(const ScreenLayout& layout, PanelKind kind) {
  (void)layout;
  (void)kind;
  return nullptr;
}

std::vector<OpenPanel> open_panel_frames(const ScreenLayout& layout) {
  (void)layout;
  return {};
}

}  // namespace dm::client
