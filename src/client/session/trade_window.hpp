#pragma once
// The trade window kept in step with the world: the offer the server
// describes, what the partner changed in it, the window's acceptance state,
// and the trade events of a world update.
#include <optional>
#include <span>

#include "client/session/closers.hpp"
#include "client/session/session_state.hpp"
#include "game/world_event.hpp"
#include "protocol/messages/server_event.hpp"

namespace dm::client {

// The window's state byte for the two acceptance flags: 5 both or neither, 4
// only the player's, 2 only the partner's.
[[nodiscard]] TradeWindowState acceptance_state(const protocol::TradeOffer& offer);

// Closes the trade window without telling the server.
void release_trade_window(SessionState& state);

// A waiting offer, installed with the world tick: none closes the window.
void receive_trade_offer(SessionState& state, std::optional<protocol::TradeOffer> offer);

// The trade events of one world update, in order; nothing without a world.
void apply_trade_events(SessionState& state, std::span<const game::WorldEvent> events);

}  // namespace dm::client
