#pragma once
// The panel input pass's calls that the frame makes, doing nothing until that pass is built.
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

std::vector<protocol::ClientMessage> handle_panel_input(SessionState& state, ScreenUi& ui, const ScreenRegions& regions,
                                                        const shapes::Rect& screen, const ScreenLayout& layout,
                                                        std::optional<game::Tile> tile, std::uint64_t wall_clock,
                                                        const PointerInput& pointer);

}  // namespace dm::client
