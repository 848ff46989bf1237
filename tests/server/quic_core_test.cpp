#include "server/quic/connection.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include <fmt/format.h>

#include "server/quic/driver.hpp"
#include "support/test_server.hpp"

namespace dm::net::quic {
namespace {

using namespace std::chrono_literals;
using test::Bytes;

SocketAddress loopback(std::uint16_t port) {
  return socket_address(asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), port));
}

std::string bytes_text(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

// A client and a server core joined in memory, on a clock of whole
// milliseconds that moves only to the next deadline either of them asked for.
struct Pair {
  test::TestCertificate cert = test::make_test_certificate("localhost");
  Timestamp now = 1'000'000ms;
  std::unique_ptr<Core> client;
  std::unique_ptr<Core> server;
  // Datagrams are lost on the way while this is false.
  bool carry = true;
  // Answers the client's packets once the server is gone, as a server that
  // forgot the connection would.
  std::optional<Datagram> answer_for_forgotten;
  // The server's settings, taken when its first datagram comes.
  Transport server_transport;
  // Called after each datagram the client takes in.
  std::function<void()> after_client_receive;
  std::string start_error;

  explicit Pair(std::optional<Bytes> trusted = std::nullopt, const std::string& name = "localhost",
                Transport transport = {}) {
    auto credentials = Credentials::client(trusted.value_or(cert.der));
    if (!credentials) {
      start_error = text(credentials.error());
      return;
    }
    auto made = Core::client(*credentials, loopback(40'000), loopback(10'003), name, transport, now);
    if (!made) {
      start_error = text(made.error());
      return;
    }
    client = std::move(*made);
    client->flush(now);
  }

  // Carries datagrams both ways until neither side has any left.
  void exchange() {
    for (int round = 0; round < 10'000; ++round) {
      auto up = client->take_datagrams();
      auto down = server ? server->take_datagrams() : std::vector<Datagram>{};
      if (up.empty() && down.empty()) return;
      for (const auto& d : up) {
        if (!carry) continue;
        if (answer_for_forgotten) {
          down.push_back(*answer_for_forgotten);
          continue;
        }
        if (!server) {
          auto credentials = Credentials::server(cert.der, cert.key_pem);
          server = Core::accept(*credentials, loopback(10'003), loopback(40'000), d, server_transport, now);
          if (!server) continue;
        }
        server->receive(d, now);
      }
      if (server) server->flush(now);
      for (const auto& d : down) {
        if (!carry) continue;
        client->receive(d, now);
        if (after_client_receive) after_client_receive();
      }
      client->flush(now);
    }
    ADD_FAILURE() << "the two sides never fell quiet";
  }

  // Runs the clock from deadline to deadline until done() holds or `limit`
  // has passed; whether done() holds at the end.
  template <class Done>
  bool run_until(Done done, std::chrono::milliseconds limit) {
    const Timestamp until = now + limit;
    exchange();
    for (int guard = 0; guard < 100'000 && !done(); ++guard) {
      const Timestamp due = std::min(client->deadline(), server ? server->deadline() : NEVER);
      if (due > until) {
        now = until;
        return done();
      }
      const Timestamp next = std::chrono::ceil<std::chrono::milliseconds>(due);
      now = std::max(now, next);
      client->expire(now);
      if (server) server->expire(now);
      exchange();
    }
    return done();
  }

  bool established() { return run_until([&] { return client->established() && server && server->established(); }, 5s); }
};

TEST(QuicCore, HandshakeThenStreamBytesBothWays) {
  Pair pair;
  ASSERT_EQ(pair.start_error, "");
  const Timestamp start = pair.now;
  ASSERT_TRUE(pair.established()) << pair.client->ended().value_or("");
  EXPECT_LT(pair.now - start, 1s) << "no timer is waited for in memory";

  const auto id = pair.client->try_open_bidi();
  ASSERT_TRUE(id && *id);
  const std::string hello = "hello";
  ASSERT_TRUE(pair.client->write(**id, {reinterpret_cast<const std::uint8_t*>(hello.data()), hello.size()}, true));
  pair.client->flush(pair.now);
  pair.exchange();
  EXPECT_EQ(pair.client->unsent(**id), 0u);

  const auto taken = pair.server->take_peer_stream(false);
  ASSERT_TRUE(taken);
  EXPECT_EQ(*taken, **id);
  std::array<std::uint8_t, 64> buf{};
  auto got = pair.server->try_read(*taken, buf);
  ASSERT_TRUE(got);
  EXPECT_EQ(bytes_text({buf.data(), got->size}), "hello");
  got = pair.server->try_read(*taken, buf);
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->end);

  const std::string there = "there";
  ASSERT_TRUE(pair.server->write(*taken, {reinterpret_cast<const std::uint8_t*>(there.data()), there.size()}, false));
  pair.server->flush(pair.now);
  pair.exchange();
  got = pair.client->try_read(**id, buf);
  ASSERT_TRUE(got);
  EXPECT_EQ(bytes_text({buf.data(), got->size}), "there");
  EXPECT_FALSE(pair.client->write(**id, {}, false)) << "the client's side was finished";
}

TEST(QuicCore, TrustsOnlyThePinnedCertificateUnderTheServerName) {
  const auto other = test::make_test_certificate("localhost");
  struct Case {
    std::string name;
    bool other_certificate;
    std::string server_name;
    std::string fragment;  // of the client's end text; empty when it connects
  };
  const Case cases[] = {
      {"pinned", false, "localhost", ""},
      {"names match without regard to case", false, "LocalHost", ""},
      {"wrong name", false, "otherhost", "name in the certificate does not match"},
      {"another certificate", true, "localhost", "NOT trusted"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pair pair(c.other_certificate ? std::optional<Bytes>(other.der) : std::nullopt, c.server_name);
    ASSERT_EQ(pair.start_error, "");
    const bool up = pair.established();
    if (c.fragment.empty()) {
      EXPECT_TRUE(up) << pair.client->ended().value_or("");
      continue;
    }
    EXPECT_FALSE(pair.client->established());
    const std::string text = pair.client->ended().value_or("not ended");
    EXPECT_TRUE(text.starts_with("the cryptographic handshake failed")) << text;
    EXPECT_NE(text.find(c.fragment), std::string::npos) << text;
    EXPECT_TRUE(pair.client->closed()) << "a refused handshake does not linger";
  }
}

TEST(QuicCore, RefusesAServerNameNoDnsNameCanHold) {
  for (const std::string name : {"", "bad name", ".localhost", "localhost."}) {
    Pair pair(std::nullopt, name);
    EXPECT_EQ(pair.start_error, "can't connect: invalid server name: " + name);
  }
}

TEST(QuicCore, ByeReachesThePeerAndTheCloserLingersForItsClosingPeriod) {
  Pair pair;
  ASSERT_TRUE(pair.established());
  pair.client->close(0, "bye", pair.now);
  EXPECT_TRUE(pair.client->take_changed()) << "the waiting side is woken";
  EXPECT_FALSE(pair.client->take_changed()) << "once";
  EXPECT_EQ(pair.client->ended(), "closed");
  EXPECT_FALSE(pair.client->closed());
  pair.exchange();
  EXPECT_EQ(pair.server->peer_application_close(), std::make_pair(std::uint64_t{0}, std::string("bye")));
  EXPECT_EQ(pair.server->ended(), "closed by peer: bye (code 0)");
  EXPECT_TRUE(pair.server->closed());

  // Closing again changes nothing; streams refuse at once.
  pair.client->close(4, "again", pair.now);
  EXPECT_TRUE(pair.client->take_datagrams().empty());
  EXPECT_EQ(text(pair.client->try_open_bidi().error()), "connection lost: closed");

  const Timestamp closed_at = pair.now;
  ASSERT_TRUE(pair.run_until([&] { return pair.client->closed(); }, 5s));
  EXPECT_GT(pair.now, closed_at) << "the closing period is waited out";
  EXPECT_EQ(pair.client->deadline(), NEVER);
}

TEST(QuicCore, ACloseBeforeTheHandshakeIsConfirmedWaitsSoItsReasonArrives) {
  Pair pair;
  pair.client->close(0, "bye", pair.now);
  EXPECT_FALSE(pair.client->ended()) << "still waiting for the handshake";
  ASSERT_TRUE(pair.run_until([&] { return pair.server && pair.server->ended(); }, 5s));
  EXPECT_EQ(pair.server->peer_application_close(), std::make_pair(std::uint64_t{0}, std::string("bye")));
}

TEST(QuicCore, IdleTimeOutAndKeepAlive) {
  struct Case {
    std::string name;
    bool keep_alive;
    bool carry;
    std::optional<std::chrono::milliseconds> ends_after;  // of quiet; none when it lives on
  };
  const Case cases[] = {
      {"pings keep a quiet connection", true, true, std::nullopt},
      {"a quiet connection without pings times out", false, true, 10'000ms},
      // The first unanswered ping, at 3 s, starts the idle time again.
      {"a lost peer times out", true, false, 13'000ms},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Transport transport;
    if (!c.keep_alive) transport.keep_alive.reset();
    Pair pair(std::nullopt, "localhost", transport);
    ASSERT_TRUE(pair.established());
    pair.carry = c.carry;
    const Timestamp quiet_from = pair.now;
    const bool ended = pair.run_until([&] { return pair.client->ended().has_value(); }, 60s);
    if (!c.ends_after) {
      EXPECT_FALSE(ended) << *pair.client->ended();
      EXPECT_FALSE(pair.server->ended());
      continue;
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(pair.client->ended(), "timed out");
    EXPECT_TRUE(pair.client->closed()) << "nothing is sent after an idle close";
    EXPECT_GE(pair.now - quiet_from, *c.ends_after);
    EXPECT_LE(pair.now - quiet_from, *c.ends_after + 50ms);
  }
}

TEST(QuicCore, AStatelessResetFromAServerThatForgotEndsTheConnection) {
  Pair pair;
  ASSERT_TRUE(pair.established());
  const Datagram reset = Core::stateless_reset(pair.server->reset_token(), pair.server->peer_connection_id());
  ASSERT_FALSE(reset.empty());
  pair.server->drop("forgotten");
  EXPECT_TRUE(pair.server->closed());
  EXPECT_TRUE(pair.server->take_datagrams().empty()) << "a dropped connection sends nothing";
  pair.answer_for_forgotten = reset;

  const auto id = pair.client->try_open_bidi();
  ASSERT_TRUE(id && *id);
  ASSERT_TRUE(pair.client->write(**id, Bytes{1, 2, 3}, false));
  pair.client->flush(pair.now);
  const Timestamp sent_at = pair.now;
  ASSERT_TRUE(pair.run_until([&] { return pair.client->ended().has_value(); }, 60s));
  EXPECT_EQ(pair.client->ended(), "reset by peer");
  EXPECT_EQ(pair.now, sent_at) << "ended by the reset, not by a timer";
  std::array<std::uint8_t, 8> buf{};
  EXPECT_EQ(text(pair.client->try_read(**id, buf).error()), "can't receive: connection lost");
}

// The server stops the client's sending on a stream: a write still waiting
// for the server's credit fails at once, and so does every later write, with
// the server's code; the server's own side of the stream goes on.
TEST(QuicCore, AStreamThePeerStopsFailsItsWritesWithThePeersCode) {
  struct Case {
    std::string name;
    std::size_t written;  // before the stop
    std::uint64_t window;
    // Only the client's first three datagrams and its last reach the
    // server, so the stop comes behind an acknowledgement with a gap; and
    // the client has sent nothing back when its stream is looked at.
    bool gap = false;
  };
  const Case cases[] = {
      {"nothing left to send", 10, 1000},
      {"a write waiting for credit", 4000, 1000},
      {"a write waiting, the stop just taken in behind a gap", 16'000, 12'000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pair pair;
    pair.server_transport.stream_window = c.window;
    ASSERT_TRUE(pair.established());
    const auto id = pair.client->try_open_bidi();
    ASSERT_TRUE(id && *id);
    ASSERT_TRUE(pair.client->write(**id, Bytes(c.written, 'x'), false));
    pair.client->flush(pair.now);
    std::optional<std::int64_t> taken;
    if (!c.gap) {
      pair.exchange();
      EXPECT_EQ(pair.client->unsent(**id).value_or(0), c.written - std::min<std::size_t>(c.written, c.window));
      taken = pair.server->take_peer_stream(false);
      ASSERT_TRUE(taken);
      pair.server->stop_reading(*taken, 9);
      pair.server->flush(pair.now);
      pair.exchange();
    } else {
      const auto up = pair.client->take_datagrams();
      // Three lost at least, and three in a row before them: the lengths of
      // the gap and of the run below it, as the acknowledgement writes them,
      // are then no bytes that read as padding or a ping.
      ASSERT_GE(up.size(), 7u);
      for (std::size_t i = 0; i < 3; ++i) pair.server->receive(up[i], pair.now);
      pair.server->receive(up.back(), pair.now);
      taken = pair.server->take_peer_stream(false);
      ASSERT_TRUE(taken);
      pair.server->stop_reading(*taken, 9);
      pair.server->flush(pair.now);
      for (const auto& d : pair.server->take_datagrams()) pair.client->receive(d, pair.now);
    }
    const std::string stopped = "can't send: sending stopped by peer: error 9";
    const auto left = pair.client->unsent(**id);
    if (c.written > c.window) {
      EXPECT_EQ(left ? "waits" : text(left.error()), stopped);
    } else {
      EXPECT_EQ(left.value_or(1), 0u);
    }
    const auto later = pair.client->write(**id, Bytes{1}, false);
    EXPECT_EQ(later ? "queued" : text(later.error()), stopped);

    const std::string there = "there";
    ASSERT_TRUE(pair.server->write(*taken, {reinterpret_cast<const std::uint8_t*>(there.data()), there.size()}, false));
    pair.server->flush(pair.now);
    pair.exchange();
    std::array<std::uint8_t, 8> buf{};
    const auto got = pair.client->try_read(**id, buf);
    ASSERT_TRUE(got);
    EXPECT_EQ(bytes_text({buf.data(), got->size}), "there");
  }
}

// The server stops one stream of the client's: its code and the stream's
// number in each length a number takes on the wire, at both ends of the
// first three. The stopped stream's writes fail with the server's code; the
// stream opened just before it still writes.
TEST(QuicCore, AStopOfAnyCodeOnAnyStreamReachesThatStream) {
  constexpr std::uint64_t MAX_CODE = (std::uint64_t{1} << 62) - 1;
  struct Case {
    std::int64_t stream;  // the client's bidirectional streams go 0, 4, 8...
    std::uint64_t code;
  };
  const Case cases[] = {
      {0, 63},      {0, 64},       {4, 16'383},     {0, 16'384}, {0, (1u << 30) - 1}, {4, 1u << 30},
      {0, MAX_CODE}, {60, 9},      {64, 63},        {68, 64},    {16'380, 16'383},    {16'384, 16'384},
      {16'388, MAX_CODE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("stream {}, code {}", c.stream, c.code));
    Pair pair;
    pair.server_transport.max_streams_bidi = 5000;
    ASSERT_TRUE(pair.established());
    std::int64_t id = -1;
    while (id < c.stream) {
      const auto opened = pair.client->try_open_bidi();
      ASSERT_TRUE(opened && *opened);
      id = **opened;
    }
    ASSERT_EQ(id, c.stream);
    ASSERT_TRUE(pair.client->write(id, Bytes{1}, false));
    pair.client->flush(pair.now);
    pair.exchange();
    pair.server->stop_reading(id, c.code);
    pair.server->flush(pair.now);
    pair.exchange();
    const auto stopped = pair.client->write(id, Bytes{2}, false);
    EXPECT_EQ(stopped ? "queued" : text(stopped.error()),
              fmt::format("can't send: sending stopped by peer: error {}", c.code));
    if (id > 0) {
      EXPECT_TRUE(pair.client->write(id - 4, Bytes{3}, false)) << "the stream before it goes on";
    }
  }

  // Two stops in one packet: each stream gets its own code.
  Pair pair;
  ASSERT_TRUE(pair.established());
  std::vector<std::int64_t> ids;
  for (int k = 0; k < 2; ++k) {
    const auto opened = pair.client->try_open_bidi();
    ASSERT_TRUE(opened && *opened);
    ids.push_back(**opened);
    ASSERT_TRUE(pair.client->write(ids.back(), Bytes{1}, false));
  }
  pair.client->flush(pair.now);
  pair.exchange();
  pair.server->stop_reading(ids[0], 64);
  pair.server->stop_reading(ids[1], 16'384);
  pair.server->flush(pair.now);
  const auto down = pair.server->take_datagrams();
  ASSERT_EQ(down.size(), 1u);
  pair.client->receive(down[0], pair.now);
  for (const auto& [id, code] : {std::pair{ids[0], 64}, std::pair{ids[1], 16'384}}) {
    const auto stopped = pair.client->write(id, Bytes{2}, false);
    EXPECT_EQ(stopped ? "queued" : text(stopped.error()),
              fmt::format("can't send: sending stopped by peer: error {}", code));
  }
}

// The bytes at `from` as they lie, read past the allocator: a buffer may be
// looked at after it was given back.
Bytes memory_at(const std::uint8_t* from, std::size_t size) {
  Bytes out(size);
  const int mem = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
  const long n = ::pread(mem, out.data(), size, static_cast<off_t>(reinterpret_cast<std::uintptr_t>(from)));
  if (mem >= 0) ::close(mem);
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return out;
}

// A secret of 64 random bytes in a buffer of its own, and what of it outlives
// the buffer's return to the allocator.
struct Secret {
  // A block given back starts with the allocator's own words.
  static constexpr std::size_t BOOKKEEPING = 16;
  Bytes bytes = Bytes(64);
  std::vector<std::uint8_t> buffer;
  const std::uint8_t* kept = nullptr;
  Secret() {
    std::random_device device;
    for (auto& b : bytes) b = static_cast<std::uint8_t>(device());
    buffer = bytes;
    kept = buffer.data();
  }
  Bytes tail() const { return {bytes.begin() + BOOKKEEPING, bytes.end()}; }
  Bytes kept_tail() const { return memory_at(kept + BOOKKEEPING, bytes.size() - BOOKKEEPING); }
  Bytes zeroed_tail() const { return Bytes(bytes.size() - BOOKKEEPING, 0); }
};

// A secret kept for sending stays whole while the peer lacks any of it (a
// lost packet is sent again from it, and a part the peer's window holds back
// is still to go) and is zeroed by the acknowledgement that gives the peer
// its last byte, here the stream's last byte written, so that no later
// acknowledgement is waited for.
TEST(QuicCore, ASecretKeptForSendingIsZeroedOnceThePeerHasItAll) {
  struct Case {
    std::string name;
    bool first_sending_lost;
    std::optional<std::uint64_t> window;  // the server's for the stream
  };
  const Case cases[] = {
      {"its first sending lost", true, std::nullopt},
      {"the peer's window ending inside it", false, 20 + 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pair pair;
    if (c.window) pair.server_transport.stream_window = *c.window;
    ASSERT_TRUE(pair.established()) << pair.client->ended().value_or("");
    const auto id = pair.client->try_open_bidi();
    ASSERT_TRUE(id && *id);
    ASSERT_TRUE(pair.client->write(**id, Bytes(20, '-'), false));
    Secret secret;
    ASSERT_TRUE(pair.client->write_secret(**id, secret.buffer));

    pair.carry = !c.first_sending_lost;
    pair.client->flush(pair.now);
    // Long enough for the acknowledgement of whatever arrived.
    pair.run_until([] { return false; }, 200ms);
    EXPECT_EQ(secret.kept_tail(), secret.tail()) << "kept whole while the peer lacks some of it";

    // What the kept bytes were right after the client took in the datagram
    // that first changed them.
    std::optional<Bytes> changed;
    pair.after_client_receive = [&] {
      if (auto now = secret.kept_tail(); !changed && now != secret.tail()) changed = now;
    };
    pair.carry = true;
    // The server reads what comes, which opens its window again.
    std::optional<std::int64_t> taken;
    Bytes received;
    const auto read_all = [&] {
      if (!taken) taken = pair.server->take_peer_stream(false);
      if (!taken) return;
      std::array<std::uint8_t, 256> buf{};
      for (auto got = pair.server->try_read(*taken, buf); got && got->size > 0; got = pair.server->try_read(*taken, buf))
        received.insert(received.end(), buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(got->size));
      pair.server->flush(pair.now);
    };
    ASSERT_TRUE(pair.run_until(
        [&] {
          read_all();
          return changed.has_value();
        },
        5s))
        << "still whole after the peer has it all";
    EXPECT_EQ(*changed, secret.zeroed_tail());

    read_all();
    ASSERT_EQ(received.size(), 20 + secret.bytes.size());
    EXPECT_EQ(Bytes(received.begin() + 20, received.end()), secret.bytes) << "sent whole";
  }
}

// A secret still queued when its stream or its link ends is zeroed before
// its buffer is given back. Here the server's window holds the bytes before
// the secret and no more, so none of the secret is ever sent.
TEST(QuicCore, ASecretStillQueuedIsZeroedWhenItsStreamOrItsLinkEnds) {
  enum class End { Stream, Link, LinkThePeerClosed };
  struct Case {
    std::string name;
    End end;
  };
  const Case cases[] = {
      {"the server stops the stream and ends its own side", End::Stream},
      {"the link let go while open", End::Link},
      {"the link let go after the server closed it", End::LinkThePeerClosed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pair pair;
    pair.server_transport.stream_window = 20;
    ASSERT_TRUE(pair.established()) << pair.client->ended().value_or("");
    const auto id = pair.client->try_open_bidi();
    ASSERT_TRUE(id && *id);
    ASSERT_TRUE(pair.client->write(**id, Bytes(20, '-'), false));
    Secret secret;
    ASSERT_TRUE(pair.client->write_secret(**id, secret.buffer));
    pair.client->flush(pair.now);
    pair.exchange();
    ASSERT_EQ(pair.client->unsent(**id).value_or(0), secret.bytes.size());
    ASSERT_EQ(secret.kept_tail(), secret.tail());

    switch (c.end) {
      case End::Stream: {
        const auto taken = pair.server->take_peer_stream(false);
        ASSERT_TRUE(taken);
        pair.server->stop_reading(*taken, 9);
        ASSERT_TRUE(pair.server->write(*taken, {}, true));
        pair.server->flush(pair.now);
        // Gone for the client once the server has its end and has
        // acknowledged the client's reset; the link stays.
        EXPECT_TRUE(pair.run_until([&] { return secret.kept_tail() != secret.tail(); }, 5s));
        EXPECT_FALSE(pair.client->ended());
        break;
      }
      case End::LinkThePeerClosed:
        pair.server->close(0, "bye", pair.now);
        pair.exchange();
        ASSERT_TRUE(pair.client->ended());
        [[fallthrough]];
      case End::Link:
        pair.client.reset();
        break;
    }
    EXPECT_EQ(secret.kept_tail(), secret.zeroed_tail());
  }
}

// Reads the calling thread's stack below the caller's frame, where the
// caller's earlier calls ran, as far as it is mapped. The buffer and the
// file are made first and the reading is raw system calls, so that nothing
// of its own overwrites what those calls left there.
class StackReader {
 public:
  explicit StackReader(std::size_t depth) : bytes_(depth), mem_(::open("/proc/self/mem", O_RDONLY | O_CLOEXEC)) {}
  StackReader(const StackReader&) = delete;
  StackReader& operator=(const StackReader&) = delete;
  ~StackReader() {
    if (mem_ >= 0) ::close(mem_);
  }

  // The bytes from this call's frame down, the page below the mapped stack
  // ending them.
  [[gnu::noinline]] std::span<const std::uint8_t> read() {
    constexpr std::size_t PAGE = 4096;
    const auto end = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    std::size_t got = 0;
    while (mem_ >= 0 && got + PAGE <= bytes_.size()) {
      std::uint8_t* into = bytes_.data() + bytes_.size() - got - PAGE;
      const long n = ::syscall(SYS_pread64, mem_, into, PAGE, static_cast<off_t>(end - got - PAGE));
      if (n != static_cast<long>(PAGE)) break;
      got += PAGE;
    }
    return std::span<const std::uint8_t>(bytes_).last(got);
  }

 private:
  std::vector<std::uint8_t> bytes_;
  int mem_;
};

// A secret's packets are encrypted on the sending thread's stack: whatever
// the encryption leaves there is a copy of the secret outside the one the
// connection keeps. Each preceding run of bytes puts the secret's end at
// another place in the cipher's last block.
TEST(QuicCore, ASecretLeavesNoCopyOnTheStackOfTheThreadThatSendsIt) {
  Pair pair;
  ASSERT_TRUE(pair.established()) << pair.client->ended().value_or("");
  const auto id = pair.client->try_open_bidi();
  ASSERT_TRUE(id && *id);
  std::random_device device;
  for (std::size_t before = 0; before < 32; ++before) {
    SCOPED_TRACE(fmt::format("{} bytes before the secret", before));
    std::string secret;
    for (int i = 0; i < 13; ++i) secret += static_cast<char>('a' + device() % 26);
    std::vector<std::uint8_t> bytes(secret.begin(), secret.end());
    ASSERT_TRUE(pair.client->write(**id, Bytes(before, '-'), false));
    ASSERT_TRUE(pair.client->write_secret(**id, bytes));
    StackReader reader(32 * 1024);
    pair.client->flush(pair.now);
    const std::span<const std::uint8_t> stack = reader.read();
    ASSERT_GE(stack.size(), 16u * 1024);
    EXPECT_EQ(std::ranges::search(stack, secret).begin(), stack.end());
    pair.exchange();
    std::vector<std::uint8_t> received(before + secret.size());
    const auto taken = before == 0 ? pair.server->take_peer_stream(false) : std::optional<std::int64_t>(**id);
    ASSERT_TRUE(taken);
    auto got = pair.server->try_read(*taken, received);
    ASSERT_TRUE(got && got->size == received.size());
    EXPECT_EQ(bytes_text({received.data() + before, got->size - before}), secret) << "the secret arrives whole";
  }
}

}  // namespace
}  // namespace dm::net::quic
