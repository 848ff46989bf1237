#pragma once
// Stand-ins until acting on options and the window clicks land their own:
// the few services the screen commands and the typed keys call.
#include <cstdint>
#include <optional>
#include <string>

#include "client/session/session_state.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

// Queues AddFriend for a non-empty name.
void queue_add_friend(SessionState& state, std::string name);
// Asks for a quest's details once; the stand-in asks nothing.
void ask_quest_once(SessionState& state, std::uint16_t quest);
// Closes the trade window; the stand-in tells the server nothing.
void close_trade_window(SessionState& state);
// A worn slot's click; the stand-in does nothing.
std::optional<protocol::ClientMessage> click_pack_slot(SessionState& state, std::uint8_t worn_part);
// Marks the target of an Act about to be sent; the stand-in marks nothing.
void act_target_mark(SessionState& state, const protocol::ClientAction& action);

}  // namespace dm::client
