#pragma once
// A click on one of the market's text fields focuses it and puts its caret
// under the pointer.
#include "client/screen/market/market_layout.hpp"
#include "client/session/session_state.hpp"

namespace dm::client {

// For the search (Search), quantity (QuantityField) or price (PriceField)
// field of the market's block; nothing while the market is closed.
void place_market_caret(SessionState& state, const MarketLayout& layout, const MarketHit& hit, float pointer_x);

}  // namespace dm::client
