// The session, status and update threads as the screens start them,
// detached, and ended the ways the screens end them: the screen's ends
// dropped while the thread still works, or after its end arrived. Whichever
// end of a channel goes last frees it, on whichever thread. A thread the
// system cannot give stops the program, saying so.
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "server/client.hpp"
#include "server/status.hpp"
#include "protocol/update/keys.hpp"
#include "server/update.hpp"
#include "support/test_server.hpp"

namespace dm::net {
namespace {

using namespace std::chrono_literals;

std::size_t threads_running() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// Waits for the detached threads started since `before` threads ran to end.
[[nodiscard]] bool threads_back_to(std::size_t before) {
  const auto until = std::chrono::steady_clock::now() + 30s;
  while (threads_running() > before) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

enum class ScreenGoes { WhileItWorks, AfterItsEnd };

// The scripted server and the settings that reach it.
struct ScriptedServer {
  test::TestCertificate cert = test::make_test_certificate("localhost");
  test::TempDir dir;
  test::TestServer server;
  explicit ScriptedServer(test::ServerScript script) : server(std::move(script), cert) {}
  ServerSettings settings() const { return ServerSettings{server.address(), "localhost", dir.write("cert.der", cert.der)}; }
};

template <class Receiver>
auto next_within(Receiver& receiver, std::chrono::milliseconds limit = 20'000ms) {
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    auto item = receiver.try_receive();
    if (item || std::chrono::steady_clock::now() >= until) return item;
    std::this_thread::sleep_for(2ms);
  }
}

TEST(ThreadStart, ASessionEndsWhicheverEndGoesFirst) {
  for (const ScreenGoes goes : {ScreenGoes::WhileItWorks, ScreenGoes::AfterItsEnd}) {
    SCOPED_TRACE(goes == ScreenGoes::WhileItWorks ? "the screen goes while the session connects"
                                                  : "the screen goes after the session's end");
    test::ServerScript script;
    // The first holds the session open until the client closes it; the
    // second closes it once the client's Hello and LogIn are in.
    if (goes == ScreenGoes::WhileItWorks) {
      script.session = {test::step::AwaitEnd{}};
    } else {
      script.session = {test::step::Receive{2}, test::step::Close{0, "bye"}};
    }
    ScriptedServer scripted(std::move(script));
    const test::TestServer& server = scripted.server;
    const std::size_t before = threads_running();
    SessionEnds ends = start_session_thread(scripted.settings(), "Ann", protocol::SecretText("secret"));
    if (goes == ScreenGoes::WhileItWorks) {
      ASSERT_TRUE(server.wait_for([](const test::ServerRecord& r) { return r.connections > 0; }, 20s));
      { SessionEnds gone = std::move(ends); }
    } else {
      std::optional<protocol::InboxItem> item;
      while ((item = next_within(ends.inbox)) &&
             !std::holds_alternative<protocol::InboxItem::Disconnected>(item->value)) {}
      ASSERT_TRUE(item) << "the session's end came";
      ASSERT_TRUE(threads_back_to(before)) << "the session thread ended";
      { SessionEnds gone = std::move(ends); }
    }
    EXPECT_TRUE(threads_back_to(before)) << "the session thread ended";
  }
}

TEST(ThreadStart, AStatusPollEndsWhicheverEndGoesFirst) {
  for (const ScreenGoes goes : {ScreenGoes::WhileItWorks, ScreenGoes::AfterItsEnd}) {
    SCOPED_TRACE(goes == ScreenGoes::WhileItWorks ? "the screen goes between polls" : "the poll is stopped first");
    test::ServerScript script;
    script.status_answer = {0x01, 0x07};
    ScriptedServer scripted(std::move(script));
    const std::size_t before = threads_running();
    StatusPoll poll = start_status_thread(scripted.settings(), StatusPace{1, 5ms});
    const std::optional<StatusReport> report = next_within(poll.reports);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->players, 7u);
    poll.stop->store(true);
    if (goes == ScreenGoes::AfterItsEnd) {
      ASSERT_TRUE(threads_back_to(before)) << "the status thread ended";
    }
    { StatusPoll gone = std::move(poll); }
    EXPECT_TRUE(threads_back_to(before)) << "the status thread ended";
  }
}

TEST(ThreadStart, AnUpdateCheckEndsWhicheverEndGoesFirst) {
  for (const ScreenGoes goes : {ScreenGoes::WhileItWorks, ScreenGoes::AfterItsEnd}) {
    SCOPED_TRACE(goes == ScreenGoes::WhileItWorks ? "the screen goes while the check asks"
                                                  : "the screen goes after the check's end");
    test::ServerScript script;
    script.update_silent = true;
    ScriptedServer scripted(std::move(script));
    const test::TestServer& server = scripted.server;
    const std::filesystem::path program = scripted.dir.write("dunmarsh", {'o', 'l', 'd'});
    const std::size_t before = threads_running();
    base::Receiver<UpdateProgress> progress = start_update_thread(
        UpdateCheck{scripted.settings(), protocol::Ed25519PublicKey{}, std::string(protocol::UPDATE_PLATFORM), program, 1},
        UpdateLimits{200ms});
    if (goes == ScreenGoes::WhileItWorks) {
      ASSERT_TRUE(server.wait_for([](const test::ServerRecord& r) { return r.connections > 0; }, 20s));
    } else {
      std::optional<UpdateProgress> value;
      // A server that never answers ends the check quietly.
      while ((value = next_within(progress)) && !std::holds_alternative<update_progress::NoUpdate>(*value)) {}
      ASSERT_TRUE(value) << "the check's end came";
      ASSERT_TRUE(threads_back_to(before)) << "the update thread ended";
    }
    { base::Receiver<UpdateProgress> gone = std::move(progress); }
    EXPECT_TRUE(threads_back_to(before)) << "the update thread ended";
  }
}

// From here on every thread start of this process fails as it does at a
// process or thread limit: clone3, through which threads start, answers
// EAGAIN. False when the system takes no such filter.
[[nodiscard]] bool refuse_thread_starts() {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone3, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EAGAIN & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

TEST(ThreadStart, AThreadThatCannotStartStopsTheProgramSayingWhichAndWhy) {
  // Each case in a fresh process: the filter stays with the process.
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const ServerSettings server{"127.0.0.1:9", "localhost", std::nullopt};
  struct Case {
    const char* thread;
    std::function<void()> start;
  };
  const Case cases[] = {
      {"the game session", [&] { (void)start_session_thread(server, "Ann", protocol::SecretText("secret")); }},
      {"the server's status", [&] { (void)start_status_thread(server); }},
      {"the update check",
       [&] {
         (void)start_update_thread(UpdateCheck{server, protocol::Ed25519PublicKey{},
                                               std::string(protocol::UPDATE_PLATFORM), "/nowhere/dunmarsh", 1});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thread);
    EXPECT_EXIT(
        {
          if (!refuse_thread_starts()) {
            std::fputs("the system takes no seccomp filter\n", stderr);
            std::_Exit(2);
          }
          c.start();
        },
        ::testing::ExitedWithCode(1),
        ::testing::Eq(fmt::format("error: can't start a thread for {}: Resource temporarily unavailable\n", c.thread)));
  }
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
}  // namespace dm::net
