#include "server/client.hpp"

#include <fmt/format.h>
#include <gnutls/gnutls.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <future>
#include <optional>
#include <thread>

#include "game/content/content_hash.hpp"
#include "protocol/wire/codec.hpp"
#include "protocol/wire/frame.hpp"
#include "support/session_run.hpp"
#include "support/skip_or_fail.hpp"
#include "support/test_server.hpp"

namespace dm::net {
namespace {

using namespace std::chrono_literals;
using test::Bytes;
namespace step = test::step;

Bytes frame(const Bytes& payload) { return *protocol::write_frame(payload); }

// The server's messages used here: a place in the waiting line and a piece.
Bytes place_in_line(std::uint32_t place) {
  Bytes out{0x00, 0x05};
  protocol::write_varint(out, place);
  return out;
}
Bytes piece(bool more, const Bytes& bytes) {
  Bytes out{0x04, static_cast<std::uint8_t>(more ? 1 : 0)};
  protocol::write_byte_list(out, bytes);
  return out;
}
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes encoding(const protocol::ClientMessage& message) {
  Bytes out;
  EXPECT_TRUE(protocol::write_client_message(message, out));
  return out;
}

// The session of player "ann" with password "secret".
struct SessionRun : test::SessionRun {
  explicit SessionRun(ServerSettings settings, std::chrono::milliseconds connect_limit = SESSION_CONNECT_LIMIT)
      : test::SessionRun(std::move(settings), "ann", "secret", connect_limit) {}

  // The place of the next update, or -1 for anything else.
  std::int64_t next_place() {
    auto item = next();
    if (!item) return -1;
    auto* update = std::get_if<protocol::InboxItem::Update>(&item->value);
    if (update == nullptr) return -1;
    auto* place = std::get_if<protocol::PlaceInLine>(update->update.get());
    return place == nullptr ? -1 : place->place;
  }
  // The end text, after every update before it was taken.
  std::string end_text(std::chrono::milliseconds limit = 20'000ms) {
    for (;;) {
      auto item = next(limit);
      if (!item) return "no end";
      if (auto* end = std::get_if<protocol::InboxItem::Disconnected>(&item->value)) return end->reason;
    }
  }
};

struct Served {
  test::TestCertificate cert = test::make_test_certificate("localhost");
  test::TempDir dir;
  test::TestServer server;
  explicit Served(test::ServerScript script, test::Loopback loopback = test::Loopback::V4)
      : server(std::move(script), cert, loopback) {}
  ServerSettings settings(std::string name = "localhost") const {
    return ServerSettings{server.address(), std::move(name), dir.write("cert.der", cert.der)};
  }
};

TEST(Session, LogsInAndRelaysBothWaysUntilTheServerFinishes) {
  const Bytes joined = place_in_line(300);
  // Bytes after a message are not read, so a padded one needs a 2-byte prefix.
  Bytes padded = place_in_line(8);
  padded.resize(200, 0xEE);
  const Bytes eight = frame(padded);
  ASSERT_EQ(eight[1] & 0x80, 0);
  ASSERT_NE(eight[0] & 0x80, 0);
  test::ServerScript script;
  script.session = {
      step::Receive{2},
      step::Send{{frame(place_in_line(7))}},
      step::Receive{3},
      // One frame cut inside its prefix and inside its payload, in three packets.
      step::Send{{Bytes{eight[0]}}},
      step::Pause{20ms},
      step::Send{{Bytes(eight.begin() + 1, eight.begin() + 50)}},
      step::Pause{20ms},
      step::Send{{Bytes(eight.begin() + 50, eight.end())}},
      // A message in two pieces, then two frames in the same write as the last piece.
      step::Send{{frame(piece(true, Bytes(joined.begin(), joined.begin() + 2)))}},
      step::Pause{20ms},
      step::Send{{cat({frame(piece(false, Bytes(joined.begin() + 2, joined.end()))), frame(place_in_line(9)),
                       frame(place_in_line(10))})}},
      step::Finish{},
  };
  Served served(script);
  SessionRun run(served.settings());
  EXPECT_EQ(run.next_place(), 7);
  run.requests->send(protocol::client_message::AskSheet{});
  EXPECT_EQ(run.next_place(), 8);
  EXPECT_EQ(run.next_place(), 300);
  EXPECT_EQ(run.next_place(), 9);
  EXPECT_EQ(run.next_place(), 10);
  EXPECT_EQ(run.end_text(), "the server closed the connection");

  const auto record = served.server.record();
  ASSERT_EQ(record.session_frames.size(), 3u) << record.session_fault;
  EXPECT_EQ(record.session_frames[0],
            encoding(protocol::client_message::Hello{protocol::PROTOCOL_VERSION, game::content_hash()}));
  EXPECT_EQ(record.session_frames[0][1], 53) << "protocol version 53";
  EXPECT_EQ(record.session_frames[1], encoding(protocol::client_message::LogIn{"ann", "secret"}));
  EXPECT_EQ(record.session_frames[2], encoding(protocol::client_message::AskSheet{}));
}

TEST(Session, EndsWithTheTextOfWhatTheServerDid) {
  struct Case {
    std::string name;
    std::vector<test::SessionStep> steps;
    std::string text;  // the whole end text, or its start when it ends in "..."
  };
  const Bytes one = place_in_line(1);
  const std::vector<Case> cases = {
      {"finished", {step::Finish{}}, "the server closed the connection"},
      {"closed", {step::Close{4, "maintenance"}}, "can't receive: connection lost"},
      {"oversized prefix", {step::Send{{Bytes{0x81, 0x80, 0x04}}}}, "frame of 65537 bytes is too large"},
      {"long prefix", {step::Send{{Bytes{0x80, 0x80, 0x80, 0x01}}}},
       "malformed message: a frame length takes more than 3 bytes"},
      {"message among pieces",
       {step::Send{{cat({frame(piece(true, Bytes(one.begin(), one.begin() + 1))), frame(place_in_line(2))})}}},
       "malformed message: a message among the pieces of another"},
      {"undecodable", {step::Send{{frame(Bytes{0x7F})}}}, "malformed message: ..."},
      {"pieces joined past 4 MiB", {step::Send{std::vector<Bytes>(70, frame(piece(true, Bytes(60'000, 1))))}},
       "frame of 4200000 bytes is too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::ServerScript script;
    script.session = {step::Receive{2}};
    script.session.insert(script.session.end(), c.steps.begin(), c.steps.end());
    script.session.push_back(step::Pause{200ms});
    Served served(script);
    SessionRun run(served.settings());
    const auto text = run.end_text();
    if (c.text.ends_with("...")) {
      EXPECT_TRUE(text.starts_with(c.text.substr(0, c.text.size() - 3))) << text;
    } else {
      EXPECT_EQ(text, c.text);
    }
  }
}

TEST(Session, LeavingTheGameClosesWithByeAndSendsNoEnd) {
  test::ServerScript script;
  script.session = {step::Receive{2}, step::Send{{frame(place_in_line(3))}}, step::AwaitEnd{}};
  Served served(script);
  {
    SessionRun run(served.settings());
    EXPECT_EQ(run.next_place(), 3);
    run.requests.reset();
    run.thread.join();
    run.thread = std::thread([] {});
    EXPECT_FALSE(run.inbox->try_receive().has_value()) << "no end text after leaving";
    EXPECT_TRUE(run.inbox->closed());
  }
  ASSERT_TRUE(served.server.wait_for([](const test::ServerRecord& r) { return !r.client_closes.empty(); }));
  EXPECT_EQ(served.server.record().client_closes.front(), std::make_pair(std::uint64_t{0}, std::string("bye")));
}

TEST(Session, AnInboxNoLongerReadEndsTheSessionAtTheNextUpdate) {
  test::ServerScript script;
  script.session = {step::Receive{2}, step::Pause{50ms}, step::Send{{frame(place_in_line(3))}}, step::Pause{500ms}};
  Served served(script);
  SessionRun run(served.settings());
  run.inbox.reset();
  // The thread lets go of the request channel as it ends.
  const auto give_up = std::chrono::steady_clock::now() + 60s;
  while (!run.requests->receiver_gone() && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(run.requests->receiver_gone()) << "the session did not end";
  // A session that went on past the update would end only after the server
  // gave its connection up; one that ends at the update leaves it waiting.
  const auto record = served.server.record();
  EXPECT_EQ(record.ended_connections, 0u) << "ended at the update, not when the server gave up";
  EXPECT_TRUE(record.client_closes.empty()) << "no close is sent";
  run.thread.join();
  run.thread = std::thread([] {});
}

// A FIFO and its writer on a thread of its own: it opens the FIFO, waiting
// for a reader as writers do, writes the parts with a pause between them,
// then closes it, or with `hold` keeps it open and silent until the feeder
// goes.
class FifoFeeder {
 public:
  FifoFeeder(std::filesystem::path path, std::vector<Bytes> parts, bool hold = false) : path_(std::move(path)) {
    EXPECT_EQ(::mkfifo(path_.c_str(), 0600), 0) << std::strerror(errno);
    writer_ = std::thread([this, parts = std::move(parts), hold] {
      // A reader that has gone turns a write into an error, not a signal.
      sigset_t pipe_signal;
      sigemptyset(&pipe_signal);
      sigaddset(&pipe_signal, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
      const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) {
        done_ = true;
        return;
      }
      for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i != 0) std::this_thread::sleep_for(100ms);
        if (::write(fd, parts[i].data(), parts[i].size()) != static_cast<ssize_t>(parts[i].size())) break;
      }
      if (hold) released_.get_future().wait();
      ::close(fd);
      done_ = true;
    });
  }
  FifoFeeder(const FifoFeeder&) = delete;
  FifoFeeder& operator=(const FifoFeeder&) = delete;
  ~FifoFeeder() {
    release();
    // Lets a writer that waits for a reader go, whenever it comes to wait.
    while (!done_) {
      const int reader = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      if (reader >= 0) ::close(reader);
      std::this_thread::sleep_for(1ms);
    }
    writer_.join();
  }
  const std::filesystem::path& path() const { return path_; }
  // Ends the hold: the writer closes the FIFO.
  void release() {
    if (!released_now_) released_.set_value();
    released_now_ = true;
  }

 private:
  std::filesystem::path path_;
  std::promise<void> released_;
  bool released_now_ = false;
  std::atomic<bool> done_{false};
  std::thread writer_;
};

// The certificate file is the one trust root: only a DER certificate,
// exactly, serves; the file's faults end the session at the connection. A
// FIFO is read as it comes, for as long as the connection may take.
TEST(Session, ConnectionFailuresGiveTheirTexts) {
  test::ServerScript script;
  script.session = {step::Receive{2}, step::Finish{}};
  Served served(script);
  const auto where = served.server.address();
  const auto trusting = [&](const char* file, const Bytes& bytes) {
    return ServerSettings{where, "localhost", served.dir.write(file, bytes)};
  };
  gnutls_datum_t der{served.cert.der.data(), static_cast<unsigned>(served.cert.der.size())};
  gnutls_datum_t pem{};
  ASSERT_EQ(gnutls_pem_base64_encode2("CERTIFICATE", &der, &pem), 0);
  const Bytes as_pem(pem.data, pem.data + pem.size);
  gnutls_free(pem.data);
  Bytes trailing = served.cert.der;
  trailing.push_back(0x00);
  const Bytes cut(served.cert.der.begin(), served.cert.der.end() - 1);
  const std::string tls = "can't connect to " + where + ": TLS: ";
  // The parser's own wording, which differs between releases of the library.
  const std::string no_tag = tls + gnutls_strerror(GNUTLS_E_ASN1_TAG_ERROR);
  const std::string bad_der = tls + gnutls_strerror(GNUTLS_E_ASN1_DER_ERROR);
  // A FIFO is read as it comes, within the time the connection has.
  const auto fifo = [&](const char* file) { return served.dir.path() / file; };
  const auto through = [&](const std::filesystem::path& path) { return ServerSettings{where, "localhost", path}; };
  const FifoFeeder fed(fifo("fed.fifo"), {served.cert.der});
  const auto half = static_cast<std::ptrdiff_t>(served.cert.der.size() / 2);
  const FifoFeeder slow(fifo("slow.fifo"), {Bytes(served.cert.der.begin(), served.cert.der.begin() + half),
                                            Bytes(served.cert.der.begin() + half, served.cert.der.end())});
  FifoFeeder silent(fifo("silent.fifo"), {}, true);
  FifoFeeder stalled(fifo("stalled.fifo"), {Bytes(served.cert.der.begin(), served.cert.der.begin() + half)},
                           true);
  ASSERT_EQ(::mkfifo(fifo("unfed.fifo").c_str(), 0600), 0);
  // As a shell hands a command's output: a pipe whose writer has already
  // written and gone, named by the reader's descriptor.
  int handed[2];
  ASSERT_EQ(::pipe2(handed, O_CLOEXEC), 0);
  ASSERT_EQ(::write(handed[1], served.cert.der.data(), served.cert.der.size()),
            static_cast<ssize_t>(served.cert.der.size()));
  ::close(handed[1]);
  const std::filesystem::path handed_path = fmt::format("/dev/fd/{}", handed[0]);
  const auto timed_out = [](const std::filesystem::path& path) {
    return "can't read the server's certificate " + path.string() + ": " + std::strerror(ETIMEDOUT);
  };
  const std::string logged_in = "the server closed the connection";
  struct Case {
    std::string name;
    ServerSettings settings;
    std::string text;
    std::chrono::milliseconds connect_limit = SESSION_CONNECT_LIMIT;
  };
  const std::vector<Case> cases = {
      {"certificate before address",
       {"nowhere", "localhost", served.dir.path() / "missing.der"},
       "can't read the server's certificate " + (served.dir.path() / "missing.der").string() +
           ": No such file or directory"},
      {"address", {"nowhere", "localhost", std::nullopt}, "unknown server address nowhere: expected name:port"},
      {"server name refused at once", served.settings("bad name"),
       "can't connect to " + where + ": can't connect: invalid server name: bad name"},
      {"wrong server name", served.settings("otherhost"),
       "can't connect to " + where + ": connection lost: the cryptographic handshake failed..."},
      {"an empty certificate file", trusting("empty.der", {}), tls + "the certificate can't be used as a trust anchor"},
      {"a file of text", trusting("notes.der", Bytes{'n', 'o', 't', 'e', 's', '\n'}), no_tag},
      {"the certificate as PEM", trusting("cert.pem", as_pem), no_tag},
      {"a byte after the certificate", trusting("long.der", trailing), bad_der},
      {"the certificate's last byte cut", trusting("short.der", cut), bad_der},
      {"a FIFO nobody writes", through(fifo("unfed.fifo")), timed_out(fifo("unfed.fifo")), 1s},
      {"a FIFO whose writer writes nothing", through(silent.path()), timed_out(silent.path()), 1s},
      {"a FIFO whose writer stops half way", through(stalled.path()), timed_out(stalled.path()), 1s},
      // Last: the frames of a session that logs in may reach the server during the next case.
      {"a file", served.settings(), logged_in},
      {"a FIFO fed whole", through(fed.path()), logged_in},
      {"a FIFO fed in two parts", through(slow.path()), logged_in},
      {"a shell's pipe", through(handed_path), logged_in},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto frames_before = served.server.record().session_frames.size();
    SessionRun run(c.settings, c.connect_limit);
    const auto text = run.end_text(20'000ms);
    if (text == "no end" && c.settings.certificate) {
      // A session stuck on its file is let go, so that the run fails rather than hangs.
      silent.release();
      stalled.release();
      const int writer = ::open(c.settings.certificate->c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (writer >= 0) ::close(writer);
    }
    if (c.text.ends_with("...")) {
      EXPECT_TRUE(text.starts_with(c.text.substr(0, c.text.size() - 3))) << text;
    } else {
      EXPECT_EQ(text, c.text);
    }
    if (c.text != logged_in) {
      EXPECT_EQ(served.server.record().session_frames.size(), frames_before) << "no session reached the server";
    }
  }
  ::close(handed[0]);
}

// A server that turns the connection away before the session's stream is
// open: its close, with or without a reason, is the end text.
TEST(Session, AServerThatTurnsTheConnectionAwaySaysWhy) {
  struct Case {
    step::Close close;
    std::string detail;  // after "can't connect to {address}: connection lost: "
  };
  const std::vector<Case> cases = {
      {{2, "", true}, "aborted by peer: connection refused"},
      {{2, "full", true}, "aborted by peer: connection refused: full"},
      {{16, "", true}, "aborted by peer: no viable path"},
      {{17, "x", true}, "aborted by peer: unknown error 0x11: x"},
      {{4, "", false}, "closed by peer: 4"},
      {{4, "maintenance", false}, "closed by peer: maintenance (code 4)"},
      {{0, "", false}, "closed by peer: 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.detail);
    test::ServerScript script;
    script.turn_away = c.close;
    Served served(script);
    SessionRun run(served.settings());
    EXPECT_EQ(run.end_text(), "can't connect to " + served.server.address() + ": connection lost: " + c.detail);
    EXPECT_TRUE(served.server.record().session_frames.empty());
  }
}

TEST(Session, AServerThatLosesTheConnectionEndsTheSessionAtOnce) {
  test::ServerScript script;
  script.session = {step::Receive{2}, step::Send{{frame(place_in_line(5))}}, step::Vanish{}};
  Served served(script);
  SessionRun run(served.settings());
  EXPECT_EQ(run.next_place(), 5);
  // Once the server has forgotten the connection, anything the client sends
  // meets a server that knows no such connection (sent earlier, it could
  // still be taken and answered by nothing).
  ASSERT_TRUE(served.server.wait_for([](const test::ServerRecord& r) { return r.session_script_done; }));
  run.requests->send(protocol::client_message::AskSheet{});
  const auto start = std::chrono::steady_clock::now();
  // The client's own acknowledgement may meet the reset before the request
  // is taken; the session then finds the end on whichever side it looks
  // at first.
  const auto text = run.end_text(30'000ms);
  EXPECT_TRUE(text == "can't receive: connection lost" || text == "can't send: connection lost") << text;
  EXPECT_LT(std::chrono::steady_clock::now() - start, 8000ms) << "ended by the reset, not by the 10 s idle time-out";
}

// The server stops the client's sending on the session stream, then sends
// places 1 to `last`; the test posts a request after each place, and the one
// after the last can't go. The codes take each length a number takes on the
// wire, at both ends of the first three.
TEST(Session, AWriteAfterTheServerStopsTheStreamEndsTheSessionWithItsCode) {
  struct Case {
    std::uint64_t code;
    bool mid_session;
  };
  const Case cases[] = {
      {9, false},         {9, true},          {63, true},           {64, false},
      {16'383, true},     {16'384, false},    {(1u << 30) - 1, true}, {1u << 30, false},
      {(std::uint64_t{1} << 62) - 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("code {}{}", c.code, c.mid_session ? ", mid-session" : ", right after the log-in"));
    test::ServerScript script;
    std::int64_t last = 1;
    if (c.mid_session) {
      script.session = {step::Receive{2}, step::Send{{frame(place_in_line(1))}}, step::Receive{3},
                        step::StopSending{c.code}, step::Send{{frame(place_in_line(2))}}};
      last = 2;
    } else {
      script.session = {step::Receive{2}, step::StopSending{c.code}, step::Send{{frame(place_in_line(1))}}};
    }
    script.session.push_back(step::AwaitEnd{});
    // Gone before the session is joined: a session stuck in its write then
    // ends by the idle time-out, and the case fails instead of hanging.
    std::optional<Served> served(std::in_place, script);
    SessionRun run(served->settings());
    for (std::int64_t place = 1; place <= last; ++place) {
      // The server's side goes on after the stop: its updates still arrive.
      ASSERT_EQ(run.next_place(), place);
      run.requests->send(protocol::client_message::AskSheet{});
    }
    // Only the stop gives this text; a write left waiting gives no end at
    // all while the server stays.
    EXPECT_EQ(run.end_text(), fmt::format("can't send: sending stopped by peer: error {}", c.code));
    const auto record = served->server.record();
    EXPECT_EQ(record.session_frames.size(), static_cast<std::size_t>(last + 1)) << record.session_fault;
    served.reset();
  }
}

TEST(Session, RunsOverTheIPv6Loopback) {
  if (!test::has_ipv6_loopback()) {
    DM_SKIP_OR_FAIL("this machine has no IPv6 loopback");
  }
  test::ServerScript script;
  script.session = {step::Receive{2}, step::Send{{frame(place_in_line(4))}}, step::Receive{3}, step::Finish{}};
  Served served(script, test::Loopback::V6);
  ASSERT_TRUE(served.server.address().starts_with("[::1]:"));
  SessionRun run(served.settings());
  EXPECT_EQ(run.next_place(), 4);
  run.requests->send(protocol::client_message::AskSheet{});
  EXPECT_EQ(run.end_text(), "the server closed the connection");
  const auto record = served.server.record();
  ASSERT_EQ(record.session_frames.size(), 3u) << record.session_fault;
  EXPECT_EQ(record.session_frames[2], encoding(protocol::client_message::AskSheet{}));
}

TEST(Session, NoServerGivesNoAnswerOnceTheConnectLimitPasses) {
  EXPECT_EQ(SESSION_CONNECT_LIMIT, 5000ms);
  test::SilentPort port;
  const auto start = std::chrono::steady_clock::now();
  SessionRun run(ServerSettings{port.address(), "localhost", std::nullopt}, 300ms);
  const auto text = run.end_text(30'000ms);
  EXPECT_EQ(text, "no answer from " + port.address() + ": is the server running?");
  EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms) << "not before the limit";
}

}  // namespace
}  // namespace dm::net
