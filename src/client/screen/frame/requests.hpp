#pragma once
// The requests of one frame, posted in their fixed order: the session's
// queues, each taken whole, then the map requests, quest asks and the sheet,
// and last what the world and panel input built in the frame.
#include <vector>

#include "client/screen/frame/inbox.hpp"
#include "client/session/session_state.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

// Sends every queued request and `frame_requests` after them. A request
// the session thread can no longer take is dropped without notice.
void post_frame_requests(SessionState& state, SessionRequests& requests,
                         std::vector<protocol::ClientMessage> frame_requests);

}  // namespace dm::client
