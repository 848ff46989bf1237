#pragma once
// Which items the market's browse grid shows, so that the server sends their
// live quotes: asked again only when that list changes.
#include "client/session/session_state.hpp"

namespace dm::client {

// Queues WatchItems for the browse items in view (the grid's first ones
// while no market is open), at most 35, when they differ from those last
// asked. Nothing outside play, without a world, or on another market page.
void wanted_quote_items(SessionState& state);

}  // namespace dm::client
