#pragma once
// A small QUIC layer over ngtcp2 and GnuTLS, driven by one asio runtime.
//
// A Connection holds one QUIC connection and its streams. Everything it
// receives is buffered inside it, so a caller may stop waiting at any point
// and lose nothing. Waiting is done on the connection's Signal, which wakes
// every waiter whenever anything happens (data, a stream, an error); the
// waiter then looks again. All of it runs on the thread of the io_context.
#include <gnutls/gnutls.h>

#include <asio.hpp>
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "server/link_error.hpp"

struct ngtcp2_conn;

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

// TLS credentials: a client trusting exactly one certificate, or a server
// presenting a certificate with its key.
class Credentials {
 public:
  // The one trust root, DER. Fails with the TLS layer's text.
  static std::expected<std::shared_ptr<Credentials>, std::string> client(std::span<const std::uint8_t> trusted_der);
  static std::expected<std::shared_ptr<Credentials>, std::string> server(std::span<const std::uint8_t> cert_der,
                                                                         std::span<const std::uint8_t> key_pem);
  ~Credentials();
  Credentials(const Credentials&) = delete;
  Credentials& operator=(const Credentials&) = delete;
  gnutls_certificate_credentials_t handle() const { return cred_; }

 private:
  Credentials() = default;
  gnutls_certificate_credentials_t cred_ = nullptr;
};

// Transport settings; zero limits are never left to the library.
struct Transport {
  std::chrono::milliseconds idle_timeout{10'000};
  std::optional<std::chrono::milliseconds> keep_alive{std::chrono::milliseconds{3'000}};
  std::uint64_t max_streams_bidi = 100;
  std::uint64_t max_streams_uni = 100;
  std::uint64_t stream_window = 256 * 1024;
  std::uint64_t connection_window = 1024 * 1024;
};

// What a stream read gives: some bytes, the clean end, or a fault.
struct ReadResult {
  std::size_t size = 0;
  bool end = false;
};

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  enum class Role { Client, Server };

  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Signal& signal() { return signal_; }
  // Handshake finished (for a server: confirmed to the client).
  bool established() const { return established_; }
  // Set once the connection has ended for any reason; the detail text.
  const std::optional<std::string>& ended() const { return ended_; }
  // Set once the peer closed: its application code and reason, if it was an
  // application close.
  const std::optional<std::pair<std::uint64_t, std::string>>& peer_application_close() const {
    return peer_close_;
  }
  const asio::ip::udp::endpoint& remote() const { return remote_; }

  // Opening fails with ConnectionLost once the connection has ended, and
  // gives nothing while the peer allows no further stream.
  std::expected<std::optional<std::int64_t>, LinkError> try_open_bidi();
  std::expected<std::optional<std::int64_t>, LinkError> try_open_uni();
  // The next stream the peer opened (unidirectional or bidirectional), if any.
  std::optional<std::int64_t> take_peer_stream(bool unidirectional);

  // Takes buffered bytes of a stream; nothing yet is size 0 and not end.
  std::expected<ReadResult, LinkError> try_read(std::int64_t stream, std::span<std::uint8_t> into);
  // Queues bytes (and the end, with fin) to send. With wipe, every copy the
  // layer keeps is zeroed once the peer has it or the stream is gone.
  std::expected<void, LinkError> write(std::int64_t stream, std::span<const std::uint8_t> bytes, bool fin,
                                       bool wipe = false);
  // Bytes queued on a stream and not yet handed to the network.
  std::size_t unsent(std::int64_t stream) const;

  // Closes with an application code and reason (sent once the handshake is
  // confirmed, as an earlier close would lose its reason).
  void close(std::uint64_t code, std::string reason);
  // True once the connection is gone and its close, if any, delivered.
  bool idle() const { return idle_; }

  // Pushes out whatever is due; called after feeding packets.
  void flush();

  // Layer internals, used by the endpoints.
  struct Private;
  static std::shared_ptr<Connection> make(asio::any_io_executor executor, Role role);
  void feed(std::span<const std::uint8_t> datagram);

 private:
  explicit Connection(asio::any_io_executor executor);

  struct Stream {
    std::vector<std::uint8_t> received;
    std::size_t read_from = 0;
    bool fin_received = false;
    std::optional<std::uint64_t> reset_code;
    std::optional<std::uint64_t> stop_code;
    struct Chunk {
      std::vector<std::uint8_t> bytes;
      bool wipe = false;
    };
    std::deque<Chunk> chunks;
    std::uint64_t chunks_base = 0;  // stream offset of chunks.front()
    std::uint64_t sent = 0;         // offset handed to the network
    std::uint64_t queued = 0;       // offset after the last queued byte
    bool fin_queued = false;
    bool fin_sent = false;
    bool closed = false;
  };

  friend struct Private;
  friend class Listener;
  Stream* stream(std::int64_t id);
  // try_open_bidi and try_open_uni, through ngtcp2's opening call for the kind.
  std::expected<std::optional<std::int64_t>, LinkError> try_open(int (*open)(ngtcp2_conn*, std::int64_t*, void*));
  void end(std::string detail);
  void arm_timer();
  void send_datagram(std::span<const std::uint8_t> bytes);
  void write_close_now();
  void release_acked(Stream& s, std::uint64_t upto);
  void wipe_stream(Stream& s);
  void schedule_flush();

  asio::any_io_executor executor_;
  Role role_ = Role::Client;
  ngtcp2_conn* conn_ = nullptr;
  gnutls_session_t tls_ = nullptr;
  std::shared_ptr<Credentials> credentials_;
  std::shared_ptr<asio::ip::udp::socket> socket_;
  asio::ip::udp::endpoint local_;
  asio::ip::udp::endpoint remote_;
  asio::steady_timer timer_;
  Signal signal_;
  std::map<std::int64_t, Stream> streams_;
  std::deque<std::int64_t> peer_uni_;
  std::deque<std::int64_t> peer_bidi_;
  std::optional<std::string> ended_;
  std::optional<std::pair<std::uint64_t, std::string>> peer_close_;
  std::optional<std::pair<std::uint64_t, std::string>> close_request_;
  std::vector<std::uint8_t> close_packet_;
  std::deque<std::vector<std::uint8_t>> blocked_datagrams_;
  std::string host_;
  std::string verify_text_;
  bool established_ = false;
  bool confirmed_ = false;
  bool idle_ = false;
  bool flushing_ = false;
  bool flush_posted_ = false;
  bool write_waiting_ = false;
  bool closing_ = false;
  void* ref_storage_ = nullptr;
  // A server's stateless reset token and the connection ID its peer
  // chose, kept so the connection can be reset once forgotten.
  std::array<std::uint8_t, 16> reset_token_{};
  std::vector<std::uint8_t> peer_cid_;
};

// Client side: a fresh UDP socket bound to the unspecified address of the
// remote's family with port 0, then a connection under the server name.
// Fails with Io (socket), Connect (refused to start); the handshake is then
// awaited with wait_established.
std::expected<std::shared_ptr<Connection>, LinkError> start_client(asio::any_io_executor executor,
                                                                     std::shared_ptr<Credentials> credentials,
                                                                     const asio::ip::udp::endpoint& remote,
                                                                     const std::string& server_name,
                                                                     const Transport& transport = {});

// ---- waiting, built on the Signal. An empty error means the deadline passed. ----
using Waited = std::optional<LinkError>;

asio::awaitable<std::expected<void, Waited>> wait_established(Connection& c, Deadline deadline);
asio::awaitable<std::expected<std::int64_t, Waited>> open_bidi(Connection& c, Deadline deadline);
asio::awaitable<std::expected<std::int64_t, Waited>> open_uni(Connection& c, Deadline deadline);
// A stream the peer opened; ConnectionLost once the connection has ended.
asio::awaitable<std::expected<std::int64_t, Waited>> accept_stream(Connection& c, bool unidirectional,
                                                                   Deadline deadline);
asio::awaitable<std::expected<ReadResult, Waited>> read_some(Connection& c, std::int64_t stream,
                                                              std::span<std::uint8_t> into, Deadline deadline);
// Queues the bytes and waits until they are all handed to the network.
asio::awaitable<std::expected<void, Waited>> write_all(Connection& c, std::int64_t stream,
                                                       std::span<const std::uint8_t> bytes, bool fin,
                                                       Deadline deadline, bool wipe = false);
// Closes and waits until the close is delivered or the layer gives up.
asio::awaitable<void> close_and_wait(Connection& c, std::uint64_t code, std::string reason);

// Server side, for tests and tools: listens on one UDP socket, one
// connection per remote address.
class Listener {
 public:
  Listener(asio::any_io_executor executor, const asio::ip::udp::endpoint& local,
           std::shared_ptr<Credentials> credentials, Transport transport = {});
  ~Listener();
  asio::ip::udp::endpoint local_endpoint() const;
  // The next new connection (not yet established), or none at the deadline.
  asio::awaitable<std::shared_ptr<Connection>> accept(Deadline deadline);
  // Ignores every datagram from now on, so clients find no server.
  void stop();
  // Drops a connection at once, as a server that lost its state would:
  // nothing more is sent on it, and each later packet from its peer is
  // answered with a stateless reset.
  void forget(const std::shared_ptr<Connection>& connection);

 private:
  asio::awaitable<void> receive_loop();
  asio::any_io_executor executor_;
  std::shared_ptr<asio::ip::udp::socket> socket_;
  std::shared_ptr<Credentials> credentials_;
  Transport transport_;
  Signal signal_;
  std::map<asio::ip::udp::endpoint, std::weak_ptr<Connection>> connections_;
  // Peers of forgotten connections: the token and the peer's connection ID.
  std::map<asio::ip::udp::endpoint, std::pair<std::array<std::uint8_t, 16>, std::vector<std::uint8_t>>> forgotten_;
  std::deque<std::shared_ptr<Connection>> pending_;
  std::shared_ptr<bool> alive_;
};

}  // namespace dm::net::quic
