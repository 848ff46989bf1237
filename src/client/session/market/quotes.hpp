#pragma once
// The market's requests and its live quotes: the queue the market window
// asks through, the one item page it watches, and which items the browse
// grid shows, so that the server sends their live quotes (asked again only
// when that list changes).
#include "client/session/session_state.hpp"
#include "game/content/defs.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

// Appended to the market queue only while the window is open, the mirror
// exists and the game is being played; otherwise dropped and false.
bool queue_market_request(SessionState& state, protocol::MarketRequest request);

// Ends a live quote of another item, then asks for this item's.
void watch_item(SessionState& state, const game::ItemDef* item);

// Queues WatchItems for the browse items in view (the grid's first ones
// while no market is open), at most 35, when they differ from those last
// asked. Nothing outside play, without a world, or on another market page.
void wanted_quote_items(SessionState& state);

}  // namespace dm::client
