#pragma once
// The amount picker's steps over its block, as the panel table names them.
// It is modal: it takes every press while it is open.
#include <optional>

#include "client/screen/amount/amount_layout.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_passes.hpp"
#include "client/widgets/panel_place.hpp"

namespace dm::client {

namespace amount_picker_step {
std::optional<AmountPickerLayout> lay_out(const PanelSpace& s, const SessionState& state);
ClickOutcome press(const PanelPressAt& at, const AmountPickerLayout& picker);
void draw(const PanelDrawing& d, const AmountPickerLayout& picker);
}  // namespace amount_picker_step

struct AmountPickerSteps {
  using Block = AmountPickerLayout;
  static constexpr auto lay_out = amount_picker_step::lay_out;
  static constexpr auto press = amount_picker_step::press;
  static constexpr auto draw = amount_picker_step::draw;
  static constexpr auto tooltip = modal_dialog_tooltip<AmountPickerLayout>;
};

}  // namespace dm::client
