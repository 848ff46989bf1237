// The session's byte path beside a bare ngtcp2 + GnuTLS pair on loopback.
// The bare pair moves one stream of plain bytes from a server thread to a
// client thread, one send per datagram, with the same windows, datagram
// size and first round-trip guess as our connections. Our side relays
// sector messages from the scripted test server through the session's
// reader and link copies. Both are timed from the first payload byte that
// arrives to the last, over a fresh connection each iteration, and both
// count the stream's bytes. The last line printed is the ratio.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <gnutls/crypto.h>
#include <gnutls/gnutls.h>
#include <gnutls/x509.h>
#include <netinet/in.h>
#include <ngtcp2/ngtcp2.h>
#include <ngtcp2/ngtcp2_crypto.h>
#include <ngtcp2/ngtcp2_crypto_gnutls.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <thread>
#include <vector>

#include "protocol/wire/codec.hpp"
#include "protocol/wire/frame.hpp"
#include "server/client.hpp"
#include "support/session_run.hpp"
#include "support/test_server.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using dm::test::Bytes;

constexpr std::size_t SECTOR_SIZE = 16'000;
// Must be a multiple of BURST. The script sends SECTOR_FRAMES / BURST bursts, here 2,000 / 100 =
// 20, and a remainder lost in the division would leave the session loop waiting for frames until
// its 60 s limit.
constexpr std::size_t SECTOR_FRAMES = 2'000;
constexpr std::size_t BURST = 100;
// The flow-control credit a connection starts with. The receiver hands credit back as data
// arrives, and fill() lets ngtcp2 grow the windows up to 16 MiB.
constexpr std::uint64_t STREAM_WINDOW = 256 * 1024;
constexpr std::uint64_t CONNECTION_WINDOW = 1024 * 1024;
// Versions and ciphers are cleared before the wanted ones are added. QUIC runs on TLS 1.3 and
// forbids its middlebox compatibility mode, hence the last flag.
constexpr const char* PRIORITY =
    "NORMAL:-VERS-ALL:+VERS-TLS1.3:-CIPHER-ALL:+AES-128-GCM:+AES-256-GCM:+CHACHA20-POLY1305:+AES-128-CCM:"
    "%DISABLE_TLS13_COMPAT_MODE";

// Each side's rates in MB/s, one per benchmark run, for the closing lines.
std::vector<double> bare_rates;
std::vector<double> session_rates;
// CPU time of the whole process (every thread of both ends) per MB moved:
// less at the mercy of other work on the machine than the wall clock.
std::vector<double> bare_cpu;
std::vector<double> session_cpu;

double cpu_seconds() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Takes a copy, so sorting leaves the caller's order alone. An even count gives the mean of the
// middle two: 1, 2, 4, 9 gives 3. An empty list gives 0, which main tests before dividing.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Nanoseconds on the steady clock. ngtcp2 needs time that does not run backwards, and its expiry
// times can be compared with this value because initial_ts comes from the same clock.
ngtcp2_tstamp timestamp() {
  return static_cast<ngtcp2_tstamp>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count());
}

// ---------------- the bare pair ----------------

void random_bytes(std::uint8_t* out, std::size_t n) {
  // Aborts because rand_cb returns void and has no way to report a failure to ngtcp2.
  if (gnutls_rnd(GNUTLS_RND_RANDOM, out, n) != 0) std::abort();
}

void rand_cb(std::uint8_t* dest, std::size_t len, const ngtcp2_rand_ctx*) { random_bytes(dest, len); }

// ngtcp2 chooses the ID length and expects a full-length reset token. The new IDs are not
// recorded: each end has its own socket with one connection, so no lookup by ID is needed.
int new_cid_cb(ngtcp2_conn*, ngtcp2_cid* cid, std::uint8_t* token, std::size_t len, void*) {
  cid->datalen = len;
  random_bytes(cid->data, len);
  random_bytes(token, NGTCP2_STATELESS_RESET_TOKENLEN);
  return 0;
}

ngtcp2_cid random_cid(std::size_t len) {
  ngtcp2_cid cid{};
  cid.datalen = len;
  random_bytes(cid.data, len);
  return cid;
}

// One end of the pair: its socket, connection and TLS session.
struct End {
  int fd = -1;
  sockaddr_in local{};
  sockaddr_in remote{};
  ngtcp2_conn* conn = nullptr;
  gnutls_session_t tls = nullptr;
  // The TLS session keeps a pointer to this field and ngtcp2 keeps one to the End itself, so an
  // End must stay at one address once its connection exists.
  ngtcp2_crypto_conn_ref ref{};
  bool ready = false;
  bool failed = false;
  // Receiver: bytes taken, the first arrival and whether the end came.
  std::uint64_t received = 0;
  // Length of the chunk that started the clock. It arrived before any time was measured, so it is
  // taken off the total: 1,000 bytes with a first chunk of 200 counts as 800.
  std::uint64_t before_first = 0;
  Clock::time_point first{};
  bool fin = false;
  // Sender: the stream and how far it is written.
  std::int64_t stream = -1;
  // Bytes ngtcp2 has accepted for sending, which is not the same as bytes acknowledged.
  std::uint64_t offset = 0;

  // Each handle is tested, so an End abandoned halfway through setup is released correctly. The
  // connection goes first because it was given the TLS session as its native handle.
  ~End() {
    if (conn != nullptr) ngtcp2_conn_del(conn);
    if (tls != nullptr) gnutls_deinit(tls);
    if (fd >= 0) ::close(fd);
  }

  // The result points into this End, so it is valid no longer than the End is. On the server,
  // remote must already hold the client's address, taken from the first datagram.
  ngtcp2_path path() {
    return ngtcp2_path{{reinterpret_cast<ngtcp2_sockaddr*>(&local), sizeof(local)},
                       {reinterpret_cast<ngtcp2_sockaddr*>(&remote), sizeof(remote)},
                       nullptr};
  }
};

ngtcp2_conn* get_conn(ngtcp2_crypto_conn_ref* ref) { return static_cast<End*>(ref->user_data)->conn; }

int handshake_completed_cb(ngtcp2_conn*, void* ud) {
  static_cast<End*>(ud)->ready = true;
  return 0;
}

int recv_stream_data_cb(ngtcp2_conn* conn, std::uint32_t flags, std::int64_t id, std::uint64_t, const std::uint8_t*,
                        std::size_t len, void* ud, void*) {
  auto* e = static_cast<End*>(ud);
  // Tested before the length is added, so it holds for the first non-empty chunk alone. An empty
  // chunk that carries just the end flag does not start the clock.
  if (e->received == 0 && len > 0) {
    e->first = Clock::now();
    e->before_first = len;
  }
  e->received += len;
  if ((flags & NGTCP2_STREAM_DATA_FLAG_FIN) != 0) e->fin = true;
  // The data is dropped at once, so its credit goes straight back. Stream and connection limits
  // are separate and both need raising; without this the sender would stall when the first window
  // ran out.
  ngtcp2_conn_extend_max_stream_offset(conn, id, len);
  ngtcp2_conn_extend_max_offset(conn, len);
  return 0;
}

ngtcp2_callbacks callbacks(bool client) {
  ngtcp2_callbacks cb{};
  // The ends differ in how they start: the client opens the handshake itself, while the server
  // derives its first keys from the client's first packet. The rest of the table is shared.
  if (client) {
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
  cb.rand = rand_cb;
  cb.get_new_connection_id = new_cid_cb;
  cb.handshake_completed = handshake_completed_cb;
  cb.recv_stream_data = recv_stream_data_cb;
  return cb;
}

void fill(ngtcp2_settings& settings, ngtcp2_transport_params& params) {
  ngtcp2_settings_default(&settings);
  settings.initial_ts = timestamp();
  settings.initial_rtt = 50 * NGTCP2_MILLISECONDS;
  // These two are ceilings for ngtcp2's automatic window growth; the starting sizes are the
  // transport parameters below.
  settings.max_window = 16 * 1024 * 1024;
  settings.max_stream_window = 16 * 1024 * 1024;
  ngtcp2_transport_params_default(&params);
  params.initial_max_streams_bidi = 100;
  params.initial_max_streams_uni = 100;
  params.initial_max_stream_data_bidi_local = STREAM_WINDOW;
  params.initial_max_stream_data_bidi_remote = STREAM_WINDOW;
  // The limit that governs the transfer, since the payload travels on a one-way stream opened by
  // the server. The client announces it and the server has to obey it.
  params.initial_max_stream_data_uni = STREAM_WINDOW;
  params.initial_max_data = CONNECTION_WINDOW;
  // A peer that goes silent makes the expiry handler fail after 10 s, which read_in turns into a
  // failed transfer well before the 60 s limit.
  params.max_idle_timeout = 10 * NGTCP2_SECONDS;
}

// Needs e.conn to exist already, because the TLS session is attached to it here. On false,
// whatever was created stays in the End and its destructor frees it.
bool bind_tls(End& e, gnutls_certificate_credentials_t cred, bool client) {
  if (gnutls_init(&e.tls, client ? GNUTLS_CLIENT : GNUTLS_SERVER) < 0) return false;
  if ((client ? ngtcp2_crypto_gnutls_configure_client_session(e.tls)
              : ngtcp2_crypto_gnutls_configure_server_session(e.tls)) != 0)
    return false;
  if (gnutls_priority_set_direct(e.tls, PRIORITY, nullptr) < 0) return false;
  if (gnutls_credentials_set(e.tls, GNUTLS_CRD_CERTIFICATE, cred) < 0) return false;
  e.ref = ngtcp2_crypto_conn_ref{get_conn, &e};
  gnutls_session_set_ptr(e.tls, &e.ref);
  ngtcp2_conn_set_tls_native_handle(e.conn, e.tls);
  if (client) {
    // The 9 is the length of "localhost". The name must match the one the test certificate is made
    // for, as the next call has the client verify it.
    gnutls_server_name_set(e.tls, GNUTLS_NAME_DNS, "localhost", 9);
    gnutls_session_set_verify_cert(e.tls, "localhost", 0);
  }
  return true;
}

// The port is left at zero, so the kernel picks a free one and getsockname writes it back into
// local. The client needs that real port to reach the server. Returns -1 on failure, with the
// socket closed.
int open_socket(sockaddr_in& local) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  local = sockaddr_in{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(local);
  if (fd < 0 || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0 ||
      ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  return fd;
}

// Writes whatever the connection has due, the sender's stream among it.
void write_out(End& e, const std::vector<std::uint8_t>& pattern, std::uint64_t total) {
  std::array<std::uint8_t, 1500> buf{};
  const std::size_t room = std::min(buf.size(), ngtcp2_conn_get_max_tx_udp_payload_size(e.conn));
  const ngtcp2_tstamp ts = timestamp();
  // Set once flow control refuses stream data. The loop then goes on without the stream, so
  // acknowledgements and other control frames still get out.
  bool blocked = false;
  for (;;) {
    ngtcp2_vec vec{};
    std::size_t nvec = 0;
    std::int64_t id = -1;
    std::uint32_t flags = NGTCP2_WRITE_STREAM_FLAG_MORE;
    if (e.stream >= 0 && !blocked && e.offset < total) {
      // The pattern is used as a ring. With 262,144 bytes of pattern and offset 262,000, this
      // slice is at most 144 bytes long and the next starts at 0. ngtcp2 may read the bytes again
      // to retransmit, so the pattern must stay unchanged while the connection lives.
      const std::size_t at = static_cast<std::size_t>(e.offset % pattern.size());
      vec.base = const_cast<std::uint8_t*>(pattern.data() + at);
      vec.len = static_cast<std::size_t>(std::min<std::uint64_t>(pattern.size() - at, total - e.offset));
      nvec = 1;
      id = e.stream;
      // The end of the stream goes with the slice that reaches total. After that the offset equals
      // total and the stream is no longer offered.
      if (e.offset + vec.len == total) flags |= NGTCP2_WRITE_STREAM_FLAG_FIN;
    }
    ngtcp2_pkt_info pi{};
    ngtcp2_ssize datalen = -1;
    ngtcp2_path_storage ps;
    ngtcp2_path_storage_zero(&ps);
    const auto n = ngtcp2_conn_writev_stream(e.conn, &ps.path, &pi, buf.data(), room, &datalen, flags, id,
                                             nvec > 0 ? &vec : nullptr, nvec, ts);
    // Must come before the checks on n: a "write more" result is negative yet still reports stream
    // bytes taken. Skipping them would send the same bytes twice.
    if (datalen > 0) e.offset += static_cast<std::uint64_t>(datalen);
    // The packet in buf is unfinished and has room left, so the next call must continue it with
    // the same buffer.
    if (n == NGTCP2_ERR_WRITE_MORE) continue;
    if (n == NGTCP2_ERR_STREAM_DATA_BLOCKED) {
      blocked = true;
      continue;
    }
    if (n < 0) {
      e.failed = true;
      return;
    }
    // Nothing more may be sent now: either nothing is due, or congestion control or pacing is
    // holding it back.
    if (n == 0) break;
    // A full socket buffer waits for room rather than losing the datagram.
    while (::sendto(e.fd, buf.data(), static_cast<std::size_t>(n), 0, reinterpret_cast<sockaddr*>(&e.remote),
                    sizeof(e.remote)) < 0 &&
           (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{e.fd, POLLOUT, 0};
      (void)::poll(&p, 1, 10);
    }
  }
  // Tells ngtcp2 the burst is over so it can set the next paced send time, which read_in then sees
  // as the connection's expiry.
  ngtcp2_conn_update_pkt_tx_time(e.conn, ts);
}

// Waits for datagrams up to the connection's deadline (at most 10 ms) and
// feeds them in; runs the timers when due. Pacing asks for waits well under
// a millisecond, which poll cannot express: those are slept.
void read_in(End& e) {
  int wait_ms = 10;
  const ngtcp2_tstamp expiry = ngtcp2_conn_get_expiry(e.conn);
  const ngtcp2_tstamp now = timestamp();
  if (expiry != UINT64_MAX) {
    // Clamped at zero, since the subtraction is unsigned and a deadline already past would wrap to
    // a huge wait.
    const ngtcp2_tstamp left = expiry > now ? expiry - now : 0;
    // Rounds down to whole milliseconds: 2,500,000 ns left gives 2, 25,000,000 is capped at 10,
    // and 300,000 gives 0 and takes the sleep below.
    wait_ms = static_cast<int>(std::min<ngtcp2_tstamp>(left / 1'000'000, 10));
    if (wait_ms == 0 && left > 0) {
      pollfd p{e.fd, POLLIN, 0};
      // Sleeps just when no datagram is waiting. One that arrives during the sleep is picked up by
      // the poll that follows.
      if (::poll(&p, 1, 0) <= 0) std::this_thread::sleep_for(std::chrono::nanoseconds(left));
    }
  }
  pollfd p{e.fd, POLLIN, 0};
  if (::poll(&p, 1, wait_ms) > 0) {
    std::array<std::uint8_t, 65'536> buf{};
    // A limit on each batch, so a steady flow of datagrams cannot keep the caller from write_out,
    // which sends the acknowledgements and window updates.
    for (int i = 0; i < 64; ++i) {
      sockaddr_in from{};
      socklen_t len = sizeof(from);
      const auto n = ::recvfrom(e.fd, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
      if (n <= 0) break;
      const ngtcp2_path path = e.path();
      ngtcp2_pkt_info pi{};
      if (ngtcp2_conn_read_pkt(e.conn, &path, &pi, buf.data(), static_cast<std::size_t>(n), timestamp()) != 0) {
        e.failed = true;
        return;
      }
    }
  }
  // Read again because the packets just handled may have moved the timers.
  const ngtcp2_tstamp due = ngtcp2_conn_get_expiry(e.conn);
  if (due != UINT64_MAX && due <= timestamp() && ngtcp2_conn_handle_expiry(e.conn, timestamp()) != 0)
    e.failed = true;
}

// Holds the server's certificate and key, and a client store that trusts that same certificate, so
// verification succeeds without an outside authority. It must outlive the sessions that use it.
struct BareCredentials {
  gnutls_certificate_credentials_t server = nullptr;
  gnutls_certificate_credentials_t client = nullptr;
  explicit BareCredentials(const dm::test::TestCertificate& cert) {
    gnutls_datum_t der{const_cast<unsigned char*>(cert.der.data()), static_cast<unsigned>(cert.der.size())};
    gnutls_datum_t key{const_cast<unsigned char*>(cert.key_pem.data()), static_cast<unsigned>(cert.key_pem.size())};
    gnutls_certificate_allocate_credentials(&server);
    gnutls_certificate_allocate_credentials(&client);
    gnutls_x509_crt_t crt;
    gnutls_x509_privkey_t pk;
    gnutls_x509_crt_init(&crt);
    gnutls_x509_privkey_init(&pk);
    gnutls_x509_crt_import(crt, &der, GNUTLS_X509_FMT_DER);
    gnutls_x509_privkey_import(pk, &key, GNUTLS_X509_FMT_PEM);
    gnutls_certificate_set_x509_key(server, &crt, 1, pk);
    // The credentials hold their own copies by now, so the parsed certificate and key can go.
    gnutls_x509_crt_deinit(crt);
    gnutls_x509_privkey_deinit(pk);
    gnutls_certificate_set_x509_trust_mem(client, &der, GNUTLS_X509_FMT_DER);
  }
  ~BareCredentials() {
    gnutls_certificate_free_credentials(server);
    gnutls_certificate_free_credentials(client);
  }
  // A copy would free the same credentials twice.
  BareCredentials(const BareCredentials&) = delete;
  BareCredentials& operator=(const BareCredentials&) = delete;
};

// One transfer of `total` bytes; the seconds from the first byte's arrival
// to the last and the bytes after the first arrival, or nothing on a fault.
std::optional<std::pair<double, std::uint64_t>> bare_transfer(const BareCredentials& cred, std::uint64_t total,
                                                              const std::vector<std::uint8_t>& pattern) {
  End server;
  End client;
  server.fd = open_socket(server.local);
  client.fd = open_socket(client.local);
  if (server.fd < 0 || client.fd < 0) return std::nullopt;
  client.remote = server.local;
  // The two flags are how the threads signal each other. The server End belongs to the server
  // thread until the join, which is why its plain failed field is copied into server_failed.
  std::atomic<bool> done{false};
  std::atomic<bool> server_failed{false};

  std::thread server_thread([&] {
    // The first datagram starts the connection.
    while (server.conn == nullptr && !done) {
      pollfd p{server.fd, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      std::array<std::uint8_t, 65'536> buf{};
      socklen_t len = sizeof(server.remote);
      const auto n = ::recvfrom(server.fd, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&server.remote),
                                &len);
      if (n <= 0) continue;
      ngtcp2_pkt_hd hd{};
      // A datagram that cannot open a connection is dropped and the wait goes on.
      if (ngtcp2_accept(&hd, buf.data(), static_cast<std::size_t>(n)) != 0) continue;
      ngtcp2_settings settings;
      ngtcp2_transport_params params;
      fill(settings, params);
      // The server has to echo the destination ID the client first chose; the client checks it and
      // would otherwise refuse the handshake.
      params.original_dcid = hd.dcid;
      const ngtcp2_cid scid = random_cid(18);
      const ngtcp2_path path = server.path();
      const ngtcp2_callbacks cb = callbacks(false);
      if (ngtcp2_conn_server_new(&server.conn, &hd.scid, &scid, &path, hd.version, &cb, &settings, &params, nullptr,
                                 &server) != 0 ||
          !bind_tls(server, cred.server, false)) {
        server_failed = true;
        return;
      }
      ngtcp2_pkt_info pi{};
      // ngtcp2_accept just decoded the header, so the same datagram is fed in again for the new
      // connection to process the client's handshake data.
      if (ngtcp2_conn_read_pkt(server.conn, &path, &pi, buf.data(), static_cast<std::size_t>(n), timestamp()) != 0) {
        server_failed = true;
        return;
      }
      write_out(server, pattern, total);
    }
    while (!done && !server.failed) {
      read_in(server);
      // The stream is opened after the handshake and once. If the open is refused, the ID goes
      // back to -1 and the next round tries again.
      if (server.ready && server.stream < 0 && ngtcp2_conn_open_uni_stream(server.conn, &server.stream, nullptr) != 0)
        server.stream = -1;
      write_out(server, pattern, total);
    }
    if (server.failed) server_failed = true;
  });

  ngtcp2_settings settings;
  ngtcp2_transport_params params;
  fill(settings, params);
  const ngtcp2_cid dcid = random_cid(18);
  const ngtcp2_cid scid = random_cid(17);
  const ngtcp2_path path = client.path();
  const ngtcp2_callbacks cb = callbacks(true);
  // The order matters: bind_tls attaches to client.conn, so it runs only if the connection was
  // created.
  bool ok = ngtcp2_conn_client_new(&client.conn, &dcid, &scid, &path, NGTCP2_PROTO_VER_V1, &cb, &settings, &params,
                                   nullptr, &client) == 0 &&
            bind_tls(client, cred.client, true);
  const auto give_up = Clock::now() + 60s;
  while (ok && !client.fin && !client.failed && !server_failed && Clock::now() < give_up) {
    // Writing comes first because the client has to speak first. A total of 0, with no stream
    // open, means this sends handshake and control packets but no payload.
    write_out(client, pattern, 0);
    read_in(client);
  }
  // Read before the join, so stopping the server thread is not part of the measured time.
  const auto last = Clock::now();
  done = true;
  server_thread.join();
  if (!ok || !client.fin || client.failed || server_failed || client.received != total) return std::nullopt;
  return std::make_pair(std::chrono::duration<double>(last - client.first).count(), total - client.before_first);
}

Bytes sector_message(std::size_t size) {
  Bytes out{0x00, 0x02};
  Bytes body(size);
  // The product is cut to a byte: i = 2 gives 262, stored as 6. As 131 is odd, all 256 values
  // occur before the sequence repeats.
  for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<std::uint8_t>(i * 131);
  dm::protocol::write_byte_list(out, body);
  return out;
}

Bytes sector_frame() { return *dm::protocol::write_frame(sector_message(SECTOR_SIZE)); }

void BM_BarePair(benchmark::State& state) {
  const auto cert = dm::test::make_test_certificate("localhost");
  const BareCredentials cred(cert);
  std::vector<std::uint8_t> pattern(256 * 1024);
  // The pattern's length is a multiple of 256, so the byte sequence carries on without a break
  // where write_out wraps round.
  for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<std::uint8_t>(i * 131);
  // The same stream bytes as the session's relay below.
  const std::uint64_t total = SECTOR_FRAMES * sector_frame().size();
  double seconds = 0;
  double bytes = 0;
  double cpu = 0;
  for (auto _ : state) {
    const double cpu_before = cpu_seconds();
    auto run = bare_transfer(cred, total, pattern);
    // Covers the handshake, the transfer and the release of both ends, which is why it is divided
    // by the full total and not by the bytes after the first arrival.
    cpu += cpu_seconds() - cpu_before;
    if (!run) {
      state.SkipWithError("the bare transfer failed");
      return;
    }
    state.SetIterationTime(run->first);
    seconds += run->first;
    bytes += static_cast<double>(run->second);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  // Reached after a fully successful run, so a failed one adds no rate. The library may call this
  // function several times while it settles on an iteration count, and each such call adds an
  // entry.
  bare_rates.push_back(bytes / seconds / 1e6);
  // The handshake is in the CPU figure on both sides.
  bare_cpu.push_back(cpu * 1e3 / (static_cast<double>(total) * static_cast<double>(state.iterations()) / 1e6));
}
BENCHMARK(BM_BarePair)->Unit(benchmark::kMillisecond)->UseManualTime();

// ---------------- the session's path ----------------

Bytes place_in_line(std::uint32_t place) {
  Bytes out{0x00, 0x05};
  dm::protocol::write_varint(out, place);
  return out;
}

void BM_SessionPath(benchmark::State& state) {
  namespace step = dm::test::step;
  const auto cert = dm::test::make_test_certificate("localhost");
  dm::test::TempDir dir;
  const auto cert_path = dir.write("cert.der", cert.der);
  const auto one = sector_frame();
  Bytes burst;
  // Joins 100 frames into one block, so the script needs 20 sends rather than 2,000.
  for (std::size_t i = 0; i < BURST; ++i) burst.insert(burst.end(), one.begin(), one.end());
  dm::test::ServerScript script;
  script.session.push_back(step::Receive{2});
  script.session.push_back(step::Send{{*dm::protocol::write_frame(place_in_line(1))}});
  for (std::size_t i = 0; i < SECTOR_FRAMES / BURST; ++i) script.session.push_back(step::Send{{burst}});
  script.session.push_back(step::AwaitEnd{});
  dm::test::TestServer server(script, cert);
  double seconds = 0;
  double bytes = 0;
  double cpu = 0;
  for (auto _ : state) {
    const double cpu_before = cpu_seconds();
    // Created after the CPU reading, so connecting counts towards the CPU figure, as it does for
    // the bare pair. Each iteration gets a new session against the one server.
    dm::test::SessionRun session(dm::net::ServerSettings{server.address(), "localhost", cert_path}, "bench", "pw");
    // The place in line, then the sectors; the clock runs from the first.
    std::size_t got = 0;
    Clock::time_point first{};
    const auto give_up = Clock::now() + 60s;
    bool fault = false;
    // The extra one is the place-in-line message that comes ahead of the sectors.
    while (got < SECTOR_FRAMES + 1 && !fault && Clock::now() < give_up) {
      auto items = session.inbox->drain();
      for (auto& item : items) {
        if (!std::holds_alternative<dm::protocol::InboxItem::Update>(item.value)) fault = true;
        // Item 1 is the place in line, so item 2 is the first sector. Its arrival starts the
        // clock.
        if (++got == 2) first = Clock::now();
      }
      // Sleeps just when the inbox was empty, so polling does not inflate the CPU figure while a
      // backlog is still drained at full speed.
      if (items.empty()) std::this_thread::sleep_for(100us);
    }
    const auto last = Clock::now();
    cpu += cpu_seconds() - cpu_before;
    if (fault || got != SECTOR_FRAMES + 1) {
      state.SkipWithError("the relay stopped");
      return;
    }
    const double s = std::chrono::duration<double>(last - first).count();
    state.SetIterationTime(s);
    seconds += s;
    // The first sector started the clock, so 1,999 of the 2,000 frames are counted, as the bare
    // side leaves out its first chunk.
    bytes += static_cast<double>((SECTOR_FRAMES - 1) * one.size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  session_rates.push_back(bytes / seconds / 1e6);
  // Counts all the frames, unlike bytes above, because the CPU reading also covers the first one.
  const double moved = static_cast<double>(SECTOR_FRAMES * one.size()) * static_cast<double>(state.iterations());
  session_cpu.push_back(cpu * 1e3 / (moved / 1e6));
}
BENCHMARK(BM_SessionPath)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  // Removes the library's own flags from argv, so whatever is left is unknown and makes the next
  // check exit with 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double bare = median(bare_rates);
  const double ours = median(session_rates);
  std::printf("bare ngtcp2 + GnuTLS pair: %.1f MB/s of payload (median of %zu runs)\n", bare, bare_rates.size());
  std::printf("session path: %.1f MB/s of payload (median of %zu runs)\n", ours, session_rates.size());
  std::printf("CPU of both ends per MB: bare %.2f ms, session %.2f ms\n", median(bare_cpu), median(session_cpu));
  // A bare median of 0 means no bare run finished, for example when a filter left it out; the
  // ratio is then printed as 0 rather than dividing by zero.
  std::printf("ratio session / bare: %.3f\n", bare > 0 ? ours / bare : 0.0);
  return 0;
}
