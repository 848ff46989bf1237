/*
 * A click on a worn slot yields no client message.
 */
#include "client/layout/pending_status.hpp"

namespace dm::client {

std::optional<protocol::ClientMessage> click_pack_slot(SessionState&, std::uint8_t) { return std::nullopt; }

}  // namespace dm::client
