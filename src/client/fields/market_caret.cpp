/*
 * Leaves the session state untouched, whatever the hit or layout.
 */
#include "client/fields/market_caret.hpp"

namespace dm::client {

void place_market_caret(SessionState&, const ScreenLayout&, const MarketHit&, float) {}

}  // namespace dm::client
