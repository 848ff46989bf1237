// The password in the memory of the running program, read as a core dump
// would see it: the program is started as a player starts it, logs in
// against the scripted server, and once the server has its LogIn and more,
// every region a dump could hold is searched for the password. Only the
// guarded copy, which dumps leave out, may hold it. The program is a child
// process, so neither this test's copies nor the server's are searched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "client/shell/session_script.hpp"
#include "protocol/messages/client_message.hpp"
#include "support/child_run.hpp"
#include "support/test_server.hpp"

extern char** environ;

namespace dm::client {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One mapping of the child, as /proc/PID/smaps lists it.
struct Region {
  std::uint64_t begin = 0, end = 0;
  std::string line;   // the mapping's own line
  bool writable = false;
  bool left_out = false;  // "dd": core dumps leave it out
};

std::vector<Region> regions_of(pid_t pid) {
  std::ifstream in(fmt::format("/proc/{}/smaps", pid));
  std::vector<Region> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with("VmFlags:")) {
      if (!out.empty()) out.back().left_out = (line + " ").find(" dd ") != std::string::npos;
      continue;
    }
    std::istringstream fields(line);
    std::string range, perms;
    fields >> range >> perms;
    const std::size_t dash = range.find('-');
    if (dash == std::string::npos || perms.size() != 4 || range.find(':') != std::string::npos) continue;
    Region r;
    r.begin = std::stoull(range.substr(0, dash), nullptr, 16);
    r.end = std::stoull(range.substr(dash + 1), nullptr, 16);
    r.line = line;
    r.writable = perms[1] == 'w';
    out.push_back(r);
  }
  return out;
}

// A place where one of the needles was found.
struct Hit {
  std::uint64_t address = 0;
  const Region* region = nullptr;
};

// Every place in the child's writable or dump-excluded memory that holds
// one of the needles. Reservations of many gigabytes (the sanitizer's
// shadow) hold no program data and are passed over.
std::vector<Hit> search(pid_t pid, const std::vector<Region>& regions, const std::vector<std::string>& needles) {
  constexpr std::uint64_t TOO_LARGE = std::uint64_t{16} << 30;
  constexpr std::size_t STEP = 1 << 20;
  std::size_t longest = 0;
  for (const std::string& n : needles) longest = std::max(longest, n.size());
  const int mem = ::open(fmt::format("/proc/{}/mem", pid).c_str(), O_RDONLY);
  if (mem < 0) return {};
  std::vector<Hit> hits;
  std::vector<char> buffer(STEP + longest);
  for (const Region& r : regions) {
    if (!(r.writable || r.left_out) || r.end - r.begin > TOO_LARGE) continue;
    // Each read starts `longest` bytes early, so a needle across two reads is seen.
    for (std::uint64_t at = r.begin; at < r.end; at += STEP) {
      const std::uint64_t from = at - std::min<std::uint64_t>(at - r.begin, longest);
      const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(r.end, at + STEP) - from);
      const ssize_t got = ::pread(mem, buffer.data(), want, static_cast<off_t>(from));
      if (got <= 0) break;
      const std::string_view seen(buffer.data(), static_cast<std::size_t>(got));
      for (const std::string& n : needles) {
        for (std::size_t p = seen.find(n); p != std::string_view::npos; p = seen.find(n, p + 1)) {
          const std::uint64_t address = from + p;
          const bool known = std::ranges::any_of(hits, [&](const Hit& h) { return h.address == address; });
          if (address + n.size() > at && !known) hits.push_back(Hit{address, &r});
        }
      }
    }
  }
  std::fill(buffer.begin(), buffer.end(), '\0');
  ::close(mem);
  return hits;
}

// The program, started as a player starts it and killed at the end.
struct Program {
  pid_t pid = -1;
  fs::path err;

  Program(std::vector<std::string> words, const fs::path& folder) : err(folder / "err") {
    words.insert(words.begin(), DM_UPDATE_CHILD);
    std::vector<std::string> environment = {"DM_TEST_RELEASE_KEY=" + std::string(64, '0'), "DM_TEST_SECONDS=90",
                                            "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e != nullptr; ++e)
      if (!std::string_view(*e).starts_with("DUNMARSH_PASSWORD=")) environment.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (::posix_spawn(&pid, DM_UPDATE_CHILD, &files, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
  }

  // Searches the program's memory while it stands still.
  std::vector<Hit> search_stopped(std::vector<Region>& regions, const std::vector<std::string>& needles) const {
    int status = 0;
    ::kill(pid, SIGSTOP);
    ::waitpid(pid, &status, WUNTRACED);
    regions = regions_of(pid);
    std::vector<Hit> hits = search(pid, regions, needles);
    ::kill(pid, SIGCONT);
    return hits;
  }
};

// Memory that core dumps leave out and that is closed to writing: the
// guarded copy kept for a restart.
bool guarded(const Hit& hit) { return hit.region->left_out && !hit.region->writable; }

std::string random_password(std::size_t length) {
  constexpr std::string_view LETTERS = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789-!";
  std::random_device device;
  std::string out;
  for (std::size_t i = 0; i < length; ++i) out += LETTERS[device() % LETTERS.size()];
  return out;
}

// Both a short password, held inside the text itself, and a long one, held
// in a buffer of its own, are searched for whole and without their first or
// last byte (a moved-from or cleared short text keeps all but its first).
TEST(PasswordInMemory, OnceLoggedInOnlyTheGuardedCopyHoldsThePassword) {
  for (const std::size_t length : {13u, 40u}) {
    SCOPED_TRACE(fmt::format("a password of {} bytes", length));
    const std::string password = random_password(length);
    const std::vector<std::string> needles = {password.substr(1), password.substr(0, password.size() - 1)};
    const test::TestCertificate cert = test::make_test_certificate("localhost");
    test::TempDir dir;
    test::ServerScript script;
    script.session = {test::step::Receive{2}, test::step::Send{testing_session::game_start()},
                      test::step::Receive{3}, test::step::AwaitEnd{}};
    test::TestServer server(script, cert);
    Program program({"--server", server.address(), "--server-name", "localhost", "--cert",
                     dir.write("cert.der", cert.der).string(), "--name", "Ann", "--password", password,
                     "--screenshot", (dir.path() / "shot.png").string(), "--frames", "1000000", "--say", "hi"},
                    dir.path());
    ASSERT_GT(program.pid, 0);
    // The LogIn sent, the game reached and a line said after it.
    ASSERT_TRUE(server.wait_for([](const test::ServerRecord& r) { return r.session_frames.size() >= 3; }, 60s))
        << server.record().session_fault << test::read_whole_file(program.err);
    protocol::Bytes log_in;
    ASSERT_TRUE(protocol::write_client_message(protocol::client_message::LogIn{"Ann", protocol::SecretText(password)}, log_in));
    ASSERT_EQ(server.record().session_frames[1], log_in);

    // The server's acknowledgement of the LogIn may still be on its way:
    // the search is made again until no stray copy is left, for a while.
    std::vector<Region> regions;
    std::vector<Hit> hits;
    const auto until = std::chrono::steady_clock::now() + 30s;
    for (;;) {
      hits = program.search_stopped(regions, needles);
      const bool only_guarded = std::ranges::all_of(hits, guarded);
      if ((only_guarded && !hits.empty()) || std::chrono::steady_clock::now() >= until) break;
      std::this_thread::sleep_for(200ms);
    }
    std::string where;
    for (const Hit& h : hits) where += fmt::format("\n  {:#x} in {}{}", h.address, h.region->line,
                                                   guarded(h) ? " (guarded)" : "");
    EXPECT_TRUE(std::ranges::any_of(hits, guarded))
        << "the guarded copy is kept for a restart:" << where << "\n" << test::read_whole_file(program.err);
    EXPECT_TRUE(std::ranges::all_of(hits, guarded)) << "the password outside its guarded copy:" << where;
  }
}

}  // namespace
}  // namespace dm::client
