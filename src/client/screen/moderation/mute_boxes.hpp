#pragma once
// The mute dialog's hit boxes as its laid-out block places them, so the
// pointer, the menu and the dialog's own presses test the same boxes.
#include "client/screen/moderation/moderation_layout.hpp"
#include "client/screen/moderation/mute_layout.hpp"

namespace dm::client {

[[nodiscard]] MuteDialogBoxes mute_dialog_boxes(const MuteDialogLayout& block);

}  // namespace dm::client
