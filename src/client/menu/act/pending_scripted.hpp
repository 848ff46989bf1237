#pragma once
// A left click on a pack slot, until the real handler lands beside
// act_on_option.
#include <cstdint>
#include <optional>

#include "client/session/session_state.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

// With a sell or trade window open, offers the whole pile; with the bank
// open, deposits by the bank's quantity choice; with the market open, fills
// its form to sell the item (coins excepted); otherwise the slot's first
// option.
[[nodiscard]] std::optional<protocol::ClientMessage> act_on_slot_click(SessionState& state, std::uint64_t slot);

}  // namespace dm::client
