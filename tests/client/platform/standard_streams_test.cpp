#include "client/platform/standard_streams.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace dm::client {
namespace {

namespace fs = std::filesystem;

// What a child saw of its descriptors 0-2 after the call.
struct StreamsSeen {
  bool null[3] = {};       // names /dev/null
  bool kept[3] = {};       // names the file it named before
  bool inherited[3] = {};  // stays open in a program started from here
  bool nothing_else = false;
};

bool is_dev_null(const struct stat& s, const struct stat& null) {
  return S_ISCHR(s.st_mode) && s.st_rdev == null.st_rdev;
}

// In a child of its own, so the test's streams stay as they are: each of
// 0-2 opened on a file of its own, those of `closed` closed, then the call.
// Only system calls after the fork: other threads may hold the allocator.
StreamsSeen after_the_call(const std::vector<int>& closed) {
  const fs::path dir = fs::temp_directory_path() / ("dunmarsh-streams-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::vector<std::string> files;
  for (int stream = 0; stream <= 2; ++stream) {
    files.push_back((dir / std::to_string(stream)).string());
    std::ofstream(files.back()) << stream;
  }
  bool close_it[3] = {};
  for (const int stream : closed) close_it[stream] = true;
  int ends[2];
  EXPECT_EQ(::pipe(ends), 0);
  EXPECT_GT(ends[0], 2) << "the test starts with its own streams open";
  StreamsSeen seen;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    struct stat before[3] {}, null {};
    (void)::stat("/dev/null", &null);
    for (int stream = 0; stream <= 2; ++stream) {
      const int file = ::open(files[static_cast<std::size_t>(stream)].c_str(), O_RDWR);
      (void)::dup2(file, stream);
      (void)::close(file);
      (void)::fstat(stream, &before[stream]);
    }
    // The number the next file would take, with 0-2 open.
    const int free_before = ::open("/dev/null", O_RDONLY);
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
    }
    const int free_after = ::open("/dev/null", O_RDONLY);
    seen.nothing_else = free_after == free_before;
    (void)!::write(ends[1], &seen, sizeof seen);
    ::_exit(0);
  }
  ::close(ends[1]);
  EXPECT_GT(child, 0);
  EXPECT_EQ(::read(ends[0], &seen, sizeof seen), static_cast<ssize_t>(sizeof seen));
  ::close(ends[0]);
  int status = 0;
  if (child > 0) {
    EXPECT_EQ(::waitpid(child, &status, 0), child);
  }
  fs::remove_all(dir);
  return seen;
}

// Each closed stream is /dev/null under its own number, whichever others are
// closed with it; the open ones still name their own files.
TEST(StandardStreams, EachClosedOneOpensOnDevNullUnderItsNumberAndTheOpenOnesStay) {
  const std::vector<std::vector<int>> cases = {{}, {0}, {1}, {2}, {0, 2}, {1, 2}, {0, 1, 2}};
  for (const std::vector<int>& closed : cases) {
    SCOPED_TRACE(::testing::PrintToString(closed));
    const StreamsSeen seen = after_the_call(closed);
    for (int stream = 0; stream <= 2; ++stream) {
      SCOPED_TRACE(stream);
      const bool was_closed = std::find(closed.begin(), closed.end(), stream) != closed.end();
      EXPECT_EQ(seen.null[stream], was_closed);
      EXPECT_EQ(seen.kept[stream], !was_closed);
      EXPECT_TRUE(seen.inherited[stream]);
    }
    EXPECT_TRUE(seen.nothing_else) << "no other file is left open";
  }
}

}  // namespace
}  // namespace dm::client
