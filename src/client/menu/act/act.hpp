#pragma once
// Carrying out an option: the check that its slot still holds its item, the
// windows that options leading away close, and then a walk to send, an item
// move, a change of the session, or a line in the log.
#include <optional>
#include <string>

#include "client/menu/menu_option.hpp"
#include "client/session/session_state.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

[[nodiscard]] std::optional<protocol::ClientMessage> act_on_option(SessionState& state, const MenuOption& option);

// A left click on a world tile: the tile's click option, after closing the
// open dialog and the trade and duel windows.
[[nodiscard]] std::optional<protocol::ClientMessage> act_on_click(SessionState& state, Tile tile);

// The log's description of what an Examine names.
[[nodiscard]] std::string examine_text(const WorldMirror* mirror, const ExamineTarget& target);

}  // namespace dm::client
