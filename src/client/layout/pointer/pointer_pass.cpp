/*
 * Takes a frame's pointer input together with the layout and session, ignores all of it and
 * returns an empty message list, so nothing is changed or sent.
 */
#include "client/layout/pointer/pointer_pass.hpp"

namespace dm::client {

std::vector<protocol::ClientMessage> handle_panel_input(SessionState&, ScreenUi&, const ScreenRegions&,
                                                        const shapes::Rect&, const ScreenLayout&,
                                                        std::optional<game::Tile>, std::uint64_t,
                                                        const PointerInput&) {
  return {};
}

}  // namespace dm::client
