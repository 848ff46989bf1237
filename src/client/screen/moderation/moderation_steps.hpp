#pragma once
// The mute and unmute dialogs' steps over their blocks, as the panel table
// names them. Both are modal: each takes every press while it is open.
#include <optional>

#include "client/screen/moderation/moderation_layout.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_passes.hpp"
#include "client/widgets/panel_place.hpp"

namespace dm::client {

namespace mute_dialog_step {
std::optional<MuteDialogLayout> lay_out(const PanelSpace& s, const SessionState& state);
ClickOutcome press(const PanelPressAt& at, const MuteDialogLayout& dialog);
void draw(const PanelDrawing& d, const MuteDialogLayout& dialog);
}  // namespace mute_dialog_step

namespace unmute_dialog_step {
std::optional<UnmuteDialogLayout> lay_out(const PanelSpace& s, const SessionState& state);
ClickOutcome press(const PanelPressAt& at, const UnmuteDialogLayout& dialog);
void draw(const PanelDrawing& d, const UnmuteDialogLayout& dialog);
}  // namespace unmute_dialog_step

struct MuteDialogSteps {
  using Block = MuteDialogLayout;
  static constexpr auto lay_out = mute_dialog_step::lay_out;
  static constexpr auto press = mute_dialog_step::press;
  static constexpr auto draw = mute_dialog_step::draw;
  static constexpr auto tooltip = modal_dialog_tooltip<MuteDialogLayout>;
};

struct UnmuteDialogSteps {
  using Block = UnmuteDialogLayout;
  static constexpr auto lay_out = unmute_dialog_step::lay_out;
  static constexpr auto press = unmute_dialog_step::press;
  static constexpr auto draw = unmute_dialog_step::draw;
  static constexpr auto tooltip = modal_dialog_tooltip<UnmuteDialogLayout>;
};

}  // namespace dm::client
