#pragma once
// The asio driver of a QUIC connection: it owns the UDP socket and the
// timer, feeds the connection core (connection.hpp) what arrives and the
// steady clock's time, sends what the core writes and wakes the core at its
// deadline. Waiting is done on the connection's Signal, which wakes every
// waiter whenever anything happens (data, a stream, an error); the waiter
// then looks again. All of it runs on the thread of the io_context.
#include <asio.hpp>
#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "server/link_error.hpp"
#include "server/quic/connection.hpp"
#include "server/quic/credentials.hpp"
#include "server/quic/datagram_sender.hpp"

namespace dm::net::quic {

using Clock = std::chrono::steady_clock;
using Deadline = Clock::time_point;
inline constexpr Deadline NO_DEADLINE = Deadline::max();

// Wakes every coroutine waiting on it.
class Signal {
 public:
  explicit Signal(asio::any_io_executor executor) : executor_(std::move(executor)) {}
  // Waits until notified (true) or until the deadline (false).
  asio::awaitable<bool> wait(Deadline deadline);
  void notify();

 private:
  asio::any_io_executor executor_;
  // Shared with the waiters, so a waiter torn down with its runtime after
  // the signal is gone still finds its list.
  std::shared_ptr<std::vector<asio::steady_timer*>> waiters_ = std::make_shared<std::vector<asio::steady_timer*>>();
};

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  // Drives a core over a socket towards one remote address. A client's
  // connection owns its socket and closes it when gone; a server's shares
  // its listening socket, and its datagrams are handed in with feed().
  static std::shared_ptr<Connection> drive(asio::any_io_executor executor,
                                           std::shared_ptr<asio::ip::udp::socket> socket,
                                           const asio::ip::udp::endpoint& remote, std::unique_ptr<Core> core,
                                           bool owns_socket);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Signal& signal() { return signal_; }
  bool established() const { return core_->established(); }
  const std::optional<std::string>& ended() const { return core_->ended(); }
  const std::optional<std::pair<std::uint64_t, std::string>>& peer_application_close() const {
    return core_->peer_application_close();
  }
  const asio::ip::udp::endpoint& remote() const { return remote_; }
  const Core& core() const { return *core_; }

  [[nodiscard]] std::expected<std::optional<std::int64_t>, LinkError> try_open_bidi();
  [[nodiscard]] std::expected<std::optional<std::int64_t>, LinkError> try_open_uni();
  [[nodiscard]] std::optional<std::int64_t> take_peer_stream(bool unidirectional);
  [[nodiscard]] std::expected<ReadResult, LinkError> try_read(std::int64_t stream, std::span<std::uint8_t> into);
  [[nodiscard]] std::expected<void, LinkError> write(std::int64_t stream, std::span<const std::uint8_t> bytes,
                                                     bool fin, bool wipe = false);
  [[nodiscard]] std::expected<void, LinkError> write_secret(std::int64_t stream, std::vector<std::uint8_t>& bytes);
  [[nodiscard]] std::expected<std::size_t, LinkError> unsent(std::int64_t stream) const {
    return core_->unsent(stream);
  }
  // Reads no more of a stream; the peer is told to stop sending on it.
  void stop_reading(std::int64_t stream, std::uint64_t code);

  // Closes with a code and reason (see Core::close).
  void close(std::uint64_t code, std::string reason, CloseKind kind = CloseKind::Application);
  // Ends at once: nothing more is sent.
  void drop(std::string detail);
  // True once the connection is gone and its close, if any, delivered.
  bool idle() const { return core_->closed(); }

  // One datagram from the remote; call flush() after a batch.
  void feed(std::span<const std::uint8_t> datagram);
  // Pushes out whatever is due.
  void flush();

 private:
  Connection(asio::any_io_executor executor, std::shared_ptr<asio::ip::udp::socket> socket,
             const asio::ip::udp::endpoint& remote, std::unique_ptr<Core> core, bool owns_socket);
  // After every step of the core: send what it wrote, wake the waiters
  // once if anything changed, and set the timer to its deadline.
  void settle();
  void arm_timer();
  // Sends in batches; what the socket has no room for waits until it has.
  void send_datagrams(std::vector<Datagram> datagrams);
  void wait_writable();
  void schedule_flush();

  asio::any_io_executor executor_;
  std::shared_ptr<asio::ip::udp::socket> socket_;
  asio::ip::udp::endpoint remote_;
  std::unique_ptr<Core> core_;
  bool owns_socket_ = false;
  asio::steady_timer timer_;
  Signal signal_;
  DatagramSender sender_;
  std::vector<Datagram> blocked_datagrams_;
  bool flush_posted_ = false;
  bool write_waiting_ = false;
};

// The steady clock's time as the core counts it.
[[nodiscard]] Timestamp now();
[[nodiscard]] SocketAddress socket_address(const asio::ip::udp::endpoint& endpoint);

// Client side: a fresh UDP socket bound to the unspecified address of the
// remote's family with port 0, then a connection under the server name.
// Fails with Io (socket), Connect (refused to start); the handshake is then
// awaited with wait_established.
[[nodiscard]] std::expected<std::shared_ptr<Connection>, LinkError> start_client(
    asio::any_io_executor executor, std::shared_ptr<Credentials> credentials, const asio::ip::udp::endpoint& remote,
    const std::string& server_name, const Transport& transport = {});

// ---- waiting, built on the Signal. An empty error means the deadline passed. ----
using Waited = std::optional<LinkError>;

[[nodiscard]] asio::awaitable<std::expected<void, Waited>> wait_established(Connection& c, Deadline deadline);
[[nodiscard]] asio::awaitable<std::expected<std::int64_t, Waited>> open_bidi(Connection& c, Deadline deadline);
[[nodiscard]] asio::awaitable<std::expected<std::int64_t, Waited>> open_uni(Connection& c, Deadline deadline);
// A stream the peer opened; ConnectionLost once the connection has ended.
[[nodiscard]] asio::awaitable<std::expected<std::int64_t, Waited>> accept_stream(Connection& c, bool unidirectional,
                                                                   Deadline deadline);
[[nodiscard]] asio::awaitable<std::expected<ReadResult, Waited>> read_some(Connection& c, std::int64_t stream,
                                                              std::span<std::uint8_t> into, Deadline deadline);
// Queues the bytes and waits until they are all handed to the network.
[[nodiscard]] asio::awaitable<std::expected<void, Waited>> write_all(Connection& c, std::int64_t stream,
                                                       std::span<const std::uint8_t> bytes, bool fin,
                                                       Deadline deadline, bool wipe = false);
// Queues a secret's bytes through `write_secret` (their buffer taken, left
// empty) and waits as write_all does. `bytes` must outlive the wait.
[[nodiscard]] asio::awaitable<std::expected<void, Waited>> write_all_secret(Connection& c, std::int64_t stream,
                                                              std::vector<std::uint8_t>& bytes, Deadline deadline);
// How long a close waits for a peer that never confirms the handshake.
inline constexpr std::chrono::milliseconds CLOSE_GIVE_UP{2'000};
// Closes and waits until the close is delivered or the layer gives up.
asio::awaitable<void> close_and_wait(Connection& c, std::uint64_t code, std::string reason,
                                     std::chrono::milliseconds give_up = CLOSE_GIVE_UP,
                                     CloseKind kind = CloseKind::Application);

}  // namespace dm::net::quic
