#pragma once
// Installs run in processes of their own, as two starts of the game run
// them: forked, held at a gate until all are ready, killed at will.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "support/test_server.hpp"

namespace dm::test {

// The file's bytes as one open file held them: a rename over it meanwhile
// does not mix two files. Into a list kept by a caller that reads often, so
// the memory a forked child copies does not grow with each read.
inline void read_file_bytes(const std::filesystem::path& path, Bytes& bytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  std::uint8_t buffer[1 << 16];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
  ::close(fd);
}
inline Bytes read_file_bytes(const std::filesystem::path& path) {
  Bytes bytes;
  read_file_bytes(path, bytes);
  return bytes;
}

// Every child forked with it waits until it is opened.
class StartGate {
 public:
  StartGate() { EXPECT_EQ(::pipe2(ends_, O_CLOEXEC), 0); }
  StartGate(const StartGate&) = delete;
  StartGate& operator=(const StartGate&) = delete;
  ~StartGate() {
    open();
    ::close(ends_[0]);
  }
  void open() {
    if (ends_[1] >= 0) ::close(std::exchange(ends_[1], -1));
  }
  // In the child: returns once the gate is open. Its own copy of the
  // opening end is dropped first, or it would hold the gate shut.
  void pass() {
    open();
    char c = 0;
    while (::read(ends_[0], &c, 1) < 0 && errno == EINTR) {
    }
  }

 private:
  int ends_[2] = {-1, -1};
};

// A child that runs `body` once through the gate and reports its text.
class ChildProcess {
 public:
  ChildProcess(StartGate& gate, const std::function<std::string()>& body) {
    int report[2];
    EXPECT_EQ(::pipe2(report, O_CLOEXEC), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(report[0]);
      gate.pass();
      const std::string said = body();
      std::size_t at = 0;
      while (at < said.size()) {
        const auto n = ::write(report[1], said.data() + at, said.size() - at);
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
      }
      ::_exit(0);
    }
    ::close(report[1]);
    report_ = report[0];
    EXPECT_GT(pid_, 0);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() {
    if (!ended_) {
      kill();
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(report_);
  }

  void kill() const { ::kill(pid_, SIGKILL); }
  // Whether it has ended; reaps it when it has.
  bool ended() {
    if (ended_) return true;
    int status = 0;
    const pid_t got = ::waitpid(pid_, &status, WNOHANG);
    if (got != pid_) return false;
    ended_ = true;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      std::string text;
      char buffer[4096];
      for (ssize_t n; (n = ::read(report_, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
      said_ = std::move(text);
    }
    return true;
  }
  // What the body said, or nothing when it did not end by itself.
  [[nodiscard]] const std::optional<std::string>& said() const { return said_; }

 private:
  pid_t pid_ = -1;
  int report_ = -1;
  bool ended_ = false;
  std::optional<std::string> said_;
};

}  // namespace dm::test
