#pragma once
// What a left press does when no panel takes it: the map switch, the worn
// slots, the side bar and the side panel's tabs, the chat line, the world
// and the pack, in that order; the first that takes the press ends it.
#include <cstdint>
#include <optional>
#include <vector>

#include "client/screen/frame/screen_ui.hpp"
#include "client/screen/frame/screen_parts.hpp"
#include "client/widgets/screen_regions.hpp"
#include "client/session/session_state.hpp"
#include "client/screen/frame/screen_command.hpp"
#include "protocol/messages/client_message.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The side bar as the fixed regions place it; its page is the shown tab.
SideBarLayout side_bar_layout(const ScreenRegions& regions);

// The press on worn slot `slot`: pressed, on its item; none (state None)
// for an empty slot.
[[nodiscard]] ItemPress press_worn_slot(const SessionState& state, shapes::Point pointer, std::uint8_t slot);

// The press behind the panels; its requests are appended to `out`.
void click_behind_panels(SessionState& state, ScreenUi& ui, const ScreenRegions& regions,
                         std::optional<game::Tile> tile, shapes::Point pointer,
                         std::vector<protocol::ClientMessage>& out);

}  // namespace dm::client
