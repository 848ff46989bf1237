#pragma once
// The mute and unmute dialogs' steps over their blocks, as the panel table
// names them. Both are modal: each takes every press while it is open.
#include <optional>

#include "client/screen/moderation/moderation_layout.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_passes.hpp"
#include "client/widgets/panel_place.hpp"

namespace dm::client {

struct MuteDialogSteps {
  using Block = MuteDialogLayout;
  static std::optional<MuteDialogLayout> lay_out(const PanelSpace& s, const SessionState& state);
  static ClickOutcome press(const PanelPressAt& at, const MuteDialogLayout& dialog);
  static void draw(const PanelDrawing& d, const MuteDialogLayout& dialog);
  static constexpr auto tooltip = modal_dialog_tooltip<MuteDialogLayout>;
  static bool takes_keys(const SessionState& state);
  static void typed_keys(const PanelKeys& k);
};

struct UnmuteDialogSteps {
  using Block = UnmuteDialogLayout;
  static std::optional<UnmuteDialogLayout> lay_out(const PanelSpace& s, const SessionState& state);
  static ClickOutcome press(const PanelPressAt& at, const UnmuteDialogLayout& dialog);
  static void draw(const PanelDrawing& d, const UnmuteDialogLayout& dialog);
  static constexpr auto tooltip = modal_dialog_tooltip<UnmuteDialogLayout>;
  static bool takes_keys(const SessionState& state);
  static void typed_keys(const PanelKeys& k);
};

}  // namespace dm::client
