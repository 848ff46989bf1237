// The program as started from a copy in a folder of its own, pointed at the
// scripted server: what it clears away at start-up, and the restart into an
// installed update with the same arguments.
#include <gtest/gtest.h>
#include <link.h>
#include <signal.h>
#include <spawn.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include <fmt/format.h>

#include "client/shell/update_fixture.hpp"
#include "client/update/update_check.hpp"
#include "support/release_fixture.hpp"
#include "support/shell_word.hpp"
#include "support/skip_or_fail.hpp"
#include "support/test_server.hpp"

namespace dm::client {
namespace {

namespace fs = std::filesystem;
using test::shell_word;
using Args = std::vector<std::string>;

struct Finished {
  int code = -1;
  std::string out, err;
};

// The names of the folder a program copy lies in: an ordinary one, one that
// the system's listings of files show escaped, and one that also holds the
// escape's own text, so that no undoing of the escape finds the file.
constexpr const char* FOLDERS[] = {"plain", "new\nline", "new\nline, back\\012slash"};

// Who runs the program: the user the tests run as, and, where that is root,
// also an ordinary user, whose process cannot read the links of its own
// mapped files and tells its file by the mount table instead.
struct User {
  const char* name;
  bool ordinary;
};
std::vector<User> users() {
  std::vector<User> all = {{"as this user", false}};
  if (::geteuid() == 0) all.push_back({"as an ordinary user", true});
  return all;
}

// How a program copy is run: through `loader` when one is named, with
// `environment` ("NAME=VALUE ...") added and the standard stream `closed`
// closed, as an ordinary user when `ordinary`, the program's file then left
// its owner's when `installed` (as an administrator installs it).
struct How {
  fs::path loader;
  std::string environment;
  int closed = -1;
  bool ordinary = false;
  bool installed = false;
};

// Gives a folder and what it holds to the ordinary user the tests run as.
void give_to_ordinary_user(const fs::path& folder) {
  const passwd* user = ::getpwnam("nobody");
  ASSERT_NE(user, nullptr) << "no user nobody";
  ASSERT_EQ(::chown(folder.c_str(), user->pw_uid, user->pw_gid), 0) << folder;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    ASSERT_EQ(::lchown(entry.path().c_str(), user->pw_uid, user->pw_gid), 0) << entry.path();
}

// AddressSanitizer's library where this test, built as the program is, has
// it loaded; else empty.
std::string sanitizer_runtime() {
  std::string found;
  (void)::dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        const std::string_view name = info->dlpi_name != nullptr ? info->dlpi_name : "";
        if (name.find("/libasan.so") == std::string_view::npos) return 0;
        *static_cast<std::string*>(out) = name;
        return 1;
      },
      &found);
  return found;
}

// A copy of the program in a folder of its own (in the copy's own folder
// unless `under` names another), run to its end. What an ordinary user's run
// reads lies in the copy's folder, since the build's may be closed to it.
struct ProgramCopy {
  test::TempDir dir;
  fs::path program;
  test::ReleaseKeys keys = test::make_release_keys();

  explicit ProgramCopy(const std::string& folder = "plain", const fs::path& under = {})
      : program((under.empty() ? dir.path() : under) / folder / "dunmarsh") {
    fs::create_directories(program.parent_path());
    fs::copy_file(DM_UPDATE_CHILD, program);
  }
  ProgramCopy(const ProgramCopy&) = delete;
  ProgramCopy& operator=(const ProgramCopy&) = delete;
  ~ProgramCopy() {
    std::error_code error;
    fs::remove_all(program.parent_path(), error);
  }
  fs::path beside(const std::string& name) const { return program.parent_path() / name; }

  // The preloaded library that copies the second start's command line to
  // `copy_to` (and moves the program's file where the variables added say).
  // AddressSanitizer would have its own library first: it comes first where
  // the program has it, since a program its user may not read is not let
  // read its own environment, and so not the option that lets it be later.
  std::string second_start_environment(const fs::path& copy_to) const {
    const fs::path library = dir.path() / "moved_at_start.so";
    if (!fs::exists(library)) fs::copy_file(DM_MOVED_AT_START, library);
    const std::string runtime = sanitizer_runtime();
    return fmt::format(
        "LD_PRELOAD={} DM_PROGRAM_NAME=dunmarsh DM_SECOND_START_COPY={} "
        "ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\"",
        shell_word((runtime.empty() ? "" : runtime + ":") + library.string()), shell_word(copy_to.string()));
  }

  Finished run(const Args& args, double seconds, const How& how = {}) const {
    std::string key;
    for (std::uint8_t b : keys.public_key) key += fmt::format("{:02x}", b);
    std::string user;
    if (how.ordinary) {
      // The leak checker's list of known leaks, where the ordinary user reads it.
      const std::string options = std::getenv("LSAN_OPTIONS") ? std::getenv("LSAN_OPTIONS") : "";
      const std::string word = "suppressions=";
      if (const std::size_t at = options.find(word); at != std::string::npos) {
        // The path ends at the next colon, or in double quotes at the closing one.
        const std::size_t from = at + word.size();
        const bool quoted = options.compare(from, 1, "\"") == 0;
        const std::size_t to = quoted ? options.find('"', from + 1) : options.find(':', from);
        const std::size_t end = std::min(quoted && to != std::string::npos ? to + 1 : to, options.size());
        const fs::path copied = dir.path() / "lsan.supp";
        fs::copy_file(quoted ? options.substr(from + 1, end - from - 2) : options.substr(from, end - from), copied,
                      fs::copy_options::overwrite_existing);
        user = "LSAN_OPTIONS=" + shell_word(options.substr(0, at + word.size()) + copied.string() + options.substr(end)) + " ";
      }
      struct stat owned {};
      const bool installed = how.installed && ::stat(program.c_str(), &owned) == 0;
      give_to_ordinary_user(dir.path());
      if (!program.parent_path().string().starts_with(dir.path().string()))
        give_to_ordinary_user(program.parent_path());
      if (installed) {
        EXPECT_EQ(::chown(program.c_str(), owned.st_uid, owned.st_gid), 0);
      }
      user += "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
    }
    std::string command = fmt::format(
        "env DM_TEST_RELEASE_KEY={} DM_TEST_SECONDS={} SDL_AUDIODRIVER=dummy {} {}timeout 150 {}{}", key, seconds,
        how.environment, user, how.loader.empty() ? "" : shell_word(how.loader.string()) + " ",
        shell_word(program.string()));
    for (const std::string& a : args) command += " " + shell_word(a);
    command += " >" + shell_word((dir.path() / "out").string()) + " 2>" + shell_word((dir.path() / "err").string());
    if (how.closed >= 0) command += fmt::format(" {}>&-", how.closed);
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
      const Finished r = copy.run(args, 0, {.loader = start.through_loader ? loader : fs::path()});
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

      const Finished r = copy.run(args, 120, {.loader = start.through_loader ? loader : fs::path()});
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
// beside another name, also none beside a file planted under the name the
// system shows a removed file by.
TEST(ProgramStart, TheSecondStartRunsFromItsOwnFileWhereverItLiesAndWhereverItMoves) {
  struct Case {
    const char* name;
    const char* moved_to;  // none: left in place; empty: removed
    bool planted;          // a stand-in at "dunmarsh (deleted)", which must never run
    const char* leftover;  // beside the file that runs in the end, cleared; none: nothing names that file
  };
  const Case cases[] = {
      {"left in place", nullptr, false, "dunmarsh.old"},
      {"renamed", "dunmarsh-moved", false, "dunmarsh-moved.old"},
      {"removed", "", false, nullptr},
      {"removed, a stand-in planted", "", true, nullptr},
  };
  constexpr const char* LEFTOVERS[] = {"dunmarsh.old", "dunmarsh-moved.old", "dunmarsh (deleted).old"};
  const auto cert = test::make_test_certificate("localhost");
  test::ServerScript script;
  script.update_answer = {0x01, 0x00};
  test::TestServer server(script, cert);
  for (const User& user : users())
    for (const char* folder : {FOLDERS[0], FOLDERS[1]})
      for (const Start& start : STARTS)
        for (const Case& c : cases) {
          SCOPED_TRACE(fmt::format("{}, {}, {}, {}", user.name, folder, start.name, c.name));
          ProgramCopy copy(folder);
          const fs::path loader = loader_beside(copy);
          const fs::path started_copy = copy.dir.path() / "second-start";
          for (const char* name : LEFTOVERS) std::ofstream(copy.beside(name)) << 's';
          const fs::path stand_in = copy.beside("dunmarsh (deleted)"), stand_in_ran = copy.dir.path() / "stand-in ran";
          if (c.planted) {
            std::ofstream(stand_in) << "#!/bin/sh\ntouch " << shell_word(stand_in_ran.string()) << "\n";
            fs::permissions(stand_in, fs::perms::owner_all);
          }
          std::string environment = copy.second_start_environment(started_copy);
          if (c.moved_to != nullptr)
            environment += fmt::format(" DM_MOVE_FROM={} DM_MOVE_TO={}", shell_word(copy.program.string()),
                                       shell_word(*c.moved_to == '\0' ? "" : copy.beside(c.moved_to).string()));
          const Finished r = copy.run(server_args(server, copy.dir.write("cert.der", cert.der)), 0,
                                      {start.through_loader ? loader : fs::path(), environment, -1, user.ordinary});
          EXPECT_EQ(r.code, 3) << r.err;
          EXPECT_EQ(fs::exists(copy.program), c.moved_to == nullptr) << "moved before the second start";
          const std::string seen = read_text(started_copy);
          EXPECT_TRUE(seen.ends_with(std::string("--server-name\0localhost\0--cert\0", 31) +
                                     (copy.dir.path() / "cert.der").string() + '\0'))
              << "the second start ran with the arguments: " << seen;
          if (!start.through_loader) {
            EXPECT_TRUE(seen.starts_with(copy.program.string() + '\0')) << "its name as it was given: " << seen;
          }
          for (const char* name : LEFTOVERS)
            EXPECT_EQ(fs::exists(copy.beside(name)), c.leftover == nullptr || std::string_view(name) != c.leftover)
                << name;
          EXPECT_FALSE(fs::exists(stand_in_ran)) << "the stand-in ran";
        }
}

// A program installed to be run but not read (mode 0711, as some
// administrators install programs): started by an ordinary user, who may
// not read it, it still starts itself again, checks for an update, clearing
// what an earlier one left, and starts the release it installs.
TEST(ProgramStart, AProgramThatMayBeRunButNotReadStartsAgainAndUpdates) {
  const auto cert = test::make_test_certificate("localhost");
  for (const User& user : users()) {
    SCOPED_TRACE(user.name);
    ProgramCopy copy;
    fs::permissions(copy.program, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const fs::path cert_file = copy.dir.write("cert.der", cert.der), started_copy = copy.dir.path() / "second-start";
    {
      test::ServerScript script;
      script.update_answer = {0x01, 0x00};
      test::TestServer server(script, cert);
      for (const char* name : {"dunmarsh.old", "dunmarsh.new"}) std::ofstream(copy.beside(name)) << 's';
      const Finished r = copy.run(server_args(server, cert_file), 0,
                                  {.environment = copy.second_start_environment(started_copy),
                                   .ordinary = user.ordinary,
                                   .installed = true});
      EXPECT_EQ(r.code, 3) << r.err;
      EXPECT_TRUE(read_text(started_copy).ends_with(cert_file.string() + '\0')) << "the second start ran";
      EXPECT_FALSE(fs::exists(copy.beside("dunmarsh.old"))) << "the update check cleared what was left";
      EXPECT_FALSE(fs::exists(copy.beside("dunmarsh.new")));
    }
    const auto release =
        test::release_of(copy.keys, "linux-x86_64", 20261224093000, argument_writer(copy.beside("args"), 100'000));
    test::ServerScript script;
    script.update_answer = test::answer_stream(release);
    test::TestServer server(script, cert);
    const Args args = server_args(server, cert_file);
    const Finished r = copy.run(args, 120, {.ordinary = user.ordinary, .installed = true});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(wait_for_text(copy.beside("args")), bracketed(args)) << "the update was started";
    EXPECT_EQ(fs::file_size(copy.beside("dunmarsh.old")), fs::file_size(DM_UPDATE_CHILD));
  }
  if (::geteuid() != 0) GTEST_SKIP() << "not run by an ordinary user, who may not read the program: that needs root";
}

// Where the system refuses a call of the start, with any error a kernel, a
// sandbox or a security module may give, the start takes the way that
// still works: the program starts itself again and checks for an update,
// clearing what an earlier one left.
TEST(ProgramStart, EachRefusedCallOfTheStartStillStartsAgainAndChecks) {
  struct Refused {
    const char* call;
    std::vector<const char*> errors;
  };
  const Refused REFUSED[] = {
      {"reopen", {"EACCES", "EPERM", "ENOENT", "EIO", "ENOSYS"}},
      {"name", {"EACCES", "EPERM", "ENOENT", "EIO", "ENOSYS"}},
      {"open", {"EACCES", "EPERM", "ENOENT", "EIO"}},
      {"read", {"EACCES", "EPERM", "EIO"}},
      {"link", {"EACCES", "EPERM", "ENOENT", "EIO"}},
      {"duplicate", {"EMFILE", "EINVAL", "EPERM"}},
      {"statx", {"ENOSYS", "EPERM", "EACCES", "EIO"}},
      {"note", {"EACCES", "EPERM", "ENOENT"}},
      {"mounts", {"EACCES", "EPERM", "ENOENT"}},
      {"words", {"EACCES", "EPERM", "ENOENT", "EIO"}},
      {"start", {"EACCES", "EPERM", "ENOENT", "EIO"}},
  };
  const auto cert = test::make_test_certificate("localhost");
  for (const User& user : users())
    for (const Start& start : STARTS)
      for (const Refused& refused : REFUSED)
        for (const char* error : refused.errors) {
          SCOPED_TRACE(fmt::format("{}, {}, {} refused with {}", user.name, start.name, refused.call, error));
          ProgramCopy copy;
          const fs::path loader = start.through_loader ? loader_beside(copy) : fs::path();
          const fs::path cert_file = copy.dir.write("cert.der", cert.der), started_copy = copy.dir.path() / "second-start";
          for (const char* name : {"dunmarsh.old", "dunmarsh.new"}) std::ofstream(copy.beside(name)) << 's';
          test::ServerScript script;
          script.update_answer = test::Bytes{0x01, 0x00};  // nothing to install
          test::TestServer server(script, cert);
          const Finished r = copy.run(server_args(server, cert_file), 0,
                                      {loader,
                                       copy.second_start_environment(started_copy) +
                                           fmt::format(" DM_REFUSE={}:{}", refused.call, error),
                                       -1, user.ordinary});
          EXPECT_EQ(r.code, 3) << r.err;
          EXPECT_TRUE(read_text(started_copy).ends_with(cert_file.string() + '\0')) << "the second start ran";
          EXPECT_FALSE(fs::exists(copy.beside("dunmarsh.old"))) << "the update check ran, clearing what was left";
          EXPECT_FALSE(fs::exists(copy.beside("dunmarsh.new")));
        }
}

// A btrfs file system in an image, mounted for the test's length, with a
// subvolume "sub": stat gives each subvolume a device of its own, the
// listing of a process's mapped files the file system's. `why_not` says
// what this machine could not do.
struct BtrfsMount {
  test::TempDir dir;
  fs::path mount = dir.path() / "mount";
  bool mounted = false;
  std::string why_not;

  BtrfsMount() {
    fs::create_directory(mount);
    const std::string image = (dir.path() / "image").string(), quiet = " >/dev/null 2>&1";
    const auto done = [&](const std::string& command) { return std::system((command + quiet).c_str()) == 0; };
    if (!done("command -v mkfs.btrfs")) {
      why_not = "mkfs.btrfs is not installed";
    } else if (!done(fmt::format("truncate -s 1G {0} && mkfs.btrfs -q {0}", shell_word(image)))) {
      why_not = "no btrfs image could be made";
    } else if (!(mounted = done(fmt::format("mount -o loop {} {}", shell_word(image), shell_word(mount.string()))))) {
      why_not = "the btrfs image could not be mounted";
    } else if (!done(fmt::format("btrfs subvolume create {}", shell_word((mount / "sub").string())))) {
      why_not = "no btrfs subvolume could be made";
    }
  }
  BtrfsMount(const BtrfsMount&) = delete;
  BtrfsMount& operator=(const BtrfsMount&) = delete;
  ~BtrfsMount() {
    if (mounted && std::system(fmt::format("umount {} 2>/dev/null", shell_word(mount.string())).c_str()) != 0) {
      EXPECT_EQ(std::system(fmt::format("umount -l {}", shell_word(mount.string())).c_str()), 0) << "the image stays mounted";
    }
  }
};

// Where stat numbers the devices apart from the listing of mapped files, the
// program still finds its own file: it starts itself again, clears the
// leftovers beside it, checks for an update and starts the one it installs.
TEST(ProgramStart, FindsItsOwnFileWhereStatNumbersTheDevicesApart) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
  BtrfsMount btrfs;
  if (!btrfs.why_not.empty()) DM_SKIP_OR_FAIL(btrfs.why_not);
  const auto cert = test::make_test_certificate("localhost");
  // Where the system refuses statx, with whichever error a kernel or a
  // sandbox gives, the file's mount is told by its handle.
  struct Refusal {
    const char* name;
    const char* environment;
  };
  constexpr Refusal REFUSALS[] = {{"statx answers", ""},
                                  {"statx refused as unknown", " DM_REFUSE=statx:ENOSYS"},
                                  {"statx refused as not allowed", " DM_REFUSE=statx:EPERM"},
                                  {"statx refused as denied", " DM_REFUSE=statx:EACCES"},
                                  {"statx refused as failed", " DM_REFUSE=statx:EIO"}};
  int place = 0;
  for (const User& user : users())
    for (const Refusal& refusal : REFUSALS)
      for (const char* where : {"", "sub/"})
        for (const Start& start : STARTS) {
          SCOPED_TRACE(fmt::format("{}, {}, {}, {}", user.name, refusal.name,
                                   *where == '\0' ? "the file system's top" : "a subvolume", start.name));
          ProgramCopy copy(fmt::format("{}{}", where, ++place), btrfs.mount);
          const fs::path loader = start.through_loader ? loader_beside(copy) : fs::path();
          const fs::path cert_file = copy.dir.write("cert.der", cert.der);
          {
            test::ServerScript script;
            script.update_answer = test::Bytes{0x01, 0x00};  // nothing to install
            test::TestServer server(script, cert);
            const fs::path started_copy = copy.dir.path() / "second-start";
            for (const char* name : {"dunmarsh.old", "dunmarsh.new"}) std::ofstream(copy.beside(name)) << 's';
            const Finished r = copy.run(
                server_args(server, cert_file), 0,
                {loader, copy.second_start_environment(started_copy) + refusal.environment, -1, user.ordinary});
            EXPECT_EQ(r.code, 3) << r.err;
            EXPECT_TRUE(read_text(started_copy).ends_with(cert_file.string() + '\0')) << "the second start ran";
            EXPECT_FALSE(fs::exists(copy.beside("dunmarsh.old")));
            EXPECT_FALSE(fs::exists(copy.beside("dunmarsh.new")));
          }
          // Without its own file it checks for no update, and would wait out its time.
          if (HasFailure()) return;
          const auto release = test::release_of(copy.keys, "linux-x86_64", 20261224093000,
                                                argument_writer(copy.beside("args"), 100'000));
          test::ServerScript script;
          script.update_answer = test::answer_stream(release);
          test::TestServer server(script, cert);
          const Args args = server_args(server, cert_file);
          const Finished r = copy.run(
              args, 120,
              {loader, copy.second_start_environment(copy.dir.path() / "update-second-start") + refusal.environment, -1,
               user.ordinary});
          EXPECT_EQ(r.code, 0) << r.err;
          EXPECT_EQ(server.record().update_requests.size(), 1u);
          EXPECT_EQ(wait_for_text(copy.beside("args")), bracketed(args)) << "the update was started";
          EXPECT_EQ(fs::file_size(copy.beside("dunmarsh.old")), fs::file_size(DM_UPDATE_CHILD));
        }
}

// `file` anew until its inode number is that of a file made in `folder`,
// there named `name`: a btrfs subvolume numbers its files on its own.
void make_same_inode(const fs::path& file, const fs::path& source, const fs::path& folder, const fs::path& name) {
  fs::create_directories(folder);
  for (int n = 0; n < 1000; ++n) {
    const fs::path made = folder / fmt::format("filler{}", n);
    std::ofstream(made) << 's';
    using Status = struct stat;
    Status program{}, filler{};
    ASSERT_EQ(::stat(file.c_str(), &program), 0);
    ASSERT_EQ(::stat(made.c_str(), &filler), 0);
    if (filler.st_ino == program.st_ino) {
      fs::copy_file(name, made, fs::copy_options::overwrite_existing);
      fs::permissions(made, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
      fs::rename(made, folder / file.filename());
      return;
    }
    fs::remove(made);
    if (filler.st_ino > program.st_ino) {
      fs::remove(file);
      fs::copy_file(source, file);
    }
  }
  FAIL() << "no file of the same inode number was made";
}

// Another program with the program's inode number, from another subvolume
// of the same file system, put at the program's path once the program is
// loaded, is not it: it never runs with the program's words, nor is it
// taken for the program's file by an update check, which would clear what
// an earlier update left beside it.
TEST(ProgramStart, AFileOfAnotherSubvolumeWithItsInodeAtItsPathNeverRuns) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
  BtrfsMount btrfs;
  if (!btrfs.why_not.empty()) DM_SKIP_OR_FAIL(btrfs.why_not);
  const auto cert = test::make_test_certificate("localhost");
  test::ServerScript script;
  script.update_answer = {0x01, 0x00};
  test::TestServer server(script, cert);
  int place = 0;
  for (const User& user : users())
    for (const Start& start : STARTS) {
      SCOPED_TRACE(fmt::format("{}, {}", user.name, start.name));
      const std::string folder = fmt::format("{}", ++place);
      ProgramCopy copy(folder, btrfs.mount);
      const fs::path loader = start.through_loader ? loader_beside(copy) : fs::path();
      const fs::path stand_in_folder = btrfs.mount / "sub" / folder, stand_in = stand_in_folder / "dunmarsh";
      make_same_inode(copy.program, DM_UPDATE_CHILD, stand_in_folder, DM_STAND_IN);
      if (HasFatalFailure()) return;
      const fs::path ready = copy.dir.path() / "loaded", go = copy.dir.path() / "go",
                     ran = copy.dir.path() / "stand-in ran";
      const std::string environment =
          copy.second_start_environment(copy.dir.path() / "second-start") +
          fmt::format(" DM_FIRST_START_READY={} DM_FIRST_START_GO={} DM_STAND_IN_RAN={}", shell_word(ready.string()),
                      shell_word(go.string()), shell_word(ran.string()));
      for (const char* name : {"dunmarsh.old", "dunmarsh.new"}) std::ofstream(copy.beside(name)) << 's';
      bool planted = false;
      std::thread planter([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(ready) && std::chrono::steady_clock::now() < until)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        planted =
            std::system(fmt::format("mount --bind {} {}", shell_word(stand_in.string()), shell_word(copy.program.string())).c_str()) == 0;
        std::ofstream(go) << 's';
      });
      const Finished r = copy.run(server_args(server, copy.dir.write("cert.der", cert.der)), 0,
                                  {loader, environment, -1, user.ordinary});
      planter.join();
      if (planted) {
        EXPECT_EQ(std::system(fmt::format("umount {}", shell_word(copy.program.string())).c_str()), 0);
      }
      ASSERT_TRUE(planted) << "the stand-in was put at the program's path";
      EXPECT_EQ(r.code, 3) << r.err;
      EXPECT_FALSE(fs::exists(ran)) << "the stand-in ran";
      EXPECT_TRUE(fs::exists(copy.beside("dunmarsh.old"))) << "the stand-in was taken for the program's file";
      EXPECT_TRUE(fs::exists(copy.beside("dunmarsh.new")));
      fs::remove_all(stand_in_folder);
    }
}

#if defined(DM_OPTIMISED_PROGRAM)
// Under a tool that loads the program itself (valgrind; the sanitized
// program cannot run under it), the system's /proc/self/exe names the tool:
// the program still starts, and its second start starts the program's own
// file (the tool, a static program, would never load the copying library).
TEST(ProgramStart, UnderAToolThatLoadsItTheSecondStartStartsTheProgramsOwnFile) {
  if (std::system("command -v valgrind >/dev/null 2>&1") != 0) DM_SKIP_OR_FAIL("valgrind is not installed");
  for (const User& user : users()) {
    SCOPED_TRACE(user.name);
    test::TempDir dir;
    // Copied where an ordinary user reads them.
    const fs::path program = dir.path() / "dunmarsh", library = dir.path() / "moved_at_start.so",
                   copy_to = dir.path() / "second-start", picture = dir.path() / "x.png", out = dir.path() / "out";
    fs::copy_file(DM_OPTIMISED_PROGRAM, program);
    fs::copy_file(DM_MOVED_AT_START, library);
    if (user.ordinary) give_to_ordinary_user(dir.path());
    const std::string command = fmt::format(
        "env LD_PRELOAD={} DM_PROGRAM_NAME=dunmarsh DM_SECOND_START_COPY={} SDL_AUDIODRIVER=dummy {}"
        "timeout 600 valgrind --tool=none -q {} --screenshot {} --frames 1 >{} 2>&1",
        shell_word(library.string()), shell_word(copy_to.string()),
        user.ordinary ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : "", shell_word(program.string()),
        shell_word(picture.string()), shell_word(out.string()));
    EXPECT_EQ(std::system(command.c_str()), 0) << read_text(out);
    EXPECT_TRUE(fs::exists(picture)) << read_text(out);
    const std::string seen = read_text(copy_to);
    EXPECT_NE(seen.find(program.string() + '\0'), std::string::npos) << "the second start ran: " << seen;
    EXPECT_TRUE(seen.ends_with(fmt::format("--screenshot{0}{1}{0}--frames{0}1{0}", '\0', picture.string()))) << seen;
  }
}
#endif

// The files a process's handles name, as the system shows them.
std::vector<std::string> handle_names(pid_t process) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(fmt::format("/proc/{}/fd", process), error)) {
    const fs::path name = fs::read_symlink(entry.path(), error);
    if (!error) names.push_back(name.string());
  }
  return names;
}

// A process the system started from `file`.
std::optional<pid_t> process_of(const fs::path& file) {
  std::error_code error;
  const fs::path wanted = fs::canonical(file, error);
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    pid_t process = 0;
    if (std::from_chars(name.data(), name.data() + name.size(), process).ptr != name.data() + name.size()) continue;
    std::error_code unreadable;
    if (fs::read_symlink(entry.path() / "exe", unreadable) == wanted) return process;
  }
  return std::nullopt;
}

// Started through the loader with a standard stream closed, the program
// names itself to the loader by a handle above the standard streams, which
// stay as they were given, and closes it once loaded: neither the running
// program nor the update it starts holds the old program.
TEST(ProgramStart, ThroughTheLoaderWithAStreamClosedNoHandleHoldsTheOldProgram) {
  const auto cert = test::make_test_certificate("localhost");
  for (const User& user : users())
    for (const Start& start : STARTS)
      for (const int closed : {0, 1, 2}) {
        SCOPED_TRACE(fmt::format("{}, {}, stream {} closed", user.name, start.name, closed));
        ProgramCopy copy;
        const fs::path loader = start.through_loader ? loader_beside(copy) : fs::path();
        const auto release =
            test::release_of(copy.keys, "linux-x86_64", 20261224093000, argument_writer(copy.beside("args"), 100'000));
        std::mutex lock;
        std::optional<std::vector<std::string>> running;
        test::ServerScript script;
        script.update_answer = test::answer_stream(release);
        script.update_piece = 16'384;
        // Part way, while the program that asked still runs.
        script.update_hold = [&](std::size_t) {
          const std::lock_guard held(lock);
          if (!running)
            if (const std::optional<pid_t> process = process_of(start.through_loader ? loader : copy.program))
              running = handle_names(*process);
          return false;
        };
        test::TestServer server(script, cert);
        const Finished r = copy.run(server_args(server, copy.dir.write("cert.der", cert.der)), 120,
                                    {loader, "", closed, user.ordinary});
        EXPECT_EQ(r.code, 0) << r.err;
        const std::lock_guard held(lock);
        ASSERT_TRUE(running.has_value()) << "the running program was seen";
        for (const std::string& name : *running)
          EXPECT_FALSE(name.starts_with(copy.program.string())) << "the running program holds " << name;
        ASSERT_FALSE(wait_for_text(copy.beside("args")).empty()) << "the update was started";
        const std::string handles = read_text(copy.beside("args.handles"));
        EXPECT_EQ(handles.find(copy.beside("dunmarsh.old").string()), std::string::npos) << handles;
        EXPECT_EQ(handles.find(copy.program.string() + " (deleted)"), std::string::npos) << handles;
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
