#pragma once
// The conversations panel's typed keys: the add-friend field or the
// conversation line; a submitted message becomes a whisper in the session's
// social queue.
#include <cstdint>
#include <span>

#include "client/session/session_state.hpp"

namespace dm::client {

void conversation_entry(SessionState& state, std::span<const std::uint32_t> keys);

}  // namespace dm::client
