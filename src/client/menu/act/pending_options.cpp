/*
 * Returns at once and leaves the session as it was.
 */
#include "client/menu/act/pending_options.hpp"

namespace dm::client {

void wanted_quote_items(SessionState&) {}

}  // namespace dm::client
