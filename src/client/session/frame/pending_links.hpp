#pragma once
// The scripted actions pass's calls that the frame makes, doing nothing until that pass is built.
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

// The scripted actions' requests of this frame (all Act).
std::vector<protocol::ClientMessage> run_scripted_actions(SessionState& session, const ScreenRegions& regions,
                                                          const ScreenUi& ui, const shapes::Rect& screen, double now);

}  // namespace dm::client
