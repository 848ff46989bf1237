/*
 * Runs a scripted QUIC server on a loopback port for client tests, with helpers for certificates,
 * temporary folders, a delaying relay and a port that stays silent. The server runs its coroutines
 * on one thread of its own: one accepts connections, one serves each of them, and others answer
 * requests or play the scripted session. What the client did is gathered in a record under a
 * mutex, which the test's thread copies or waits on. The script is set before the thread starts
 * and is then read without a lock.
 */
#include "support/test_server.hpp"

#include <gnutls/crypto.h>
#include <gnutls/gnutls.h>
#include <gnutls/x509.h>

#include <asio.hpp>
#include <array>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "protocol/wire/frame.hpp"
#include "server/quic/quic.hpp"
#include "support/listener.hpp"

namespace dm::test {

namespace {

using udp = asio::ip::udp;
namespace quic = net::quic;

// GnuTLS reports errors as negative codes; zero and above pass.
void check(int r, const char* what) {
  if (r < 0) throw std::runtime_error(std::string(what) + ": " + gnutls_strerror(r));
}

Bytes read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool starts_with(const Bytes& bytes, std::string_view prefix) {
  return bytes.size() >= prefix.size() && std::memcmp(bytes.data(), prefix.data(), prefix.size()) == 0;
}

}  // namespace

TestCertificate make_test_certificate(const std::string& host) {
  gnutls_x509_privkey_t key;
  gnutls_x509_crt_t crt;
  check(gnutls_x509_privkey_init(&key), "key");
  check(gnutls_x509_privkey_generate(key, GNUTLS_PK_ECDSA, GNUTLS_CURVE_TO_BITS(GNUTLS_ECC_CURVE_SECP256R1), 0),
        "key generation");
  check(gnutls_x509_crt_init(&crt), "certificate");
  unsigned char serial[8];
  check(gnutls_rnd(GNUTLS_RND_NONCE, serial, sizeof serial), "serial");
  // Clearing the top bit keeps the serial positive, and setting the lowest keeps the first byte
  // from being zero: 0x80 becomes 0x01.
  serial[0] = static_cast<unsigned char>((serial[0] & 0x7f) | 1);
  check(gnutls_x509_crt_set_version(crt, 3), "version");
  check(gnutls_x509_crt_set_serial(crt, serial, sizeof serial), "serial");
  check(gnutls_x509_crt_set_dn_by_oid(crt, GNUTLS_OID_X520_COMMON_NAME, 0, host.data(), host.size()), "name");
  // Both ends of the validity are fixed seconds since the epoch, so they don't depend on when the
  // certificate is made.
  check(gnutls_x509_crt_set_activation_time(crt, 157766400), "activation");
  check(gnutls_x509_crt_set_expiration_time(crt, static_cast<time_t>(67090118400LL)), "expiration");
  check(gnutls_x509_crt_set_key(crt, key), "key");
  check(gnutls_x509_crt_set_subject_alt_name(crt, GNUTLS_SAN_DNSNAME, host.data(), host.size(), GNUTLS_FSAN_SET),
        "alternative name");
  // The certificate is passed as its own issuer, which makes it self-signed. This comes after the
  // fields are set, as the signature covers them.
  check(gnutls_x509_crt_sign2(crt, crt, key, GNUTLS_DIG_SHA256, 0), "signing");
  gnutls_datum_t der{}, pem{};
  check(gnutls_x509_crt_export2(crt, GNUTLS_X509_FMT_DER, &der), "export");
  check(gnutls_x509_privkey_export2(key, GNUTLS_X509_FMT_PEM, &pem), "key export");
  TestCertificate out{Bytes(der.data, der.data + der.size), Bytes(pem.data, pem.data + pem.size)};
  gnutls_free(der.data);
  gnutls_free(pem.data);
  gnutls_x509_crt_deinit(crt);
  gnutls_x509_privkey_deinit(key);
  return out;
}

// The paths are fixed when the tests are built. With an empty key path or no key file there is no
// certificate, which the caller has to handle.
std::optional<TestCertificate> build_certificate() {
  const std::string key_path = DM_BUILD_SERVER_KEY;
  if (key_path.empty() || !std::filesystem::exists(key_path)) return std::nullopt;
  return TestCertificate{read_file(DM_BUILD_SERVER_CERT), read_file(key_path)};
}

TempDir::TempDir() {
  std::random_device device;
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = base / ("dm-net-test-" + std::to_string(device()) + std::to_string(device()));
    // The call returns false when the folder already exists, so a name in use leads to another try
    // and a folder is never shared. Other failures throw.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("no temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

// Replaces a file of the same name. The stream closes as the function returns, so the caller finds
// the bytes written out.
std::filesystem::path TempDir::write(const std::string& name, const Bytes& bytes) const {
  const auto path = path_ / name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// ---------------- the server ----------------

struct TestServer::Impl {
  ServerScript script;
  asio::io_context io;
  std::unique_ptr<Listener> listener;
  std::thread thread;
  // Guards the record, which the server's thread changes and the test's thread reads.
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  ServerRecord rec;

  // Every change to the record goes through here. Waiters are notified after the lock is released,
  // so a woken one need not block on it again.
  template <class F>
  void update(F&& f) {
    {
      std::lock_guard lock(mutex);
      f(rec);
    }
    changed.notify_all();
  }

  static quic::Deadline limit(std::chrono::milliseconds ms = std::chrono::milliseconds(10'000)) {
    return quic::Clock::now() + ms;
  }

  asio::awaitable<void> accept_loop() {
    for (;;) {
      auto c = co_await listener->accept(quic::NO_DEADLINE);
      if (!c) continue;
      // Counted on acceptance, before the handshake is complete.
      update([](ServerRecord& r) { ++r.connections; });
      asio::co_spawn(io, serve(c), asio::detached);
    }
  }

  // Watches one connection until it ends or 30 seconds pass, and starts a coroutine for each
  // stream it takes. The shared pointer handed to those coroutines keeps the connection alive
  // while they run.
  asio::awaitable<void> serve(std::shared_ptr<quic::Connection> c) {
    const auto give_up = limit(std::chrono::milliseconds(30'000));
    if (script.turn_away) {
      while (!c->ended() && !c->established() && quic::Clock::now() < give_up) co_await c->signal().wait(give_up);
      co_await close(*c, *script.turn_away);
    }
    bool session_taken = false;
    while (!c->ended() && quic::Clock::now() < give_up) {
      // A stream taken with true carries one request, and its answer goes out on a stream the
      // server opens. One taken with false is both read and written, as the session.
      if (auto id = c->take_peer_stream(true)) asio::co_spawn(io, answer(c, *id), asio::detached);
      if (auto id = c->take_peer_stream(false)) {
        // Just the first session stream of a connection is played; later ones are taken and left
        // alone.
        if (!session_taken) {
          session_taken = true;
          asio::co_spawn(io, read_session(c, *id), asio::detached);
          asio::co_spawn(io, play_session(c, *id), asio::detached);
        }
      }
      co_await c->signal().wait(give_up);
    }
    // Reached by either way out of the loop, so a connection that outlasts the 30 seconds is
    // counted here too.
    update([&c](ServerRecord& r) {
      ++r.ended_connections;
      if (c->peer_application_close()) r.client_closes.push_back(*c->peer_application_close());
    });
  }

  static asio::awaitable<void> close(quic::Connection& c, const step::Close& how) {
    co_await quic::close_and_wait(c, how.code, how.reason, quic::CLOSE_GIVE_UP,
                                  how.transport ? quic::CloseKind::Transport : quic::CloseKind::Application);
  }

  // Sends the bytes in pieces and leaves the stream open, so the caller decides when to finish it.
  // Ten bytes in pieces of 4 go out as 4, 4 and 2, with the pause and the hold after the first
  // two; the hold is asked with 4 and then 8, the bytes written so far. A piece of 0 sends all at
  // once, and an empty input succeeds without a write.
  asio::awaitable<bool> write_pieces(quic::Connection& c, std::int64_t id, const Bytes& bytes, std::size_t piece,
                                     std::chrono::milliseconds pause = std::chrono::milliseconds(0),
                                     const std::function<bool(std::size_t)>& hold = {}) {
    if (piece == 0) piece = bytes.size();
    asio::steady_timer timer(io);
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      const std::size_t n = std::min(piece, bytes.size() - at);
      auto sent = co_await quic::write_all(c, id, {bytes.data() + at, n}, false, limit());
      if (!sent) co_return false;
      if (at + n == bytes.size()) break;
      if (pause.count() > 0) {
        timer.expires_after(pause);
        std::error_code ec;
        co_await timer.async_wait(asio::redirect_error(asio::use_awaitable, ec));
      }
      // The hold is asked again every 5 milliseconds, for 60 seconds at most, so one that doesn't
      // let go can't keep the coroutine for good.
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (hold && hold(at + n) && std::chrono::steady_clock::now() < give_up) {
        timer.expires_after(std::chrono::milliseconds(5));
        std::error_code ec;
        co_await timer.async_wait(asio::redirect_error(asio::use_awaitable, ec));
      }
    }
    co_return true;
  }

  // Reads a request to its end, then picks the answer by its prefix. A request with neither prefix
  // gets no answer and leaves no trace in the record.
  asio::awaitable<void> answer(std::shared_ptr<quic::Connection> c, std::int64_t id) {
    Bytes request;
    std::array<std::uint8_t, 4096> chunk{};
    for (int guard = 0; guard < 10'000; ++guard) {
      auto got = co_await quic::read_some(*c, id, chunk, limit());
      if (!got) co_return;
      if (got->end) break;
      request.insert(request.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got->size));
    }
    const bool status = starts_with(request, "kvr-status/1");
    const bool update_ask = starts_with(request, "kvr-update/1");
    if (status) update([](ServerRecord& r) { ++r.status_asks; });
    if (update_ask) update([&request](ServerRecord& r) { r.update_requests.push_back(request); });
    if (!status && !update_ask) co_return;
    // The request is already in the record by now, so a test can see that the client asked
    // although no answer stream is opened.
    if (update_ask && script.update_silent) co_return;
    auto out = co_await quic::open_uni(*c, limit());
    if (!out) co_return;
    const Bytes& bytes = status ? script.status_answer : script.update_answer;
    bool written = false;
    if (status) written = co_await write_pieces(*c, *out, bytes, 0);
    else written = co_await write_pieces(*c, *out, bytes, script.update_piece, script.update_pause, script.update_hold);
    if (!written) co_return;
    (void)c->write(*out, {}, true);
  }

  // Cuts the client's side of the session into frames and records their payloads for play_session
  // to count. It has no deadline of its own and stops with the stream, the connection or a bad
  // frame.
  asio::awaitable<void> read_session(std::shared_ptr<quic::Connection> c, std::int64_t id) {
    protocol::FrameBuffer buffer(false);
    std::array<std::uint8_t, 4096> chunk{};
    for (;;) {
      auto got = co_await quic::read_some(*c, id, chunk, quic::NO_DEADLINE);
      if (!got || got->end) co_return;
      protocol::append_to_frame_buffer(buffer, {chunk.data(), got->size});
      // One read may bring several frames or part of one, so the buffer is emptied of whole frames
      // before the next read. A failed result is a bad frame; an empty one means more bytes are
      // needed.
      for (;;) {
        auto frame = protocol::next_frame(buffer);
        if (!frame) {
          update([](ServerRecord& r) { r.session_fault = "the client sent a bad frame"; });
          co_return;
        }
        if (!*frame) break;
        Bytes payload((*frame)->begin(), (*frame)->end());
        update([&payload](ServerRecord& r) { r.session_frames.push_back(std::move(payload)); });
        // Wakes a Receive step, which waits on the connection's signal and not on the condition
        // variable. The frame is recorded first, so the woken step counts it.
        c->signal().notify();
      }
    }
  }

  // Runs the script's steps in order. A Receive that times out or a Send that fails notes a fault
  // and returns early, so the script is then not marked done.
  asio::awaitable<void> play_session(std::shared_ptr<quic::Connection> c, std::int64_t id) {
    asio::steady_timer timer(io);
    for (const auto& s : script.session) {
      if (const auto* receive = std::get_if<step::Receive>(&s)) {
        const auto deadline = limit();
        for (;;) {
          std::size_t have = 0;
          {
            // The lock ends with this block, before the wait below. Held across the wait, it would
            // block read_session on the same thread, and the awaited frame could not be recorded.
            std::lock_guard lock(mutex);
            have = rec.session_frames.size();
          }
          // The number is a total for the whole server, not for this step: a Receive of 1 followed
          // by a Receive of 2 waits for one more frame.
          if (have >= receive->frames) break;
          if (c->ended() || quic::Clock::now() >= deadline) {
            update([](ServerRecord& r) { r.session_fault = "the client's frames did not come"; });
            co_return;
          }
          co_await c->signal().wait(deadline);
        }
      } else if (const auto* send = std::get_if<step::Send>(&s)) {
        for (const auto& piece : send->pieces) {
          const bool written = co_await write_pieces(*c, id, piece, 0);
          if (!written) {
            update([](ServerRecord& r) { r.session_fault = "can't send"; });
            co_return;
          }
        }
      } else if (const auto* pause = std::get_if<step::Pause>(&s)) {
        timer.expires_after(pause->time);
        std::error_code ec;
        co_await timer.async_wait(asio::redirect_error(asio::use_awaitable, ec));
      } else if (std::holds_alternative<step::Finish>(s)) {
        (void)c->write(id, {}, true);
      } else if (const auto* closing = std::get_if<step::Close>(&s)) {
        co_await close(*c, *closing);
      } else if (std::holds_alternative<step::Vanish>(s)) {
        listener->forget(c);
      } else if (const auto* stop = std::get_if<step::StopSending>(&s)) {
        c->stop_reading(id, stop->code);
      } else if (std::holds_alternative<step::AwaitEnd>(s)) {
        // Running out of time here is not a fault; the script goes on to its next step.
        const auto deadline = limit();
        while (!c->ended() && quic::Clock::now() < deadline) co_await c->signal().wait(deadline);
      }
    }
    update([](ServerRecord& r) { r.session_script_done = true; });
  }
};

// The clock starts at the first call that reaches the mark, not when the hold is made. With a mark
// of 600 and a stall of 200 milliseconds, 500 passes, 650 holds for 200 milliseconds, and every
// later call passes. The end time stays in the function object, so a second download through the
// same object isn't stalled.
std::function<bool(std::size_t)> stall_after(std::size_t bytes, std::chrono::milliseconds stall) {
  return [bytes, stall, until = std::optional<std::chrono::steady_clock::time_point>()](std::size_t written) mutable {
    if (written < bytes) return false;
    if (!until) until = std::chrono::steady_clock::now() + stall;
    return std::chrono::steady_clock::now() < *until;
  };
}

bool has_ipv6_loopback() {
  asio::io_context io;
  udp::socket socket(io);
  std::error_code ec;
  socket.open(udp::v6(), ec);
  // Bound as well as opened, because a system can offer IPv6 sockets and still have no loopback
  // address to bind.
  if (!ec) socket.bind(udp::endpoint(asio::ip::address_v6::loopback(), 0), ec);
  return !ec;
}

TestServer::TestServer(ServerScript script, TestCertificate certificate, Loopback loopback)
    : impl_(std::make_unique<Impl>()), loopback_(loopback) {
  impl_->script = std::move(script);
  auto credentials = quic::Credentials::server(certificate.der, certificate.key_pem);
  if (!credentials) throw std::runtime_error("test server credentials: " + net::text(credentials.error()));
  const auto local = loopback == Loopback::V6 ? asio::ip::address(asio::ip::address_v6::loopback())
                                              : asio::ip::address(asio::ip::address_v4::loopback());
  quic::Transport transport;
  // A server that turns clients away grants no streams, so a client can't start a request before
  // the close arrives.
  if (impl_->script.turn_away) {
    transport.max_streams_bidi = 0;
    transport.max_streams_uni = 0;
  }
  impl_->listener =
      std::make_unique<Listener>(impl_->io.get_executor(), udp::endpoint(local, 0), *credentials, transport);
  // Port 0 let the system choose, so the real number is read back from the bound socket.
  port_ = impl_->listener->local_endpoint().port();
  asio::co_spawn(impl_->io, impl_->accept_loop(), asio::detached);
  // Started last: the coroutines spawned above run on this thread alone and find everything set
  // up.
  impl_->thread = std::thread([impl = impl_.get()] { impl->io.run(); });
}

// The thread is stopped and joined before the listener goes, so no coroutine is running that could
// still use it.
TestServer::~TestServer() {
  impl_->io.stop();
  impl_->thread.join();
  impl_->listener.reset();
}

std::string TestServer::address() const {
  return (loopback_ == Loopback::V6 ? "[::1]:" : "127.0.0.1:") + std::to_string(port_);
}

ServerRecord TestServer::record() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->rec;
}

// Returns at once if the condition already holds, and false if it still doesn't at the limit. The
// condition runs with the mutex held, so it must not call record(), which would lock it again.
bool TestServer::wait_for(const std::function<bool(const ServerRecord&)>& done, std::chrono::milliseconds limit) const {
  std::unique_lock lock(impl_->mutex);
  return impl_->changed.wait_for(lock, limit, [&] { return done(impl_->rec); });
}

// Passes datagrams between a client on the near socket and the server on the far one, delaying
// just the server's. Replies go to the latest client address seen, so it serves one client at a
// time.
struct SlowRelay::Impl {
  asio::io_context io;
  udp::socket near{io, udp::endpoint(asio::ip::address_v4::loopback(), 0)};
  udp::socket far{io, udp::endpoint(asio::ip::address_v4::loopback(), 0)};
  udp::endpoint server, client, near_from, far_from;
  std::chrono::milliseconds delay{0};
  std::array<std::uint8_t, 65'536> near_buffer{}, far_buffer{};
  // Atomic because the test reads it while the relay's thread counts.
  std::atomic<std::size_t> client_datagrams{0};
  std::thread thread;

  // Forwards at once and then asks for the next datagram. With one receive pending at a time, the
  // buffer is free to reuse. An aborted receive ends the chain; other errors just skip to the
  // next.
  void take_from_client() {
    near.async_receive_from(asio::buffer(near_buffer), near_from, [this](std::error_code ec, std::size_t n) {
      if (ec == asio::error::operation_aborted) return;
      if (!ec) {
        client = near_from;
        client_datagrams.fetch_add(1);
        std::error_code ignored;
        far.send_to(asio::buffer(near_buffer.data(), n), server, 0, ignored);
      }
      take_from_client();
    });
  }

  void take_from_server() {
    far.async_receive_from(asio::buffer(far_buffer), far_from, [this](std::error_code ec, std::size_t n) {
      if (ec == asio::error::operation_aborted) return;
      if (!ec) {
        // Copied because the next receive reuses the buffer while this datagram still waits.
        auto bytes = std::make_shared<Bytes>(far_buffer.begin(), far_buffer.begin() + static_cast<std::ptrdiff_t>(n));
        // Each datagram has its own timer, so the delay adds latency without slowing the rate: two
        // that arrive 5 milliseconds apart are due 5 milliseconds apart. The handler holds the
        // timer, which would otherwise be destroyed, and its wait cancelled, on return.
        auto timer = std::make_shared<asio::steady_timer>(io, delay);
        timer->async_wait([this, bytes, timer](std::error_code e) {
          if (e) return;
          std::error_code ignored;
          near.send_to(asio::buffer(*bytes), client, 0, ignored);
        });
      }
      take_from_server();
    });
  }
};

SlowRelay::SlowRelay(std::uint16_t server_port, std::chrono::milliseconds delay) : impl_(std::make_unique<Impl>()) {
  impl_->server = udp::endpoint(asio::ip::address_v4::loopback(), server_port);
  impl_->delay = delay;
  impl_->take_from_client();
  impl_->take_from_server();
  impl_->thread = std::thread([impl = impl_.get()] { impl->io.run(); });
}

SlowRelay::~SlowRelay() {
  impl_->io.stop();
  // The handlers use a bare pointer to the state, so the thread must be done before that is freed.
  impl_->thread.join();
}

std::string SlowRelay::address() const {
  return "127.0.0.1:" + std::to_string(impl_->near.local_endpoint().port());
}

std::size_t SlowRelay::client_datagrams() const { return impl_->client_datagrams.load(); }

// The socket is bound but nothing reads it, so datagrams sent there meet silence and not the
// refusal a closed port may give.
struct SilentPort::Impl {
  asio::io_context io;
  udp::socket socket{io, udp::endpoint(asio::ip::address_v4::loopback(), 0)};
};

SilentPort::SilentPort() : impl_(std::make_unique<Impl>()) {}
SilentPort::~SilentPort() = default;
std::string SilentPort::address() const {
  return "127.0.0.1:" + std::to_string(impl_->socket.local_endpoint().port());
}

}  // namespace dm::test
