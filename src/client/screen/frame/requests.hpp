#pragma once
// The requests of one frame, posted in their fixed order: what was said,
// then the session's queues, each taken whole, then the map requests, quest
// asks and the sheet, and last what the world and panel input built in the
// frame.
#include <vector>

#include "client/screen/frame/inbox.hpp"
#include "client/session/session_state.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

// What one frame asks of the server beside the session's queues, gathered
// as the frame runs and sent only by `post_frame_requests`: the chat line's
// and the scripted says, which leave before the queues, and what the
// scripted actions and the panels' input built, which leaves after them.
struct FrameRequests {
  std::vector<protocol::client_message::Say> said;
  std::vector<protocol::ClientMessage> built;
};

// Sends the frame's says, every queued request, and what the frame built
// after them. A request the session thread can no longer take is dropped
// without notice.
void post_frame_requests(SessionState& state, SessionRequests& requests, FrameRequests frame);

}  // namespace dm::client
