/*
 * Accepts an order's target and leaves the session unchanged.
 */
#include "client/session/pending_open_order_target.hpp"

namespace dm::client {

void open_order_target(SessionState&, const PendingOrderArrival&) {}

}  // namespace dm::client
