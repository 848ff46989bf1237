#pragma once
// What the server said, brought into the session: each update changes the
// state at once, parks what the player owns until the next world tick, writes
// notices, or ends the session.
#include "client/session/mirror/world_mirror.hpp"
#include "client/session/session_state.hpp"
#include "protocol/messages/server_event.hpp"

namespace dm::client {

// The header the mirror keeps, read from the view the server keeps current.
// The view's numbered counters and its timed marks are not read yet: the
// header's counts, hitpoints and node states stay empty.
[[nodiscard]] WorldHeader header_from_view(protocol::View view);

// Applies one update. Updates that arrive after the session ended are
// applied as usual.
void apply_link_update(SessionState& state, protocol::ServerEvent update);

}  // namespace dm::client
