#pragma once
// The game screen's pointer pass, once a frame after the layout: the wheel,
// the right and the left button become changes of the session and of the
// screen's own state, and the requests to send, in the order they arose.
#include <cstdint>
#include <optional>
#include <vector>

#include "client/screen/frame/screen_layout.hpp"
#include "client/screen/frame/screen_ui.hpp"
#include "client/widgets/screen_regions.hpp"
#include "client/session/session_state.hpp"
#include "protocol/messages/client_message.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// `tile` is the world tile under the pointer; `wall_clock` the Unix time in
// whole seconds, for the market form.
std::vector<protocol::ClientMessage> handle_panel_input(SessionState& state, ScreenUi& ui, const ScreenRegions& regions,
                                                        const shapes::Rect& screen, const ScreenLayout& layout,
                                                        std::optional<game::Tile> tile, std::uint64_t wall_clock,
                                                        const PointerInput& pointer);

}  // namespace dm::client
