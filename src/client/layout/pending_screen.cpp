/*
 * Both close operations leave the session state as it was.
 */
#include "client/layout/pending_screen.hpp"

namespace dm::client {

void close_trade_window(SessionState& state) { (void)state; }
void close_duel_window(SessionState& state) { (void)state; }

}  // namespace dm::client
