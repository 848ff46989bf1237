#pragma once
// Orders that open a panel once the player stands next to their target: a
// station, a person who trades, a banker, a broker, the player's grave.
#include <optional>

#include "client/session/session_state.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

// The word an arrival target carries for an item: its registry index, or
// NO_ARRIVAL_ITEM.
[[nodiscard]] std::uint64_t arrival_item(const game::ItemDef* item);

// Plans the walk to the target and keeps it as the pending arrival, or opens
// the target at once when the player already stands there.
[[nodiscard]] std::optional<protocol::ClientMessage> act_toward_target(SessionState& state, const ArrivalTarget& goal);

// Opens the panel of a reached target; nothing when it is gone.
void open_order_target(SessionState& state, const ArrivalTarget& goal);

}  // namespace dm::client
