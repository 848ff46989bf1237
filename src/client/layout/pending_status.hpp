#pragma once
// Stand-in until the window clicks land: a worn slot's click.
#include <cstdint>
#include <optional>

#include "client/session/session_state.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

// Deposits or takes off the worn item; the stand-in does nothing.
std::optional<protocol::ClientMessage> click_pack_slot(SessionState& state, std::uint8_t worn_part);

}  // namespace dm::client
