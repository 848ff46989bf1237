#pragma once
// The context menu's opening's calls that the frame makes, doing nothing until that pass is built.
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

std::optional<ContextMenu> open_context_menu(const SessionState& state, const ScreenRegions& regions,
                                             const ScreenLayout& layout, const shapes::Rect& area,
                                             std::optional<game::Tile> tile, float x, float y);

}  // namespace dm::client
