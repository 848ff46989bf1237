#pragma once
// The grave window's steps over its block, as the panel table names them.
#include "client/screen/grave/grave.hpp"
#include "client/widgets/panel_passes.hpp"

namespace dm::client {

namespace grave_step {
ClickOutcome press(const PanelPressAt& at, const GraveLayout& grave);
void draw(const PanelDrawing& d, const GraveLayout& grave);
bool tooltip(const PanelTooltip& t, const GraveLayout& grave);
}  // namespace grave_step

struct GraveSteps {
  using Block = GraveLayout;
  static constexpr auto lay_out = lay_out_grave;
  static constexpr auto press = grave_step::press;
  static constexpr auto draw = grave_step::draw;
  static constexpr auto tooltip = grave_step::tooltip;
};

}  // namespace dm::client
