/*
 * Runs one QUIC connection over ngtcp2 and GnuTLS without touching a socket or reading a clock:
 * datagrams and times are handed in, and outgoing packets gather in an outbox. After client or
 * accept has built a Core, receive feeds ngtcp2, whose callbacks file bytes, acknowledgements and
 * resets in per-stream records; flush turns queued bytes into packets. Reading, writing and
 * opening work on those records without waiting, and changed_ tells the owner to look again. Ends
 * go through close, which keeps the first end text and leaves the Open phase. No lock guards this
 * state, so calls on one Core must not overlap.
 */
#include "server/quic/connection.hpp"

#include "server/quic/stop_frames.hpp"

#include <gnutls/crypto.h>
#include <ngtcp2/ngtcp2.h>
#include <ngtcp2/ngtcp2_crypto.h>
#include <ngtcp2/ngtcp2_crypto_gnutls.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <sodium.h>

namespace dm::net::quic {

namespace {

constexpr const char* PRIORITY =
    "NORMAL:-VERS-ALL:+VERS-TLS1.3:-CIPHER-ALL:+AES-128-GCM:+AES-256-GCM:+CHACHA20-POLY1305:+AES-128-CCM:"
    "%DISABLE_TLS13_COMPAT_MODE";
constexpr std::size_t PACKET_ROOM = 1500;

// ngtcp2 counts in nanoseconds, so a Timestamp has to tick in nanoseconds too; the casts here and
// in deadline() convert nothing.
ngtcp2_tstamp ts_of(Timestamp t) { return static_cast<ngtcp2_tstamp>(t.count()); }

void random_bytes(std::uint8_t* out, std::size_t n) {
  if (gnutls_rnd(GNUTLS_RND_RANDOM, out, n) != 0) {
    // A failing system generator leaves no safe choice but to stop.
    std::abort();
  }
}

// GnuTLS encrypts a payload's last partial block from a copy on the stack
// that it leaves there, and a LogIn's payload may end in the password. The
// bytes just below the caller's frame, where the encryption's frames lay,
// are zeroed: the encryption reached 3.3 KiB below the callback in the
// sanitized build, and the rest is margin. Kept off the sanitizer's fake
// stack, so that this frame is the thread's own.
constexpr std::size_t ENCRYPTION_STACK = 8 * 1024;

// noinline gives the array a frame of its own below the caller's, and sodium_memzero is not
// optimised away although the array is never read. Inlined or with a plain memset, the wipe could
// miss its target or vanish.
[[gnu::noinline, gnu::no_sanitize_address]] void wipe_stack_below_caller() {
  std::array<std::uint8_t, ENCRYPTION_STACK> below;
  sodium_memzero(below.data(), below.size());
}

// The length must fit ngtcp2's fixed array of 20 bytes; the callers here ask for 17 or 18.
ngtcp2_cid random_cid(std::size_t len) {
  ngtcp2_cid cid{};
  cid.datalen = len;
  random_bytes(cid.data, len);
  return cid;
}

// The result points into the given address and copies nothing, so that address must outlive its
// use. The const_cast is there because ngtcp2's struct has a non-const pointer.
ngtcp2_addr addr_of(const SocketAddress& a) {
  ngtcp2_addr out{};
  out.addr = const_cast<ngtcp2_sockaddr*>(reinterpret_cast<const ngtcp2_sockaddr*>(a.bytes.data()));
  out.addrlen = static_cast<ngtcp2_socklen>(a.size);
  return out;
}

// The code is the index into the table, so the order of the names matters. Codes from 0x100 to
// 0x1ff carry a TLS alert in their low byte: 0x12a reads as handshake error 42.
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
  static_assert(names.size() == NGTCP2_NO_VIABLE_PATH + 1, "one name per transport error code");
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

// The connection whose datagram this thread is handing to ngtcp2: the
// decryption callback is given no user data.
thread_local Core* receiving = nullptr;

}  // namespace

// The name goes both into the TLS server name and into the certificate check. An IPv6 literal
// fails here because of its colons, while dotted numbers pass.
bool usable_server_name(const std::string& name) {
  if (name.empty() || name.size() > 253 || name.front() == '.' || name.back() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
           ch == '.' || ch == '_';
  });
}

namespace {

// The user data is the raw Core pointer given to ngtcp2 when the connection was made, so a Core
// must stay at its address for life; both makers hold it in a unique_ptr.
Core* self(void* user_data) { return static_cast<Core*>(user_data); }

}  // namespace

// ---------------- callbacks ----------------

struct Core::Private {
  static ngtcp2_conn* get_conn(ngtcp2_crypto_conn_ref* ref) { return self(ref->user_data)->conn_; }
  static int handshake_completed(ngtcp2_conn*, void* ud) {
    auto* c = self(ud);
    c->established_ = true;
    // The server has nothing more to wait for once its handshake completes, whereas a client is
    // confirmed later, by the server's word. flush holds a requested close back until confirmed_
    // is set.
    if (c->role_ == Role::Server) c->confirmed_ = true;
    c->changed_ = true;
    return 0;
  }
  static int handshake_confirmed(ngtcp2_conn*, void* ud) {
    auto* c = self(ud);
    c->confirmed_ = true;
    c->changed_ = true;
    return 0;
  }
  static int recv_stream_data(ngtcp2_conn*, std::uint32_t flags, std::int64_t id, std::uint64_t,
                              const std::uint8_t* data, std::size_t len, void* ud, void*) {
    auto* c = self(ud);
    Stream* s = c->stream(id);
    // Bytes already read are cut off once they make up half the buffer: with 1000 held and 600
    // read, the first 600 go. Doing it on each read would move the remainder far more often.
    if (s->read_from > 0 && s->read_from * 2 >= s->received.size()) {
      s->received.erase(s->received.begin(), s->received.begin() + static_cast<std::ptrdiff_t>(s->read_from));
      s->read_from = 0;
    }
    // No flow control credit is given back here; try_read does that for the bytes it hands out, so
    // a slow reader holds the peer to the window.
    s->received.insert(s->received.end(), data, data + len);
    if ((flags & NGTCP2_STREAM_DATA_FLAG_FIN) != 0) s->fin_received = true;
    c->changed_ = true;
    return 0;
  }
  static int acked_stream_data_offset(ngtcp2_conn*, std::int64_t id, std::uint64_t offset, std::uint64_t len,
                                      void* ud, void*) {
    auto* c = self(ud);
    auto it = c->streams_.find(id);
    // offset + len is the end of the run acknowledged without a gap, which is what release_acked
    // compares chunk ends with.
    if (it != c->streams_.end()) c->release_acked(it->second, offset + len);
    return 0;
  }
  static int stream_open(ngtcp2_conn* conn, std::int64_t id, void* ud) {
    auto* c = self(ud);
    c->stream(id);
    // Just the peer's streams are queued for take_peer_stream; our own are known to whoever opened
    // them.
    if (ngtcp2_conn_is_local_stream(conn, id) == 0) {
      (ngtcp2_is_bidi_stream(id) != 0 ? c->peer_bidi_ : c->peer_uni_).push_back(id);
      c->changed_ = true;
    }
    return 0;
  }
  static int stream_close(ngtcp2_conn*, std::uint32_t, std::int64_t id, std::uint64_t, void* ud, void*) {
    auto* c = self(ud);
    auto it = c->streams_.find(id);
    if (it != c->streams_.end()) {
      // The record stays in the map, so bytes received before the close can still be read. The
      // send chunks go now, since ngtcp2 no longer refers to them.
      it->second.closed = true;
      c->wipe_stream(it->second);
    }
    c->changed_ = true;
    return 0;
  }
  static int stream_reset(ngtcp2_conn*, std::int64_t id, std::uint64_t, std::uint64_t code, void* ud, void*) {
    auto* c = self(ud);
    // Kept for try_read, which reports it after the bytes that are already buffered.
    c->stream(id)->reset_code = code;
    c->changed_ = true;
    return 0;
  }
  static int extend_streams(ngtcp2_conn*, std::uint64_t, void* ud) {
    // New stream credit lets an opener that got an empty result from try_open try again.
    self(ud)->changed_ = true;
    return 0;
  }
  static int extend_stream_data(ngtcp2_conn*, std::int64_t, std::uint64_t, void* ud, void*) {
    self(ud)->changed_ = true;
    return 0;
  }
  static int recv_stateless_reset(ngtcp2_conn*, const ngtcp2_pkt_stateless_reset*, void* ud) {
    // Closing is not allowed inside a callback: receive() ends it.
    self(ud)->reset_by_peer_ = true;
    return 0;
  }
  // ngtcp2 tells of a peer's STOP_SENDING only by refusing the stream's
  // writes, with no code (its callback of that name is for our own side's
  // stop), so the code is read from the frames as they are decrypted.
  static int decrypt(std::uint8_t* dest, const ngtcp2_crypto_aead* aead, const ngtcp2_crypto_aead_ctx* aead_ctx,
                     const std::uint8_t* ciphertext, std::size_t ciphertextlen, const std::uint8_t* nonce,
                     std::size_t noncelen, const std::uint8_t* aad, std::size_t aadlen) {
    const int r =
        ngtcp2_crypto_decrypt_cb(dest, aead, aead_ctx, ciphertext, ciphertextlen, nonce, noncelen, aad, aadlen);
    // Set by receive() around ngtcp2_conn_read_pkt; null means that no Core is known for this
    // packet, and the frames are then not looked at.
    Core* c = receiving;
    // The length check keeps the subtraction below from wrapping round: the plain text is the
    // ciphertext less the authentication tag.
    if (r != 0 || c == nullptr || ciphertextlen < aead->max_overhead) return r;
    std::span<const std::uint8_t> frames(dest, ciphertextlen - aead->max_overhead);
    while (const auto stop = next_stop_sending(frames)) {
      auto it = c->streams_.find(stop->stream);
      // The first stop code of a stream is kept; a repeated frame changes nothing, and a frame for
      // a stream without a record creates none.
      if (it == c->streams_.end() || it->second.stop_code) continue;
      it->second.stop_code = stop->code;
      c->changed_ = true;
    }
    return r;
  }
  static int encrypt(std::uint8_t* dest, const ngtcp2_crypto_aead* aead, const ngtcp2_crypto_aead_ctx* aead_ctx,
                     const std::uint8_t* plaintext, std::size_t plaintextlen, const std::uint8_t* nonce,
                     std::size_t noncelen, const std::uint8_t* aad, std::size_t aadlen) {
    const int r = ngtcp2_crypto_encrypt_cb(dest, aead, aead_ctx, plaintext, plaintextlen, nonce, noncelen, aad, aadlen);
    // Done after each encryption, failed ones too, because at this point nothing tells which
    // payload held a secret.
    wipe_stack_below_caller();
    return r;
  }
  static void rand(std::uint8_t* dest, std::size_t len, const ngtcp2_rand_ctx*) { random_bytes(dest, len); }
  static int new_connection_id(ngtcp2_conn*, ngtcp2_cid* cid, std::uint8_t* token, std::size_t len, void*) {
    cid->datalen = len;
    random_bytes(cid->data, len);
    // ngtcp2 wants a stateless reset token with each new connection ID; these are random and not
    // stored in the Core.
    random_bytes(token, NGTCP2_STATELESS_RESET_TOKENLEN);
    return 0;
  }

  static ngtcp2_callbacks callbacks(Role role) {
    ngtcp2_callbacks cb{};
    // The two roles differ just in how the first packets are handled: the client derives the
    // initial keys and may be sent a Retry, the server derives its keys from the client's first
    // packet.
    if (role == Role::Client) {
      cb.client_initial = ngtcp2_crypto_client_initial_cb;
      cb.recv_retry = ngtcp2_crypto_recv_retry_cb;
    } else {
      cb.recv_client_initial = ngtcp2_crypto_recv_client_initial_cb;
    }
    cb.recv_crypto_data = ngtcp2_crypto_recv_crypto_data_cb;
    cb.encrypt = encrypt;
    cb.decrypt = decrypt;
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
    cb.extend_max_local_streams_bidi = extend_streams;
    cb.extend_max_local_streams_uni = extend_streams;
    cb.extend_max_stream_data = extend_stream_data;
    cb.recv_stateless_reset = recv_stateless_reset;
    return cb;
  }

  static void fill(ngtcp2_settings& settings, ngtcp2_transport_params& params, const Transport& t, Timestamp now) {
    ngtcp2_settings_default(&settings);
    settings.initial_ts = ts_of(now);
    // The round trip assumed until one is measured; the early retransmission timers are derived
    // from it.
    settings.initial_rtt = 50 * NGTCP2_MILLISECONDS;
    // ngtcp2 may widen the receive windows by itself up to these limits, so the windows from
    // Transport below are starting values, not ceilings.
    settings.max_window = 16 * 1024 * 1024;
    settings.max_stream_window = 16 * 1024 * 1024;
    ngtcp2_transport_params_default(&params);
    params.initial_max_streams_bidi = t.max_streams_bidi;
    params.initial_max_streams_uni = t.max_streams_uni;
    params.initial_max_stream_data_bidi_local = t.stream_window;
    params.initial_max_stream_data_bidi_remote = t.stream_window;
    params.initial_max_stream_data_uni = t.stream_window;
    params.initial_max_data = t.connection_window;
    // Milliseconds become nanoseconds here: 30,000 ms are passed as 30,000,000,000.
    params.max_idle_timeout = static_cast<ngtcp2_duration>(t.idle_timeout.count()) * NGTCP2_MILLISECONDS;
  }

  // Binds the TLS session to the connection; fails with the layer's text.
  static std::expected<void, std::string> bind_tls(Core& c, unsigned flags) {
    // Needs c.conn_ to be made already, as the session is attached to it at the end. On a failure
    // tls_ is left as it is for the destructor to release.
    if (int r = gnutls_init(&c.tls_, flags); r < 0) return std::unexpected(gnutls_strerror(r));
    int r = c.role_ == Role::Client ? ngtcp2_crypto_gnutls_configure_client_session(c.tls_)
                                    : ngtcp2_crypto_gnutls_configure_server_session(c.tls_);
    if (r != 0) return std::unexpected(std::string("can't prepare the TLS session"));
    if (r = gnutls_priority_set_direct(c.tls_, PRIORITY, nullptr); r < 0) return std::unexpected(gnutls_strerror(r));
    if (r = gnutls_credentials_set(c.tls_, GNUTLS_CRD_CERTIFICATE, c.credentials_->handle()); r < 0)
      return std::unexpected(gnutls_strerror(r));
    // The crypto helper finds the connection from a TLS session through this object, so it has to
    // live as long as the session; ref_storage_ owns it and the destructor deletes it last.
    auto* ref = new ngtcp2_crypto_conn_ref{get_conn, &c};
    c.ref_storage_ = ref;
    gnutls_session_set_ptr(c.tls_, ref);
    ngtcp2_conn_set_tls_native_handle(c.conn_, c.tls_);
    return {};
  }
};

// ---------------- making ----------------

std::expected<std::unique_ptr<Core>, LinkError> Core::client(std::shared_ptr<Credentials> credentials,
                                                             const SocketAddress& local, const SocketAddress& remote,
                                                             const std::string& server_name,
                                                             const Transport& transport, Timestamp now) {
  if (!usable_server_name(server_name))
    return std::unexpected(LinkError{LinkError::Kind::Connect, fmt::format("invalid server name: {}", server_name)});
  std::unique_ptr<Core> c(new Core());
  c->role_ = Role::Client;
  c->local_ = local;
  c->remote_ = remote;
  c->credentials_ = std::move(credentials);
  // A copy is kept because GnuTLS stores the pointer to the name given for the certificate check
  // and reads it during the handshake; the caller's string may be gone by then.
  c->host_ = server_name;
  ngtcp2_settings settings;
  ngtcp2_transport_params params;
  Private::fill(settings, params, transport, now);
  const ngtcp2_cid dcid = random_cid(18);
  const ngtcp2_cid scid = random_cid(17);
  ngtcp2_path path{addr_of(c->local_), addr_of(c->remote_), nullptr};
  const ngtcp2_callbacks cb = Private::callbacks(Role::Client);
  // ngtcp2 copies the callbacks, settings, parameters and path, so these locals may end with this
  // function. The Core's address is stored as the user data.
  if (int r = ngtcp2_conn_client_new(&c->conn_, &dcid, &scid, &path, NGTCP2_PROTO_VER_V1, &cb, &settings, &params,
                                     nullptr, c.get());
      r != 0)
    return std::unexpected(LinkError{LinkError::Kind::Connect, ngtcp2_strerror(r)});
  if (auto bound = Private::bind_tls(*c, GNUTLS_CLIENT | GNUTLS_ENABLE_EARLY_DATA | GNUTLS_NO_END_OF_EARLY_DATA);
      !bound)
    return std::unexpected(LinkError{LinkError::Kind::Connect, bound.error()});
  gnutls_server_name_set(c->tls_, GNUTLS_NAME_DNS, server_name.data(), server_name.size());
  // The server's certificate must chain to the one root and carry the name.
  gnutls_session_set_verify_cert(c->tls_, c->host_.c_str(), 0);
  if (transport.keep_alive)
    ngtcp2_conn_set_keep_alive_timeout(
        c->conn_, static_cast<ngtcp2_duration>(transport.keep_alive->count()) * NGTCP2_MILLISECONDS);
  return c;
}

// Returns null when the datagram can't start a connection or when setup fails. The datagram is
// merely parsed here, so the caller still has to pass it to receive().
std::unique_ptr<Core> Core::accept(std::shared_ptr<Credentials> credentials, const SocketAddress& local,
                                   const SocketAddress& remote, std::span<const std::uint8_t> first,
                                   const Transport& transport, Timestamp now) {
  ngtcp2_pkt_hd hd{};
  if (ngtcp2_accept(&hd, first.data(), first.size()) != 0) return nullptr;
  std::unique_ptr<Core> c(new Core());
  c->role_ = Role::Server;
  c->local_ = local;
  c->remote_ = remote;
  c->credentials_ = std::move(credentials);
  ngtcp2_settings settings;
  ngtcp2_transport_params params;
  Private::fill(settings, params, transport, now);
  // The client checks that the server repeats the connection ID it first sent to; without this the
  // handshake fails.
  params.original_dcid = hd.dcid;
  random_bytes(c->reset_token_.data(), c->reset_token_.size());
  std::memcpy(params.stateless_reset_token, c->reset_token_.data(), c->reset_token_.size());
  params.stateless_reset_token_present = 1;
  // Kept along with reset_token_: these are the two inputs that stateless_reset takes.
  c->peer_cid_.assign(hd.scid.data, hd.scid.data + hd.scid.datalen);
  const ngtcp2_cid scid = random_cid(18);
  ngtcp2_path path{addr_of(c->local_), addr_of(c->remote_), nullptr};
  const ngtcp2_callbacks cb = Private::callbacks(Role::Server);
  if (ngtcp2_conn_server_new(&c->conn_, &hd.scid, &scid, &path, hd.version, &cb, &settings, &params, nullptr,
                             c.get()) != 0)
    return nullptr;
  if (!Private::bind_tls(*c, GNUTLS_SERVER | GNUTLS_ENABLE_EARLY_DATA | GNUTLS_NO_END_OF_EARLY_DATA)) return nullptr;
  return c;
}

Core::~Core() {
  // Secrets still queued are zeroed before their memory is freed. The handles after this may be
  // null, because client and accept drop a half-built Core when a step fails.
  for (auto& [id, s] : streams_) wipe_stream(s);
  if (conn_ != nullptr) ngtcp2_conn_del(conn_);
  if (tls_ != nullptr) gnutls_deinit(tls_);
  delete static_cast<ngtcp2_crypto_conn_ref*>(ref_storage_);
}

Datagram Core::stateless_reset(const ResetToken& token, std::span<const std::uint8_t> peer_connection_id) {
  // It starts with the peer's own connection ID, so the peer takes it for
  // a packet of the connection.
  std::vector<std::uint8_t> rand(peer_connection_id.begin(), peer_connection_id.end());
  rand.resize(rand.size() + 8);
  random_bytes(rand.data() + peer_connection_id.size(), 8);
  // Shrunk below to the length written; the result is empty when ngtcp2 could not write the
  // packet.
  Datagram out(128);
  const auto written =
      ngtcp2_pkt_write_stateless_reset(out.data(), out.size(), token.data(), rand.data(), rand.size());
  out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
  return out;
}

// ---------------- streams ----------------

Core::Stream* Core::stream(std::int64_t id) { return &streams_[id]; }

// Zeroes and drops all unacknowledged chunks of a stream, for when nothing will be sent again.
void Core::wipe_stream(Stream& s) {
  for (auto& chunk : s.chunks) {
    if (chunk.wipe && !chunk.bytes.empty()) sodium_memzero(chunk.bytes.data(), chunk.bytes.size());
  }
  // Keeps the rule that chunks_base plus the sizes of the chunks equals queued, which
  // release_acked and flush count on.
  s.chunks_base = s.queued;
  s.chunks.clear();
}

void Core::release_acked(Stream& s, std::uint64_t upto) {
  // ngtcp2 sends lost data again from these same buffers, so a chunk must stay in place until it
  // is acknowledged whole. With chunks of 100 and 50 bytes, an acknowledgement up to 120 frees the
  // first and keeps the second.
  while (!s.chunks.empty() && s.chunks_base + s.chunks.front().bytes.size() <= upto) {
    auto& front = s.chunks.front();
    if (front.wipe && !front.bytes.empty()) sodium_memzero(front.bytes.data(), front.bytes.size());
    s.chunks_base += front.bytes.size();
    s.chunks.pop_front();
  }
  changed_ = true;
}

std::expected<std::optional<std::int64_t>, LinkError> Core::try_open(int (*open)(ngtcp2_conn*, std::int64_t*, void*)) {
  if (ended_) return std::unexpected(LinkError{LinkError::Kind::ConnectionLost, *ended_});
  std::int64_t id = -1;
  int r = open(conn_, &id, nullptr);
  // No credit for another stream yet is not an error: the empty optional asks the caller to try
  // again after a change.
  if (r == NGTCP2_ERR_STREAM_ID_BLOCKED) return std::optional<std::int64_t>{};
  if (r != 0) return std::unexpected(LinkError{LinkError::Kind::ConnectionLost, ngtcp2_strerror(r)});
  // Makes the record at once, as write and try_read refuse an id that has none.
  stream(id);
  return id;
}

std::expected<std::optional<std::int64_t>, LinkError> Core::try_open_bidi() {
  return try_open(ngtcp2_conn_open_bidi_stream);
}

std::expected<std::optional<std::int64_t>, LinkError> Core::try_open_uni() {
  return try_open(ngtcp2_conn_open_uni_stream);
}

std::optional<std::int64_t> Core::take_peer_stream(bool unidirectional) {
  auto& queue = unidirectional ? peer_uni_ : peer_bidi_;
  if (queue.empty()) return std::nullopt;
  const std::int64_t id = queue.front();
  queue.pop_front();
  return id;
}

std::expected<ReadResult, LinkError> Core::try_read(std::int64_t id, std::span<std::uint8_t> into) {
  auto it = streams_.find(id);
  if (it == streams_.end()) return std::unexpected(LinkError{LinkError::Kind::Receive, "closed stream"});
  Stream& s = it->second;
  // The order of the checks below matters: buffered bytes come first, then the end of the stream,
  // then a reset or a lost connection, so data that arrived before the end still gets out.
  const std::size_t buffered = s.received.size() - s.read_from;
  if (buffered > 0 && !into.empty()) {
    const std::size_t n = std::min(buffered, into.size());
    std::memcpy(into.data(), s.received.data() + s.read_from, n);
    s.read_from += n;
    if (s.read_from == s.received.size()) {
      s.received.clear();
      s.read_from = 0;
    }
    if (conn_ != nullptr && !ended_) {
      // Gives credit back for the n bytes taken, to the stream and to the connection alike;
      // without both the peer would stall once a window is used up.
      ngtcp2_conn_extend_max_stream_offset(conn_, id, n);
      ngtcp2_conn_extend_max_offset(conn_, n);
    }
    return ReadResult{n, false};
  }
  if (buffered == 0 && s.fin_received) return ReadResult{0, true};
  if (s.reset_code)
    return std::unexpected(
        LinkError{LinkError::Kind::Receive, fmt::format("stream reset by peer: error {}", *s.reset_code)});
  if (ended_) return std::unexpected(LinkError{LinkError::Kind::Receive, "connection lost"});
  // Zero bytes without the end flag means nothing has come yet, so the caller waits for a change.
  return ReadResult{0, false};
}

std::expected<void, LinkError> Core::write_secret(std::int64_t id, std::vector<std::uint8_t>& bytes) {
  // The empty write runs the checks of write() without queueing anything, so on an error the
  // caller still holds its bytes.
  auto queued = write(id, {}, false, true);
  if (queued && !bytes.empty()) {
    Stream& s = streams_.find(id)->second;
    s.queued += bytes.size();
    // Moving the vector hands over its buffer, so no second copy of the secret arises; the chunk's
    // wipe mark has it zeroed once acknowledged or dropped.
    s.chunks.push_back(Stream::Chunk{std::move(bytes), true});
    bytes.clear();
  }
  return queued;
}

// The causes are tried from the widest to the narrowest, so a lost connection is named before a
// stop by the peer, and that before a plain closed stream.
std::optional<LinkError> Core::send_failure(const Stream& s) const {
  if (ended_) return LinkError{LinkError::Kind::Send, "connection lost"};
  if (s.stop_code) return LinkError{LinkError::Kind::Send, fmt::format("sending stopped by peer: error {}", *s.stop_code)};
  if (s.closed) return LinkError{LinkError::Kind::Send, "closed stream"};
  return std::nullopt;
}

std::expected<void, LinkError> Core::write(std::int64_t id, std::span<const std::uint8_t> bytes, bool fin,
                                           bool wipe) {
  if (ended_) return std::unexpected(LinkError{LinkError::Kind::Send, "connection lost"});
  auto it = streams_.find(id);
  if (it == streams_.end() || it->second.fin_queued)
    return std::unexpected(LinkError{LinkError::Kind::Send, "closed stream"});
  Stream& s = it->second;
  if (auto failure = send_failure(s)) return std::unexpected(std::move(*failure));
  if (!bytes.empty()) {
    // The bytes are copied and merely queued; packets are made by flush.
    s.chunks.push_back(Stream::Chunk{std::vector<std::uint8_t>(bytes.begin(), bytes.end()), wipe});
    s.queued += bytes.size();
  }
  // From here on write() refuses this stream, even for an empty write.
  if (fin) s.fin_queued = true;
  return {};
}

std::expected<std::size_t, LinkError> Core::unsent(std::int64_t id) const {
  auto it = streams_.find(id);
  if (it == streams_.end()) return 0;
  const Stream& s = it->second;
  // A pending end of stream counts as one more: with 100 bytes queued, 60 sent and the end still
  // to go, the result is 41.
  const std::size_t left = static_cast<std::size_t>(s.queued - s.sent) + ((s.fin_queued && !s.fin_sent) ? 1 : 0);
  // Tested before the failures, so a stream whose data all went out reports success even if the
  // connection ended later. Zero means put into packets, not acknowledged.
  if (left == 0) return 0;
  if (auto failure = send_failure(s)) return std::unexpected(std::move(*failure));
  return left;
}

void Core::stop_reading(std::int64_t id, std::uint64_t code) {
  if (conn_ != nullptr && phase_ == Phase::Open) (void)ngtcp2_conn_shutdown_stream_read(conn_, id, code);
}

// ---------------- the end ----------------

void Core::close(Ending ending, Timestamp now) {
  // The first end text stays; later calls can't replace it.
  if (!ended_) ended_ = std::move(ending.detail);
  if (phase_ == Phase::Open) {
    // Copied to the outbox before the packet is moved into close_packet_ below; the other order
    // would send an empty datagram.
    if (!ending.packet.empty()) outbox_.push_back(ending.packet);
    if (ending.linger && !ending.packet.empty() && conn_ != nullptr) {
      close_packet_ = std::move(ending.packet);
      // The closing period: three probe timeouts.
      closing_until_ = now + Timestamp(3 * ngtcp2_conn_get_pto(conn_));
      phase_ = Phase::Closing;
    } else {
      // Without a packet, or with no wish to linger, there is nothing to repeat to the peer, so
      // the connection is over at once.
      phase_ = Phase::Closed;
    }
  }
  changed_ = true;
}

// Asks for an orderly close, which flush writes once the handshake is confirmed. Stream data still
// queued is not sent after this, so a caller that needs it delivered has to wait for unsent() to
// reach zero, and for the acknowledgement if that matters.
void Core::close(std::uint64_t code, std::string reason, Timestamp now, CloseKind kind) {
  if (phase_ != Phase::Open || ended_) {
    close(Ending{}, now);
    return;
  }
  close_request_ = CloseRequest{code, std::move(reason), kind};
  flush(now);
}

void Core::drop(std::string detail) {
  // The zero time is harmless, as an ending without a packet never enters the closing period.
  close(Ending{std::move(detail)}, Timestamp{});
  // Also cuts short a closing period that is already running, which the call above leaves alone.
  phase_ = Phase::Closed;
}

void Core::write_requested_close(Timestamp now) {
  std::array<std::uint8_t, PACKET_ROOM> buf{};
  ngtcp2_connection_close_error cc{};
  const auto* reason = reinterpret_cast<const std::uint8_t*>(close_request_->reason.data());
  if (close_request_->kind == CloseKind::Transport) {
    ngtcp2_connection_close_error_set_transport_error(&cc, close_request_->code, reason, close_request_->reason.size());
  } else {
    ngtcp2_connection_close_error_set_application_error(&cc, close_request_->code, reason,
                                                        close_request_->reason.size());
  }
  ngtcp2_path_storage ps;
  ngtcp2_path_storage_zero(&ps);
  ngtcp2_pkt_info pi{};
  const auto n = ngtcp2_conn_write_connection_close(conn_, &ps.path, &pi, buf.data(), buf.size(), &cc, ts_of(now));
  // If no packet could be written, it stays empty and close() goes straight to Closed despite
  // linger.
  Ending ending{"closed"};
  if (n > 0) ending.packet.assign(buf.begin(), buf.begin() + n);
  ending.linger = true;
  close(std::move(ending), now);
}

// A transport error of our own (a failed certificate check among them):
// tell the peer, then the connection is over.
void Core::close_for_error(int error, Timestamp now) {
  ngtcp2_connection_close_error cc{};
  std::string detail;
  if (error == NGTCP2_ERR_CRYPTO) {
    // A failed handshake is told to the peer as the TLS alert, while the local text also gets
    // GnuTLS's account of the certificate check when that check failed.
    const std::uint8_t alert = ngtcp2_conn_get_tls_alert(conn_);
    ngtcp2_connection_close_error_set_transport_error_tls_alert(&cc, alert, nullptr, 0);
    std::string reason;
    if (tls_ != nullptr) {
      const unsigned status = gnutls_session_get_verify_cert_status(tls_);
      gnutls_datum_t out{};
      if (status != 0 && gnutls_certificate_verification_status_print(status, GNUTLS_CRT_X509, &out, 0) == 0) {
        reason.assign(reinterpret_cast<const char*>(out.data), out.size);
        // GnuTLS allocated this text, so it is released with its own function after the copy.
        gnutls_free(out.data);
      }
    }
    detail = with_reason(transport_code_text(0x100u + alert), reason);
  } else {
    ngtcp2_connection_close_error_set_transport_error_liberr(&cc, error, nullptr, 0);
    detail = with_reason(transport_code_text(cc.error_code), ngtcp2_strerror(error));
  }
  std::array<std::uint8_t, PACKET_ROOM> buf{};
  ngtcp2_path_storage ps;
  ngtcp2_path_storage_zero(&ps);
  ngtcp2_pkt_info wpi{};
  const auto n = ngtcp2_conn_write_connection_close(conn_, &ps.path, &wpi, buf.data(), buf.size(), &cc, ts_of(now));
  Ending ending{std::move(detail)};
  if (n > 0) ending.packet.assign(buf.begin(), buf.begin() + n);
  // linger stays unset, so this packet goes out once and the phase becomes Closed without a
  // closing period.
  close(std::move(ending), now);
}

// ---------------- time and datagrams ----------------

std::vector<Datagram> Core::take_datagrams() { return std::exchange(outbox_, {}); }

// Reading clears the mark, so the caller has to look at everything it waits for after a true.
bool Core::take_changed() { return std::exchange(changed_, false); }

Timestamp Core::deadline() const {
  if (phase_ == Phase::Closed || conn_ == nullptr) return NEVER;
  if (phase_ == Phase::Closing) return closing_until_;
  const ngtcp2_tstamp expiry = ngtcp2_conn_get_expiry(conn_);
  // ngtcp2 uses the largest value for "no timer"; cast to a signed count it would turn into a time
  // in the past.
  if (expiry == UINT64_MAX) return NEVER;
  return Timestamp(static_cast<Timestamp::rep>(expiry));
}

void Core::expire(Timestamp now) {
  if (phase_ == Phase::Closed || conn_ == nullptr) return;
  if (phase_ == Phase::Closing) {
    // An early call during the closing period changes nothing; the phase moves on just when its
    // time has come.
    if (now >= closing_until_) {
      phase_ = Phase::Closed;
      changed_ = true;
    }
    return;
  }
  const int r = ngtcp2_conn_handle_expiry(conn_, ts_of(now));
  if (r != 0) {
    // Nothing heard for the idle time: the connection is simply gone.
    close(Ending{r == NGTCP2_ERR_IDLE_CLOSE || r == NGTCP2_ERR_HANDSHAKE_TIMEOUT ? "timed out" : ngtcp2_strerror(r)},
          now);
    return;
  }
  // Handling the timer merely marks what is due, such as a retransmission or a probe; the packets
  // are written here.
  flush(now);
}

void Core::receive(std::span<const std::uint8_t> datagram, Timestamp now) {
  if (conn_ == nullptr || phase_ == Phase::Closed) return;
  if (phase_ == Phase::Closing) {
    // The peer is still sending, so it may have missed the close: the stored packet answers it,
    // and ngtcp2 is not asked again.
    outbox_.push_back(close_packet_);
    return;
  }
  ngtcp2_path path{addr_of(local_), addr_of(remote_), nullptr};
  ngtcp2_pkt_info pi{};
  // Set for just this call, so that decrypt can tell whose frames it sees; left set, it could
  // point at a destroyed Core later.
  receiving = this;
  const int r = ngtcp2_conn_read_pkt(conn_, &path, &pi, datagram.data(), datagram.size(), ts_of(now));
  receiving = nullptr;
  // Looked at before the result code, because the callback could merely note the reset.
  if (reset_by_peer_) {
    close(Ending{"reset by peer"}, now);
    return;
  }
  if (r == 0) {
    // Nothing is written here: acknowledgements and answers wait for the next flush.
    changed_ = true;
    return;
  }
  // The peer has closed, so no packet goes back. Its code and reason are kept in peer_close_ when
  // the close came from the application; a transport error just goes into the end text.
  if (r == NGTCP2_ERR_DRAINING) {
    ngtcp2_connection_close_error cc{};
    ngtcp2_conn_get_connection_close_error(conn_, &cc);
    const std::string_view reason(reinterpret_cast<const char*>(cc.reason), cc.reason == nullptr ? 0 : cc.reasonlen);
    if (cc.type == NGTCP2_CONNECTION_CLOSE_ERROR_CODE_TYPE_APPLICATION) {
      peer_close_ = std::make_pair(cc.error_code, std::string(reason));
      close(Ending{reason.empty() ? fmt::format("closed by peer: {}", cc.error_code)
                                  : fmt::format("closed by peer: {} (code {})", reason, cc.error_code)},
            now);
    } else {
      close(Ending{with_reason(fmt::format("aborted by peer: {}", transport_code_text(cc.error_code)), reason)}, now);
    }
    return;
  }
  if (r == NGTCP2_ERR_RECV_VERSION_NEGOTIATION) {
    close(Ending{"peer doesn't implement any supported version"}, now);
    return;
  }
  if (r == NGTCP2_ERR_DROP_CONN || r == NGTCP2_ERR_RETRY) {
    close(Ending{ngtcp2_strerror(r)}, now);
    return;
  }
  // What is left are errors found on our side, which the peer is told of.
  close_for_error(r, now);
}

void Core::flush(Timestamp now) {
  if (conn_ == nullptr || phase_ != Phase::Open || flushing_) return;
  // Until the handshake is confirmed the close waits, but the pass below still runs without stream
  // data, since the handshake's own packets have to go out for the confirmation to come.
  if (close_request_ && confirmed_) {
    write_requested_close(now);
    return;
  }
  flushing_ = true;
  std::array<std::uint8_t, PACKET_ROOM> buf{};
  // The path may allow less than the buffer holds, and a larger datagram might not get through.
  const std::size_t room = std::min(buf.size(), ngtcp2_conn_get_max_tx_udp_payload_size(conn_));
  std::vector<std::int64_t> blocked;
  const ngtcp2_tstamp ts = ts_of(now);
  for (int guard = 0; guard < 100'000; ++guard) {
    // The next stream with something to send, not found blocked in this pass.
    Stream* s = nullptr;
    std::int64_t id = -1;
    if (!close_request_) {
      for (auto& [sid, st] : streams_) {
        // Passes over streams that are closed, stopped by the peer or have nothing left; an end of
        // stream not yet sent counts as something to send, even with no bytes.
        if (st.closed || st.stop_code || (st.sent == st.queued && !(st.fin_queued && !st.fin_sent))) continue;
        if (std::find(blocked.begin(), blocked.end(), sid) != blocked.end()) continue;
        s = &st;
        id = sid;
        break;
      }
    }
    std::array<ngtcp2_vec, 8> vecs{};
    std::size_t nvec = 0;
    std::uint32_t flags = NGTCP2_WRITE_STREAM_FLAG_MORE;
    if (s != nullptr) {
      std::uint64_t offset = s->chunks_base;
      for (auto& chunk : s->chunks) {
        const std::uint64_t end_offset = offset + chunk.bytes.size();
        if (end_offset > s->sent && nvec < vecs.size()) {
          // Skips what was sent from a chunk before: for a chunk at offset 100 with 130 sent, the
          // first 30 bytes are left out.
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
    // With no stream chosen the id is -1, and ngtcp2 writes just what it has itself, such as
    // acknowledgements, handshake data and lost data.
    const auto n = ngtcp2_conn_writev_stream(conn_, &ps.path, &pi, buf.data(), room, &datalen, flags, id,
                                             nvec > 0 ? vecs.data() : nullptr, nvec, ts);
    // Counted before n is looked at, because ngtcp2 takes stream bytes into an unfinished packet
    // and still returns the negative NGTCP2_ERR_WRITE_MORE.
    if (s != nullptr && datalen >= 0) {
      s->sent += static_cast<std::uint64_t>(datalen);
      if (s->fin_queued && s->sent == s->queued) s->fin_sent = true;
      changed_ = true;
    }
    if (n < 0) {
      // The packet has room left, so the next turn must go on with the same buffer untouched.
      if (n == NGTCP2_ERR_WRITE_MORE) continue;
      // A stream shut for writing was stopped by the peer: its code was
      // taken as the frame came (see decrypt) and fails the waiting writer.
      if (n == NGTCP2_ERR_STREAM_DATA_BLOCKED || n == NGTCP2_ERR_STREAM_SHUT_WR || n == NGTCP2_ERR_STREAM_NOT_FOUND) {
        // Left out for the rest of this pass; otherwise the search would pick the same stream
        // again and the others would never get their turn.
        blocked.push_back(id);
        continue;
      }
      flushing_ = false;
      // A packet left unfinished is still plain text in the buffer.
      sodium_memzero(buf.data(), buf.size());
      close(Ending{ngtcp2_strerror(static_cast<int>(n))}, now);
      return;
    }
    // Nothing more to send, or the congestion window or pacing allows no more for now; a later
    // flush goes on.
    if (n == 0) break;
    outbox_.emplace_back(buf.begin(), buf.begin() + n);
  }
  // Tells ngtcp2 when this burst left, from which it works out the pacing of the next; it belongs
  // after the loop, once per pass.
  ngtcp2_conn_update_pkt_tx_time(conn_, ts);
  flushing_ = false;
}

}  // namespace dm::net::quic
