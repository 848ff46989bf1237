/*
 * Asking for more rows returns at once and changes nothing.
 */
#include "client/session/market/pending_forms.hpp"

namespace dm::client {

void ask_more_market_rows(SessionState&) {}

}  // namespace dm::client
