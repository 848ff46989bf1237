#pragma once
// The mute and unmute dialogs drawn; nothing of the record changes.
#include <optional>

#include "client/screen/moderation/moderation_layout.hpp"
#include "client/session/session_state.hpp"

namespace dm::client {

void draw_mute_dialog(const SessionState& state, const std::optional<MuteDialogLayout>& block, float pointer_x, float pointer_y);
void draw_unmute_dialog(const SessionState& state, const std::optional<UnmuteDialogLayout>& block, float pointer_x, float pointer_y);

}  // namespace dm::client
