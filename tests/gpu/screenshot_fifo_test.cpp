// A screenshot named by a FIFO: written into it as it is, and never waited
// on without bound when nobody reads.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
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

// Opens `path` the other way round and closes it at once, until `done`: a
// FIFO's end that waits in its open for a partner is let go, whenever it
// comes to wait.
template <class Done>
void let_go(const std::filesystem::path& path, int flags, Done done) {
  while (!done()) {
    const int other = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
    if (other >= 0) ::close(other);
    std::this_thread::sleep_for(1ms);
  }
}

// A reader of a FIFO on a thread of its own: after `late` it opens the FIFO
// (waiting for a writer, as readers do), then reads it to its end, or with
// `hold` keeps it open and reads nothing until it is let go.
class FifoReader {
 public:
  FifoReader(std::filesystem::path path, std::chrono::milliseconds late, bool hold) : path_(std::move(path)) {
    reader_ = std::thread([this, late, hold] {
      std::this_thread::sleep_for(late);
      const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) {
        done_ = true;
        return;
      }
      if (hold) let_go_.get_future().wait();
      std::uint8_t chunk[4096];
      for (ssize_t n; !hold && (n = ::read(fd, chunk, sizeof chunk)) > 0;) got_.insert(got_.end(), chunk, chunk + n);
      ::close(fd);
      done_ = true;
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
    let_go(path_, O_WRONLY, [this] { return done_.load(); });
    reader_.join();
    return got_;
  }

 private:
  std::filesystem::path path_;
  std::promise<void> let_go_;
  bool let_go_now_ = false;
  std::vector<std::uint8_t> got_;
  std::atomic<bool> done_{false};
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
      if (reader) (void)reader->take();
      let_go(path, O_RDONLY, [&] { return saving.wait_for(0s) == std::future_status::ready; });
    }
    const auto saved = saving.get();
    const auto got = reader ? reader->take() : std::vector<std::uint8_t>{};
    if (c.reason.empty()) {
      EXPECT_TRUE(saved) << (saved ? "" : text(saved.error()));
      EXPECT_TRUE(got == *png) << "the whole PNG arrives, not " << got.size() << " of its " << png->size() << " bytes";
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
