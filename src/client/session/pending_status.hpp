#pragma once
// Stand-ins until the window clicks and the request queues land their own:
// the few services the screen commands call.
#include <cstdint>
#include <optional>

#include "client/session/session_state.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

// Closes the trade window; the stand-in tells the server nothing.
void close_trade_window(SessionState& state);
// A worn slot's click; the stand-in does nothing.
std::optional<protocol::ClientMessage> click_pack_slot(SessionState& state, std::uint8_t worn_part);
// Marks the target of an Act about to be sent; the stand-in marks nothing.
void act_target_mark(SessionState& state, const protocol::ClientAction& action);

}  // namespace dm::client
