#pragma once
// One QUIC connection over ngtcp2 and GnuTLS, with no I/O of its own: it is
// handed each datagram that arrives and the current time, and gives back
// the datagrams to send and the time it next wants to be woken. A driver
// (driver.hpp) carries those over a socket and a timer; tests carry them
// between two connections in memory on a clock of their own.
//
// Everything received is buffered inside, so a caller may stop waiting at
// any point and lose nothing.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "server/link_error.hpp"
#include "server/quic/credentials.hpp"
#include "server/settings.hpp"

struct ngtcp2_conn;

namespace dm::net::quic {

// A point in time on the caller's clock, counted from that clock's start.
using Timestamp = std::chrono::nanoseconds;
inline constexpr Timestamp NEVER = Timestamp::max();

// A socket address as the system lays it out (sockaddr_in or sockaddr_in6).
struct SocketAddress {
  alignas(std::max_align_t) std::array<std::uint8_t, 32> bytes{};
  std::size_t size = 0;
};

// Transport settings; zero limits are never left to the library.
struct Transport {
  std::chrono::milliseconds idle_timeout{LINK_IDLE_TIMEOUT};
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

using Datagram = std::vector<std::uint8_t>;

// Whether a TLS server name can be sent as it stands: DNS characters only.
[[nodiscard]] bool usable_server_name(const std::string& name);
using ResetToken = std::array<std::uint8_t, 16>;

// Whose code a close carries: the application's, or the transport's (as a
// server turning a connection away gives).
enum class CloseKind { Application, Transport };

class Core {
 public:
  enum class Role { Client, Server };

  // A client connection under the server name. Fails with Connect when the
  // name or the remote address is unusable or the layer refuses to start.
  [[nodiscard]] static std::expected<std::unique_ptr<Core>, LinkError> client(
      std::shared_ptr<Credentials> credentials, const SocketAddress& local, const SocketAddress& remote,
      const std::string& server_name, const Transport& transport, Timestamp now);
  // A server connection for the peer whose first datagram this is; nothing
  // when the datagram starts no connection.
  [[nodiscard]] static std::unique_ptr<Core> accept(std::shared_ptr<Credentials> credentials,
                                                    const SocketAddress& local, const SocketAddress& remote,
                                                    std::span<const std::uint8_t> first, const Transport& transport,
                                                    Timestamp now);
  ~Core();
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;

  // ---- time and datagrams ----
  void receive(std::span<const std::uint8_t> datagram, Timestamp now);
  // Writes whatever is due: handshake, stream data, acknowledgements, a close.
  void flush(Timestamp now);
  // Runs the timers that are due; call it once deadline() has passed.
  void expire(Timestamp now);
  // When expire() is next wanted, or NEVER.
  [[nodiscard]] Timestamp deadline() const;
  // The datagrams written since the last call, oldest first.
  [[nodiscard]] std::vector<Datagram> take_datagrams();
  // True once after anything a waiter looks at has changed.
  [[nodiscard]] bool take_changed();

  // ---- state ----
  // Handshake finished (for a server: confirmed to the client).
  bool established() const { return established_; }
  // Set once the connection has ended for any reason; the detail text.
  const std::optional<std::string>& ended() const { return ended_; }
  // Set once the peer closed: its application code and reason, if it was an
  // application close.
  const std::optional<std::pair<std::uint64_t, std::string>>& peer_application_close() const {
    return peer_close_;
  }
  // True once the connection is gone and its close, if any, delivered.
  bool closed() const { return phase_ == Phase::Closed; }

  // ---- streams ----
  // Opening fails with ConnectionLost once the connection has ended, and
  // gives nothing while the peer allows no further stream.
  [[nodiscard]] std::expected<std::optional<std::int64_t>, LinkError> try_open_bidi();
  [[nodiscard]] std::expected<std::optional<std::int64_t>, LinkError> try_open_uni();
  // The next stream the peer opened (unidirectional or bidirectional), if any.
  [[nodiscard]] std::optional<std::int64_t> take_peer_stream(bool unidirectional);
  // Takes buffered bytes of a stream; nothing yet is size 0 and not end.
  [[nodiscard]] std::expected<ReadResult, LinkError> try_read(std::int64_t stream, std::span<std::uint8_t> into);
  // Queues bytes (and the end, with fin) to send. With wipe, every copy the
  // layer keeps is zeroed once the peer has it or the stream is gone.
  [[nodiscard]] std::expected<void, LinkError> write(std::int64_t stream, std::span<const std::uint8_t> bytes,
                                                     bool fin, bool wipe = false);
  // Queues a secret's bytes as `write` with wipe does, but takes their buffer
  // (left empty) instead of a copy, so that the layer's copy is the only one;
  // on failure they stay where they were.
  [[nodiscard]] std::expected<void, LinkError> write_secret(std::int64_t stream, std::vector<std::uint8_t>& bytes);
  // Bytes queued on a stream and not yet handed to the network; fails once
  // they never can be (the peer stopped the stream, the stream or the
  // connection is gone), with the text a write would give.
  [[nodiscard]] std::expected<std::size_t, LinkError> unsent(std::int64_t stream) const;
  // Reads no more of a stream: the peer is told to stop sending on it, with
  // the code (flush() sends it).
  void stop_reading(std::int64_t stream, std::uint64_t code);

  // ---- ending ----
  // Closes with a code and reason, sent once the handshake is confirmed (an
  // earlier close would lose its reason); the connection then lingers for
  // its closing period, answering with the same close.
  void close(std::uint64_t code, std::string reason, Timestamp now, CloseKind kind = CloseKind::Application);
  // Ends at once without a word, as a server that lost its state would.
  void drop(std::string detail);

  // A server's stateless reset token and the connection ID its peer chose.
  const ResetToken& reset_token() const { return reset_token_; }
  const std::vector<std::uint8_t>& peer_connection_id() const { return peer_cid_; }
  // The stateless reset a server sends for a connection it has forgotten.
  [[nodiscard]] static Datagram stateless_reset(const ResetToken& token,
                                                std::span<const std::uint8_t> peer_connection_id);

  struct Private;

 private:
  Core() = default;

  struct Stream {
    std::vector<std::uint8_t> received;
    std::size_t read_from = 0;
    bool fin_received = false;
    std::optional<std::uint64_t> reset_code;  // the peer reset its sending
    std::optional<std::uint64_t> stop_code;   // the peer stopped ours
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

  // Open; closing (our close sent, repeated to whatever still arrives until
  // the closing period is over); closed.
  enum class Phase { Open, Closing, Closed };

  // How the connection ends: its detail text (the first one given stays),
  // the close to send, and whether to linger in the closing period.
  struct Ending {
    std::string detail;
    Datagram packet;
    bool linger = false;
  };

  friend struct Private;
  Stream* stream(std::int64_t id);
  std::expected<std::optional<std::int64_t>, LinkError> try_open(int (*open)(ngtcp2_conn*, std::int64_t*, void*));
  // The one way to the end: moves to closing or closed, queues the close,
  // and wakes the waiting side.
  void close(Ending ending, Timestamp now);
  void write_requested_close(Timestamp now);
  void close_for_error(int error, Timestamp now);
  void release_acked(Stream& s, std::uint64_t upto);
  // Why nothing more can be sent on a stream, if so.
  std::optional<LinkError> send_failure(const Stream& s) const;
  void wipe_stream(Stream& s);

  Role role_ = Role::Client;
  Phase phase_ = Phase::Open;
  ngtcp2_conn* conn_ = nullptr;
  gnutls_session_t tls_ = nullptr;
  std::shared_ptr<Credentials> credentials_;
  SocketAddress local_;
  SocketAddress remote_;
  std::map<std::int64_t, Stream> streams_;
  std::deque<std::int64_t> peer_uni_;
  std::deque<std::int64_t> peer_bidi_;
  std::optional<std::string> ended_;
  std::optional<std::pair<std::uint64_t, std::string>> peer_close_;
  struct CloseRequest {
    std::uint64_t code = 0;
    std::string reason;
    CloseKind kind = CloseKind::Application;
  };
  std::optional<CloseRequest> close_request_;
  Datagram close_packet_;
  Timestamp closing_until_ = NEVER;
  std::vector<Datagram> outbox_;
  std::string host_;
  bool established_ = false;
  bool confirmed_ = false;
  bool reset_by_peer_ = false;
  bool changed_ = false;
  bool flushing_ = false;
  void* ref_storage_ = nullptr;
  ResetToken reset_token_{};
  std::vector<std::uint8_t> peer_cid_;
};

}  // namespace dm::net::quic
