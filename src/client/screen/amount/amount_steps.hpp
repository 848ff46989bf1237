#pragma once
// The amount picker's steps over its block, as the panel table names them.
// It is modal: it takes every press while it is open.
#include <optional>

#include "client/screen/amount/amount_layout.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_passes.hpp"
#include "client/widgets/panel_place.hpp"

namespace dm::client {

struct AmountPickerSteps {
  using Block = AmountPickerLayout;
  static std::optional<AmountPickerLayout> lay_out(const PanelSpace& s, const SessionState& state);
  static ClickOutcome press(const PanelPressAt& at, const AmountPickerLayout& picker);
  static void draw(const PanelDrawing& d, const AmountPickerLayout& picker);
  static constexpr auto tooltip = modal_dialog_tooltip<AmountPickerLayout>;
  static bool takes_keys(const SessionState& state);
  static void typed_keys(const PanelKeys& k);
};

}  // namespace dm::client
