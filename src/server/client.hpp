#pragma once
// The game session: one connection for one log-in, on a thread of its own.
// Requests from the user interface go out as frames; every server message
// comes back as an update, and the end of the session as one last text.
#include <asio.hpp>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "protocol/link/inbox.hpp"
#include "protocol/messages/client_message.hpp"
#include "server/channel.hpp"
#include "server/link_error.hpp"
#include "server/quic/quic.hpp"
#include "server/settings.hpp"

namespace dm::net {

// The session thread's body: builds its runtime, runs the session and
// sends its end text, if any.
void run_session_thread(ServerSettings server, std::string user_name, std::string password,
                        Receiver<protocol::ClientMessage> requests, Sender<protocol::InboxItem> inbox);

// The session from connecting to closing: nothing when it ended quietly,
// else the end text.
asio::awaitable<std::optional<std::string>> run_session(const ServerSettings& server, std::string user_name,
                                                        std::string password,
                                                        Receiver<protocol::ClientMessage>& requests,
                                                        Sender<protocol::InboxItem>& inbox);

// Encodes, frames and writes one message; a LogIn's bytes are wiped once sent.
asio::awaitable<std::expected<void, LinkError>> send_client_message(quic::Connection& connection,
                                                                    std::int64_t stream,
                                                                    protocol::ClientMessage message);

}  // namespace dm::net
