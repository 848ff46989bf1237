/*
 * Reports the early step as not done for every state.
 */
#include "client/session/first_quest.hpp"

namespace dm::client {

bool mind_the_paces_done(const SessionState& state) {
  (void)state;
  return false;
}

}  // namespace dm::client
