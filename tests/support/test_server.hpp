#pragma once
// A scripted QUIC server for tests, on a loopback address only (127.0.0.1,
// or [::1] when asked). It runs on its own
// thread, answers the status and update preambles from its script, plays a
// session script on the client's bidirectional stream, and records what the
// clients sent. Every wait in it is bounded; it stops when destroyed.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace dm::test {

using Bytes = std::vector<std::uint8_t>;

// A certificate and its private key (PEM).
struct TestCertificate {
  Bytes der;
  Bytes key_pem;
};

// A fresh self-signed certificate for `host`.
TestCertificate make_test_certificate(const std::string& host);
// The build's own certificate and key, when the build made them.
std::optional<TestCertificate> build_certificate();

// A file in a fresh temporary folder that is removed with the value.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path write(const std::string& name, const Bytes& bytes) const;

 private:
  std::filesystem::path path_;
};

// One step of the session script, played in order on the first
// bidirectional stream each client connection opens.
namespace step {
// Wait until this many client frames in all have arrived.
struct Receive {
  std::size_t frames;
};
// Write these bytes as they stand (the test frames them itself). Each
// piece is written and handed to the network before the next one.
struct Send {
  std::vector<Bytes> pieces;
};
struct Pause {
  std::chrono::milliseconds time;
};
// Finish the server's side of the stream.
struct Finish {};
// Close the connection with a code and reason, the application's unless
// `transport`.
struct Close {
  std::uint64_t code;
  std::string reason;
  bool transport = false;
};
// Wait until the client has closed the connection (or it ended otherwise).
struct AwaitEnd {};
// Lose the connection without a word, as a restarted server would; the
// client's later packets are answered with a stateless reset.
struct Vanish {};
// Read no more of the stream and tell the client to stop sending on it
// (STOP_SENDING with this code); the server's own side goes on.
struct StopSending {
  std::uint64_t code;
};
}  // namespace step
using SessionStep = std::variant<step::Receive, step::Send, step::Pause, step::Finish, step::Close, step::AwaitEnd,
                                 step::Vanish, step::StopSending>;

struct ServerScript {
  // The whole answer stream of a status ask, written as it stands.
  Bytes status_answer;
  // The whole answer stream of an update ask (answer frame and package).
  Bytes update_answer;
  // Pieces the update answer is cut into, written one after another.
  std::size_t update_piece = 0;
  // A pause after each piece but the last, so a client sees the download grow.
  std::chrono::milliseconds update_pause{0};
  // Asked after each piece but the last, with the bytes written so far:
  // while it says true the rest waits, so a test sees the download part way
  // whatever the machine's load (called on the server's thread; the wait
  // gives up after 60 s).
  std::function<bool(std::size_t written)> update_hold;
  // Leave update asks unanswered.
  bool update_silent = false;
  std::vector<SessionStep> session;
  // Closes each connection as soon as its handshake is done, having
  // granted no stream: the client is still opening its first one.
  std::optional<step::Close> turn_away;
};

// An update hold for a server that stops sending once `bytes` are out and
// keeps the connection: nothing more for `stall`, after which the rest goes
// out, so a client that waits for ever fails its test rather than hanging it.
std::function<bool(std::size_t written)> stall_after(std::size_t bytes, std::chrono::milliseconds stall);

// What the clients did, as the server saw it.
struct ServerRecord {
  std::size_t connections = 0;
  std::size_t status_asks = 0;
  std::vector<Bytes> update_requests;  // whole streams, preamble included
  std::vector<Bytes> session_frames;   // payloads of the client's frames
  // Application closes the clients sent: code and reason.
  std::vector<std::pair<std::uint64_t, std::string>> client_closes;
  std::size_t ended_connections = 0;
  bool session_script_done = false;
  std::string session_fault;  // what went wrong on the server's side, if anything
};

// The loopback address a test server listens on.
enum class Loopback { V4, V6 };

// True when this machine can bind a UDP socket to [::1].
bool has_ipv6_loopback();

class TestServer {
 public:
  TestServer(ServerScript script, TestCertificate certificate, Loopback loopback = Loopback::V4);
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  std::uint16_t port() const { return port_; }
  // "127.0.0.1:{port}" or "[::1]:{port}".
  std::string address() const;

  ServerRecord record() const;
  // Waits (at most `limit`) until `done` holds for the record.
  bool wait_for(const std::function<bool(const ServerRecord&)>& done,
                std::chrono::milliseconds limit = std::chrono::milliseconds(20'000)) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::uint16_t port_ = 0;
  Loopback loopback_ = Loopback::V4;
};

// A relay on 127.0.0.1 between one client and a server on 127.0.0.1 that
// holds each of the server's datagrams back for `delay` (the client's go on
// at once): every answer the client waits for, in the handshake or after,
// comes that much later, so a test can look at the client while it waits.
class SlowRelay {
 public:
  SlowRelay(std::uint16_t server_port, std::chrono::milliseconds delay);
  ~SlowRelay();
  SlowRelay(const SlowRelay&) = delete;
  SlowRelay& operator=(const SlowRelay&) = delete;
  // Where the client sends: "127.0.0.1:{port}".
  std::string address() const;
  // The datagrams the client has sent so far.
  std::size_t client_datagrams() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A UDP port on 127.0.0.1 held by a socket that never answers.
class SilentPort {
 public:
  SilentPort();
  ~SilentPort();
  std::string address() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dm::test
