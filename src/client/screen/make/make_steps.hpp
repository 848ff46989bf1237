#pragma once
// The make dialog's steps over its block, as the panel table names them.
#include "client/screen/make/make_layout.hpp"
#include "client/widgets/panel_passes.hpp"

namespace dm::client {

struct MakeDialogSteps {
  using Block = MakeLayout;
  static constexpr auto lay_out = lay_out_make_dialog;
  static ClickOutcome press(const PanelPressAt& at, const MakeLayout& dialog);
  static void draw(const PanelDrawing& d, const MakeLayout& dialog);
  static bool tooltip(const PanelTooltip& t, const MakeLayout& dialog);
  static void wheel(const PanelWheel& w, const MakeLayout& dialog);
};

// Moves the recipe list's scroll by that many wheel notches, within its
// range; false, moving nothing, while the list fits its view.
bool scroll_make_list_by(MakeDialog& dialog, const MakeLayout& block, float notches);

}  // namespace dm::client
