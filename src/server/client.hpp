#pragma once
// The game session: one connection for one log-in, on a thread of its own.
// Requests from the user interface go out as frames; every server message
// comes back as an update, and the end of the session as one last text.
#include <asio.hpp>
#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "base/channel.hpp"
#include "protocol/link/inbox.hpp"
#include "protocol/messages/client_message.hpp"
#include "server/link_error.hpp"
#include "server/quic/quic.hpp"
#include "server/settings.hpp"

namespace dm::net {

// How long connecting and opening the session's stream may take.
inline constexpr std::chrono::milliseconds SESSION_CONNECT_LIMIT{5'000};

// The session thread's body: builds its runtime, runs the session and
// sends its end text, if any. The password leaves no copy behind once the
// LogIn is sent and acknowledged.
void run_session_thread(ServerSettings server, std::string user_name, protocol::SecretText password,
                        base::Receiver<protocol::ClientMessage> requests, base::Sender<protocol::InboxItem> inbox,
                        std::chrono::milliseconds connect_limit = SESSION_CONNECT_LIMIT);

// The user interface's ends of a session thread: the requests it sends and
// the inbox it reads.
struct SessionEnds {
  base::Sender<protocol::ClientMessage> requests;
  base::Receiver<protocol::InboxItem> inbox;
};

// Starts the session thread, detached. The password's own buffer goes on to
// the thread, so no copy is left with the caller once it runs.
SessionEnds start_session_thread(ServerSettings server, std::string user_name, protocol::SecretText password,
                                 std::chrono::milliseconds connect_limit = SESSION_CONNECT_LIMIT);

// The session from connecting to closing: nothing when it ended quietly,
// else the end text.
asio::awaitable<std::optional<std::string>> run_session(
    const ServerSettings& server, std::string user_name, protocol::SecretText password,
    base::Receiver<protocol::ClientMessage>& requests, base::Sender<protocol::InboxItem>& inbox,
    std::chrono::milliseconds connect_limit = SESSION_CONNECT_LIMIT);

// Encodes, frames and writes one message; a LogIn's bytes are wiped once sent.
[[nodiscard]] asio::awaitable<std::expected<void, LinkError>> send_client_message(quic::Connection& connection,
                                                                    std::int64_t stream,
                                                                    protocol::ClientMessage message);

}  // namespace dm::net
