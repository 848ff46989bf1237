/*
 * Checks how a server's status answer is decoded, first on bare bytes and then through the polling
 * thread against a scripted local server. The byte cases go straight to decode_status_answer. The
 * other tests start run_status_thread through StatusRun, which gives it the sending end of a
 * channel and a shared stop flag, and read the counts from the receiving end. What the client did
 * on the wire is checked in the server's own record.
 */
#include "server/status_client.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "support/test_server.hpp"

namespace dm::net {
namespace {

using namespace std::chrono_literals;

TEST(DecodeStatusAnswer, TakesTheFirstFrameAndItsCount) {
  struct Case {
    test::Bytes answer;
    std::optional<std::uint32_t> count;
    std::string error;  // the LinkError's text when there is no count
  };
  // Numbers come in groups of 7 bits, lowest first, with the top bit set on all but the last byte:
  // 0xAC 0x02 is 44 + 2 * 128 = 300, and the prefix 0x81 0x80 0x04 is 1 + 4 * 16384 = 65537.
  const Case cases[] = {
      {{0x01, 0x01}, 1, ""},
      {{0x02, 0xAC, 0x02}, 300, ""},
      {{0x03, 0xAC, 0x02, 0x7F}, 300, ""},          // payload after the count
      {{0x01, 0x05, 0x09, 0x09}, 5, ""},            // bytes after the frame
      {{0x05, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, 4'294'967'295u, ""},
      {{0x05, 0xFF, 0xFF, 0xFF, 0xFF, 0x10}, std::nullopt, "malformed message: "},
      {{0x00}, std::nullopt, "malformed message: "},  // no count at all
      {{0x05, 0x01}, std::nullopt, "the server sent no status"},
      {{}, std::nullopt, "the server sent no status"},
      {{0x80, 0x80, 0x80}, std::nullopt, "malformed message: a frame length takes more than 3 bytes"},
      {{0x81, 0x80, 0x04}, std::nullopt, "frame of 65537 bytes is too large"},
  };
  for (const auto& c : cases) {
    const auto got = decode_status_answer(c.answer);
    if (c.count) {
      ASSERT_TRUE(got) << text(got.error());
      EXPECT_EQ(*got, *c.count);
    } else {
      ASSERT_FALSE(got) << *got;
      // Only the start is compared, because some rows give just the "malformed message: " part.
      EXPECT_TRUE(text(got.error()).starts_with(c.error)) << text(got.error());
    }
  }
}

struct StatusRun {
  std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
  std::optional<base::Receiver<StatusReport>> reports;
  std::thread thread;

  StatusRun(ServerSettings settings, StatusPace pace, StatusLimits limits = {}) {
    auto [sender, receiver] = base::make_channel<StatusReport>();
    reports.emplace(std::move(receiver));
    thread = std::thread(run_status_thread, std::move(sender), std::move(settings), stop, pace, limits);
  }
  // The flag must be set before the join, or the join would wait on a thread that goes on polling.
  // The thread must still be joinable here, so a test that joins it early has to put another in
  // its place.
  ~StatusRun() {
    stop->store(true);
    thread.join();
  }
  // Waits a bounded time for the next count.
  std::optional<std::uint32_t> next(std::chrono::milliseconds limit = 20'000ms) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      // try_receive does not wait, so the loop sleeps between tries; a count that never comes
      // gives nullopt at the limit instead of a hang.
      if (auto r = reports->try_receive()) return r->players;
      std::this_thread::sleep_for(2ms);
    }
    return std::nullopt;
  }
};

TEST(StatusClient, ReportsTheCountAndClosesInOrderWhenStopped) {
  EXPECT_EQ(StatusPace{}.steps * StatusPace{}.step, 30s) << "a poll every 30 seconds";
  EXPECT_EQ(StatusLimits{}.connect, 5s);
  EXPECT_EQ(StatusLimits{}.ask, 5s);
  const auto cert = test::make_test_certificate("localhost");
  test::TempDir dir;
  test::ServerScript script;
  script.status_answer = {0x02, 0xAC, 0x02};
  test::TestServer server(script, cert);
  {
    // Four steps of 50 ms put about 200 ms between polls instead of the default 30 s.
    StatusRun run(ServerSettings{server.address(), "localhost", dir.write("cert.der", cert.der)}, {4, 50ms});
    EXPECT_EQ(run.next(), 300u);
    EXPECT_EQ(run.next(), 300u) << "the next poll asks again on the same connection";
    const auto stopped_at = std::chrono::steady_clock::now();
    run.stop->store(true);
    run.thread.join();
    // An empty thread takes the joined one's place, so that the destructor has something to join.
    run.thread = std::thread([] {});
    EXPECT_LT(std::chrono::steady_clock::now() - stopped_at, 8000ms) << "the stop is seen between sleeps";
    EXPECT_TRUE(run.reports->closed()) << "the thread's end disconnects the channel";
  }
  // The close may reach the server's record after the client's thread has ended, so it is waited
  // for before the record is copied.
  ASSERT_TRUE(server.wait_for([](const test::ServerRecord& r) { return !r.client_closes.empty(); }));
  const auto record = server.record();
  EXPECT_EQ(record.connections, 1u);
  EXPECT_GE(record.status_asks, 2u);
  EXPECT_EQ(record.client_closes.front(), std::make_pair(std::uint64_t{0}, std::string()));
}

TEST(StatusClient, UsesTheCompiledInCertificateWithoutAPath) {
  const auto cert = test::build_certificate();
  if (!cert) GTEST_SKIP() << "this build compiled in a certificate whose key it does not have";
  test::ServerScript script;
  script.status_answer = {0x01, 0x01};
  test::TestServer server(script, *cert);
  StatusRun run(ServerSettings{server.address(), default_server_host(), std::nullopt}, {4, 50ms});
  EXPECT_EQ(run.next(), 1u);
}

TEST(StatusClient, AnOverlongAnswerGivesNoCountAndTheNextPollConnectsAfresh) {
  const auto cert = test::make_test_certificate("localhost");
  test::TempDir dir;
  test::ServerScript script;
  // The first two bytes alone would decode as a count of 1, so it is the answer's length that must
  // make the client refuse it.
  script.status_answer = test::Bytes(65, 0x01);
  script.status_answer[0] = 0x01;
  test::TestServer server(script, cert);
  StatusRun run(ServerSettings{server.address(), "localhost", dir.write("cert.der", cert.der)}, {2, 20ms});
  // A second connection shows that the first answer has been dealt with, which gives the empty
  // channel below its meaning.
  ASSERT_TRUE(server.wait_for([](const test::ServerRecord& r) { return r.status_asks >= 2 && r.connections >= 2; }));
  EXPECT_FALSE(run.reports->try_receive());
}

}  // namespace
}  // namespace dm::net
