/*
 * Runs one game session on a thread of its own, between the user interface and the server.
 * start_session_thread creates two channels, keeps one end of each for the session and returns the
 * others: requests go in, updates come out. The thread drives run_session as a coroutine, which
 * connects, opens a stream, sends Hello and then LogIn, and from then on serves both directions in
 * one loop. The coroutine's result is the reason for the end, which goes into the inbox as a
 * Disconnected item, or nothing for a quiet end.
 */
#include "server/client.hpp"

#include <fmt/format.h>

#include <random>

#include "game/content/content_hash.hpp"
#include "server/connect.hpp"
#include "server/reader.hpp"
#include "server/thread_start.hpp"

namespace dm::net {

// Named, not anonymous: the session's coroutine frames hold these guards.
namespace session_guards {

// Wipes a frame that carries a secret however its write ends, also when the
// session is torn down while the write waits.
struct SecretFrameGuard {
  // A reference, so the frame must be declared before the guard; it is then destroyed after the
  // guard has wiped it.
  protocol::Bytes& frame;
  bool secret;
  ~SecretFrameGuard() {
    if (secret) protocol::wipe_bytes(frame);
  }
};

// Clears the request channel's waker however the session ends, so the
// user-interface thread never posts into a runtime that is gone.
struct WakerGuard {
  base::Receiver<protocol::ClientMessage>& requests;
  ~WakerGuard() { requests.set_waker(nullptr); }
};

}  // namespace session_guards

asio::awaitable<std::expected<void, LinkError>> send_client_message(quic::Connection& connection,
                                                                    std::int64_t stream,
                                                                    protocol::ClientMessage message) {
  const bool secret = protocol::holds_secret(message);
  auto frame = protocol::write_client_frame(message);
  if (!frame) co_return std::unexpected(frame_link_error(frame.error()));
  session_guards::SecretFrameGuard frame_guard{*frame, secret};
  // A secret's frame itself is what the connection keeps until the server
  // has it, not a copy of it.
  std::expected<void, quic::Waited> written;
  if (secret) {
    written = co_await quic::write_all_secret(connection, stream, *frame, quic::NO_DEADLINE);
  } else {
    written = co_await quic::write_all(connection, stream, *frame, false, quic::NO_DEADLINE);
  }
  if (!written) {
    // A failed write may come without a link error of its own; it is then told as a lost
    // connection.
    co_return std::unexpected(written.error() ? *written.error() : LinkError{LinkError::Kind::Send, "connection lost"});
  }
  co_return std::expected<void, LinkError>{};
}

asio::awaitable<std::optional<std::string>> run_session(const ServerSettings& server, std::string user_name,
                                                        protocol::SecretText password,
                                                        base::Receiver<protocol::ClientMessage>& requests,
                                                        base::Sender<protocol::InboxItem>& inbox,
                                                        std::chrono::milliseconds connect_limit) {
  using End = std::optional<std::string>;
  protocol::client_message::LogIn log_in{std::move(user_name), std::move(password)};

  // A certificate file that has nothing to give is waited for as long as the connection.
  auto certificate = load_server_certificate(server.certificate, quic::Clock::now() + connect_limit);
  if (!certificate) co_return End(text(certificate.error()));
  auto address = resolve_server_address(server.address);
  if (!address) co_return End(text(address.error()));
  const std::string where = socket_address_text(*address);

  // A fresh limit, started after the certificate and address are ready. Connecting and opening the
  // stream share it, so together they get connect_limit, not each.
  const auto deadline = quic::Clock::now() + connect_limit;
  auto made = co_await connect_server(std::move(*certificate), *address, server.server_name, deadline);
  std::shared_ptr<quic::Connection> connection;
  std::int64_t stream = -1;
  if (made) {
    connection = std::move(*made);
    auto opened = co_await quic::open_bidi(*connection, deadline);
    if (opened) {
      stream = *opened;
    } else {
      // A stream that fails to open is folded into the connection's result, so both failures are
      // reported by the same code below.
      made = std::unexpected(opened.error());
    }
  }
  if (!made) {
    // An error without a LinkError inside is told as a server that did not answer.
    if (!made.error()) co_return End(fmt::format("no answer from {}: is the server running?", where));
    co_return End(fmt::format("can't connect to {}: {}", where, *made.error()));
  }

  SessionReader reader(connection, stream);
  auto hello = co_await send_client_message(*connection, stream,
                                            protocol::client_message::Hello{protocol::PROTOCOL_VERSION,
                                                                            game::content_hash()});
  if (!hello) co_return End(text(hello.error()));
  auto logged = co_await send_client_message(*connection, stream, std::move(log_in));
  if (!logged) co_return End(text(logged.error()));

  auto executor = co_await asio::this_coro::executor;
  // Set up before the waker is installed, so that every way out from here on clears it.
  session_guards::WakerGuard waker_guard{requests};
  // The waker can be called on the user interface's thread, so it only posts; the signal is
  // notified on the session's executor. The weak pointer keeps a stored waker from holding the
  // connection open.
  requests.set_waker([executor, weak = std::weak_ptr<quic::Connection>(connection)] {
    asio::post(executor, [weak] {
      if (auto c = weak.lock()) c->signal().notify();
    });
  });

  // Neither source is favoured: each turn looks at the two in a random order.
  std::minstd_rand coin(std::random_device{}());
  for (;;) {
    bool handled = false;
    const bool requests_first = (coin() & 1) != 0;
    // Each of the two turns looks at the other source. With requests_first true, turn 0 tries the
    // requests and turn 1 the link; with false it is the reverse. The second turn is skipped once
    // the first has handled something, and a new coin is thrown.
    for (int turn = 0; turn < 2 && !handled; ++turn) {
      if ((turn == 0) == requests_first) {
        if (auto request = requests.try_receive()) {
          handled = true;
          auto sent = co_await send_client_message(*connection, stream, std::move(*request));
          if (!sent) co_return End(text(sent.error()));
        } else if (requests.closed()) {
          // Reached when the channel had nothing to give and its sending side is closed. This is
          // the user leaving, so the session closes the connection in order and ends without a
          // message.
          co_await quic::close_and_wait(*connection, 0, "bye");
          co_return End();
        }
      } else if (auto outcome = poll_link_update(reader)) {
        handled = true;
        if (auto* update = std::get_if<protocol::ServerEvent>(&*outcome)) {
          auto boxed = std::make_unique<protocol::ServerEvent>(std::move(*update));
          // The user interface no longer listens: end at once, no close.
          if (!inbox.send(protocol::InboxItem{protocol::InboxItem::Update{std::move(boxed)}})) co_return End();
        } else if (std::holds_alternative<StreamEnded>(*outcome)) {
          co_return End("the server closed the connection");
        } else {
          co_return End(text(std::get<LinkError>(*outcome)));
        }
      }
    }
    // Waits only after both sources came up empty. Requests queued before the waker was installed
    // are therefore found by the first rounds, without needing a wake-up.
    if (!handled) co_await connection->signal().wait(quic::NO_DEADLINE);
  }
}

void run_session_thread(ServerSettings server, std::string user_name, protocol::SecretText password,
                        base::Receiver<protocol::ClientMessage> requests, base::Sender<protocol::InboxItem> inbox,
                        std::chrono::milliseconds connect_limit) {
  // Stays empty for a quiet end; otherwise holds the text for the Disconnected item.
  std::optional<std::string> end;
  try {
    asio::io_context runtime(1);
    // The coroutine takes server, requests and inbox by reference. They are parameters of this
    // function and so outlive the runtime, which is destroyed at the end of the try block. An
    // exception inside the session arrives in the handler as a pointer and is turned into text
    // there.
    asio::co_spawn(runtime,
                   run_session(server, std::move(user_name), std::move(password), requests, inbox, connect_limit),
                   [&end](std::exception_ptr error, std::optional<std::string> result) {
                     if (error) {
                       end = "can't start the network: the session failed";
                     } else {
                       end = std::move(result);
                     }
                   });
    // Blocks this thread until the session has ended and no work is left.
    runtime.run();
  } catch (const std::exception& e) {
    end = fmt::format("can't start the network: {}", e.what());
  }
  // The send result is dropped because nobody may be listening any more, and the thread ends
  // either way.
  if (end) (void)inbox.send(protocol::InboxItem{protocol::InboxItem::Disconnected{std::move(*end)}});
}

SessionEnds start_session_thread(ServerSettings server, std::string user_name, protocol::SecretText password,
                                 std::chrono::milliseconds connect_limit) {
  auto [request_sender, request_receiver] = base::make_channel<protocol::ClientMessage>();
  auto [inbox_sender, inbox_receiver] = base::make_channel<protocol::InboxItem>();
  // The lambda owns everything the session needs, since this function returns while the thread
  // runs on. It is mutable so that the captured values can be moved onward, not copied.
  start_detached_thread("the game session", [server = std::move(server), name = std::move(user_name),
                                               password = std::move(password), requests = std::move(request_receiver),
                                               inbox = std::move(inbox_sender), connect_limit]() mutable {
    run_session_thread(std::move(server), std::move(name), std::move(password), std::move(requests), std::move(inbox),
                       connect_limit);
  });
  return SessionEnds{std::move(request_sender), std::move(inbox_receiver)};
}

}  // namespace dm::net
