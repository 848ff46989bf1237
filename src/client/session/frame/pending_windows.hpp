#pragma once
// The quest dialogue's input's calls that the frame makes, doing nothing until that pass is built.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "client/layout/screen_layout.hpp"
#include "client/layout/screen_ui.hpp"
#include "client/menu/context_menu.hpp"
#include "client/session/screen_regions.hpp"
#include "client/session/session_state.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

void continue_dialogue(SessionState& state);
void drop_open_dialog(DialogueState& dialog);

}  // namespace dm::client
