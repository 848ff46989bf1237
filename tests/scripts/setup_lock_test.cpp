// The set-up script while another package manager holds apt's locks: a copy
// of scripts/setup runs the real apt-get on a package tree of the test's own
// (APT_CONFIG: no sources, one package already installed), so nothing is
// fetched or installed and the machine's own locks are never touched. The
// test holds the locks itself, as apt takes them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "scripts/script_run.hpp"

namespace {

namespace fs = std::filesystem;

// A write lock on a whole file, as apt takes its locks (fcntl, not flock).
class HeldLock {
 public:
  // A write lock needs a descriptor open for writing, and the lock file may not exist yet in a
  // fresh tree. With O_CLOEXEC the programs the test starts don't inherit the descriptor.
  explicit HeldLock(const fs::path& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0640)) {
    // Start and length stay zero, and a length of zero means up to the end of the file however far
    // it grows. F_SETLK fails at once where another process has the lock, so the constructor never
    // hangs; the tests check held() before going on.
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    held_ = fd_ >= 0 && ::fcntl(fd_, F_SETLK, &whole) == 0;
  }
  ~HeldLock() {
    // Closing the descriptor frees the lock. Such locks belong to the process, which is why the
    // tests expect the script to name this process's id as the holder.
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor twice, so a lock is handed on through a unique_ptr
  // instead.
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  bool held() const { return held_; }

 private:
  int fd_;
  bool held_ = false;
};

// Everything one run of the set-up needs, in a folder named after the process id. A tree must be
// destroyed before the next one is made, as both would have the same path.
struct PackageTree {
  fs::path dir = fs::temp_directory_path() / ("dm_setup_lock_" + std::to_string(::getpid()));

  PackageTree() {
    for (const char* sub : {"scripts/setup.d", "bin", "state/lists/partial", "cache/archives/partial", "dpkg",
                            "etc/apt.conf.d", "etc/sources.list.d", "etc/preferences.d", "log"})
      fs::create_directories(dir / sub);
    fs::copy_file(dm::testing_scripts::script_path("setup"), dir / "scripts" / "setup");
    // Every package is installed but one, which the package tree holds
    // installed, so apt-get installs nothing.
    program("bin/dpkg-query",
            "#!/bin/sh\nfor a in \"$@\"; do [ \"$a\" = ninja-build ] && exit 1; done\necho 'install ok installed'\n");
    program("bin/npm", "#!/bin/sh\nexit 0\n");
    // Its line is the tests' sign that the script got past apt; it must not show up while a lock
    // is held.
    program("scripts/setup.d/after", "#!/bin/sh\necho 'the steps after apt ran'\n");
    // The package named here must be the one the dpkg-query above calls missing: the script then
    // has a reason to run apt-get, and apt finds nothing left to do.
    std::ofstream(dir / "dpkg" / "status") << "Package: ninja-build\nStatus: install ok installed\n"
                                              "Maintainer: nobody <nobody@invalid>\nArchitecture: all\n"
                                              "Version: 1.0\nDescription: installed already\n";
    std::ofstream(dir / "etc" / "sources.list") << "";
    const std::string d = dir.string();
    // A path left out would fall back to the machine's own. The status file needs its own entry,
    // as its default does not lie under Dir::State, and apt looks for dpkg's locks beside it:
    // hence dpkg/lock and dpkg/lock-frontend in the tests.
    std::ofstream(dir / "apt.conf") << "Dir::State \"" << d << "/state\";\n"
                                    << "Dir::State::status \"" << d << "/dpkg/status\";\n"
                                    << "Dir::Cache \"" << d << "/cache\";\n"
                                    << "Dir::Log \"" << d << "/log\";\n"
                                    << "Dir::Etc::main \"" << d << "/etc/apt.conf\";\n"
                                    << "Dir::Etc::parts \"" << d << "/etc/apt.conf.d\";\n"
                                    << "Dir::Etc::sourcelist \"" << d << "/etc/sources.list\";\n"
                                    << "Dir::Etc::sourceparts \"" << d << "/etc/sources.list.d\";\n"
                                    << "Dir::Etc::preferencesparts \"" << d << "/etc/preferences.d\";\n";
  }
  ~PackageTree() { fs::remove_all(dir); }

  void program(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name) << text;
    fs::permissions(dir / name, fs::perms::owner_all);
  }

  // The set-up copy, its output (both streams) read line by line.
  FILE* start(int lock_seconds) const {
    using dm::testing_scripts::shell_word;
    const std::string command = "cd " + shell_word(dir.string()) + " && APT_CONFIG=" +
                                shell_word((dir / "apt.conf").string()) + " LOCK_SECONDS=" +
                                std::to_string(lock_seconds) + " PATH=" + shell_word((dir / "bin").string()) +
                                ":\"$PATH\" bash scripts/setup 2>&1";
    // The caller owns the stream and has to hand it to rest_of, which closes it and collects the
    // exit code.
    return ::popen(command.c_str(), "r");
  }
};

bool has_apt() { return std::system("command -v apt-get >/dev/null 2>&1") == 0; }

// Reads lines until one holds `text` (true), or to the end (false).
bool read_until(FILE* out, const std::string& text, std::string& seen) {
  // Each read blocks until the script prints, so the tests follow its progress without sleeping.
  // What comes after the matching line stays in the stream for the next reader.
  std::array<char, 512> line{};
  while (std::fgets(line.data(), line.size(), out)) {
    seen += line.data();
    if (std::string(line.data()).find(text) != std::string::npos) return true;
  }
  // The output ended, so the script is done and the text never came.
  return false;
}

std::string rest_of(FILE* out, int& code) {
  std::string text;
  std::array<char, 512> line{};
  while (std::fgets(line.data(), line.size(), out)) text += line.data();
  // Only after reading to the end: closing earlier could kill a script that still has something to
  // print. The stream can't be used after this.
  const int status = ::pclose(out);
  code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return text;
}

TEST(SetupLock, SetupWaitsForEachHeldLockSaysWhoHoldsItAndGoesOnWhenFreed) {
  if (!has_apt()) GTEST_SKIP() << "no apt-get here";
  struct Case {
    const char* name;
    std::vector<const char*> held_in_turn;  // each taken before the one before it is freed
  };
  const Case cases[] = {
      {"the lists' lock, which apt-get update takes only at once", {"state/lists/lock"}},
      {"dpkg's front-end lock, which apt-get install waits for", {"dpkg/lock-frontend"}},
      {"dpkg's own lock", {"dpkg/lock"}},
      {"the lists' lock, then dpkg's once the update has it", {"state/lists/lock", "dpkg/lock-frontend"}},
  };
  // The bracket after the id ends the number, so 12 can't match a line about process 123.
  const std::string holder = "held by process " + std::to_string(::getpid()) + " (";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PackageTree tree;
    // Taken before the script starts, so that it is sure to meet the lock.
    auto lock = std::make_unique<HeldLock>(tree.dir / c.held_in_turn[0]);
    ASSERT_TRUE(lock->held());
    // Long enough for the test to free the locks well before the limit; the same 120 appears in
    // the awaited message.
    FILE* out = tree.start(120);
    std::string seen;
    // With two locks, round 0 waits for the message about the lists' lock, takes dpkg's and frees
    // the lists'. Round 1 waits for the message about dpkg's, has no next lock and frees the last
    // one.
    for (std::size_t i = 0; i < c.held_in_turn.size(); ++i) {
      const std::string path = (tree.dir / c.held_in_turn[i]).string();
      ASSERT_TRUE(read_until(out, "setup: waiting up to 120s for " + path + ", " + holder, seen)) << seen;
      EXPECT_EQ(seen.find("the steps after apt ran"), std::string::npos) << seen;
      std::unique_ptr<HeldLock> next;
      if (i + 1 < c.held_in_turn.size()) {
        next = std::make_unique<HeldLock>(tree.dir / c.held_in_turn[i + 1]);
        ASSERT_TRUE(next->held());
      }
      // Frees the old lock only now that the next is held, so the script can't slip past between
      // the two. In the last round `next` is empty, and this frees the last lock.
      lock = std::move(next);
    }
    int code = -1;
    const std::string rest = rest_of(out, code);
    EXPECT_EQ(code, 0) << seen << rest;
    // Once the last lock is free the script must go on without waiting again.
    EXPECT_EQ(rest.find("waiting"), std::string::npos) << rest;
    EXPECT_NE(rest.find("the steps after apt ran"), std::string::npos) << seen << rest;
  }
}

TEST(SetupLock, ALockNeverFreedEndsTheSetUpNamingItsHolder) {
  if (!has_apt()) GTEST_SKIP() << "no apt-get here";
  for (const char* held : {"state/lists/lock", "dpkg/lock-frontend"}) {
    SCOPED_TRACE(held);
    const PackageTree tree;
    // Declared after the tree, so it is released before the tree's folder is removed, and held
    // until the script has given up.
    const HeldLock lock(tree.dir / held);
    ASSERT_TRUE(lock.held());
    int code = 0;
    // With a limit of one second the script gives up soon, and rest_of reads all it printed.
    const std::string out = rest_of(tree.start(1), code);
    EXPECT_NE(code, 0) << out;
    EXPECT_NE(out.find("setup: " + (tree.dir / held).string() + " is still held by process " +
                       std::to_string(::getpid()) + " ("),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("the steps after apt ran"), std::string::npos) << out;
  }
}

}  // namespace
