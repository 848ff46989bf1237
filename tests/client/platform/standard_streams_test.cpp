#include "client/platform/standard_streams.hpp"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace dm::client {
namespace {

namespace fs = std::filesystem;

// What a child saw of its descriptors 0-2 after the call.
struct StreamsSeen {
  bool ready = false;      // /dev/null was made as the case asks
  bool null[3] = {};       // names /dev/null
  bool kept[3] = {};       // names the file it named before
  bool inherited[3] = {};  // stays open in a program started from here
  bool empty[3] = {};      // reads as at its end
  int write_error[3] = {}; // what a write of one byte gives, 0 if it is taken
  bool nothing_else = false;
};

// What stands at /dev/null in the child, in a mount namespace of its own
// where it is not the system's.
enum class DevNull : std::uint8_t { Usable, Missing, Folder, ReadOnlyFile, DeviceWhereDevicesAreOff };

// Only system calls: the child of a process with threads.
bool make_dev_null(DevNull dev_null, const char* file) {
  if (dev_null == DevNull::Usable) return true;
  if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  switch (dev_null) {
    case DevNull::Usable:
      return true;
    case DevNull::Missing:
      return ::mount("none", "/dev", "tmpfs", 0, nullptr) == 0;
    case DevNull::Folder:
      return ::mount("none", "/dev", "tmpfs", 0, nullptr) == 0 && ::mkdir("/dev/null", 0755) == 0;
    case DevNull::ReadOnlyFile:
      return ::mount(file, "/dev/null", nullptr, MS_BIND, nullptr) == 0 &&
             ::mount(nullptr, "/dev/null", nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    case DevNull::DeviceWhereDevicesAreOff:
      return ::mount("none", "/dev", "tmpfs", MS_NODEV, nullptr) == 0 &&
             ::mknod("/dev/null", S_IFCHR | 0666, makedev(1, 3)) == 0;
  }
  return false;
}

bool is_dev_null(const struct stat& s, const struct stat& null) {
  return S_ISCHR(s.st_mode) && s.st_rdev == null.st_rdev;
}

// In a child of its own, so the test's streams stay as they are: each of
// 0-2 opened on a file of its own, those of `closed` closed, then the call.
// Only system calls after the fork: other threads may hold the allocator.
StreamsSeen after_the_call(const std::vector<int>& closed, DevNull dev_null = DevNull::Usable) {
  const fs::path dir = fs::temp_directory_path() / ("dunmarsh-streams-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::vector<std::string> files;
  for (int stream = 0; stream <= 2; ++stream) {
    files.push_back((dir / std::to_string(stream)).string());
    std::ofstream(files.back()) << stream;
  }
  const std::string stand_in = (dir / "null").string();
  std::ofstream(stand_in) << "";
  bool close_it[3] = {};
  for (const int stream : closed) close_it[stream] = true;
  int ends[2];
  EXPECT_EQ(::pipe(ends), 0);
  EXPECT_GT(ends[0], 2) << "the test starts with its own streams open";
  StreamsSeen seen;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    // A write to a pipe no one reads would end the child.
    (void)::signal(SIGPIPE, SIG_DFL);
    struct stat before[3] {}, null {};
    (void)::stat("/dev/null", &null);
    seen.ready = make_dev_null(dev_null, stand_in.c_str());
    for (int stream = 0; stream <= 2; ++stream) {
      const int file = ::open(files[static_cast<std::size_t>(stream)].c_str(), O_RDWR);
      (void)::dup2(file, stream);
      (void)::close(file);
      (void)::fstat(stream, &before[stream]);
    }
    // The number the next file would take, with 0-2 open.
    const int free_before = ::dup(ends[1]);
    (void)::close(free_before);
    for (int stream = 0; stream <= 2; ++stream)
      if (close_it[stream]) (void)::close(stream);
    open_closed_standard_streams();
    for (int stream = 0; stream <= 2; ++stream) {
      struct stat now {};
      const int flags = ::fcntl(stream, F_GETFD);
      if (flags == -1 || ::fstat(stream, &now) != 0) continue;
      seen.null[stream] = is_dev_null(now, null);
      seen.kept[stream] = now.st_dev == before[stream].st_dev && now.st_ino == before[stream].st_ino;
      seen.inherited[stream] = (flags & FD_CLOEXEC) == 0;
      if (!close_it[stream]) continue;
      char byte = 0;
      seen.empty[stream] = ::read(stream, &byte, 1) == 0;
      seen.write_error[stream] = ::write(stream, "x", 1) == 1 ? 0 : errno;
    }
    const int free_after = ::dup(ends[1]);
    seen.nothing_else = free_after == free_before;
    (void)!::write(ends[1], &seen, sizeof seen);
    ::_exit(0);
  }
  ::close(ends[1]);
  EXPECT_GT(child, 0);
  EXPECT_EQ(::read(ends[0], &seen, sizeof seen), static_cast<ssize_t>(sizeof seen)) << "the child ended early";
  ::close(ends[0]);
  int status = 0;
  if (child > 0) {
    EXPECT_EQ(::waitpid(child, &status, 0), child);
  }
  fs::remove_all(dir);
  return seen;
}

const std::vector<std::vector<int>> CLOSED_CASES = {{}, {0}, {1}, {2}, {0, 2}, {1, 2}, {0, 1, 2}};

// Each closed stream is /dev/null under its own number, whichever others are
// closed with it; the open ones still name their own files.
TEST(StandardStreams, EachClosedOneOpensOnDevNullUnderItsNumberAndTheOpenOnesStay) {
  for (const std::vector<int>& closed : CLOSED_CASES) {
    SCOPED_TRACE(::testing::PrintToString(closed));
    const StreamsSeen seen = after_the_call(closed);
    for (int stream = 0; stream <= 2; ++stream) {
      SCOPED_TRACE(stream);
      const bool was_closed = std::find(closed.begin(), closed.end(), stream) != closed.end();
      EXPECT_EQ(seen.null[stream], was_closed);
      EXPECT_EQ(seen.kept[stream], !was_closed);
      EXPECT_TRUE(seen.inherited[stream]);
      if (was_closed) {
        EXPECT_TRUE(seen.empty[stream]);
        EXPECT_EQ(seen.write_error[stream], 0) << "/dev/null takes writes";
      }
    }
    EXPECT_TRUE(seen.nothing_else) << "no other file is left open";
  }
}

// Where /dev/null cannot be opened to read and write, each closed stream is
// still held under its own number, by a descriptor that reads as empty and
// refuses writes as a closed one does, without a signal; the open ones stay.
TEST(StandardStreams, WhereDevNullIsUnusableEachClosedOneIsHeldAndTakesNoWrites) {
  if (::geteuid() != 0) GTEST_SKIP() << "a mount namespace of its own needs root";
  struct Case {
    const char* name;
    DevNull dev_null;
  };
  constexpr Case CASES[] = {{"missing", DevNull::Missing},
                            {"a folder", DevNull::Folder},
                            {"a read-only file", DevNull::ReadOnlyFile},
                            {"a device where devices are off", DevNull::DeviceWhereDevicesAreOff}};
  for (const Case& c : CASES)
    for (const std::vector<int>& closed : CLOSED_CASES) {
      SCOPED_TRACE(fmt::format("/dev/null {}, {} closed", c.name, ::testing::PrintToString(closed)));
      const StreamsSeen seen = after_the_call(closed, c.dev_null);
      ASSERT_TRUE(seen.ready) << "/dev/null was not made so";
      for (int stream = 0; stream <= 2; ++stream) {
        SCOPED_TRACE(stream);
        const bool was_closed = std::find(closed.begin(), closed.end(), stream) != closed.end();
        EXPECT_EQ(seen.kept[stream], !was_closed);
        EXPECT_TRUE(seen.inherited[stream]) << "open";
        if (was_closed) {
          EXPECT_TRUE(seen.empty[stream]);
          EXPECT_EQ(seen.write_error[stream], EBADF);
        }
      }
      EXPECT_TRUE(seen.nothing_else) << "no other file is left open";
    }
}

}  // namespace
}  // namespace dm::client
