#pragma once
// The game screen's small commands carried out on the session. Only the run
// toggle and the stop give a request.
#include <optional>

#include "client/session/session_state.hpp"
#include "client/widgets/screen_command_kind.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

// Carries the command out on the session; the request to send, if any.
[[nodiscard]] std::optional<protocol::ClientMessage> apply_screen_command(SessionState& state,
                                                                         const ScreenCommand& command);

}  // namespace dm::client
