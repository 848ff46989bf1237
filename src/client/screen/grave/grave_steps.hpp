#pragma once
// The grave window's steps over its block, as the panel table names them.
#include <vector>

#include "client/screen/grave/grave.hpp"
#include "client/widgets/panel_passes.hpp"

namespace dm::client {

struct GraveSteps {
  using Block = GraveLayout;
  static constexpr auto lay_out = lay_out_grave;
  static ClickOutcome press(const PanelPressAt& at, const GraveLayout& grave);
  static void draw(const PanelDrawing& d, const GraveLayout& grave);
  static bool tooltip(const PanelTooltip& t, const GraveLayout& grave);
  static std::vector<MenuOption> menu(const PanelPointAt& at, const GraveLayout& grave);  // grave_menu.cpp
};

}  // namespace dm::client
