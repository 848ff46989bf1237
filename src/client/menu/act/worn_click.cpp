/*
 * Yields no message for any slot and leaves the session unchanged.
 */
#include "client/menu/act/worn_click.hpp"

namespace dm::client {

std::optional<protocol::ClientMessage> click_pack_slot(SessionState&, std::uint8_t) { return std::nullopt; }

}  // namespace dm::client
