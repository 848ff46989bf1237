/*
 * Answers false without reading the session.
 */
#include "client/menu/pending_options.hpp"

namespace dm::client {

bool mind_the_paces_done(const SessionState&) { return false; }

}  // namespace dm::client
