// The password in the memory of the running program, read as a core dump
// would see it: the program is started as a player starts it and logs in at
// once against the scripted server, and at moments from its start to after
// the log-in it is stopped and every region a dump could hold is searched
// for the password. The program is a child process, so neither this test's
// copies nor the server's are searched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <span>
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
  bool stack = false;     // a thread's stack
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
    r.stack = line.ends_with("[stack]");
    out.push_back(r);
  }
  // A stopped thread's stack pointer is the last but one field of its
  // "syscall" file; the region that holds it is that thread's stack.
  for (const fs::directory_entry& task : fs::directory_iterator(fmt::format("/proc/{}/task", pid))) {
    std::ifstream in(task.path() / "syscall");
    std::vector<std::string> fields;
    for (std::string field; in >> field;) fields.push_back(field);
    if (fields.size() < 3 || !fields[fields.size() - 2].starts_with("0x")) continue;
    const std::uint64_t sp = std::stoull(fields[fields.size() - 2], nullptr, 16);
    for (Region& r : out)
      if (r.begin <= sp && sp < r.end) r.stack = true;
  }
  return out;
}

// A place where one of the needles was found.
struct Hit {
  std::uint64_t address = 0;
  const Region* region = nullptr;
  std::size_t needle = 0;  // which of the needles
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
      for (std::size_t i = 0; i < needles.size(); ++i) {
        const std::string& n = needles[i];
        for (std::size_t p = seen.find(n); p != std::string_view::npos; p = seen.find(n, p + 1)) {
          const std::uint64_t address = from + p;
          const bool known = std::ranges::any_of(hits, [&](const Hit& h) { return h.address == address; });
          if (address + n.size() > at && !known) hits.push_back(Hit{address, &r, i});
        }
      }
    }
  }
  std::fill(buffer.begin(), buffer.end(), '\0');
  ::close(mem);
  return hits;
}

// One processor of those this test may use, shared by three loops that
// never wait, as on a loaded machine: a program started there runs in short
// slices among them.
class BusyCore {
 public:
  BusyCore() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0)
      for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &allowed)) cpu_ = c;
    CPU_ZERO(&only_);
    CPU_SET(cpu_, &only_);
    for (int i = 0; i < 3; ++i)
      loops_.emplace_back([this] {
        ::pthread_setaffinity_np(::pthread_self(), sizeof only_, &only_);
        while (!stop_.load(std::memory_order_relaxed)) {}
      });
  }
  BusyCore(const BusyCore&) = delete;
  BusyCore& operator=(const BusyCore&) = delete;
  ~BusyCore() {
    stop_ = true;
    for (std::thread& t : loops_) t.join();
  }
  // Runs `start` with the calling thread on the busy processor, so that what
  // it starts runs there, with every thread it makes.
  template <class Start>
  void start_on_it(Start start) const {
    cpu_set_t before;
    const bool known = ::pthread_getaffinity_np(::pthread_self(), sizeof before, &before) == 0;
    ::pthread_setaffinity_np(::pthread_self(), sizeof only_, &only_);
    start();
    if (known) ::pthread_setaffinity_np(::pthread_self(), sizeof before, &before);
  }

 private:
  int cpu_ = 0;
  cpu_set_t only_{};
  std::atomic<bool> stop_ = false;
  std::vector<std::thread> loops_;
};

// The program, started as a player starts it on the busy processor and
// killed at the end; the password in its environment when
// `environment_password` is given. Its standard error is a pipe that starts
// full, so that its first word there (a warning of its set-up) holds it
// until `let_speak`.
struct Program {
  pid_t pid = -1;
  int err = -1;  // the pipe's reading end
  std::thread reader;
  std::mutex lock;
  std::string said;

  Program(const char* file, const BusyCore& core, std::vector<std::string> words,
          const std::string& environment_password = {}) {
    words.insert(words.begin(), file);
    std::vector<std::string> environment = {"DM_TEST_RELEASE_KEY=" + std::string(64, '0'), "DM_TEST_SECONDS=90",
                                            "SDL_AUDIODRIVER=dummy"};
    if (!environment_password.empty()) environment.push_back("DUNMARSH_PASSWORD=" + environment_password);
    for (char** e = environ; *e != nullptr; ++e)
      if (!std::string_view(*e).starts_with("DUNMARSH_PASSWORD=")) environment.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) return;
    err = ends[0];
    ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
    while (::write(ends[1], "\n", 1) == 1) {}
    ::fcntl(ends[1], F_SETFL, 0);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&files, ends[1], 2);
    core.start_on_it([&] {
      if (::posix_spawn(&pid, file, &files, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    });
    posix_spawn_file_actions_destroy(&files);
    ::close(ends[1]);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      int status = 0;
      ::waitpid(pid, &status, 0);
    }
    if (reader.joinable()) reader.join();
    if (err >= 0) ::close(err);
  }

  // Whether the program's main thread waits to write to its standard error.
  bool held_speaking() const {
    std::ifstream in(fmt::format("/proc/{}/syscall", pid));
    long number = -1;
    std::string fd;
    in >> number >> fd;
    return number == SYS_write && fd == "0x2";
  }
  // Empties the pipe from now on, keeping what the program says.
  void let_speak() {
    if (reader.joinable() || err < 0) return;
    reader = std::thread([this] {
      char buffer[4096];
      for (ssize_t n; (n = ::read(err, buffer, sizeof buffer)) > 0;) {
        std::lock_guard hold(lock);
        said.append(buffer, static_cast<std::size_t>(n));
      }
    });
  }
  std::string what_it_said() {
    std::lock_guard hold(lock);
    const std::size_t from = said.find_first_not_of('\n');
    return from == std::string::npos ? std::string() : said.substr(from);
  }

  // Searches the program's memory while it stands still; `stop` stops it
  // for that, else it stands still already.
  std::vector<Hit> search_stopped(std::vector<Region>& regions, const std::vector<std::string>& needles,
                                  bool stop = true) const {
    int status = 0;
    if (stop) {
      ::kill(pid, SIGSTOP);
      ::waitpid(pid, &status, WUNTRACED);
    }
    regions = regions_of(pid);
    std::vector<Hit> hits = search(pid, regions, needles);
    if (stop) ::kill(pid, SIGCONT);
    return hits;
  }

  // Follows the program's first thread as a debugger does, from its start,
  // and calls `look` each time that thread comes out of a call that closes
  // memory to all access (as the guarded copy is closed), until `look`
  // returns true; whether it did.
  template <class Look>
  bool look_at_each_closing(Look look, std::chrono::steady_clock::time_point limit) const {
    if (::ptrace(PTRACE_SEIZE, pid, nullptr, PTRACE_O_TRACESYSGOOD) != 0) return false;
    ::ptrace(PTRACE_INTERRUPT, pid, nullptr, nullptr);
    std::atomic<bool> done = false;
    // A program that never comes to it is ended at the limit.
    std::thread limit_keeper([&] {
      while (!done && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(10ms);
      if (!done) ::kill(pid, SIGKILL);
    });
    bool closing = false;
    for (;;) {
      int status = 0;
      if (::waitpid(pid, &status, __WALL) != pid || !WIFSTOPPED(status)) break;
      int pass_on = 0;
      if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
        __ptrace_syscall_info call{};
        ::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof call, &call);
        if (call.op == PTRACE_SYSCALL_INFO_ENTRY)
          closing = call.entry.nr == SYS_mprotect && call.entry.args[2] == PROT_NONE;
        else if (call.op == PTRACE_SYSCALL_INFO_EXIT && closing && look())
          break;
      } else if ((status >> 16) == 0) {
        pass_on = WSTOPSIG(status);  // a signal of the program's own
      }
      ::ptrace(PTRACE_SYSCALL, pid, nullptr, pass_on);
    }
    const bool seen = ::ptrace(PTRACE_DETACH, pid, nullptr, nullptr) == 0;
    done = true;
    limit_keeper.join();
    return seen;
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

constexpr std::string_view ENVIRONMENT_NAME = "DUNMARSH_PASSWORD=";

// One stop of the program: what its memory held then, outside the guarded
// copy. The two needles of one copy lie a byte apart; each place counts once.
struct Moment {
  std::string name;
  std::vector<Region> regions;
  std::vector<Hit> hits;
  bool guarded_seen = false;
  std::vector<const Hit*> copies;  // outside the guarded copy
  bool on_a_stack = false;

  // `runtime_copies`: where the sanitizer's runtime keeps the environment
  // it read before the program began, the program's to neither see nor wipe.
  void add(std::vector<Region> found_regions, std::vector<Hit> found, std::span<const Hit> runtime_copies) {
    regions = std::move(found_regions);
    hits = std::move(found);
    std::ranges::sort(hits, {}, &Hit::address);
    guarded_seen = std::ranges::any_of(hits, guarded);
    for (const Hit& h : hits) {
      const bool runtime = std::ranges::any_of(runtime_copies, [&](const Hit& r) {
        return !r.region->stack && (h.address == r.address + ENVIRONMENT_NAME.size() ||
                                    h.address == r.address + ENVIRONMENT_NAME.size() + 1);
      });
      if (guarded(h) || runtime) continue;
      on_a_stack |= h.region->stack;
      if (copies.empty() || h.address > copies.back()->address + 1) copies.push_back(&h);
    }
  }
  std::string where() const {
    std::string out = fmt::format("\n at {}:", name);
    for (const Hit& h : hits)
      out += fmt::format("\n  {:#x} in {}{}{}", h.address, h.region->line, guarded(h) ? " (guarded)" : "",
                         h.region->stack ? " (a stack)" : "");
    return out;
  }
};

struct Case {
  std::size_t length;
  bool in_environment;  // DUNMARSH_PASSWORD, else --password
  bool set_up_warning;  // a word the set-up warns about, else only what a player gives
};

// Whether the process's environment, as its program started, asks for every
// library to be bound at load.
bool started_with_libraries_bound(pid_t pid) {
  std::ifstream in(fmt::format("/proc/{}/environ", pid), std::ios::binary);
  for (std::string entry; std::getline(in, entry, '\0');)
    if (entry == "LD_BIND_NOW=1") return true;
  return false;
}

// A program the search is made in: the test's own start of the App, built
// as this test is, or the program itself, optimised as users run it, where
// the compiler keeps a short password in the vector registers that a late
// binding saves on the stack.
struct Subject {
  const char* file;
  bool sanitized;  // its runtime keeps the environment it read at start
};

// Both a short password, held inside the text itself, and a long one, held
// in a buffer of its own, are searched for whole and without their first or
// last byte (a moved-from or cleared short text keeps all but its first),
// given on the command line and in the environment, with a word the set-up
// warns about and, for the short one, with only what a player gives (a
// warning printed before the log-in covers the copy that a late binding
// leaves on the stack). The program runs on a processor shared with three
// busy loops.
//
// The relay holds each of the server's datagrams back a while, so the
// program is seen at each step: from the start (once the guarded copy is
// kept) through its set-up, every few milliseconds, until its session's
// first datagram; while the session connects; at once when the server has
// the LogIn, its acknowledgement still held back; and after the log-in.
// Until the LogIn's acknowledgement comes the one copy on its way may be
// anywhere but on a stack: the login form's text, handed on to the session,
// which encodes it into the LogIn's bytes, which the connection keeps for
// sending again until the server acknowledges them. Never two, and once the
// log-in is acknowledged, none: only the guarded copy.
void expect_only_the_guarded_copy_and_the_one_on_its_way(const Subject& subject) {
  for (const Case c : {Case{13, false, true}, Case{40, false, true}, Case{13, true, true}, Case{40, true, true},
                       Case{13, false, false}, Case{13, true, false}}) {
    SCOPED_TRACE(fmt::format("{}: a password of {} bytes in the {}{}", subject.file, c.length,
                             c.in_environment ? "environment" : "command line",
                             c.set_up_warning ? ", a set-up warning" : ""));
    const std::string password = random_password(c.length);
    const std::vector<std::string> needles = {password.substr(1), password.substr(0, password.size() - 1)};
    const test::TestCertificate cert = test::make_test_certificate("localhost");
    test::TempDir dir;
    test::ServerScript script;
    script.session = {test::step::Receive{2}, test::step::Send{testing_session::game_start()},
                      test::step::Receive{3}, test::step::AwaitEnd{}};
    test::TestServer server(script, cert);
    test::SlowRelay relay(server.port(), 300ms);
    std::vector<std::string> words = {"--server", relay.address(), "--server-name", "localhost", "--cert",
                                      dir.write("cert.der", cert.der).string(), "--name", "Ann"};
    if (!c.in_environment) words.insert(words.end(), {"--password", password});
    words.insert(words.end(), {"--screenshot", (dir.path() / "shot.png").string(), "--frames", "1000000", "--say", "hi"});
    // A value that does not read: its warning is the program's first word.
    if (c.set_up_warning) words.insert(words.end(), {"--window", "wide"});
    const BusyCore core;
    Program program(subject.file, core, words, c.in_environment ? password : std::string());
    ASSERT_GT(program.pid, 0);

    std::vector<Moment> moments;
    // A password from the command line reaches the program's second start
    // in its environment too.
    const bool runtime_environment = subject.sanitized;
    std::vector<std::string> all_needles = needles;
    if (runtime_environment) all_needles.push_back(std::string(ENVIRONMENT_NAME) + needles[1]);
    auto look = [&](std::string name, bool stop = true) {
      std::vector<Region> regions;
      std::vector<Hit> hits = program.search_stopped(regions, all_needles, stop);
      std::vector<Hit> runtime_copies;
      std::erase_if(hits, [&](const Hit& h) {
        const bool marker = h.needle == needles.size();
        if (marker) runtime_copies.push_back(h);
        return marker;
      });
      moments.push_back(Moment{std::move(name)});
      moments.back().add(std::move(regions), std::move(hits), runtime_copies);
      return &moments.back();
    };
    const auto limit = std::chrono::steady_clock::now() + 60s;
    // Until the guarded copy is kept, the system's copy of the command line
    // or environment may still hold the password: those looks do not count.
    // The first that counts is made the moment the guarded copy is closed,
    // when the copy it was made from may still be where it was.
    // The first start keeps one too before it starts again: that start's
    // memory goes with it, and its closing does not count.
    ASSERT_TRUE(program.look_at_each_closing(
        [&] {
          if (!started_with_libraries_bound(program.pid)) return false;
          if (look("the guarded copy's closing", false)->guarded_seen) return true;
          moments.pop_back();
          return false;
        },
        limit))
        << "the program was not seen closing its guarded copy\n"
        << program.what_it_said();
    while (!look("the start")->guarded_seen) {
      moments.pop_back();
      ASSERT_LT(std::chrono::steady_clock::now(), limit) << "no guarded copy\n" << program.what_it_said();
      std::this_thread::sleep_for(2ms);
    }
    // Only the optimised program shows the copy a late binding leaves; every
    // program shows the start that leaves none.
    EXPECT_TRUE(started_with_libraries_bound(program.pid)) << "the program started itself again with LD_BIND_NOW";
    while (c.set_up_warning && !program.held_speaking() && std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(10ms);
      look("the set-up");
    }
    if (c.set_up_warning) {
      ASSERT_TRUE(program.held_speaking()) << "the program warns in its set-up";
      look("the set-up's warning");
    }
    program.let_speak();
    while (relay.client_datagrams() == 0 && std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(10ms);
      look("the set-up");
    }
    // The server's first answer is held back for a while from here.
    look("the connecting");
    auto logged_in = [](const test::ServerRecord& r) { return r.session_frames.size() >= 2; };
    while (!logged_in(server.record()) && std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(20ms);
      look("the connecting");
    }
    ASSERT_TRUE(logged_in(server.record())) << server.record().session_fault << program.what_it_said();
    look("the LogIn's arrival");
    protocol::Bytes log_in;
    ASSERT_TRUE(protocol::write_client_message(protocol::client_message::LogIn{"Ann", protocol::SecretText(password)}, log_in));
    ASSERT_EQ(server.record().session_frames[1], log_in);
    // The game reached and a line said after it.
    ASSERT_TRUE(server.wait_for([](const test::ServerRecord& r) { return r.session_frames.size() >= 3; }, 60s))
        << server.record().session_fault << program.what_it_said();
    for (const Moment& m : moments) {
      EXPECT_TRUE(m.guarded_seen) << "the guarded copy is kept for a restart:" << m.where();
      EXPECT_LE(m.copies.size(), 1u) << "more than the one copy on its way:" << m.where();
      EXPECT_FALSE(m.on_a_stack) << "the password on a stack:" << m.where();
    }

    // The LogIn's acknowledgement may still be on its way: the search is
    // made again until no copy is left but the guarded one, for a while.
    const auto until = std::chrono::steady_clock::now() + 30s;
    for (;;) {
      const Moment& after = *look("after the log-in");
      if ((after.copies.empty() && after.guarded_seen) || std::chrono::steady_clock::now() >= until) break;
      std::this_thread::sleep_for(200ms);
    }
    const Moment& after = moments.back();
    EXPECT_TRUE(after.guarded_seen) << "the guarded copy is kept for a restart:" << after.where() << "\n"
                                    << program.what_it_said();
    EXPECT_TRUE(after.copies.empty()) << "the password outside its guarded copy:" << after.where();
  }
}

TEST(PasswordInMemory, OnlyTheGuardedCopyAndTheOneOnItsWayHoldThePassword) {
#if defined(__SANITIZE_ADDRESS__)
  expect_only_the_guarded_copy_and_the_one_on_its_way(Subject{DM_UPDATE_CHILD, true});
#else
  expect_only_the_guarded_copy_and_the_one_on_its_way(Subject{DM_UPDATE_CHILD, false});
#endif
}

#if defined(DM_OPTIMISED_PROGRAM)
TEST(PasswordInMemory, OnlyTheGuardedCopyAndTheOneOnItsWayHoldItInTheOptimisedProgram) {
  expect_only_the_guarded_copy_and_the_one_on_its_way(Subject{DM_OPTIMISED_PROGRAM, false});
}
#endif

}  // namespace
}  // namespace dm::client
