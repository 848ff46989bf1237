// The program as started from a copy in a folder of its own, pointed at the
// scripted server: what it clears away at start-up, and the restart into an
// installed update with the same arguments.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>

#include <fmt/format.h>

#include "client/shell/update_fixture.hpp"
#include "client/update/update_check.hpp"
#include "support/release_fixture.hpp"
#include "support/test_server.hpp"

namespace dm::client {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

struct Finished {
  int code = -1;
  std::string out, err;
};

// The names of the folder a program copy lies in: an ordinary one, one that
// the system's listings of files show escaped, and one that also holds the
// escape's own text, so that no undoing of the escape finds the file.
constexpr const char* FOLDERS[] = {"plain", "new\nline", "new\nline, back\\012slash"};

// A copy of the program in a folder of its own, run to its end.
struct ProgramCopy {
  test::TempDir dir;
  fs::path program;
  test::ReleaseKeys keys = test::make_release_keys();

  explicit ProgramCopy(const char* folder = "plain") : program(dir.path() / folder / "dunmarsh") {
    fs::create_directories(program.parent_path());
    fs::copy_file(DM_UPDATE_CHILD, program);
  }
  fs::path beside(const std::string& name) const { return program.parent_path() / name; }

  // Through `loader` when one is named; `environment` ("NAME=VALUE ...")
  // added.
  Finished run(const Args& args, double seconds, const fs::path& loader = {},
               const std::string& environment = "") const {
    std::string key;
    for (std::uint8_t b : keys.public_key) key += fmt::format("{:02x}", b);
    std::string command =
        fmt::format("env DM_TEST_RELEASE_KEY={} DM_TEST_SECONDS={} SDL_AUDIODRIVER=dummy {} timeout 150 {}'{}'", key,
                    seconds, environment, loader.empty() ? "" : "'" + loader.string() + "' ", program.string());
    for (const std::string& a : args) command += " '" + a + "'";
    command += " >'" + (dir.path() / "out").string() + "' 2>'" + (dir.path() / "err").string() + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_text(dir.path() / "out"),
            read_text(dir.path() / "err")};
  }
};

Args server_args(const test::TestServer& server, const fs::path& cert) {
  return {"--server", server.address(), "--server-name", "localhost", "--cert", cert.string()};
}

// A copy of the system's loader beside the program, under the name a user
// may give it: the program is started by its file, or through that copy.
const fs::path SYSTEM_LOADER = "/lib64/ld-linux-x86-64.so.2";
struct Start {
  const char* name;
  bool through_loader;
};
constexpr Start STARTS[] = {{"by its file", false}, {"through a copy of the loader", true}};

fs::path loader_beside(const ProgramCopy& copy) {
  const fs::path loader = copy.beside("ld.so");
  if (!fs::exists(loader)) fs::copy_file(SYSTEM_LOADER, loader);
  return loader;
}

TEST(ProgramStart, ClearsWhatAnEarlierUpdateLeftOnlyWhenItChecks) {
  ProgramCopy copy;
  const auto cert = test::make_test_certificate("localhost");
  test::ServerScript script;
  script.update_answer = {0x01, 0x00};
  test::TestServer server(script, cert);
  const fs::path cert_file = copy.dir.write("cert.der", cert.der);
  struct Case {
    Args args;
    bool cleared;
  };
  const Case cases[] = {
      {{}, true},
      {{"--gallery-country"}, true},
      {{"--gallery-wardrobe"}, true},
      {{"--gallery-bodies"}, false},
      {{"--gallery-town", "--gallery-fauna"}, false},
  };
  const fs::path loader = loader_beside(copy);
  for (const Start& start : STARTS)
    for (const Case& c : cases) {
      SCOPED_TRACE(fmt::format("{}, {}", start.name, c.args.empty() ? "no arguments" : c.args[0]));
      for (const char* name : {"dunmarsh.old", "dunmarsh.new", "ld.so.old", "ld.so.new"})
        std::ofstream(copy.beside(name)) << 's';
      Args args = server_args(server, cert_file);
      args.insert(args.end(), c.args.begin(), c.args.end());
      const Finished r = copy.run(args, 0, start.through_loader ? loader : fs::path());
      EXPECT_EQ(r.code, 3) << r.err;
      EXPECT_EQ(fs::exists(copy.beside("dunmarsh.old")), !c.cleared);
      EXPECT_EQ(fs::exists(copy.beside("dunmarsh.new")), !c.cleared);
      EXPECT_TRUE(fs::exists(copy.beside("ld.so.old"))) << "the loader's are none of the program's";
      EXPECT_TRUE(fs::exists(copy.beside("ld.so.new")));
    }
}

// The release takes the place of the file that runs, wherever it lies.
TEST(ProgramStart, AnAcceptedReleaseIsStartedWithTheSameArgumentsAndTheRunEnds) {
  for (const char* folder : FOLDERS)
    for (const Start& start : STARTS) {
      SCOPED_TRACE(fmt::format("{}, {}", folder, start.name));
      ProgramCopy copy(folder);
      const fs::path loader = loader_beside(copy);
      const auto cert = test::make_test_certificate("localhost");
      const auto release = test::release_of(copy.keys, "linux-x86_64", 20261224093000,
                                            argument_writer(copy.beside("args"), 100'000));
      test::ServerScript script;
      script.update_answer = test::answer_stream(release);
      script.update_piece = 16'384;
      test::TestServer server(script, cert);
      const std::string password = "Pw-9secret!x";
      Args args = server_args(server, copy.dir.write("cert.der", cert.der));
      args.insert(args.end(), {"--name", "ann", "--password", password, "--window", "800x600", "two words"});

      const Finished r = copy.run(args, 120, start.through_loader ? loader : fs::path());
      EXPECT_EQ(r.code, 0) << r.err;
      Args restarted = args;
      std::ranges::find(restarted, password)->clear();
      EXPECT_EQ(wait_for_text(copy.beside("args")), bracketed(restarted))
          << "the password's word is left empty on the new command line";
      EXPECT_EQ(read_text(copy.beside("args.password")), password) << "and handed over in its environment";
      // The old program is named by its new name or, where it was linked
      // there, as removed from its first.
      const std::string handles = read_text(copy.beside("args.handles"));
      EXPECT_EQ(handles.find(copy.beside("dunmarsh.old").string()), std::string::npos) << handles;
      EXPECT_EQ(handles.find(copy.program.string() + " (deleted)"), std::string::npos)
          << "the new program holds no handle on the old one: " << handles;
      EXPECT_EQ(read_text(copy.program), std::string(release.program.begin(), release.program.end()));
      EXPECT_EQ(fs::file_size(copy.beside("dunmarsh.old")), fs::file_size(DM_UPDATE_CHILD))
          << "the program that ran is kept beside the new one";
      EXPECT_EQ(read_text(loader), read_text(SYSTEM_LOADER)) << "the loader is left as it was";
      EXPECT_FALSE(fs::exists(copy.beside("ld.so.old")));
      EXPECT_EQ(r.out.find(password), std::string::npos);
      EXPECT_EQ(r.err.find(password), std::string::npos) << r.err;
      ASSERT_EQ(server.record().update_requests.size(), 1u);
      EXPECT_EQ(server.record().update_requests[0], net::encode_update_request({"linux-x86_64", BUILD_VERSION}));
    }
}

// The program starts itself again from its own file, whatever its folder is
// called, and also when that file is moved just before: the second start
// runs (its command line copied as it begins) and takes as its own file the
// one that runs, so an update check clears the leftovers beside it and none
// beside another name.
TEST(ProgramStart, TheSecondStartRunsFromItsOwnFileWhereverItLiesAndWhereverItMoves) {
  struct Case {
    const char* name;
    const char* moved_to;  // none: left in place; empty: removed
    const char* leftover;  // beside the file that runs in the end, cleared; none: nothing names that file
  };
  const Case cases[] = {
      {"left in place", nullptr, "dunmarsh.old"},
      {"renamed", "dunmarsh-moved", "dunmarsh-moved.old"},
      {"removed", "", nullptr},
  };
  const auto cert = test::make_test_certificate("localhost");
  test::ServerScript script;
  script.update_answer = {0x01, 0x00};
  test::TestServer server(script, cert);
  for (const char* folder : {FOLDERS[0], FOLDERS[1]})
    for (const Start& start : STARTS)
      for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{}, {}, {}", folder, start.name, c.name));
        ProgramCopy copy(folder);
        const fs::path loader = loader_beside(copy);
        const fs::path started_copy = copy.dir.path() / "second-start";
        for (const char* name : {"dunmarsh.old", "dunmarsh-moved.old"}) std::ofstream(copy.beside(name)) << 's';
        std::string environment = fmt::format("LD_PRELOAD='{}' DM_SECOND_START_COPY='{}'",
                                              fs::absolute(DM_MOVED_AT_START).string(), started_copy.string());
        // AddressSanitizer would have its own library first.
        environment += " ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\"";
        if (c.moved_to != nullptr)
          environment += fmt::format(" DM_MOVE_FROM='{}' DM_MOVE_TO='{}'", copy.program.string(),
                                     *c.moved_to == '\0' ? "" : copy.beside(c.moved_to).string());
        const Finished r = copy.run(server_args(server, copy.dir.write("cert.der", cert.der)), 0,
                                    start.through_loader ? loader : fs::path(), environment);
        EXPECT_EQ(r.code, 3) << r.err;
        EXPECT_EQ(fs::exists(copy.program), c.moved_to == nullptr) << "moved before the second start";
        const std::string seen = read_text(started_copy);
        EXPECT_TRUE(seen.ends_with(std::string("--server-name\0localhost\0--cert\0", 31) +
                                   (copy.dir.path() / "cert.der").string() + '\0'))
            << "the second start ran with the arguments: " << seen;
        if (!start.through_loader) {
          EXPECT_TRUE(seen.starts_with(copy.program.string() + '\0')) << "its name as it was given: " << seen;
        }
        for (const char* name : {"dunmarsh.old", "dunmarsh-moved.old"})
          EXPECT_EQ(fs::exists(copy.beside(name)), c.leftover == nullptr || std::string_view(name) != c.leftover)
              << name;
      }
}

// Every local user can read a process's command line; the password leaves
// it as soon as the program has read it.
TEST(ProgramStart, ThePasswordLeavesTheCommandLineOnceRead) {
  const std::string password = "Pw-9secret!x";
  std::vector<std::string> words = {DM_UPDATE_CHILD, "--gallery-bodies", "--name", "ann", "--password", password};
  std::vector<std::string> environment = {"DM_TEST_RELEASE_KEY=" + std::string(64, '0'), "DM_TEST_SECONDS=60",
                                          "SDL_AUDIODRIVER=dummy"};
  std::vector<char*> argv, envp;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t child = 0;
  ASSERT_EQ(::posix_spawn(&child, DM_UPDATE_CHILD, nullptr, nullptr, argv.data(), envp.data()), 0);

  const fs::path cmdline = fmt::format("/proc/{}/cmdline", child);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::string seen;
  bool clean = false;
  while (!clean && std::chrono::steady_clock::now() < until) {
    seen = read_text(cmdline);
    std::replace(seen.begin(), seen.end(), '\0', ' ');
    clean = seen.find(" ann --password ") != std::string::npos && seen.find(password) == std::string::npos;
    if (!clean) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(clean) << "last seen: " << seen;
}

}  // namespace
}  // namespace dm::client
