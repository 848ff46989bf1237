// A screenshot named by a FIFO: written into it as it is, and never waited
// on without bound when nobody reads.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "gpu/png.hpp"

namespace dm::gpu {
namespace {

using namespace std::chrono_literals;

// A reader of a FIFO on a thread of its own: after `late` it opens the FIFO
// (waiting for a writer, as readers do), then reads it to its end, or with
// `hold` keeps it open and reads nothing until it is let go.
class FifoReader {
 public:
  FifoReader(std::filesystem::path path, std::chrono::milliseconds late, bool hold) : path_(std::move(path)) {
    reader_ = std::thread([this, late, hold] {
      std::this_thread::sleep_for(late);
      const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) return;
      if (hold) let_go_.get_future().wait();
      std::uint8_t chunk[4096];
      for (ssize_t n; !hold && (n = ::read(fd, chunk, sizeof chunk)) > 0;) got_.insert(got_.end(), chunk, chunk + n);
      ::close(fd);
    });
  }
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;
  ~FifoReader() { (void)take(); }
  // What was read, once the reader is done.
  std::vector<std::uint8_t> take() {
    if (!reader_.joinable()) return got_;
    if (!let_go_now_) let_go_.set_value();
    let_go_now_ = true;
    // Lets a reader that still waits for a writer go.
    const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    reader_.join();
    if (writer >= 0) ::close(writer);
    return got_;
  }

 private:
  std::filesystem::path path_;
  std::promise<void> let_go_;
  bool let_go_now_ = false;
  std::vector<std::uint8_t> got_;
  std::thread reader_;
};

struct Folder {
  std::filesystem::path path = std::filesystem::path(::testing::TempDir()) /
                               ("fifo-shots-" + std::to_string(::getpid()));
  Folder() { std::filesystem::create_directories(path); }
  ~Folder() { std::filesystem::remove_all(path); }
};

TEST(Screenshot, AFifoIsWrittenIntoAsItIsReadAndNeverHoldsTheRunWithoutBound) {
  // As the program does: a reader that has gone makes a write fail.
  const auto old_pipe_signal = ::signal(SIGPIPE, SIG_IGN);
  Folder folder;
  // Noise does not compress: its PNG is far more than a pipe holds.
  CapturedFrame noise{std::vector<std::uint8_t>(256 * 256 * 4), 256, 256};
  std::mt19937 random(3);
  for (std::uint8_t& byte : noise.pixels) byte = static_cast<std::uint8_t>(random());
  CapturedFrame opaque = noise;
  for (std::size_t i = 3; i < opaque.pixels.size(); i += 4) opaque.pixels[i] = 255;
  const auto png = encode_png(opaque.pixels, opaque.width, opaque.height);
  ASSERT_TRUE(png);
  const std::string timed_out = std::strerror(ETIMEDOUT);

  struct Case {
    const char* name;
    std::optional<std::chrono::milliseconds> reader_late;  // none: nobody opens it
    bool reader_holds;
    std::string reason;  // "" when the whole PNG arrives
  };
  const Case cases[] = {
      {"a reader already waiting", 0ms, false, ""},
      {"a reader that comes late", 300ms, false, ""},
      {"nobody reads", std::nullopt, false, timed_out},
      {"a reader that takes nothing", 0ms, true, timed_out},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = folder.path / fmt::format("shot-{}.png", index++);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
    std::optional<FifoReader> reader;
    if (c.reader_late) reader.emplace(path, *c.reader_late, c.reader_holds);
    CapturedFrame frame = noise;
    auto saving = std::async(std::launch::async, [&] { return save_screenshot(path.string(), frame); });
    if (saving.wait_for(60s) != std::future_status::ready) {
      // A writer stuck on the FIFO is let go, so that the run fails rather than hangs.
      ADD_FAILURE() << "the screenshot still waits";
      const int unstick = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      if (reader) (void)reader->take();
      saving.wait();
      if (unstick >= 0) ::close(unstick);
    }
    const auto saved = saving.get();
    const auto got = reader ? reader->take() : std::vector<std::uint8_t>{};
    if (c.reason.empty()) {
      EXPECT_TRUE(saved) << (saved ? "" : text(saved.error()));
      EXPECT_EQ(got, *png) << "the whole PNG arrives";
    } else {
      ASSERT_FALSE(saved);
      EXPECT_EQ(text(saved.error()), "cannot write " + path.string() + ": " + c.reason);
    }
    std::error_code ec;
    EXPECT_EQ(std::filesystem::status(path, ec).type(), std::filesystem::file_type::fifo) << "the FIFO stays";
  }
  // A device takes the bytes as before.
  CapturedFrame frame = noise;
  EXPECT_TRUE(save_screenshot("/dev/null", frame));
  ::signal(SIGPIPE, old_pipe_signal);
}

}  // namespace
}  // namespace dm::gpu
