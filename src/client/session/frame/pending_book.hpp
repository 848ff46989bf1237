#pragma once
// The mute dialogs' input's calls that the frame makes, doing nothing until that pass is built.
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

void open_mute_dialog(Moderation& moderation);
void type_into_mute_dialog(SessionState& state, std::span<const std::uint32_t> keys);

}  // namespace dm::client
