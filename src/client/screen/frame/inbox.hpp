#pragma once
// The user-interface side of the session thread's inbox: everything waiting
// taken at once, and each item applied in order, held back while a fight
// pause runs.
#include <vector>

#include "base/channel.hpp"
#include "client/session/session_state.hpp"
#include "protocol/link/inbox.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

using SessionInbox = base::Receiver<protocol::InboxItem>;
using SessionRequests = base::Sender<protocol::ClientMessage>;
using LiveSession = GameSession<SessionInbox, SessionRequests>;

// Every item waiting, oldest first; never blocks.
[[nodiscard]] std::vector<protocol::InboxItem> drain_session_inbox(SessionInbox& inbox);

// The end of the connection ends the session ("Disconnected: {}"); an update
// is applied, or held while a fight pause runs. A map-level change, a climb
// or a broken scroll starts a pause once the world exists.
void apply_inbox_item(SessionState& state, protocol::InboxItem item);

// Lets go of items that are not applied.
void discard_inbox_items(std::vector<protocol::InboxItem>& items);

}  // namespace dm::client
