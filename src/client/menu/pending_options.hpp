#pragma once
// Stand-in until the drawing pass of the game screen lands its own: whether
// the first quest no longer holds parts of the screen back. Until then it
// always holds them back, so nothing gated on it is offered.
#include "client/session/session_state.hpp"

namespace dm::client {

[[nodiscard]] bool mind_the_paces_done(const SessionState& state);

}  // namespace dm::client
