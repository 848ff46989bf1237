#pragma once
// The offer operations the amount prompt carries out, doing nothing until
// the acting on options brings them.
#include <cstdint>

#include "client/session/session_state.hpp"
#include "game/content/defs.hpp"

namespace dm::client {

void offer_to_window(SessionState& state, const game::ItemDef* item, std::uint64_t count);
void take_from_window(SessionState& state, const game::ItemDef* item, std::uint64_t count);

}  // namespace dm::client
