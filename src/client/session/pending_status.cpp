/*
 * Passes closing the trade window on to release_trade_window; the other two calls ignore their
 * arguments and change nothing.
 */
#include "client/session/pending_status.hpp"

#include "client/session/trade_window.hpp"

namespace dm::client {

void close_trade_window(SessionState& state) { release_trade_window(state); }

std::optional<protocol::ClientMessage> click_pack_slot(SessionState&, std::uint8_t) { return std::nullopt; }

void act_target_mark(SessionState&, const protocol::ClientAction&) {}

}  // namespace dm::client
