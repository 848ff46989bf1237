#pragma once
// A click on a worn slot: deposited while the bank window is open, else
// taken off.
#include <cstdint>
#include <optional>

#include "client/session/session_state.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

[[nodiscard]] std::optional<protocol::ClientMessage> click_pack_slot(SessionState& state, std::uint8_t worn_part);

}  // namespace dm::client
