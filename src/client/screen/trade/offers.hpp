#pragma once
// The offer operations of the sell window (a buying person's offer, kept on
// the client) and the trade window (another player's, kept by the server and
// changed by queued trade steps). The trade window wins while both are open.
// Bound items are never offered.
#include <cstdint>

#include "client/session/session_state.hpp"
#include "game/content/defs.hpp"

namespace dm::client {

// Offers up to `count` of the item, at most what the pack holds beyond what
// is offered already. A buyer who does not buy it says so in the log.
void offer_to_window(SessionState& state, const game::ItemDef* item, std::uint64_t count);

// Takes up to `count` of the item back out of the offer.
void take_from_window(SessionState& state, const game::ItemDef* item, std::uint64_t count);

// How many of the item the open window offers; 0 with neither open.
[[nodiscard]] std::uint64_t offered_count(const SessionState& state, const game::ItemDef* item);

}  // namespace dm::client
