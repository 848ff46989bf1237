/*
 * Implements QUIC connections on ngtcp2 with GnuTLS for the handshake, for a client and for a
 * listener that serves its peers on one socket. Datagrams go through feed into ngtcp2, whose
 * callbacks update the stream buffers and notify the Signal; flush turns queued bytes into
 * packets, sends them and re-arms the timer. Reads return flow-control credit and writes only
 * queue, each posting a flush. ended_ holds why a connection is over, closing_ covers the period
 * after an application close, and idle_ makes feed and flush do nothing. Waiting coroutines check
 * their condition again after each notification.
 */
#include "server/quic/quic.hpp"

#include <gnutls/crypto.h>
#include <gnutls/x509.h>
#include <ngtcp2/ngtcp2.h>
#include <ngtcp2/ngtcp2_crypto.h>
#include <ngtcp2/ngtcp2_crypto_gnutls.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fmt/format.h>
#include <sodium.h>

namespace dm::net::quic {

namespace {

using udp = asio::ip::udp;

// QUIC requires TLS 1.3 and rules out its middlebox compatibility mode, so both are fixed here for
// client and server alike.
constexpr const char* PRIORITY =
    "NORMAL:-VERS-ALL:+VERS-TLS1.3:-CIPHER-ALL:+AES-128-GCM:+AES-256-GCM:+CHACHA20-POLY1305:+AES-128-CCM:"
    "%DISABLE_TLS13_COMPAT_MODE";
constexpr std::size_t PACKET_ROOM = 1500;
constexpr std::size_t DATAGRAM_BATCH = 64;

// ngtcp2 has no clock of its own: its timestamps come from here, and arm_timer turns its expiry
// back into a Clock time point, so both must use the same clock and count nanoseconds.
ngtcp2_tstamp now_ts() {
  return static_cast<ngtcp2_tstamp>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count());
}

void random_bytes(std::uint8_t* out, std::size_t n) {
  if (gnutls_rnd(GNUTLS_RND_RANDOM, out, n) != 0) {
    // A failing system generator leaves no safe choice but to stop.
    std::abort();
  }
}

ngtcp2_cid random_cid(std::size_t len) {
  ngtcp2_cid cid{};
  cid.datalen = len;
  random_bytes(cid.data, len);
  return cid;
}

// Borrows the endpoint's storage instead of copying it, so the endpoint must outlive the use of
// the result. ngtcp2's field is not const, hence the cast.
ngtcp2_addr addr_of(const udp::endpoint& e) {
  ngtcp2_addr a{};
  a.addr = const_cast<ngtcp2_sockaddr*>(reinterpret_cast<const ngtcp2_sockaddr*>(e.data()));
  a.addrlen = static_cast<ngtcp2_socklen>(e.size());
  return a;
}

// Codes 0 to 16 index the table, so its order is the QUIC code numbering. Codes 0x100 to 0x1ff
// carry a TLS alert in the low byte: 0x12a is 298, and 298 - 256 prints as error 42.
std::string transport_code_text(std::uint64_t code) {
  static constexpr std::array<const char*, 17> names = {
      "no error",
      "internal error",
      "connection refused",
      "flow control error",
      "stream limit error",
      "stream state error",
      "final size error",
      "frame encoding error",
      "transport parameter error",
      "connection id limit error",
      "protocol violation",
      "invalid token",
      "application error",
      "crypto buffer exceeded",
      "key update error",
      "aead limit reached",
      "no viable path",
  };
  if (code < names.size()) return names[code];
  if (code >= 0x100 && code <= 0x1ff) return fmt::format("the cryptographic handshake failed: error {}", code - 0x100);
  return fmt::format("unknown error 0x{:x}", code);
}

std::string with_reason(std::string head, std::string_view reason) {
  if (!reason.empty()) {
    head += ": ";
    head += reason;
  }
  return head;
}

// The pointer is the raw Connection given to ngtcp2 at creation. It stays valid because the
// connection's destructor deletes the ngtcp2 object.
Connection* self(void* user_data) { return static_cast<Connection*>(user_data); }

}  // namespace

// ---------------- Signal ----------------

asio::awaitable<bool> Signal::wait(Deadline deadline) {
  asio::steady_timer timer(executor_);
  timer.expires_at(deadline);
  // Removes the timer from the shared list when the coroutine finishes or is destroyed while
  // suspended. Being declared after the timer it is destroyed first, before the pointer would
  // dangle.
  struct Registration {
    std::shared_ptr<std::vector<asio::steady_timer*>> list;
    asio::steady_timer* timer;
    ~Registration() { std::erase(*list, timer); }
  } registration{waiters_, &timer};
  waiters_->push_back(&timer);
  std::error_code ec;
  co_await timer.async_wait(asio::redirect_error(asio::use_awaitable, ec));
  co_return ec == asio::error::operation_aborted;
}

void Signal::notify() {
  for (auto* t : *waiters_) t->cancel();
}

// ---------------- Credentials ----------------

Credentials::~Credentials() {
  if (cred_ != nullptr) gnutls_certificate_free_credentials(cred_);
}

std::expected<std::shared_ptr<Credentials>, std::string> Credentials::client(
    std::span<const std::uint8_t> trusted_der) {
  std::shared_ptr<Credentials> c(new Credentials());
  if (int r = gnutls_certificate_allocate_credentials(&c->cred_); r < 0) return std::unexpected(gnutls_strerror(r));
  gnutls_datum_t der{const_cast<unsigned char*>(trusted_der.data()), static_cast<unsigned>(trusted_der.size())};
  // Only a well-formed certificate may become the trust root.
  gnutls_x509_crt_t crt;
  if (int r = gnutls_x509_crt_init(&crt); r < 0) return std::unexpected(gnutls_strerror(r));
  // This parse only validates the bytes, and its result is thrown away; the credentials load the
  // certificate again from the same DER below.
  int r = gnutls_x509_crt_import(crt, &der, GNUTLS_X509_FMT_DER);
  gnutls_x509_crt_deinit(crt);
  if (r < 0) return std::unexpected(gnutls_strerror(r));
  r = gnutls_certificate_set_x509_trust_mem(c->cred_, &der, GNUTLS_X509_FMT_DER);
  if (r < 0) return std::unexpected(gnutls_strerror(r));
  // The call gives the number of certificates it took, so zero is no error code but still leaves
  // no trust anchor.
  if (r == 0) return std::unexpected(std::string("the certificate can't be used as a trust anchor"));
  return c;
}

std::expected<std::shared_ptr<Credentials>, std::string> Credentials::server(std::span<const std::uint8_t> cert_der,
                                                                             std::span<const std::uint8_t> key_pem) {
  std::shared_ptr<Credentials> c(new Credentials());
  if (int r = gnutls_certificate_allocate_credentials(&c->cred_); r < 0) return std::unexpected(gnutls_strerror(r));
  gnutls_datum_t cert{const_cast<unsigned char*>(cert_der.data()), static_cast<unsigned>(cert_der.size())};
  gnutls_datum_t key{const_cast<unsigned char*>(key_pem.data()), static_cast<unsigned>(key_pem.size())};
  // The certificate comes as DER; the key as PEM, which key_mem2 reads with either format flag only
  // for the certificate, so the key is imported apart.
  gnutls_x509_crt_t crt;
  gnutls_x509_privkey_t pk;
  if (int r = gnutls_x509_crt_init(&crt); r < 0) return std::unexpected(gnutls_strerror(r));
  if (int r = gnutls_x509_privkey_init(&pk); r < 0) {
    gnutls_x509_crt_deinit(crt);
    return std::unexpected(gnutls_strerror(r));
  }
  // Each step runs only if the one before succeeded, so r holds the first error and both handles
  // are released in one place.
  int r = gnutls_x509_crt_import(crt, &cert, GNUTLS_X509_FMT_DER);
  if (r >= 0) r = gnutls_x509_privkey_import(pk, &key, GNUTLS_X509_FMT_PEM);
  if (r >= 0) r = gnutls_certificate_set_x509_key(c->cred_, &crt, 1, pk);
  gnutls_x509_crt_deinit(crt);
  gnutls_x509_privkey_deinit(pk);
  if (r < 0) return std::unexpected(gnutls_strerror(r));
  return c;
}

// ---------------- Connection callbacks ----------------

struct Connection::Private {
  static ngtcp2_conn* get_conn(ngtcp2_crypto_conn_ref* ref) { return self(ref->user_data)->conn_; }
  // For a server completion counts as confirmation too; a client learns of that separately in
  // handshake_confirmed. flush holds an application close back until confirmed_ is set.
  static int handshake_completed(ngtcp2_conn*, void* ud) {
    auto* c = self(ud);
    c->established_ = true;
    if (c->role_ == Role::Server) c->confirmed_ = true;
    c->signal_.notify();
    return 0;
  }
  static int handshake_confirmed(ngtcp2_conn*, void* ud) {
    auto* c = self(ud);
    c->confirmed_ = true;
    c->signal_.notify();
    return 0;
  }
  // Appends the bytes in stream order. Flow-control credit is given back not here but in try_read,
  // so a reader that falls behind slows the peer down.
  static int recv_stream_data(ngtcp2_conn*, std::uint32_t flags, std::int64_t id, std::uint64_t, const std::uint8_t* data,
                              std::size_t len, void* ud, void*) {
    auto* c = self(ud);
    Stream* s = c->stream(id);
    // Drops the part already read once it makes up at least half of the buffer: with 100 bytes
    // held, 50 read bytes trigger it and 49 don't. Each erase thus moves no more bytes than it
    // frees, which keeps long streams cheap.
    if (s->read_from > 0 && s->read_from * 2 >= s->received.size()) {
      s->received.erase(s->received.begin(), s->received.begin() + static_cast<std::ptrdiff_t>(s->read_from));
      s->read_from = 0;
    }
    s->received.insert(s->received.end(), data, data + len);
    if ((flags & NGTCP2_STREAM_DATA_FLAG_FIN) != 0) s->fin_received = true;
    c->signal_.notify();
    return 0;
  }
  // ngtcp2 reports acknowledgements as a growing prefix without gaps, so offset + len is how far
  // the stream is acknowledged from its start.
  static int acked_stream_data_offset(ngtcp2_conn*, std::int64_t id, std::uint64_t offset, std::uint64_t len, void* ud,
                                      void*) {
    auto* c = self(ud);
    auto it = c->streams_.find(id);
    if (it != c->streams_.end()) c->release_acked(it->second, offset + len);
    return 0;
  }
  static int stream_open(ngtcp2_conn* conn, std::int64_t id, void* ud) {
    auto* c = self(ud);
    c->stream(id);
    if (ngtcp2_conn_is_local_stream(conn, id) == 0) {
      (ngtcp2_is_bidi_stream(id) != 0 ? c->peer_bidi_ : c->peer_uni_).push_back(id);
      c->signal_.notify();
    }
    return 0;
  }
  // The entry stays in streams_ so that bytes received before the close can still be read. Only
  // the send side is emptied, since nothing will be retransmitted any more.
  static int stream_close(ngtcp2_conn*, std::uint32_t, std::int64_t id, std::uint64_t, void* ud, void*) {
    auto* c = self(ud);
    auto it = c->streams_.find(id);
    if (it != c->streams_.end()) {
      it->second.closed = true;
      c->wipe_stream(it->second);
    }
    c->signal_.notify();
    return 0;
  }
  // Only records the code; try_read hands out the buffered bytes before it reports the reset.
  static int stream_reset(ngtcp2_conn*, std::int64_t id, std::uint64_t, std::uint64_t code, void* ud, void*) {
    auto* c = self(ud);
    c->stream(id)->reset_code = code;
    c->signal_.notify();
    return 0;
  }
  static int stream_stop_sending(ngtcp2_conn*, std::int64_t id, std::uint64_t code, void* ud, void*) {
    auto* c = self(ud);
    c->stream(id)->stop_code = code;
    c->signal_.notify();
    return 0;
  }
  // The peer raised its stream limit, so coroutines that found no stream available try again.
  static int extend_streams(ngtcp2_conn*, std::uint64_t, void* ud) {
    self(ud)->signal_.notify();
    return 0;
  }
  static int extend_stream_data(ngtcp2_conn*, std::int64_t, std::uint64_t, void* ud, void*) {
    auto* c = self(ud);
    c->signal_.notify();
    return 0;
  }
  // end keeps the first reason it is given, so this text survives whatever feed reports for the
  // same packet.
  static int recv_stateless_reset(ngtcp2_conn*, const ngtcp2_pkt_stateless_reset*, void* ud) {
    self(ud)->end("reset by peer");
    return 0;
  }
  static void rand(std::uint8_t* dest, std::size_t len, const ngtcp2_rand_ctx*) { random_bytes(dest, len); }
  static int new_connection_id(ngtcp2_conn*, ngtcp2_cid* cid, std::uint8_t* token, std::size_t len, void*) {
    cid->datalen = len;
    random_bytes(cid->data, len);
    random_bytes(token, NGTCP2_STATELESS_RESET_TOKENLEN);
    return 0;
  }

  // The first flight differs by role: a client starts the handshake and must handle a Retry, while
  // a server derives its keys from the client's first packet. Callbacks left null are ones ngtcp2
  // treats as optional.
  static ngtcp2_callbacks callbacks(Role role) {
    ngtcp2_callbacks cb{};
    if (role == Role::Client) {
      cb.client_initial = ngtcp2_crypto_client_initial_cb;
      cb.recv_retry = ngtcp2_crypto_recv_retry_cb;
    } else {
      cb.recv_client_initial = ngtcp2_crypto_recv_client_initial_cb;
    }
    cb.recv_crypto_data = ngtcp2_crypto_recv_crypto_data_cb;
    cb.encrypt = ngtcp2_crypto_encrypt_cb;
    cb.decrypt = ngtcp2_crypto_decrypt_cb;
    cb.hp_mask = ngtcp2_crypto_hp_mask_cb;
    cb.update_key = ngtcp2_crypto_update_key_cb;
    cb.delete_crypto_aead_ctx = ngtcp2_crypto_delete_crypto_aead_ctx_cb;
    cb.delete_crypto_cipher_ctx = ngtcp2_crypto_delete_crypto_cipher_ctx_cb;
    cb.get_path_challenge_data = ngtcp2_crypto_get_path_challenge_data_cb;
    cb.version_negotiation = ngtcp2_crypto_version_negotiation_cb;
    cb.rand = rand;
    cb.get_new_connection_id = new_connection_id;
    cb.handshake_completed = handshake_completed;
    cb.handshake_confirmed = handshake_confirmed;
    cb.recv_stream_data = recv_stream_data;
    cb.acked_stream_data_offset = acked_stream_data_offset;
    cb.stream_open = stream_open;
    cb.stream_close = stream_close;
    cb.stream_reset = stream_reset;
    cb.stream_stop_sending = stream_stop_sending;
    cb.extend_max_local_streams_bidi = extend_streams;
    cb.extend_max_local_streams_uni = extend_streams;
    cb.extend_max_stream_data = extend_stream_data;
    cb.recv_stateless_reset = recv_stateless_reset;
    return cb;
  }

  // Client and server share this, so both announce their limits the same way. initial_ts must come
  // from the clock used in all later calls, or ngtcp2's timing would be off from the start.
  static void fill(ngtcp2_settings& settings, ngtcp2_transport_params& params, const Transport& t) {
    ngtcp2_settings_default(&settings);
    settings.initial_ts = now_ts();
    settings.initial_rtt = 50 * NGTCP2_MILLISECONDS;
    settings.max_window = 16 * 1024 * 1024;
    settings.max_stream_window = 16 * 1024 * 1024;
    ngtcp2_transport_params_default(&params);
    params.initial_max_streams_bidi = t.max_streams_bidi;
    params.initial_max_streams_uni = t.max_streams_uni;
    params.initial_max_stream_data_bidi_local = t.stream_window;
    params.initial_max_stream_data_bidi_remote = t.stream_window;
    params.initial_max_stream_data_uni = t.stream_window;
    params.initial_max_data = t.connection_window;
    params.max_idle_timeout = static_cast<ngtcp2_duration>(t.idle_timeout.count()) * NGTCP2_MILLISECONDS;
  }

  // Binds the TLS session to the connection; false with the layer's text.
  static std::expected<void, std::string> bind_tls(Connection& c, unsigned flags) {
    // conn_ must exist by now, as the session is attached to it at the end. The handle is stored
    // in the connection straight away, so the destructor frees it if a later step fails.
    if (int r = gnutls_init(&c.tls_, flags); r < 0) return std::unexpected(gnutls_strerror(r));
    int r = c.role_ == Role::Client ? ngtcp2_crypto_gnutls_configure_client_session(c.tls_)
                                    : ngtcp2_crypto_gnutls_configure_server_session(c.tls_);
    if (r != 0) return std::unexpected(std::string("can't prepare the TLS session"));
    if (r = gnutls_priority_set_direct(c.tls_, PRIORITY, nullptr); r < 0) return std::unexpected(gnutls_strerror(r));
    if (r = gnutls_credentials_set(c.tls_, GNUTLS_CRD_CERTIFICATE, c.credentials_->handle()); r < 0)
      return std::unexpected(gnutls_strerror(r));
    // The session keeps only the raw pointer, so the ref must live until the session is gone;
    // ref_storage_ holds it for the destructor.
    auto* ref = new ngtcp2_crypto_conn_ref{get_conn, &c};
    c.ref_storage_ = ref;
    gnutls_session_set_ptr(c.tls_, ref);
    ngtcp2_conn_set_tls_native_handle(c.conn_, c.tls_);
    return {};
  }

  static std::expected<std::shared_ptr<Connection>, LinkError> start_client(asio::any_io_executor executor,
                                                                            std::shared_ptr<Credentials> credentials,
                                                                            const udp::endpoint& remote,
                                                                            const std::string& server_name,
                                                                            const Transport& transport);
};

// ---------------- Connection ----------------

Connection::Connection(asio::any_io_executor executor)
    : executor_(executor), timer_(executor), signal_(executor) {}

std::shared_ptr<Connection> Connection::make(asio::any_io_executor executor, Role role) {
  std::shared_ptr<Connection> c(new Connection(std::move(executor)));
  c->role_ = role;
  return c;
}

// Order matters: the ngtcp2 object goes before the TLS session it refers to, and the ref goes last
// because the session points at it. A partly built connection passes through here too, hence the
// null checks.
Connection::~Connection() {
  for (auto& [id, s] : streams_) wipe_stream(s);
  if (conn_ != nullptr) ngtcp2_conn_del(conn_);
  if (tls_ != nullptr) gnutls_deinit(tls_);
  delete static_cast<ngtcp2_crypto_conn_ref*>(ref_storage_);
  // Only a client owns its socket; closing it ends the receive loop, which holds the socket as
  // well. A server's connection shares the listener's.
  if (role_ == Role::Client && socket_) {
    std::error_code ec;
    socket_->close(ec);
  }
}

Connection::Stream* Connection::stream(std::int64_t id) { return &streams_[id]; }

// The first reason wins, so later failures can't overwrite the cause. Setting idle_ is left to the
// caller.
void Connection::end(std::string detail) {
  if (!ended_) ended_ = std::move(detail);
  signal_.notify();
}

// Clearing a vector leaves its bytes in freed memory, so chunks marked wipe are zeroed first, with
// a call the compiler may not drop. The base moves to queued, the offset at which the next chunk
// would start.
void Connection::wipe_stream(Stream& s) {
  for (auto& chunk : s.chunks) {
    if (chunk.wipe && !chunk.bytes.empty()) sodium_memzero(chunk.bytes.data(), chunk.bytes.size());
  }
  s.chunks_base = s.queued;
  s.chunks.clear();
}

// Chunks are kept until acknowledged because ngtcp2 refers to their bytes for retransmission. Only
// whole chunks go: with base 0, chunks of 100 and 50 bytes and upto 120, the first is dropped and
// the base becomes 100; the second ends at 150 and stays.
void Connection::release_acked(Stream& s, std::uint64_t upto) {
  while (!s.chunks.empty() && s.chunks_base + s.chunks.front().bytes.size() <= upto) {
    auto& front = s.chunks.front();
    if (front.wipe && !front.bytes.empty()) sodium_memzero(front.bytes.data(), front.bytes.size());
    s.chunks_base += front.bytes.size();
    s.chunks.pop_front();
  }
  signal_.notify();
}

// An empty optional means the peer's stream limit is reached; extend_streams wakes the waiters
// when it rises. The new id gets its entry here, since write refuses ids it does not find.
std::expected<std::optional<std::int64_t>, LinkError> Connection::try_open(
    int (*open)(ngtcp2_conn*, std::int64_t*, void*)) {
  if (ended_) return std::unexpected(LinkError{LinkError::ConnectionLost{*ended_}});
  std::int64_t id = -1;
  int r = open(conn_, &id, nullptr);
  if (r == NGTCP2_ERR_STREAM_ID_BLOCKED) return std::optional<std::int64_t>{};
  if (r != 0) return std::unexpected(LinkError{LinkError::ConnectionLost{ngtcp2_strerror(r)}});
  stream(id);
  return id;
}

std::expected<std::optional<std::int64_t>, LinkError> Connection::try_open_bidi() {
  return try_open(ngtcp2_conn_open_bidi_stream);
}

std::expected<std::optional<std::int64_t>, LinkError> Connection::try_open_uni() {
  return try_open(ngtcp2_conn_open_uni_stream);
}

std::optional<std::int64_t> Connection::take_peer_stream(bool unidirectional) {
  auto& queue = unidirectional ? peer_uni_ : peer_bidi_;
  if (queue.empty()) return std::nullopt;
  const std::int64_t id = queue.front();
  queue.pop_front();
  return id;
}

// Buffered bytes come before bad news: the order is data, clean end, peer reset, lost connection.
// The end is a result of its own with size 0, so after the last bytes one more call is needed to
// see it.
std::expected<ReadResult, LinkError> Connection::try_read(std::int64_t id, std::span<std::uint8_t> into) {
  auto it = streams_.find(id);
  if (it == streams_.end()) return std::unexpected(LinkError{LinkError::Receive{"closed stream"}});
  Stream& s = it->second;
  const std::size_t buffered = s.received.size() - s.read_from;
  if (buffered > 0 && !into.empty()) {
    const std::size_t n = std::min(buffered, into.size());
    std::memcpy(into.data(), s.received.data() + s.read_from, n);
    s.read_from += n;
    if (s.read_from == s.received.size()) {
      s.received.clear();
      s.read_from = 0;
    }
    // Credit is returned for the stream and for the whole connection, as QUIC limits both; the
    // posted flush carries it to the peer.
    if (conn_ != nullptr && !ended_) {
      ngtcp2_conn_extend_max_stream_offset(conn_, id, n);
      ngtcp2_conn_extend_max_offset(conn_, n);
      schedule_flush();
    }
    return ReadResult{n, false};
  }
  if (buffered == 0 && s.fin_received) return ReadResult{0, true};
  if (s.reset_code) return std::unexpected(LinkError{LinkError::Receive{fmt::format("stream reset by peer: error {}", *s.reset_code)}});
  if (ended_) return std::unexpected(LinkError{LinkError::Receive{"connection lost"}});
  return ReadResult{0, false};
}

// Only queues: the bytes are copied, so the caller may reuse its own at once, and `wipe` covers
// just that copy. An empty span with fin queues the end alone. After fin, further writes fail as
// on a closed stream.
std::expected<void, LinkError> Connection::write(std::int64_t id, std::span<const std::uint8_t> bytes, bool fin,
                                                 bool wipe) {
  if (ended_) return std::unexpected(LinkError{LinkError::Send{"connection lost"}});
  auto it = streams_.find(id);
  if (it == streams_.end() || it->second.fin_queued || it->second.closed)
    return std::unexpected(LinkError{LinkError::Send{"closed stream"}});
  Stream& s = it->second;
  if (s.stop_code) return std::unexpected(LinkError{LinkError::Send{fmt::format("sending stopped by peer: error {}", *s.stop_code)}});
  if (!bytes.empty()) {
    s.chunks.push_back(Stream::Chunk{std::vector<std::uint8_t>(bytes.begin(), bytes.end()), wipe});
    s.queued += bytes.size();
  }
  if (fin) s.fin_queued = true;
  schedule_flush();
  return {};
}

// A FIN still to be sent counts as one: with 10 bytes queued and sent and the FIN pending the
// result is 1, so write_all waits for the end too. An unknown stream gives 0.
std::size_t Connection::unsent(std::int64_t id) const {
  auto it = streams_.find(id);
  if (it == streams_.end()) return 0;
  const Stream& s = it->second;
  return static_cast<std::size_t>(s.queued - s.sent) + ((s.fin_queued && !s.fin_sent) ? 1 : 0);
}

// Stores the request; flush writes the close once the handshake is confirmed and sends no stream
// data until then. A second call before that replaces code and reason. On a connection that has
// already ended there is nobody to tell, so it just becomes idle.
void Connection::close(std::uint64_t code, std::string reason) {
  if (ended_ || closing_) {
    if (!closing_) idle_ = true;
    signal_.notify();
    return;
  }
  close_request_ = std::make_pair(code, std::move(reason));
  flush();
}

void Connection::schedule_flush() {
  if (flush_posted_) return;
  flush_posted_ = true;
  asio::post(executor_, [weak = weak_from_this()] {
    if (auto c = weak.lock()) {
      c->flush_posted_ = false;
      c->flush();
    }
  });
}

// Datagrams keep their order: while some are held back, new ones join the queue instead of
// overtaking them.
void Connection::send_datagram(std::span<const std::uint8_t> bytes) {
  if (!socket_) return;
  if (!blocked_datagrams_.empty()) {
    blocked_datagrams_.emplace_back(bytes.begin(), bytes.end());
    return;
  }
  std::error_code ec;
  socket_->send_to(asio::buffer(bytes.data(), bytes.size()), remote_, 0, ec);
  if (ec == asio::error::would_block || ec == asio::error::try_again) {
    blocked_datagrams_.emplace_back(bytes.begin(), bytes.end());
    if (!write_waiting_) {
      write_waiting_ = true;
      socket_->async_wait(udp::socket::wait_write, [weak = weak_from_this()](std::error_code wec) {
        auto c = weak.lock();
        if (!c) return;
        c->write_waiting_ = false;
        if (wec) return;
        while (!c->blocked_datagrams_.empty()) {
          std::error_code sec;
          auto& d = c->blocked_datagrams_.front();
          c->socket_->send_to(asio::buffer(d), c->remote_, 0, sec);
          if (sec == asio::error::would_block || sec == asio::error::try_again) break;
          c->blocked_datagrams_.pop_front();
        }
        if (!c->blocked_datagrams_.empty()) {
          // Passing the rest through send_datagram again queues it and starts a new wait, which
          // happens only if the queue is found empty. The clear makes sure of that after the move.
          auto again = std::move(c->blocked_datagrams_);
          c->blocked_datagrams_.clear();
          for (auto& d : again) c->send_datagram(d);
        } else {
          c->flush();
        }
      });
    }
  }
  // Other send failures lose the datagram; the peer's loss recovery copes.
}

// Needs close_request_ to be set, as it is read unchecked. closing_ is set so that flush stays
// quiet and feed answers whatever still arrives with the same packet.
void Connection::write_close_now() {
  std::array<std::uint8_t, PACKET_ROOM> buf{};
  ngtcp2_connection_close_error cc{};
  ngtcp2_connection_close_error_set_application_error(
      &cc, close_request_->first, reinterpret_cast<const std::uint8_t*>(close_request_->second.data()),
      close_request_->second.size());
  ngtcp2_path_storage ps;
  ngtcp2_path_storage_zero(&ps);
  ngtcp2_pkt_info pi{};
  const auto n = ngtcp2_conn_write_connection_close(conn_, &ps.path, &pi, buf.data(), buf.size(), &cc, now_ts());
  closing_ = true;
  end("closed");
  if (n <= 0) {
    idle_ = true;
    signal_.notify();
    return;
  }
  close_packet_.assign(buf.begin(), buf.begin() + n);
  send_datagram(close_packet_);
  // The closing period: three probe timeouts, then the endpoint is idle.
  timer_.expires_after(std::chrono::nanoseconds(3 * ngtcp2_conn_get_pto(conn_)));
  // expires_after has cancelled the wait for ngtcp2's expiry; from here the timer only ends the
  // closing period. With a probe timeout of 100 ms the connection becomes idle after 300 ms.
  timer_.async_wait([weak = weak_from_this()](std::error_code ec) {
    if (ec) return;
    if (auto c = weak.lock()) {
      c->idle_ = true;
      c->signal_.notify();
    }
  });
}

// One pass picks a stream with something to send, offers its bytes to ngtcp2 and sends each
// finished packet, until ngtcp2 has no more. Acknowledgements, credit and handshake data leave
// this way too, so it is called even when no stream has bytes.
void Connection::flush() {
  // closing_ is tested before ended_, because writing a close sets both, and an early idle_ would
  // cut the closing period short.
  if (conn_ == nullptr || idle_ || closing_ || flushing_) return;
  if (ended_) {
    idle_ = true;
    signal_.notify();
    return;
  }
  // Before confirmation the pass goes on without stream data, so the handshake can still finish
  // and let the close out.
  if (close_request_ && confirmed_) {
    write_close_now();
    return;
  }
  flushing_ = true;
  std::array<std::uint8_t, PACKET_ROOM> buf{};
  const std::size_t room = std::min(buf.size(), ngtcp2_conn_get_max_tx_udp_payload_size(conn_));
  std::vector<std::int64_t> blocked;
  const ngtcp2_tstamp ts = now_ts();
  for (int guard = 0; guard < 100'000; ++guard) {
    // The next stream with something to send, not found blocked in this pass.
    Stream* s = nullptr;
    std::int64_t id = -1;
    if (!close_request_) {
      for (auto& [sid, st] : streams_) {
        if (st.closed || (st.sent == st.queued && !(st.fin_queued && !st.fin_sent))) continue;
        if (std::find(blocked.begin(), blocked.end(), sid) != blocked.end()) continue;
        s = &st;
        id = sid;
        break;
      }
    }
    std::array<ngtcp2_vec, 8> vecs{};
    std::size_t nvec = 0;
    // With this flag ngtcp2 may leave a packet open for data of further streams and return
    // WRITE_MORE, instead of building a small packet per stream.
    std::uint32_t flags = NGTCP2_WRITE_STREAM_FLAG_MORE;
    if (s != nullptr) {
      // Finds the unsent bytes by stream offset. With base 100, sent 130 and chunks of 20 and 50
      // bytes, the first ends at 120 and is passed over; the second covers 120 to 170, so skip is
      // 10 and 40 bytes remain.
      std::uint64_t offset = s->chunks_base;
      for (auto& chunk : s->chunks) {
        const std::uint64_t end_offset = offset + chunk.bytes.size();
        if (end_offset > s->sent && nvec < vecs.size()) {
          const std::size_t skip = static_cast<std::size_t>(s->sent > offset ? s->sent - offset : 0);
          vecs[nvec].base = chunk.bytes.data() + skip;
          vecs[nvec].len = chunk.bytes.size() - skip;
          ++nvec;
        }
        offset = end_offset;
      }
      if (s->fin_queued) flags |= NGTCP2_WRITE_STREAM_FLAG_FIN;
    }
    ngtcp2_path_storage ps;
    ngtcp2_path_storage_zero(&ps);
    ngtcp2_pkt_info pi{};
    ngtcp2_ssize datalen = -1;
    const auto n = ngtcp2_conn_writev_stream(conn_, &ps.path, &pi, buf.data(), room, &datalen, flags, id,
                                             nvec > 0 ? vecs.data() : nullptr, nvec, ts);
    // Counted before n is examined: on WRITE_MORE n is negative although the bytes were taken, and
    // missing them would offer them twice.
    if (s != nullptr && datalen >= 0) {
      s->sent += static_cast<std::uint64_t>(datalen);
      if (s->fin_queued && s->sent == s->queued) s->fin_sent = true;
    }
    if (n < 0) {
      // The packet in buf is unfinished, so the next call must get the same buffer; a call with id
      // -1 completes it when no stream is left.
      if (n == NGTCP2_ERR_WRITE_MORE) continue;
      // This stream can't send now but others may, so it is only left out for the rest of the
      // pass.
      if (n == NGTCP2_ERR_STREAM_DATA_BLOCKED || n == NGTCP2_ERR_STREAM_SHUT_WR || n == NGTCP2_ERR_STREAM_NOT_FOUND) {
        blocked.push_back(id);
        continue;
      }
      flushing_ = false;
      end(ngtcp2_strerror(static_cast<int>(n)));
      idle_ = true;
      return;
    }
    // Nothing is left to send, or congestion control allows no more for now; the timer or an
    // incoming packet leads to the next pass.
    if (n == 0) break;
    send_datagram({buf.data(), static_cast<std::size_t>(n)});
  }
  ngtcp2_conn_update_pkt_tx_time(conn_, ts);
  flushing_ = false;
  arm_timer();
}

// Follows ngtcp2's next expiry, where UINT64_MAX means there is none. It is called after each
// completed pass because sending changes the expiry.
void Connection::arm_timer() {
  const ngtcp2_tstamp expiry = ngtcp2_conn_get_expiry(conn_);
  if (expiry == UINT64_MAX) {
    timer_.cancel();
    return;
  }
  timer_.expires_at(Clock::time_point(std::chrono::nanoseconds(expiry)));
  timer_.async_wait([weak = weak_from_this()](std::error_code ec) {
    if (ec) return;
    auto c = weak.lock();
    if (!c || c->idle_ || c->closing_ || c->ended_) return;
    const int r = ngtcp2_conn_handle_expiry(c->conn_, now_ts());
    if (r != 0) {
      // Nothing heard for the idle time: the connection is simply gone.
      c->end(r == NGTCP2_ERR_IDLE_CLOSE || r == NGTCP2_ERR_HANDSHAKE_TIMEOUT ? "timed out" : ngtcp2_strerror(r));
      c->idle_ = true;
      c->signal_.notify();
      return;
    }
    c->flush();
  });
}

// Reads one datagram and sends nothing on success: callers flush after a batch, so several packets
// can share one acknowledgement. The failure paths end the connection and make it idle themselves.
void Connection::feed(std::span<const std::uint8_t> datagram) {
  if (conn_ == nullptr || idle_) return;
  // The peer still sends, so it may have missed our close; it gets the stored packet once more.
  if (closing_) {
    if (!close_packet_.empty()) send_datagram(close_packet_);
    return;
  }
  ngtcp2_path path{addr_of(local_), addr_of(remote_), nullptr};
  ngtcp2_pkt_info pi{};
  const int r = ngtcp2_conn_read_pkt(conn_, &path, &pi, datagram.data(), datagram.size(), now_ts());
  if (r == 0) {
    signal_.notify();
    return;
  }
  // The peer has closed, and QUIC allows no reply in that state. peer_close_ is filled only for an
  // application close; a transport code just becomes text.
  if (r == NGTCP2_ERR_DRAINING) {
    ngtcp2_connection_close_error cc{};
    ngtcp2_conn_get_connection_close_error(conn_, &cc);
    const std::string_view reason(reinterpret_cast<const char*>(cc.reason), cc.reason == nullptr ? 0 : cc.reasonlen);
    if (cc.type == NGTCP2_CONNECTION_CLOSE_ERROR_CODE_TYPE_APPLICATION) {
      peer_close_ = std::make_pair(cc.error_code, std::string(reason));
      end(reason.empty() ? fmt::format("closed by peer: {}", cc.error_code)
                         : fmt::format("closed by peer: {} (code {})", reason, cc.error_code));
    } else {
      end(with_reason(fmt::format("aborted by peer: {}", transport_code_text(cc.error_code)), reason));
    }
    idle_ = true;
    signal_.notify();
    return;
  }
  if (r == NGTCP2_ERR_RECV_VERSION_NEGOTIATION) {
    end("peer doesn't implement any supported version");
    idle_ = true;
    signal_.notify();
    return;
  }
  if (r == NGTCP2_ERR_DROP_CONN || r == NGTCP2_ERR_RETRY) {
    end(ngtcp2_strerror(r));
    idle_ = true;
    signal_.notify();
    return;
  }
  // A transport error of our own (a failed certificate check among them):
  // tell the peer, then the connection is over.
  ngtcp2_connection_close_error cc{};
  std::string detail;
  if (r == NGTCP2_ERR_CRYPTO) {
    const std::uint8_t alert = ngtcp2_conn_get_tls_alert(conn_);
    ngtcp2_connection_close_error_set_transport_error_tls_alert(&cc, alert, nullptr, 0);
    std::string reason;
    if (tls_ != nullptr) {
      // A nonzero status means the certificate check failed, and GnuTLS then supplies readable
      // text, which it allocates and which must be released with gnutls_free.
      const unsigned status = gnutls_session_get_verify_cert_status(tls_);
      gnutls_datum_t out{};
      if (status != 0 && gnutls_certificate_verification_status_print(status, GNUTLS_CRT_X509, &out, 0) == 0) {
        reason.assign(reinterpret_cast<const char*>(out.data), out.size);
        gnutls_free(out.data);
      }
    }
    detail = with_reason(transport_code_text(0x100u + alert), reason);
  } else {
    ngtcp2_connection_close_error_set_transport_error_liberr(&cc, r, nullptr, 0);
    detail = with_reason(transport_code_text(cc.error_code), ngtcp2_strerror(r));
  }
  std::array<std::uint8_t, PACKET_ROOM> buf{};
  ngtcp2_path_storage ps;
  ngtcp2_path_storage_zero(&ps);
  ngtcp2_pkt_info wpi{};
  const auto n = ngtcp2_conn_write_connection_close(conn_, &ps.path, &wpi, buf.data(), buf.size(), &cc, now_ts());
  // Unlike in write_close_now there is no closing period: the packet is sent once and the
  // connection is idle right away.
  end(std::move(detail));
  if (n > 0) send_datagram({buf.data(), static_cast<std::size_t>(n)});
  idle_ = true;
  signal_.notify();
}

// ---------------- client ----------------

namespace {

// Letters, digits, '-', '.' and '_' only, so an IPv6 literal is refused for its colons. A null
// byte is refused as well, which lets the name be passed on as a C string without being cut. 253
// is the longest a DNS name can be as text.
bool usable_server_name(const std::string& name) {
  if (name.empty() || name.size() > 253 || name.front() == '.' || name.back() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
           ch == '.' || ch == '_';
  });
}

std::string endpoint_text(const udp::endpoint& e) {
  if (e.address().is_v6()) return fmt::format("[{}]:{}", e.address().to_string(), e.port());
  return fmt::format("{}:{}", e.address().to_string(), e.port());
}

// Holds the socket strongly but the connection weakly, so waiting here doesn't keep the connection
// alive. The connection's destructor closes the socket, which fails the wait and ends the loop.
asio::awaitable<void> client_receive_loop(std::shared_ptr<udp::socket> socket, std::weak_ptr<Connection> weak) {
  std::vector<std::uint8_t> buf(65'536);
  for (;;) {
    std::error_code ec;
    co_await socket->async_wait(udp::socket::wait_read, asio::redirect_error(asio::use_awaitable, ec));
    if (ec) co_return;
    auto c = weak.lock();
    if (!c || c->idle()) co_return;
    for (std::size_t i = 0; i < DATAGRAM_BATCH; ++i) {
      udp::endpoint from;
      const std::size_t n = socket->receive_from(asio::buffer(buf), from, 0, ec);
      if (ec) break;
      if (from != c->remote()) continue;
      c->feed({buf.data(), n});
    }
    c->flush();
  }
}

}  // namespace

std::expected<std::shared_ptr<Connection>, LinkError> start_client(asio::any_io_executor executor,
                                                                     std::shared_ptr<Credentials> credentials,
                                                                     const udp::endpoint& remote,
                                                                     const std::string& server_name,
                                                                     const Transport& transport) {
  return Connection::Private::start_client(std::move(executor), std::move(credentials), remote, server_name,
                                           transport);
}

std::expected<std::shared_ptr<Connection>, LinkError> Connection::Private::start_client(
    asio::any_io_executor executor, std::shared_ptr<Credentials> credentials, const udp::endpoint& remote,
    const std::string& server_name, const Transport& transport) {
  // The socket comes first because ngtcp2 is given the local address. Each step is skipped once ec
  // is set, so the first error is the one reported.
  auto socket = std::make_shared<udp::socket>(executor);
  std::error_code ec;
  socket->open(remote.protocol(), ec);
  if (!ec && remote.address().is_v6()) socket->set_option(asio::ip::v6_only(false), ec);
  if (!ec) {
    const auto any = remote.address().is_v6() ? asio::ip::address(asio::ip::address_v6::any())
                                              : asio::ip::address(asio::ip::address_v4::any());
    socket->bind(udp::endpoint(any, 0), ec);
  }
  if (!ec) socket->non_blocking(true, ec);
  udp::endpoint local;
  if (!ec) local = socket->local_endpoint(ec);
  if (ec) {
    std::error_code ignored;
    socket->close(ignored);
    return std::unexpected(LinkError{LinkError::Io{ec}});
  }
  if (!usable_server_name(server_name))
    return std::unexpected(LinkError{LinkError::Connect{fmt::format("invalid server name: {}", server_name)}});
  if (remote.port() == 0 || remote.address().is_unspecified())
    return std::unexpected(LinkError{LinkError::Connect{fmt::format("invalid remote address: {}", endpoint_text(remote))}});

  auto c = Connection::make(executor, Connection::Role::Client);
  c->socket_ = socket;
  c->local_ = local;
  c->remote_ = remote;
  c->credentials_ = std::move(credentials);
  // GnuTLS keeps the pointer given to gnutls_session_set_verify_cert, so the name must live as
  // long as the session; the parameter might not.
  c->host_ = server_name;
  ngtcp2_settings settings;
  ngtcp2_transport_params params;
  fill(settings, params, transport);
  const ngtcp2_cid dcid = random_cid(18);
  const ngtcp2_cid scid = random_cid(17);
  ngtcp2_path path{addr_of(c->local_), addr_of(c->remote_), nullptr};
  const ngtcp2_callbacks cb = callbacks(Connection::Role::Client);
  if (int r = ngtcp2_conn_client_new(&c->conn_, &dcid, &scid, &path, NGTCP2_PROTO_VER_V1, &cb, &settings, &params,
                                     nullptr, c.get());
      r != 0)
    return std::unexpected(LinkError{LinkError::Connect{ngtcp2_strerror(r)}});
  // QUIC carries early data without TLS's EndOfEarlyData message, so that message is switched off.
  if (auto bound = bind_tls(*c, GNUTLS_CLIENT | GNUTLS_ENABLE_EARLY_DATA | GNUTLS_NO_END_OF_EARLY_DATA);
      !bound)
    return std::unexpected(LinkError{LinkError::Connect{bound.error()}});
  gnutls_server_name_set(c->tls_, GNUTLS_NAME_DNS, server_name.data(), server_name.size());
  // The server's certificate must chain to the one root and carry the name.
  gnutls_session_set_verify_cert(c->tls_, c->host_.c_str(), 0);
  if (transport.keep_alive)
    ngtcp2_conn_set_keep_alive_timeout(
        c->conn_, static_cast<ngtcp2_duration>(transport.keep_alive->count()) * NGTCP2_MILLISECONDS);
  asio::co_spawn(executor, client_receive_loop(socket, c), asio::detached);
  // ngtcp2 produces the first handshake packet only when asked to write, so without this flush
  // nothing would start.
  c->flush();
  return c;
}

// ---------------- waiting ----------------

asio::awaitable<std::expected<void, Waited>> wait_established(Connection& c, Deadline deadline) {
  for (;;) {
    if (c.ended()) co_return std::unexpected(Waited{LinkError{LinkError::ConnectionLost{*c.ended()}}});
    if (c.established()) co_return std::expected<void, Waited>{};
    const bool woken = co_await c.signal().wait(deadline);
    if (!woken && Clock::now() >= deadline) co_return std::unexpected(Waited{});
  }
}

namespace {

// `attempt` is taken by value so that the coroutine's frame owns it; the callers' lambdas are
// temporaries, gone before the coroutine first runs.
template <class Try>
asio::awaitable<std::expected<std::int64_t, Waited>> open_with(Connection& c, Deadline deadline, Try attempt) {
  for (;;) {
    auto r = attempt();
    if (!r) co_return std::unexpected(Waited{r.error()});
    if (*r) co_return **r;
    const bool woken = co_await c.signal().wait(deadline);
    if (!woken && Clock::now() >= deadline) co_return std::unexpected(Waited{});
  }
}

}  // namespace

asio::awaitable<std::expected<std::int64_t, Waited>> open_bidi(Connection& c, Deadline deadline) {
  return open_with(c, deadline, [&c] { return c.try_open_bidi(); });
}

asio::awaitable<std::expected<std::int64_t, Waited>> open_uni(Connection& c, Deadline deadline) {
  return open_with(c, deadline, [&c] { return c.try_open_uni(); });
}

asio::awaitable<std::expected<std::int64_t, Waited>> accept_stream(Connection& c, bool unidirectional,
                                                                   Deadline deadline) {
  for (;;) {
    // Streams the peer opened before the connection ended are still delivered.
    if (auto id = c.take_peer_stream(unidirectional)) co_return *id;
    if (c.ended()) co_return std::unexpected(Waited{LinkError{LinkError::ConnectionLost{*c.ended()}}});
    const bool woken = co_await c.signal().wait(deadline);
    if (!woken && Clock::now() >= deadline) co_return std::unexpected(Waited{});
  }
}

asio::awaitable<std::expected<ReadResult, Waited>> read_some(Connection& c, std::int64_t stream,
                                                              std::span<std::uint8_t> into, Deadline deadline) {
  for (;;) {
    auto r = c.try_read(stream, into);
    if (!r) co_return std::unexpected(Waited{r.error()});
    if (r->size > 0 || r->end) co_return *r;
    const bool woken = co_await c.signal().wait(deadline);
    if (!woken && Clock::now() >= deadline) co_return std::unexpected(Waited{});
  }
}

asio::awaitable<std::expected<void, Waited>> write_all(Connection& c, std::int64_t stream,
                                                       std::span<const std::uint8_t> bytes, bool fin,
                                                       Deadline deadline, bool wipe) {
  if (auto r = c.write(stream, bytes, fin, wipe); !r) co_return std::unexpected(Waited{r.error()});
  for (;;) {
    // Zero means put into packets, not acknowledged. It is checked before the end, so a connection
    // lost after the last byte left still counts as success. After a timeout the bytes stay queued
    // and may still go out.
    if (c.unsent(stream) == 0) co_return std::expected<void, Waited>{};
    if (c.ended()) co_return std::unexpected(Waited{LinkError{LinkError::Send{"connection lost"}}});
    const bool woken = co_await c.signal().wait(deadline);
    if (!woken && Clock::now() >= deadline) co_return std::unexpected(Waited{});
  }
}

asio::awaitable<void> close_and_wait(Connection& c, std::uint64_t code, std::string reason) {
  c.close(code, std::move(reason));
  // A close waits for the handshake's confirmation; a peer that never
  // confirms is given up on after a while.
  const Deadline give_up = Clock::now() + std::chrono::seconds(2);
  while (!c.idle() && Clock::now() < give_up) co_await c.signal().wait(give_up);
}

// ---------------- Listener ----------------

Listener::Listener(asio::any_io_executor executor, const udp::endpoint& local, std::shared_ptr<Credentials> credentials,
                   Transport transport)
    : executor_(executor),
      socket_(std::make_shared<udp::socket>(executor, local)),
      credentials_(std::move(credentials)),
      transport_(transport),
      signal_(executor),
      alive_(std::make_shared<bool>(true)) {
  socket_->non_blocking(true);
  asio::co_spawn(executor_, receive_loop(), asio::detached);
}

// The receive loop may still be suspended. It resumes with an error from the closed socket and
// checks the shared flag, so it returns without touching the destroyed listener.
Listener::~Listener() {
  *alive_ = false;
  std::error_code ec;
  socket_->close(ec);
}

udp::endpoint Listener::local_endpoint() const { return socket_->local_endpoint(); }

// Ends the receive loop. Connections already accepted send through the same socket, so their
// datagrams are lost from here on.
void Listener::stop() {
  std::error_code ec;
  socket_->close(ec);
}

// Drops a connection without telling the peer. Its reset token and the peer's ID are kept by
// address, so that receive_loop can answer later packets with a stateless reset.
void Listener::forget(const std::shared_ptr<Connection>& c) {
  forgotten_[c->remote_] = {c->reset_token_, c->peer_cid_};
  connections_.erase(c->remote_);
  c->timer_.cancel();
  c->end("forgotten");
  c->idle_ = true;
  c->signal_.notify();
}

// pending_ holds the strong reference that keeps a new connection alive until it is taken;
// afterwards the caller must hold one, as connections_ has only weak ones. The handshake may still
// be running. Null means the deadline passed.
asio::awaitable<std::shared_ptr<Connection>> Listener::accept(Deadline deadline) {
  for (;;) {
    if (!pending_.empty()) {
      auto c = pending_.front();
      pending_.pop_front();
      co_return c;
    }
    const bool woken = co_await signal_.wait(deadline);
    if (!woken && Clock::now() >= deadline) co_return nullptr;
  }
}

asio::awaitable<void> Listener::receive_loop() {
  // Copies for use after a wait: if the listener is gone by then, its members can't be read.
  auto socket = socket_;
  auto alive = alive_;
  std::vector<std::uint8_t> buf(65'536);
  const udp::endpoint local = socket->local_endpoint();
  for (;;) {
    std::error_code ec;
    co_await socket->async_wait(udp::socket::wait_read, asio::redirect_error(asio::use_awaitable, ec));
    if (ec || !*alive) co_return;
    std::vector<std::shared_ptr<Connection>> touched;
    for (std::size_t i = 0; i < DATAGRAM_BATCH; ++i) {
      udp::endpoint from;
      const std::size_t n = socket->receive_from(asio::buffer(buf), from, 0, ec);
      if (ec) break;
      std::shared_ptr<Connection> c;
      // Peers are told apart by address alone. A connection whose owner has let go locks to null
      // and is treated as absent.
      if (auto it = connections_.find(from); it != connections_.end()) c = it->second.lock();
      // A short-header packet of a forgotten connection gets a stateless
      // reset that starts with the peer's own connection ID.
      if (auto f = forgotten_.find(from); !c && f != forgotten_.end() && n > 0 && (buf[0] & 0x80) == 0) {
        // The reset is built from the peer's ID, 8 random bytes and the token: a 17-byte ID gives
        // 25 bytes and, with the 16-byte token, 41 in all.
        std::vector<std::uint8_t> rand = f->second.second;
        rand.resize(rand.size() + 8);
        random_bytes(rand.data() + f->second.second.size(), 8);
        std::array<std::uint8_t, 128> reset{};
        const auto written = ngtcp2_pkt_write_stateless_reset(reset.data(), reset.size(), f->second.first.data(),
                                                              rand.data(), rand.size());
        if (written > 0) socket->send_to(asio::buffer(reset.data(), static_cast<std::size_t>(written)), from, 0, ec);
        continue;
      }
      if (!c || c->idle()) {
        ngtcp2_pkt_hd hd{};
        // Only a packet that can open a connection gets past this check; anything else is dropped
        // before any state is made for it.
        if (ngtcp2_accept(&hd, buf.data(), n) != 0) continue;
        c = Connection::make(executor_, Connection::Role::Server);
        c->socket_ = socket;
        c->local_ = local;
        c->remote_ = from;
        c->credentials_ = credentials_;
        ngtcp2_settings settings;
        ngtcp2_transport_params params;
        Connection::Private::fill(settings, params, transport_);
        // The client compares this with the ID it first sent and aborts the handshake if they
        // differ.
        params.original_dcid = hd.dcid;
        // Announced to the peer in the handshake and kept, because a later reset is recognised
        // only by the same token.
        random_bytes(c->reset_token_.data(), c->reset_token_.size());
        std::memcpy(params.stateless_reset_token, c->reset_token_.data(), c->reset_token_.size());
        params.stateless_reset_token_present = 1;
        c->peer_cid_.assign(hd.scid.data, hd.scid.data + hd.scid.datalen);
        const ngtcp2_cid scid = random_cid(18);
        ngtcp2_path path{addr_of(c->local_), addr_of(c->remote_), nullptr};
        const ngtcp2_callbacks cb = Connection::Private::callbacks(Connection::Role::Server);
        // The client's source ID becomes our destination ID. If this or bind_tls fails, `c` holds
        // the only reference, so moving on frees the half-built connection.
        if (ngtcp2_conn_server_new(&c->conn_, &hd.scid, &scid, &path, hd.version, &cb, &settings, &params, nullptr,
                                   c.get()) != 0)
          continue;
        if (!Connection::Private::bind_tls(*c, GNUTLS_SERVER | GNUTLS_ENABLE_EARLY_DATA | GNUTLS_NO_END_OF_EARLY_DATA))
          continue;
        connections_[from] = c;
        pending_.push_back(c);
        signal_.notify();
      }
      // The datagram that created a connection also carries the start of its handshake, so it is
      // fed like the others.
      c->feed({buf.data(), n});
      // Remembers each connection once, so that 64 datagrams from one peer lead to one flush. The
      // strong references keep the connections alive until then.
      if (std::find(touched.begin(), touched.end(), c) == touched.end()) touched.push_back(c);
    }
    for (auto& c : touched) c->flush();
  }
}

}  // namespace dm::net::quic
