#pragma once
// The make dialog's steps over its block, as the panel table names them.
#include "client/screen/make/make_layout.hpp"
#include "client/widgets/panel_passes.hpp"

namespace dm::client {

namespace make_dialog_step {
ClickOutcome press(const PanelPressAt& at, const MakeLayout& dialog);
void draw(const PanelDrawing& d, const MakeLayout& dialog);
bool tooltip(const PanelTooltip& t, const MakeLayout& dialog);
void wheel(const PanelWheel& w, const MakeLayout& dialog);
}  // namespace make_dialog_step

struct MakeDialogSteps {
  using Block = MakeLayout;
  static constexpr auto lay_out = lay_out_make_dialog;
  static constexpr auto press = make_dialog_step::press;
  static constexpr auto draw = make_dialog_step::draw;
  static constexpr auto tooltip = make_dialog_step::tooltip;
  static constexpr auto wheel = make_dialog_step::wheel;
};

}  // namespace dm::client
